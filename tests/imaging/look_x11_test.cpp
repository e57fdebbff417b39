// The look on a display: the settings object's fonts and intro picture are
// realised on the toolkit application and drawn by a window, and they are
// released with the settings object before the application object goes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fx.h>

#include <filesystem>

#include "imaging/image_in_fox.h"
#include "settings/gui_const.h"
#include "settings/gui_const_repos.h"
#include "settings/gui_dictionary.h"
#include "settings/single_fox_application.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

TEST(LookOnADisplay, FontsAndPicturesAreRealisedAndGoBeforeTheApplication) {
    unsetenv("Vexa");
    const TEMP_DIR root;
    root.write("inst/bin/vexa.ini", "fontsize = 12\n");
    fs::create_directories(root.path() / "inst" / "work");
    const fs::path previous = fs::current_path();
    fs::current_path(root.path() / "inst" / "work");

    FOX_APPLICATION_SCOPE application;
    {
        SETTINGS_SCOPE settings(GUI_DICTIONARY::dir_name_language());
        fs::current_path(previous);
        GUI_CONST_REPOS& look = GUI_CONST::const_();
        FX::FXApp& app = SINGLE_FOX_APPLICATION::app();
        // The application keeps its stock font and takes ours as the normal
        // one; it must have its own back before our font goes.
        FX::FXFont* const stock = app.getNormalFont();
        app.setNormalFont(&look.text_font_default());

        auto* window = new FX::FXMainWindow(&app, "look", nullptr, nullptr, look.decor_options(), 0, 0, 300, 200);
        window->setBackColor(look.bg_color());
        auto* label = new FX::FXLabel(window, "Brillenstudio");
        label->setFont(&look.text_font_bold());
        label->setTextColor(look.text_color());
        new FX::FXButton(window, "Suchen");
        auto* picture = new FX::FXImageFrame(window, look.intro_screen()->content().get());
        app.create();
        window->show();
        app.runWhileEvents();

        EXPECT_NE(look.text_font_default().id(), 0u) << "realised as the normal font";
        EXPECT_NE(look.text_font_bold().id(), 0u);
        EXPECT_GT(look.text_font_bold().getActualSize(), 0u);
        EXPECT_NE(look.intro_screen()->content()->id(), 0u) << "the picture was realised";
        EXPECT_EQ(window->getBackColor(), FXRGB(248, 223, 183)) << "no intro picture here";
        picture->setImage(nullptr);
        app.setNormalFont(stock);
        delete window;
    }  // the settings object with its fonts and pictures goes here
}
