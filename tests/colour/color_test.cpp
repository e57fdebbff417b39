// Colour bins: the frequency order, the cached L*a*b* and the colour tests.
#include <gtest/gtest.h>

#include "colour/color.h"

namespace {

// Gives a bin its count directly, so the order can be tested without sampling an image.
COLOR with_freq(const std::string& name, int r, int g, int b, int f) {
    COLOR c(name, r, g, b);
    c.set_freq(f);
    return c;
}

}  // namespace

TEST(Color, MoreFrequentIsSmallerAndEqualCountsAreEqual) {
    COLOR seven = with_freq("Red", 255, 0, 0, 7);
    COLOR three = with_freq("Blue", 0, 0, 255, 3);
    COLOR other_seven = with_freq("Green", 0, 255, 0, 7);

    // The order is reversed on purpose of the count: 7 is smaller than 3, so an ascending sort
    // puts the most frequent bin first.
    EXPECT_TRUE(seven < three);
    EXPECT_FALSE(three < seven);
    EXPECT_TRUE(three > seven);
    EXPECT_TRUE(seven <= other_seven && seven >= other_seven);
    EXPECT_FALSE(seven < other_seven || other_seven < seven);
    EXPECT_TRUE(seven.is_equal(other_seven)) << "names and colours are not compared";
    EXPECT_FALSE(seven.is_equal(three));

    // Addresses are compared, not values, because on a tie only the address tells which of the two
    // bins was returned.
    EXPECT_EQ(&seven.min(three), &seven);
    EXPECT_EQ(&seven.max(three), &three);
    EXPECT_EQ(&seven.min(other_seven), &seven) << "the current bin on a tie";
    EXPECT_EQ(&seven.max(other_seven), &seven);

    EXPECT_EQ(seven.three_way_comparison(three), -1);
    EXPECT_EQ(three.three_way_comparison(seven), 1);
    EXPECT_EQ(seven.three_way_comparison(other_seven), 0);
}

TEST(Color, LabIsACacheWrittenOnlyBySetLab) {
    COLOR red("Red", 255, 0, 0);
    EXPECT_EQ(red.name(), "Red");
    EXPECT_EQ(red.pixel().alpha(), 0);
    EXPECT_EQ((std::array{red.l(), red.a(), red.b()}), (std::array{0, 0, 0}));
    // Black is (0, 0, 0) in L*a*b* too, so an unset red seems to be at distance 0 from it.
    EXPECT_EQ(red.lab_sqrmetric_pix(PIXEL(0, 0, 0)), 0) << "measured from (0, 0, 0) until set_lab";

    red.set_lab();
    EXPECT_EQ((std::array{red.l(), red.a(), red.b()}), (std::array{53, 80, 67}));
    EXPECT_EQ(red.lab_sqrmetric_pix(PIXEL(255, 0, 0)), 0);

    // Changing the pixel leaves the cache stale. Code that measures distances afterwards has to
    // call set_lab again.
    red.set_pixel(PIXEL(0, 0, 255));
    EXPECT_EQ(red.l(), 53) << "set_pixel keeps the old L*a*b*";
    EXPECT_TRUE(red.pixel().has_rgb(0, 0, 255));

    COLOR black("Black", 0, 0, 0);
    black.set_lab();
    COLOR white("White", 255, 255, 255);
    white.set_lab();
    // Black has L* 0 and white L* 100, both with a* = b* = 0, so the squared distance is 100 x
    // 100.
    EXPECT_EQ(black.lab_sqrmetric(white), 10000);
}

TEST(Color, ColourTestsIgnoreAlpha) {
    PIXEL opaque_black(0, 0, 0);
    opaque_black.put_alpha(255);
    COLOR a(opaque_black);
    COLOR b(PIXEL(0, 0, 0));
    EXPECT_EQ(a.pixel().alpha(), 255) << "made from a pixel: all four channels";
    EXPECT_TRUE(a.name().empty());
    EXPECT_TRUE(a.is_rgb_equal(b));
    EXPECT_TRUE(a.is_black() && b.is_black());
    EXPECT_FALSE(a.is_white());

    PIXEL white(255, 255, 255);
    // An alpha that is neither 0 nor 255 shows that the whole range is ignored.
    white.put_alpha(17);
    EXPECT_TRUE(COLOR(white).is_white());

    EXPECT_FALSE(COLOR(PIXEL(128, 128, 128)).has_hue());
    EXPECT_TRUE(COLOR(PIXEL(128, 128, 128)).has_no_hue());
    // A difference of 1 in a single channel is enough for a hue; there is no tolerance around
    // grey.
    EXPECT_TRUE(COLOR(PIXEL(128, 128, 129)).has_hue());
}

TEST(Color, CountsAndTheirContracts) {
    COLOR c("X", 1, 2, 3);
    c.inc_freq();
    c.inc_freq_by_weight(4);
    // One from inc_freq plus the weight 4.
    EXPECT_EQ(c.freq(), 5);
    c.set_marked(true);
    // Clears the mark along with the count.
    c.reset();
    EXPECT_EQ(c.freq(), 0);
    EXPECT_FALSE(c.is_marked());

    // Zero is a valid count but not a valid weight, so the two lower limits differ by one.
    EXPECT_NO_THROW(c.set_freq(0));
    EXPECT_THROW(c.set_freq(-1), CONTRACT_VIOLATION);
    EXPECT_THROW(c.inc_freq_by_weight(0), CONTRACT_VIOLATION);
    EXPECT_THROW(COLOR("bad", 256, 0, 0), CONTRACT_VIOLATION);
}

TEST(Color, TextForm) {
    EXPECT_EQ(with_freq("Black", 0, 0, 0, 200).out(), "Black(0,0,0):200");
    // An empty name is written as a dash.
    EXPECT_EQ(COLOR(PIXEL(1, 2, 3)).out(), "-(1,2,3):0");
}
