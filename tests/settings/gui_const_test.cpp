// Reaching the shared settings object and building prompt paths, with the
// settings object made once for the whole program in an installation of our
// own: <temp>/inst with its settings file and one prompt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "settings/gui_const.h"
#include "settings/gui_const_repos.h"
#include "settings/gui_dictionary.h"
#include "support/broken_contract.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A page: shows texts, so it has the German language folder.
struct PAGE_LIKE : GUI_DICTIONARY {};
// A control that reaches the settings but carries no texts.
struct CONTROL_LIKE : GUI_CONST {};

// Makes the settings object as the program's start does, from
// <temp>/inst/work, so that <temp>/inst is the installation folder.
class SETTINGS_ENVIRONMENT : public testing::Environment {
public:
    void SetUp() override {
        unsetenv("Vexa");
        fs::path work = root_.path() / "inst" / "work";
        fs::create_directories(work);
        root_.write("inst/bin/vexa.ini", "host = db.example\n");
        root_.write("inst/German/audios/00_intro.wav", "RIFF");
        fs::path previous = fs::current_path();
        fs::current_path(work);
        settings_.emplace(GUI_DICTIONARY::dir_name_language());
        fs::current_path(previous);
    }
    void TearDown() override { settings_.reset(); }

    static const fs::path& root() { return root_.path(); }

private:
    static inline TEMP_DIR root_;
    std::optional<SETTINGS_SCOPE> settings_;
};

testing::Environment* const settings_environment = testing::AddGlobalTestEnvironment(new SETTINGS_ENVIRONMENT);

}  // namespace

TEST(GuiConst, EveryHeirReachesTheOneSettingsObject) {
    GUI_CONST_REPOS& settings = GUI_CONST::const_();
    EXPECT_EQ(&PAGE_LIKE::const_(), &settings);
    EXPECT_EQ(&CONTROL_LIKE::const_(), &settings);
    EXPECT_TRUE(settings.only_one_instance());
    EXPECT_TRUE(GUI_CONST::is_real_singleton());
    EXPECT_TRUE(PAGE_LIKE::is_real_singleton());

    EXPECT_EQ(settings.host(), "db.example") << "the settings file was read when it was made";
    EXPECT_EQ(settings.dir_name_language(), "German");
    EXPECT_EQ(broken_contract([] { SETTINGS_SCOPE second("German"); }), "SETTINGS_SCOPE.make: first");
    EXPECT_EQ(&GUI_CONST::const_(), &settings) << "a refused second scope leaves the first object";
}

TEST(GuiConst, LanguageFolderBelongsToTheCallingClass) {
    EXPECT_EQ(GUI_CONST::dir_name_language(), std::nullopt);
    EXPECT_EQ(CONTROL_LIKE::dir_name_language(), std::nullopt);
    EXPECT_EQ(GUI_DICTIONARY::dir_name_language(), "German");
    EXPECT_EQ(PAGE_LIKE::dir_name_language(), "German");
}

TEST(GuiConst, PromptPathsLeadIntoTheLanguagesPromptFolder) {
    const std::string installation = GUI_CONST::const_().dir_name_vexa();
    ASSERT_EQ(installation, (SETTINGS_ENVIRONMENT::root() / "inst" / "work").string() + "/..");

    struct CASE {
        std::string path;
        std::string expected;
    };
    const CASE cases[] = {
        {PAGE_LIKE::fn_audio("00_intro.wav"), installation + "/German/audios/00_intro.wav"},
        {GUI_DICTIONARY::fn_audio("00_wait.txt"), installation + "/German/audios/00_wait.txt"},
        {GUI_CONST::fn_audio("English", "00_intro.wav"), installation + "/English/audios/00_intro.wav"},
        {PAGE_LIKE::fn_audio(std::string("French"), "01_howto_photo_philips cam.wav"),
         installation + "/French/audios/01_howto_photo_philips cam.wav"},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.path, c.expected);
    EXPECT_TRUE(fs::is_regular_file(PAGE_LIKE::fn_audio("00_intro.wav"))) << "the path names the installed prompt";
}

TEST(GuiConst, PromptPathNeedsALanguage) {
    EXPECT_EQ(broken_contract([] { GUI_CONST::fn_audio(CONTROL_LIKE::dir_name_language(), "00_intro.wav"); }),
              "GUI_CONST.fn_audio: language_set");
    EXPECT_EQ(broken_contract([] { GUI_CONST::fn_audio("", "00_intro.wav"); }), "GUI_CONST.fn_audio: language_set");
}
