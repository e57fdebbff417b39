// The settings object's pictures in an installation without them: the intro
// picture is the built-in placeholder in the default background colour,
// which becomes the background of every window, and the logo, reflection
// and slow-transmission pictures are none.
#include <gtest/gtest.h>

#include "imaging/icon_in_fox.h"
#include "imaging/image_in_fox.h"
#include "imaging/pixel.h"
#include "settings/gui_const.h"
#include "support/settings_installation.h"

namespace {

testing::Environment* const installation = testing::AddGlobalTestEnvironment(
    new SETTINGS_INSTALLATION(SETTINGS_INSTALLATION::FILES{{"bin/vexa.ini", "fontsize = 10\n"}}));

}  // namespace

TEST(LookPicturesPlaceholder, MissingIntroGivesTheDefaultBackground) {
    GUI_CONST_REPOS& s = GUI_CONST::const_();
    const std::shared_ptr<IMAGE_IN_FOX>& intro = s.intro_screen();
    ASSERT_NE(intro, nullptr) << "never none";
    EXPECT_EQ(intro->width(), 200);
    EXPECT_EQ(intro->height(), 74);
    for (int r : {0, 37, 73})
        for (int c : {0, 100, 199}) EXPECT_EQ(intro->item(r, c), PIXEL(248, 223, 183)) << r << "," << c;
    EXPECT_EQ(s.bg_pixel(), GUI_CONST_REPOS::default_bg_pixel());
    EXPECT_EQ(s.bg_color(), FXRGB(248, 223, 183));
    EXPECT_EQ(s.logo_icon(), nullptr);
    EXPECT_EQ(s.glass_reflection(), nullptr);
    EXPECT_EQ(s.slow_transmission_logo(), nullptr);
}
