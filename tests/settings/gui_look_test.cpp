// The settings object's look and paths: colours from gui_colors, font sizes,
// decorations, the installation's resource paths and the test portrait, on
// a settings object made once from an installation of our own.
#include <gtest/gtest.h>

#include <fx.h>

#include <filesystem>
#include <optional>
#include <string>

#include "settings/gui_const.h"
#include "settings/gui_const_repos.h"
#include "settings/gui_dictionary.h"
#include "support/broken_contract.h"
#include "support/settings_installation.h"

namespace fs = std::filesystem;

namespace {

using RGB = GUI_CONST_REPOS::rgb;
using NO_RGB = std::optional<RGB>;

// Registered during static initialization and owned by GoogleTest, which sets it up before the
// first test. The colour text holds three triplets in nine fields, with uneven blanks and an
// out-of-range 256 in the second. The control font size is left out so that it has to be derived
// from 14.
testing::Environment* const installation = testing::AddGlobalTestEnvironment(new SETTINGS_INSTALLATION({
    {"bin/vexa.ini", "fontsize = 14\ngui_colors =  1, 2 ,3,  0,0,256, 9,9,9\n"},
    {"images/portraits/my_photo.jpg", "shop"},
    {"images/portraits/default_portrait.jpg", "supplied"},
}));

// Inherits a language folder, so its prompt calls need no language argument.
struct PAGE_LIKE : GUI_DICTIONARY {};
// Has no language folder of its own and stands for callers that use just the language-independent
// paths.
struct CONTROL_LIKE : GUI_CONST {};

// A function rather than a global reference, because const_() breaks its contract until the
// environment has made the settings object, and globals are initialized before that.
GUI_CONST_REPOS& settings() { return GUI_CONST::const_(); }

}  // namespace

// Triplet n consists of fields 3n-2 to 3n and needs at least 3n-1 commas in the text: two for the
// first, five for the second, eight for the third. A triplet comes back whole or not at all.
TEST(GuiLook, TakeRgbCountsCommasAndChecksEachField) {
    struct CASE {
        const char* text;
        int n;
        NO_RGB expected;
    };
    // Blanks around a number and a single sign are accepted, and the range is checked on the
    // value, so "-0" passes as 0 while "-1" and "256" fail. A field must be a whole number from
    // end to end, which rules out "2x", "2.5" and an empty field.
    const CASE cases[] = {
        {"1,2,3", 1, RGB{1, 2, 3}},
        {"1,2,3", 2, std::nullopt},  // triplet 2 needs five commas
        {"1,2,3,4,5,6", 2, RGB{4, 5, 6}},
        {"1,2,3,4,5,6", 3, std::nullopt},
        {"1,2,3,4,5,6,7,8,9,", 3, RGB{7, 8, 9}},  // the ninth field ends at a comma
        {" 10 , +20,   0 ", 1, RGB{10, 20, 0}},
        {"-0,255,7", 1, RGB{0, 255, 7}},
        {"256,0,0", 1, std::nullopt},
        {"-1,0,0", 1, std::nullopt},
        {"1,,3", 1, std::nullopt},
        {"1, ,3", 1, std::nullopt},
        {"1,zwei,3", 1, std::nullopt},
        {"1,2x,3", 1, std::nullopt},
        {"1,2.5,3", 1, std::nullopt},
        {"1,+-2,3", 1, std::nullopt},
        {"99999999999,0,0", 1, std::nullopt},
        {"bad,0,0,4,5,6", 2, RGB{4, 5, 6}},  // a bad triplet spoils only itself
        {"", 1, std::nullopt},
    };
    for (const CASE& c : cases) EXPECT_EQ(GUI_CONST_REPOS::take_rgb(c.text, c.n), c.expected) << c.text << " #" << c.n;
    // Positions count from 1. Asking for 0 is a caller's mistake and breaks the contract, whereas
    // a missing or malformed triplet merely gives no colour.
    EXPECT_EQ(broken_contract([] { GUI_CONST_REPOS::take_rgb("1,2,3", 0); }), "GUI_CONST_REPOS.take_rgb: i_pos");
}

TEST(GuiLook, ExampleSettingGivesTheDefaultColours) {
    // The order of the triplets fixes their meaning: highlight, help text, alert text, normal
    // text, text field background. The array below has to follow it, since triplet n is compared
    // with entry n - 1.
    const std::string text = "180,207,174,0,0,255,255,0,0,0,0,0,255,255,255";
    const RGB defaults[] = {GUI_CONST_REPOS::default_highlight_color, GUI_CONST_REPOS::default_text_color_help,
                            GUI_CONST_REPOS::default_text_color_alert, GUI_CONST_REPOS::default_text_color,
                            GUI_CONST_REPOS::default_textf_bg_color};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(GUI_CONST_REPOS::take_rgb(text, n), defaults[n - 1]) << n;
    EXPECT_EQ(GUI_CONST_REPOS::configured_rgb("", 1, RGB{7, 7, 7}), (RGB{7, 7, 7})) << "no gui_colors";
}

// Works on the settings object shared by all tests in this program, so the colour setting it
// changes must be put back at the end.
TEST(GuiLook, ConfiguredColoursTakeTheirTripletOrKeepTheirDefault) {
    GUI_CONST_REPOS& s = settings();
    EXPECT_EQ(s.take_rgb(1), (RGB{1, 2, 3}));
    EXPECT_EQ(s.highlight_color(), FXRGB(1, 2, 3));
    EXPECT_EQ(s.text_color_help(), FXRGB(0, 0, 255)) << "256 spoils triplet 2";
    EXPECT_EQ(s.text_color_alert(), FXRGB(9, 9, 9));
    EXPECT_EQ(s.text_color(), FXRGB(0, 0, 0)) << "triplet 4 needs eleven commas";
    EXPECT_EQ(s.textf_bg_color(), FXRGB(255, 255, 255));

    // Made once: a later change of the setting leaves the colours as they are.
    const std::string kept = s.gui_colors();
    s.set_gui_colors("50,50,50,60,60,60,70,70,70,80,80,80,90,90,90");
    EXPECT_EQ(s.highlight_color(), FXRGB(1, 2, 3));
    EXPECT_EQ(s.text_color(), FXRGB(0, 0, 0));
    // Fields 10 to 12 of the new text, which the old text with its nine fields didn't have.
    EXPECT_EQ(s.take_rgb(4), (RGB{80, 80, 80})) << "take_rgb reads the setting on every call";
    s.set_gui_colors("");
    // On the object, take_rgb demands a non-empty setting. Callers that want a default for an
    // empty one go through configured_rgb.
    EXPECT_EQ(broken_contract([&] { s.take_rgb(1); }), "GUI_CONST_REPOS.take_rgb: gui_colors_exist");
    s.set_gui_colors(kept);
}

TEST(GuiLook, FontSizes) {
    struct CASE {
        const char* fontsize;
        const char* fontsize_controls;  // null: not in the settings
        int default_size, widget_size;
    };
    // The default font is the smaller of the text size and 10, so 14 gives 10 and 8 stays 8. A
    // control size of 6 or less means text size plus 2, so 8 gives 10, while 7 is taken as it
    // stands even though it is smaller than the text.
    const CASE cases[] = {
        {"14", nullptr, 10, 16}, {"8", nullptr, 8, 10}, {"8", "6", 8, 10}, {"8", "7", 8, 7}, {"10", "20", 10, 20},
    };
    for (const CASE& c : cases) {
        GUI_INI ini;
        ini.set_fontsize(c.fontsize);
        // A missing entry is imitated with "0", the setting's default, which the model raises to 6
        // and so treats as not chosen.
        ini.set_fontsize_widget(c.fontsize_controls ? c.fontsize_controls : "0");
        EXPECT_EQ(GUI_CONST_REPOS::default_font_size(ini.text_fontsize()), c.default_size) << c.fontsize;
        EXPECT_EQ(ini.widget_fontsize(), c.widget_size)
            << c.fontsize << "/" << (c.fontsize_controls ? c.fontsize_controls : "-");
    }
}

TEST(GuiLook, FontsAreHelveticaMadeOnceInTheirSizes) {
    GUI_CONST_REPOS& s = settings();
    struct CASE {
        // Held by reference so that the shared font itself is examined and not a copy.
        FX::FXFont& font;
        unsigned decipoints, weight;
    };
    // FOX counts font sizes in tenths of a point. The configured 14 gives 140, the derived control
    // size 14 + 2 gives 160, and the default font is capped at 10 points, hence 100.
    const CASE cases[] = {
        {s.text_font(), 140, FX::FXFont::Normal},         {s.text_font_bold(), 140, FX::FXFont::Bold},
        {s.text_font_default(), 100, FX::FXFont::Normal}, {s.widget_font(), 160, FX::FXFont::Normal},
        {s.small_widget_font(), 140, FX::FXFont::Normal},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(c.font.getName(), FX::FXString("Helvetica"));
        EXPECT_EQ(c.font.getSize(), c.decipoints);
        EXPECT_EQ(c.font.getWeight(), c.weight);
    }
    EXPECT_EQ(s.text_font_bold().getSlant(), static_cast<FX::FXuint>(FX::FXFont::Straight));
    EXPECT_EQ(&s.text_font(), &PAGE_LIKE::const_().text_font()) << "one font shared by everyone";
    // These two agree in size and weight but are still separate font objects.
    EXPECT_NE(&s.text_font(), &s.small_widget_font());
}

TEST(GuiLook, DecorationsUnlessUnsupervised) {
    EXPECT_TRUE(GUI_CONST_REPOS::decor_for(true).empty());
    // Vectors compare element by element, so the order of the decorations counts here too, not
    // just which ones are present.
    const std::vector<std::uint32_t> all{FX::DECOR_MINIMIZE, FX::DECOR_MAXIMIZE, FX::DECOR_CLOSE, FX::DECOR_RESIZE,
                                         FX::DECOR_TITLE,    FX::DECOR_BORDER,   FX::DECOR_MENU};
    EXPECT_EQ(GUI_CONST_REPOS::decor_for(false), all);
    EXPECT_EQ(settings().decor(), all);
    // The same list folded into a single option value, which with all seven decorations equals
    // FOX's DECOR_ALL.
    EXPECT_EQ(settings().decor_options(), static_cast<std::uint32_t>(FX::DECOR_ALL));
}

TEST(GuiLook, ResourcePathsBelowTheInstallationFolder) {
    const std::string inst = SETTINGS_INSTALLATION::installation();
    GUI_CONST_REPOS& s = settings();
    // Stops the test here on a mismatch, because every expected path below starts with this folder
    // and would fail for the same reason.
    ASSERT_EQ(s.dir_name_vexa(), inst);
    struct CASE {
        std::string path, expected;
    };
    const CASE cases[] = {
        {PAGE_LIKE::fn_audio("00_intro.wav"), inst + "/German/audios/00_intro.wav"},
        {*PAGE_LIKE::fn_audio_or_none("00_intro.wav"), inst + "/German/audios/00_intro.wav"},
        {s.fn_intro(), inst + "/German/images_with_words/intro.png"},
        {s.fn_logo("logo.jpg"), inst + "/images/logos/logo.jpg"},
        {CONTROL_LIKE::default_dir_portraits(), inst + "/images/portraits"},
        {CONTROL_LIKE::fn_portrait("kunde.jpg"), inst + "/images/portraits/kunde.jpg"},
        {CONTROL_LIKE::dir_prints(), inst + "/prints"},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.path, c.expected);
    EXPECT_EQ(PAGE_LIKE::fn_audio_or_none(std::nullopt), std::nullopt);
    EXPECT_EQ(GUI_CONST::fn_audio_or_none("German", std::nullopt), std::nullopt);
    // "Or none" refers to the prompt, not to the language: no prompt gives no path, but a prompt
    // without a language still breaks the contract of fn_audio.
    EXPECT_EQ(broken_contract([] { GUI_CONST::fn_audio_or_none(std::nullopt, "00_intro.wav"); }),
              "GUI_CONST.fn_audio: language_set");
    EXPECT_EQ(broken_contract([] { CONTROL_LIKE::fn_portrait(""); }), "GUI_CONST_REPOS.fn_portrait: fn_exists");
    EXPECT_EQ(broken_contract([] { GUI_CONST::does_dir_exist(""); }), "GUI_CONST_REPOS.does_dir_exist: non_void");
}

TEST(GuiLook, PortraitStartFolderFollowsTheSetting) {
    GUI_CONST_REPOS& s = settings();
    const std::string portraits = s.default_dir_portraits();
    const fs::path chosen = SETTINGS_INSTALLATION::root().path() / "chosen";
    fs::create_directories(chosen);
    const std::string kept = s.dir_portrait();
    struct CASE {
        std::string setting, expected;
    };
    // The setting counts only if it names an existing folder. An empty text, a missing folder and
    // a regular file all lead back to the installation's portrait folder.
    const CASE cases[] = {
        {"", portraits},
        {(SETTINGS_INSTALLATION::root().path() / "gone").string(), portraits},
        {(SETTINGS_INSTALLATION::root().path() / "inst/bin/vexa.ini").string(), portraits},  // a file
        {chosen.string(), chosen.string()},
    };
    for (const CASE& c : cases) {
        s.set_dir_portrait(c.setting);
        EXPECT_EQ(GUI_CONST::dir_portrait_start(), c.expected) << c.setting;
    }
    // Later tests share this settings object, so the original folder goes back in.
    s.set_dir_portrait(kept);
}

TEST(GuiLook, ShopsOwnTestPortraitWins) {
    // The installation holds both pictures, so this shows the precedence and not just the one file
    // available.
    EXPECT_EQ(GUI_CONST::default_portrait_file(), settings().fn_portrait("my_photo.jpg"));
    EXPECT_EQ(&GUI_CONST::default_portrait_file(), &GUI_CONST::default_portrait_file()) << "chosen once";

    // The choice for the installation is made once, so the rule is tried on a separate folder
    // through the function that takes one. The files are added in rising precedence: nothing, the
    // supplied picture, then the shop's own, which wins although the supplied one is still there.
    const TEMP_DIR folder;
    EXPECT_EQ(GUI_CONST_REPOS::test_portrait_in(folder.path().string()), std::nullopt) << "neither file: none";
    folder.write("default_portrait.jpg", "supplied");
    EXPECT_EQ(GUI_CONST_REPOS::test_portrait_in(folder.path().string()),
              (folder.path() / "default_portrait.jpg").string());
    folder.write("my_photo.jpg", "shop");
    EXPECT_EQ(GUI_CONST_REPOS::test_portrait_in(folder.path().string()), (folder.path() / "my_photo.jpg").string());
}
