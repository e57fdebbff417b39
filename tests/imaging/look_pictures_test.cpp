// The settings object's pictures in an installation that holds them: the
// intro picture decides the background colour through its top-left pixel,
// each picture is loaded once, a missing or damaged picture file is none,
// and the lens tint lists hold their colours in order.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "imaging/icon_in_fox.h"
#include "imaging/image_in_fox.h"
#include "imaging/pixel.h"
#include "settings/gui_const.h"
#include "support/settings_installation.h"

namespace {

testing::Environment* const installation = testing::AddGlobalTestEnvironment(
    new SETTINGS_INSTALLATION(SETTINGS_INSTALLATION::FILES{{"bin/vexa.ini", "fontsize = 10\n"}}));

// Top-left pixel 10, 20, 30; every other pixel the pattern.
PIXEL intro_colour(int r, int c) { return r == 0 && c == 0 ? PIXEL(10, 20, 30) : image_test::pattern(r, c); }

void install(const std::string& name, const std::string& bytes) {
    SETTINGS_INSTALLATION::root().write("inst/" + name, bytes);
}

}  // namespace

TEST(LookPictures, IntroPictureGivesTheBackgroundAndPicturesLoadOnce) {
    install("German/images_with_words/intro.png", image_test::fox_image(40, 20, intro_colour)->png_string());
    install("images/logos/logo.jpg", image_test::fox_image(16, 8, image_test::pattern)->jpg_string());
    install("images/logos/glass.png", image_test::fox_image(12, 6, image_test::pattern)->png_string());
    install("images/logos/slow_transmission.jpg", "\xFF\xD8\xFF\xE0 damaged");
    GUI_CONST_REPOS& s = GUI_CONST::const_();

    const std::shared_ptr<IMAGE_IN_FOX>& intro = s.intro_screen();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->width(), 40);
    EXPECT_EQ(intro->height(), 20);
    EXPECT_EQ(intro->item(5, 7), image_test::pattern(5, 7));
    EXPECT_EQ(s.bg_pixel(), PIXEL(10, 20, 30));
    EXPECT_EQ(s.bg_color(), FXRGB(10, 20, 30));
    EXPECT_EQ(GUI_CONST_REPOS::default_bg_pixel(), PIXEL(248, 223, 183));

    ASSERT_NE(s.logo_icon(), nullptr);
    EXPECT_EQ(s.logo_icon()->width(), 16);
    ASSERT_NE(s.glass_reflection(), nullptr);
    EXPECT_EQ(s.glass_reflection()->height(), 6);
    EXPECT_EQ(s.slow_transmission_logo(), nullptr) << "a damaged file counts as missing";

    // Loaded once: a new file changes nothing for the run.
    install("German/images_with_words/intro.png", image_test::fox_image(8, 8, image_test::pattern)->png_string());
    install("images/logos/slow_transmission.jpg", image_test::fox_image(4, 4, image_test::pattern)->jpg_string());
    EXPECT_EQ(s.intro_screen().get(), intro.get());
    EXPECT_EQ(s.intro_screen()->width(), 40);
    EXPECT_EQ(s.slow_transmission_logo(), nullptr);
    EXPECT_EQ(s.bg_color(), FXRGB(10, 20, 30));
}

TEST(LookPictures, LensTintListsInOrder) {
    GUI_CONST_REPOS& s = GUI_CONST::const_();
    const std::vector<PIXEL> bright{PIXEL(203, 251, 203), PIXEL(211, 226, 255), PIXEL(242, 242, 242),
                                    PIXEL(255, 255, 205), PIXEL(129, 87, 60),   PIXEL(37, 76, 95),
                                    PIXEL(13, 112, 47),   PIXEL(255, 255, 255)};
    EXPECT_EQ(s.glass_pixels_bright(), bright);
    EXPECT_EQ(s.glass_pixels_dark(), std::vector<PIXEL>(bright.begin() + 4, bright.end()));
    EXPECT_EQ(&s.glass_pixels_dark(), &s.glass_pixels_dark());
}
