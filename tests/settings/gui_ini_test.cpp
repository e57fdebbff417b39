// The settings model: defaults, the search for the installation folder, the
// settings file and the environment fallback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "settings/gui_ini.h"
#include "settings/ini_pwd.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in <temp>/inst/work with "Vexa", "MySQL" and "MySQLServer"
// unset, and puts the working directory and the variables back afterwards.
class GuiIniTest : public testing::Test {
protected:
    // The position of a name here ties it to the same slot of saved_, and the loops below run over
    // three entries, so a further variable needs a larger saved_ and a higher loop bound as well.
    static constexpr const char* variables[] = {"Vexa", "MySQL", "MySQLServer"};

    // Saves the surroundings first and changes them afterwards. The working directory is set two
    // levels below the temp root, so that its parent, inst, is the folder the settings search
    // looks at.
    void SetUp() override {
        previous_cwd_ = fs::current_path();
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(variables[i]);
            // The value is copied before unsetenv, because the pointer from getenv need not stay
            // valid once the environment changes. nullopt keeps "not set" apart from "set but
            // empty", which have to be restored differently.
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(variables[i]);
        }
        install_ = root_.path() / "inst";
        work_ = install_ / "work";
        fs::create_directories(work_);
        fs::current_path(work_);
    }

    // Runs before the members are destroyed, so the process has left the temp folder by the time
    // root_ goes away.
    void TearDown() override {
        fs::current_path(previous_cwd_);
        for (int i = 0; i < 3; ++i) {
            // The final 1 makes setenv overwrite, which is needed when a test has set the variable
            // itself. A variable that was unset before is removed again rather than left with a
            // test's value.
            if (saved_[i]) setenv(variables[i], saved_[i]->c_str(), 1);
            else unsetenv(variables[i]);
        }
    }

    // Writes <folder>/bin/vexa.ini.
    void write_ini(const fs::path& folder, const std::string& content) {
        // The folder has to lie below the temp root, since root_.write takes a name relative to
        // it: for install_ the name becomes inst/bin/vexa.ini.
        fs::create_directories(folder / "bin");
        root_.write(fs::relative(folder / "bin" / "vexa.ini", root_.path()).string(), content);
    }

    // Loads a fresh model from a settings file in the working directory's parent. The new content
    // replaces that of an earlier call, so a loop over cases sees just its own lines each time.
    // The file stays in place afterwards, and later loads in the same test find it too.
    GUI_INI read(const std::string& content) {
        write_ini(install_, content);
        GUI_INI ini;
        ini.set_ini_values();
        return ini;
    }

    // Built as text and not normalized: the model reports the folder as "<work>/..", so a
    // comparison with install_ would fail although both name the same folder.
    std::string parent_of_work() const { return work_.string() + "/.."; }

    TEMP_DIR root_;
    fs::path install_, work_, previous_cwd_;
    std::optional<std::string> saved_[3];
};

}  // namespace

// With no settings file and the three variables unset by the fixture, set_ini_values has nothing
// to override the defaults with.
TEST_F(GuiIniTest, DefaultsWithoutFileOrEnvironment) {
    GUI_INI ini;
    ini.set_ini_values();
    EXPECT_EQ(ini.host(), "localhost");
    EXPECT_EQ(ini.database_name(), "augenoptik");
    EXPECT_EQ(ini.userid(), "mirt");
    EXPECT_EQ(ini.passw(), "mirt");
    EXPECT_EQ(ini.admin_name(), "") << "no server start program on Linux";
    EXPECT_EQ(ini.server_path(), "") << "no server folder on Linux";
    EXPECT_EQ(ini.assistant_names(), "");
    EXPECT_EQ(ini.dir_portrait(), "");
    EXPECT_EQ(ini.gui_colors(), "");
    EXPECT_EQ(ini.instid(), "");
    EXPECT_EQ(ini.outlet(), "");
    EXPECT_FALSE(ini.licensee().empty());
    EXPECT_EQ(ini.photo_option(), "file");
    EXPECT_EQ(ini.pwd_key(), INI_PWD::default_scrambling_key);
    EXPECT_EQ(ini.text_fontsize(), 10);
    EXPECT_EQ(ini.widget_fontsize_explicit(), 6) << "the default 0 raised to the minimum";
    // An explicit control size at the minimum of 6 counts as "not chosen", and the size is then
    // derived from the text size: 10 + 2 = 12.
    EXPECT_EQ(ini.widget_fontsize(), 12);
    EXPECT_EQ(ini.height_portrait(), 0);
    EXPECT_TRUE(ini.is_stockfirst());
    for (bool flag : {ini.enter_eye_dist(), ini.is_audio_on_demand(), ini.is_outlet_only(), ini.is_stockonly(),
                      ini.is_switch_gc(), ini.is_touchscreen(), ini.is_unsupervised(), ini.is_with_price()})
        EXPECT_FALSE(flag);
    EXPECT_FLOAT_EQ(ini.mwstsatz(), 16.0f);
    EXPECT_FLOAT_EQ(ini.margin(), 0.0f);
    EXPECT_EQ(ini.wave_howto_photo(), GUI_INI::default_wave_howto_photo);
    EXPECT_EQ(ini.wave_howto_photo2(), GUI_INI::default_wave_howto_photo2);
    EXPECT_EQ(ini.dir_name_vexa(), parent_of_work());
    // The path is reported even though no such file exists here, so a filled ini_file() doesn't
    // prove that settings were read.
    EXPECT_EQ(ini.ini_file(), parent_of_work() + "/bin/vexa.ini");
}

// Three models are loaded one after another while the environment changes between them. The
// variables are looked up during set_ini_values, so a change reaches models loaded later.
TEST_F(GuiIniTest, EnvironmentFallbackOnlyWithoutFile) {
    setenv("MySQL", "/usr/local/mysql", 1);
    setenv("MySQLServer", "", 1);
    GUI_INI without_file;
    without_file.set_ini_values();
    EXPECT_EQ(without_file.server_path(), "/usr/local/mysql") << "taken as it is, no separator appended";
    EXPECT_EQ(without_file.admin_name(), "") << "an empty variable changes nothing";

    setenv("MySQLServer", "mysqld_safe", 1);
    GUI_INI again;
    again.set_ini_values();
    EXPECT_EQ(again.admin_name(), "mysqld_safe");

    // Both variables are still set at this point. The mere presence of a settings file switches
    // the fallback off, even though this one mentions neither the server path nor the start
    // program.
    GUI_INI with_file = read("host = db\n");
    EXPECT_EQ(with_file.server_path(), "");
    EXPECT_EQ(with_file.admin_name(), "");
}

// The steps build on each other: first no folder has a settings file, then the Vexa folder, then
// both. The file in the parent has to be written last, because once it exists it wins over the
// Vexa folder.
TEST_F(GuiIniTest, InstallationFolderSearchOrder) {
    const fs::path vexa = root_.path() / "elsewhere";
    fs::create_directories(vexa);
    setenv("Vexa", vexa.c_str(), 1);

    // Vexa names a folder without a settings file: the working directory's parent.
    GUI_INI neither;
    neither.set_ini_values();
    EXPECT_EQ(neither.dir_name_vexa(), parent_of_work());

    // Only the Vexa folder has one.
    write_ini(vexa, "host = from-vexa\n");
    GUI_INI only_vexa;
    only_vexa.set_ini_values();
    // A folder taken from the variable is reported exactly as the variable gives it, without the
    // "/.." that the parent of the working directory carries.
    EXPECT_EQ(only_vexa.dir_name_vexa(), vexa.string());
    EXPECT_EQ(only_vexa.host(), "from-vexa");

    // Both have one: the working directory's parent wins.
    GUI_INI both = read("host = from-parent\n");
    EXPECT_EQ(both.dir_name_vexa(), parent_of_work());
    EXPECT_EQ(both.host(), "from-parent");
}

TEST_F(GuiIniTest, SettersTransformTheirValues) {
    // Every attribute is turned into text so that numbers, flags and strings fit one table.
    // std::to_string gives "1" or "0" for a flag and six decimals for a float, hence "2.500000"
    // for a margin of 2.5.
    struct Case {
        std::string lines;
        std::function<std::string(const GUI_INI&)> attribute;
        std::string expected;
    } cases[] = {
        {"fontsize = 3", [](const GUI_INI& g) { return std::to_string(g.text_fontsize()); }, "6"},
        {"fontsize = 150", [](const GUI_INI& g) { return std::to_string(g.text_fontsize()); }, "100"},
        {"fontsize = zehn", [](const GUI_INI& g) { return std::to_string(g.text_fontsize()); }, "10"},
        {"fontsize = 99999999999", [](const GUI_INI& g) { return std::to_string(g.text_fontsize()); }, "10"},
        {"fontsize = 14\nfontsize_controls = 6", [](const GUI_INI& g) { return std::to_string(g.widget_fontsize()); }, "16"},
        {"fontsize_controls = 7", [](const GUI_INI& g) { return std::to_string(g.widget_fontsize()); }, "7"},
        {"height_portrait = -5", [](const GUI_INI& g) { return std::to_string(g.height_portrait()); }, "0"},
        {"height_portrait = 100", [](const GUI_INI& g) { return std::to_string(g.height_portrait()); }, "320"},
        {"height_portrait = 480", [](const GUI_INI& g) { return std::to_string(g.height_portrait()); }, "480"},
        {"height_portrait = 480\nimageheight = 600", [](const GUI_INI& g) { return std::to_string(g.height_portrait()); }, "600"},
        {"server_path = /opt/mysql", [](const GUI_INI& g) { return g.server_path(); }, "/opt/mysql/"},
        {"server_path = /opt/mysql/", [](const GUI_INI& g) { return g.server_path(); }, "/opt/mysql/"},
        {"assistents = Anna", [](const GUI_INI& g) { return g.assistant_names(); }, "$Anna$"},
        {"assistents = $Anna$Bert$", [](const GUI_INI& g) { return g.assistant_names(); }, "$Anna$Bert$"},
        {"assistents = Anna,Bert", [](const GUI_INI& g) { return g.assistant_names(); }, "$Anna$Bert$"},
        {"assistents = Anna, Bert", [](const GUI_INI& g) { return g.assistant_names(); }, "$Anna$$Bert$"},
        {"photo_option = Newest File", [](const GUI_INI& g) { return g.photo_option(); }, "newestfile"},
        {"photo_option = NEWEST_FILE", [](const GUI_INI& g) { return g.photo_option(); }, "newest_file"},
        {"dir_portrait = '  /home/fotos  '", [](const GUI_INI& g) { return g.dir_portrait(); }, "  /home/fotos"},
        {"with_price = TRUE", [](const GUI_INI& g) { return std::to_string(g.is_with_price()); }, "1"},
        {"touchscreen = yes", [](const GUI_INI& g) { return std::to_string(g.is_touchscreen()); }, "0"},
        {"stock_first = False", [](const GUI_INI& g) { return std::to_string(g.is_stockfirst()); }, "0"},
        {"mwst = 19", [](const GUI_INI& g) { return std::to_string(g.mwstsatz()); }, "19.000000"},
        {"margin = 2.5", [](const GUI_INI& g) { return std::to_string(g.margin()); }, "2.500000"},
        {"margin = 2,5", [](const GUI_INI& g) { return std::to_string(g.margin()); }, "0.000000"},
        {"mwst = -7", [](const GUI_INI& g) { return std::to_string(g.mwstsatz()); }, "16.000000"},
        {"mwst = 0", [](const GUI_INI& g) { return std::to_string(g.mwstsatz()); }, "0.000000"},
        {"margin = -40", [](const GUI_INI& g) { return std::to_string(g.margin()); }, "0.000000"},
        {"margin = 40\nmargin = -1", [](const GUI_INI& g) { return std::to_string(g.margin()); }, "40.000000"},
        {"HOST = 192.168.1.7", [](const GUI_INI& g) { return g.host(); }, "192.168.1.7"},
        {"pwd =", [](const GUI_INI& g) { return g.passw(); }, ""},
    };
    // Out-of-range sizes are clamped (text 3 to 6 and 150 to 100, portrait height 100 to 320),
    // while unusable values are ignored: "zehn" leaves 10. Ignoring means keeping the current
    // value, not returning to the default, so a margin of 40 followed by -1 stays 40. For
    // assistants a comma and a blank each become "$", so "Anna, Bert" yields "$Anna$$Bert$" with
    // an empty name in between.
    for (const auto& c : cases) EXPECT_EQ(c.attribute(read(c.lines)), c.expected) << c.lines;
}

TEST_F(GuiIniTest, CameraPrompts) {
    // The camera name is lowered to form the file name, and a blank inside it is kept, as in
    // "philips cam". Any spelling of toucam, also with a further word behind it, leads to the
    // toucam prompts. For the second prompt case matters with the DVC325: the lower-case name gets
    // the generic recording, the upper-case one its own.
    struct Case { std::string camera, first, second; } cases[] = {
        {"toucam pro", "01_howto_photo_toucam.wav", "01_howto_photo2_toucam.wav"},
        {"ToUcam", "01_howto_photo_toucam.wav", "01_howto_photo2_toucam.wav"},
        {"dvc325", "01_howto_photo_dvc325.wav", "01_howto_photo2_generic.wav"},
        {"DVC325", "01_howto_photo_dvc325.wav", "01_howto_photo2_dvc325.wav"},
        {"Philips Cam", "01_howto_photo_philips cam.wav", "01_howto_photo2_philips cam.wav"},
        {"", "01_howto_photo_generic.wav", "01_howto_photo2_generic.wav"},
    };
    // An empty camera name writes the line "camera = " with no value, which selects the generic
    // prompts.
    for (const auto& c : cases) {
        GUI_INI ini = read("camera = " + c.camera + "\n");
        EXPECT_EQ(ini.wave_howto_photo(), c.first) << c.camera;
        EXPECT_EQ(ini.wave_howto_photo2(), c.second) << c.camera;
    }
}

TEST_F(GuiIniTest, PasswordDecodesWithTheConfiguredKeyWhereverItStands) {
    const std::string key = "eine andere Zeichenfolge als Schluessel";
    // The password line stands before the key line on purpose. Decoding it as soon as it is read
    // would use the built-in key and give a wrong password, so the configured key has to be known
    // before the password is decoded.
    GUI_INI ini = read("pwd = " + INI_PWD::scrambled_entry("Geheim!", 42, key) + "\npwd_key = " + key + "\n");
    EXPECT_EQ(ini.pwd_key(), key);
    EXPECT_EQ(ini.passw(), "Geheim!");

    // Without a pwd_key line the built-in key applies, so the entry has to be scrambled with that
    // same key.
    GUI_INI built_in = read("pwd = " + INI_PWD::scrambled_entry("Geheim!", 42, INI_PWD::default_scrambling_key) + "\n");
    EXPECT_EQ(built_in.passw(), "Geheim!");
}

// Drives the entry table directly, without set_ini_values and its file search. What the table
// parses arrives in ini, so the model must outlive the table.
TEST_F(GuiIniTest, EntryTableOnItsOwnDecodesWithTheBuiltInKey) {
    GUI_INI ini;
    INI_TABLE table = ini.ini_table();
    // Defaults go in before the text is parsed, so that the parsed password is the last value
    // written. The other way round the default password would replace it.
    table.set_defaults();
    table.parse_text("pwd = " + INI_PWD::scrambled_entry("Geheim!", 42, INI_PWD::default_scrambling_key) + "\n");
    EXPECT_EQ(ini.passw(), "Geheim!");
}

TEST_F(GuiIniTest, UnreadableFileKeepsDefaultsAndSaysSo) {
    // Root ignores permission bits, so the file would be read after all and the expectations would
    // fail.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    write_ini(install_, "host = never\n");
    // Just the file loses its permissions. The folder around it stays writable, and on Linux that
    // is what decides whether the file can be deleted.
    fs::permissions(install_ / "bin" / "vexa.ini", fs::perms::none);
    testing::internal::CaptureStderr();
    GUI_INI ini;
    ini.set_ini_values();
    // Ends the capture and returns the text. It comes before the checks, so that stderr is back to
    // normal when they report.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ini.host(), "localhost");
    EXPECT_NE(said.find("cannot be read"), std::string::npos);
}

TEST_F(GuiIniTest, FileThatFailsWhileBeingReadKeepsDefaultsAndSaysSo) {
    // The settings file opens but every read fails with an I/O error, as on a
    // damaged disk; this also holds for root.
    fs::create_directories(install_ / "bin");
    // The link gives the settings file its expected name. Opening it succeeds, but a read from the
    // start touches address 0 of the process, which isn't mapped, and so fails.
    fs::create_symlink("/proc/self/mem", install_ / "bin" / "vexa.ini");
    // Set to show that the fallback still happens: a file that opens but can't be read counts as
    // no file, unlike a readable file that doesn't mention the server path.
    setenv("MySQL", "/usr/local/mysql", 1);
    testing::internal::CaptureStderr();
    GUI_INI ini;
    ini.set_ini_values();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ini.host(), "localhost");
    EXPECT_EQ(ini.server_path(), "/usr/local/mysql") << "treated like a missing file";
    EXPECT_NE(said.find("cannot be read"), std::string::npos);
}

// A folder set after loading replaces the one from the file and passes through the same setter
// rule: trailing blanks are cut, so two blanks behind "/media/kamera" vanish.
TEST_F(GuiIniTest, PortraitFolderFollowsTheDialog) {
    GUI_INI ini = read("dir_portrait = /home/fotos\n");
    ini.set_dir_portrait("/media/kamera  ");
    EXPECT_EQ(ini.dir_portrait(), "/media/kamera");
}
