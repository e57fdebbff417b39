// The pixel value: grey, HSI and L*a*b* views, compositing, mixtures and
// the range contracts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <type_traits>

#include "imaging/pixel.h"

// The two assertions hold PIXEL to the size of four ints and to bytewise copying, so an added
// member or a hand-written copy constructor fails at compile time.
static_assert(std::is_trivially_copyable_v<PIXEL>);
static_assert(sizeof(PIXEL) == 4 * sizeof(int));

namespace {

// The constructor with three values leaves alpha at 0, so a pixel with a chosen alpha has to go
// through put_rgba.
PIXEL rgba(int r, int g, int b, int a) {
    PIXEL p;
    p.put_rgba(r, g, b, a);
    return p;
}

// Alpha is not part of this check; tests that care about it compare it on their own.
void expect_rgb(const PIXEL& p, int r, int g, int b) {
    EXPECT_TRUE(p.has_rgb(r, g, b)) << "got " << p.out() << ", want (" << r << "," << g << "," << b << ")";
}

}  // namespace

TEST(Pixel, NewValueIsTransparentBlackAndMakeKeepsAlpha) {
    PIXEL p;
    EXPECT_EQ(p, rgba(0, 0, 0, 0));
    p.put_alpha(200);
    p.make(1, 2, 3);
    EXPECT_EQ(p, rgba(1, 2, 3, 200));
    EXPECT_EQ(PIXEL(1, 2, 3).alpha(), 0);
    EXPECT_TRUE(PIXEL(1, 2, 3).has_same_rgb(p)) << "alpha is not compared";
    EXPECT_NE(PIXEL(1, 2, 3), p) << "equality compares alpha";
}

TEST(Pixel, GreyHueSaturationExamples) {
    struct Case {
        // The grey value is the mean cut down to an integer: (255 + 255 + 254) / 3 = 254.67 gives
        // 254. Hue is in radians, with -1 for colours that have none because all channels are
        // equal. Saturation is 1 - 3 * min / sum, so (10,20,30) gives 1 - 30 / 60 = 0.5.
        int r, g, b;
        int gray;
        double hue, saturation;  // a saturation below 0: not checked
    };
    const Case cases[] = {
        {255, 255, 254, 254, 0, -1},
        {1, 1, 0, 0, 0, -1},
        {0, 0, 0, 0, -1, 0},
        {128, 128, 128, 128, -1, 0},
        {255, 255, 255, 255, -1, 0},
        {10, 20, 30, 20, 3.665191, 1 - 30.0 / 60},
        {255, 0, 0, 85, 0.0, 1},
        {0, 255, 0, 85, 2.094395, 1},
        {0, 0, 255, 85, 4.188790, 1},
    };
    for (const auto& c : cases) {
        PIXEL p(c.r, c.g, c.b);
        SCOPED_TRACE(p.out());
        EXPECT_EQ(p.gray(), c.gray);
        // A negative saturation skips the hue check as well, so the hue of 0 in those rows is not
        // tested.
        if (c.saturation >= 0) {
            // The hues in the table are rounded to six decimals, hence the wider tolerance.
            EXPECT_NEAR(p.hue(), c.hue, 5e-7);
            EXPECT_NEAR(p.saturation(), c.saturation, 1e-12);
        }
    }
    EXPECT_DOUBLE_EQ(PIXEL(255, 255, 255).intensity(), 1.0);
}

TEST(Pixel, PutHsiExamples) {
    struct Case {
        // A negative hue counts backwards from a full turn. For (-1, 0.3, 0.2) the angle is 2 pi -
        // 1, where green is the smallest channel: 0.2 * (1 - 0.3) * 255 = 35.7, rounded to 36.
        // With saturation 0 the hue has no effect, and intensity 1 gives white whatever the
        // saturation.
        double h, s, i;
        int r, g, b;
    };
    const Case cases[] = {
        {0, 1, 0.5, 255, 0, 0},  // intensity lowered to 1/3 so that red stays 255
        {0, 0, 0.5, 128, 128, 128},     {3, 0, 0.5, 128, 128, 128},     {-5, 0, 0.5, 128, 128, 128},
        {1, 0.7, 1.0, 255, 255, 255},   {6, 0.2, 1.0, 255, 255, 255},   {2, 0.9, 0, 0, 0, 0},
        {-1, 0.3, 0.2, 59, 36, 58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "put_hsi(" << c.h << ", " << c.s << ", " << c.i << ")");
        // The starting colour differs from each expected one, so a channel left unwritten would
        // show.
        PIXEL p = rgba(9, 9, 9, 77);
        p.put_hsi(c.h, c.s, c.i);
        expect_rgb(p, c.r, c.g, c.b);
        EXPECT_EQ(p.alpha(), 77) << "alpha unchanged";
    }
}

TEST(Pixel, RgbToHsiToRgbRoundTripOverGrid) {
    // Steps of 15 reach both 0 and 255, so the grid includes black, white and the pure colours.
    // Its greys send the hue -1 through put_hsi, which must accept it.
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                PIXEL p(r, g, b);
                PIXEL q;
                q.put_hsi(p.hue(), p.saturation(), p.intensity());
                // The largest difference of a single channel; 1 is allowed for rounding back to
                // integers.
                int d = std::max({std::abs(q.red() - r), std::abs(q.green() - g), std::abs(q.blue() - b)});
                EXPECT_LE(d, 1) << p.out() << " came back as " << q.out();
            }
    PIXEL p(200, 100, 50);
    PIXEL q;
    q.put_hsi(p.hue(), p.saturation(), p.intensity());
    expect_rgb(q, 200, 100, 50);
}

// The arguments are added to the current hue, saturation and intensity. Sums beyond the range are
// cut: grey 100 has intensity 0.39, and 0.39 + 0.9 ends at 1. The changes themselves must be in
// range, so 7 (more than 2 pi) and 1.5 are refused rather than cut.
TEST(Pixel, ChangeHsi) {
    PIXEL p(200, 100, 50);
    p.change_hsi(0, 0, 0);
    expect_rgb(p, 200, 100, 50);
    PIXEL grey(100, 100, 100);
    grey.change_hsi(0, 0, 0.9);  // intensity cut at 1
    expect_rgb(grey, 255, 255, 255);
    PIXEL dark(30, 20, 10);
    dark.change_hsi(0, -1, -1);  // cut at 0
    expect_rgb(dark, 0, 0, 0);
    PIXEL red(255, 0, 0);
    red.change_hsi(PIXEL::two_pi / 3, 0, 0);  // red turned to green
    EXPECT_NEAR(red.hue(), 2.094395, 0.01);
    EXPECT_THROW(p.change_hsi(7, 0, 0), CONTRACT_VIOLATION);
    EXPECT_THROW(p.change_hsi(0, 1.5, 0), CONTRACT_VIOLATION);
}

TEST(Pixel, LabExamples) {
    struct Case {
        // The channels enter as linear values, without sRGB gamma decoding. Grey 128 therefore has
        // lightness 116 * cbrt(128 / 255) - 16 = 76.2, stored as 76; with decoding it would be
        // about 54.
        int r, g, b, l, a, bb;
    };
    const Case cases[] = {
        {255, 255, 255, 100, 0, 0}, {0, 0, 0, 0, 0, 0},        {255, 0, 0, 53, 80, 67}, {0, 255, 0, 88, -85, 83},
        {0, 0, 255, 32, 79, -107},  {128, 128, 128, 76, 0, 0}, {10, 20, 30, 32, -3, -12},
    };
    for (const auto& c : cases) {
        auto lab = PIXEL(c.r, c.g, c.b).lab();
        EXPECT_EQ(lab, (std::array<int, 3>{c.l, c.a, c.bb})) << PIXEL(c.r, c.g, c.b).out();
    }
}

TEST(Pixel, PutLabClampsAndIsNotExact) {
    struct Case {
        // Lab values are whole numbers, so the way back loses a little: pure red is (53,80,67) in
        // LabExamples and returns here as 253, not 255.
        int l, a, b, r, g, bb;
    };
    const Case cases[] = {
        {53, 80, 67, 253, 0, 0},
        {100, 0, 0, 255, 255, 255},
        {0, 0, 0, 0, 0, 0},
        {100, 127, -127, 255, 66, 255},  // red and blue beyond 255: clamped, not rejected
    };
    for (const auto& c : cases) {
        PIXEL p = rgba(1, 1, 1, 99);
        p.put_lab(c.l, c.a, c.b);
        expect_rgb(p, c.r, c.g, c.bb);
        EXPECT_EQ(p.alpha(), 99);
    }
}

TEST(Pixel, ColourMetric) {
    PIXEL black(0, 0, 0), white(255, 255, 255), teal(10, 20, 30);
    EXPECT_EQ(teal.lab_sqrmetric(teal), 0);
    EXPECT_EQ(black.lab_sqrmetric(white), 10000);
    EXPECT_EQ(white.lab_sqrmetric(black), 10000);
    EXPECT_EQ(teal.sim_metric(white), teal.lab_sqrmetric(white));
    // The metric is the squared distance of the integer Lab values, without a root: 1024 + 9 + 144
    // = 1177 here, and 100 * 100 between black and white.
    EXPECT_EQ(teal.lab_sqrmetric(black), 32 * 32 + 3 * 3 + 12 * 12);
}

// The pixel's own alpha weighs it against the background: with 128, red is 255 * 128 / 255 = 128
// and blue 255 * 127 / 255 = 127. The result has alpha 0, even when the upper pixel was opaque.
TEST(Pixel, Compositing) {
    PIXEL blue(0, 0, 255);
    blue.put_alpha(10);
    EXPECT_EQ(rgba(255, 0, 0, 255).alpha_composite(blue), rgba(255, 0, 0, 0));
    EXPECT_EQ(rgba(255, 0, 0, 0).alpha_composite(blue), rgba(0, 0, 255, 0));
    EXPECT_EQ(rgba(255, 0, 0, 128).alpha_composite(blue), rgba(128, 0, 127, 0));
    EXPECT_EQ(rgba(255, 0, 0, 128).alpha_composite_rgb(0, 0, 255), rgba(128, 0, 127, 0));

    // The Lab variant differs at the two ends: alpha 0 returns the background and alpha 255 the
    // pixel itself, each with its own alpha. In between the alpha becomes 0, and the lightness is
    // mixed: 100 * 128 / 255 = 50.
    EXPECT_EQ(rgba(255, 0, 0, 0).alpha_composite_lab(blue), blue) << "alpha included";
    EXPECT_EQ(rgba(255, 0, 0, 255).alpha_composite_lab(blue), rgba(255, 0, 0, 255));
    PIXEL half = rgba(255, 255, 255, 128).alpha_composite_lab(PIXEL(0, 0, 0));
    EXPECT_EQ(half.alpha(), 0);
    EXPECT_EQ(half.lab()[0], 50);
}

TEST(Pixel, Mixtures) {
    PIXEL a(200, 100, 0), b(100, 100, 10);
    // Sums are capped at 255 (200 + 100), while the subtractive mixture takes 255 off each sum and
    // stops at 0: 200 + 100 - 255 = 45, but 100 + 100 - 255 gives 0.
    EXPECT_EQ(a.additive_mixture(b), PIXEL(255, 200, 10));
    EXPECT_EQ(a.subtractive_mixture(b), PIXEL(45, 0, 0));

    // An opaque filter lets only its own colour through; a transparent one weighs by `weight`.
    EXPECT_EQ(rgba(255, 0, 0, 255).subtractive_transmission(PIXEL(255, 255, 255), 0), PIXEL(255, 0, 0));
    EXPECT_EQ(rgba(255, 0, 0, 0).subtractive_transmission(PIXEL(0, 100, 255), 0), PIXEL(0, 100, 255));
    EXPECT_EQ(rgba(0, 0, 0, 255).subtractive_transmission(PIXEL(0, 0, 0), 255), PIXEL(0, 0, 0)) << "capped";
    EXPECT_EQ(rgba(255, 255, 255, 255).subtractive_transmission(PIXEL(0, 0, 0), 128), PIXEL(127, 127, 127));
    EXPECT_THROW(a.subtractive_transmission(b, 256), CONTRACT_VIOLATION);

    // Alpha is interpolated like the colours, and 127.5 is cut to 127.
    EXPECT_EQ(rgba(0, 0, 0, 0).convex(rgba(255, 255, 255, 255), 0.5), rgba(127, 127, 127, 127));
    EXPECT_EQ(rgba(1, 2, 3, 4).convex(rgba(9, 9, 9, 9), 0), rgba(1, 2, 3, 4));
    EXPECT_EQ(rgba(1, 2, 3, 4).convex(rgba(9, 9, 9, 9), 1), rgba(9, 9, 9, 9));
    EXPECT_THROW(a.convex(b, 1.01), CONTRACT_VIOLATION);

    EXPECT_EQ(rgba(0, 128, 255, 200).complement(), rgba(255, 127, 0, 200));
}

TEST(Pixel, PackedFormAndText) {
    // Red is the highest byte: 1 * 65536 + 2 * 256 + 3 = 66051. Alpha is in neither the number nor
    // the text, so put_byte_adic must leave it alone.
    EXPECT_EQ(PIXEL(1, 2, 3).byte_adic(), 66051);
    EXPECT_EQ(PIXEL(255, 255, 255).byte_adic(), 16777215);
    PIXEL p = rgba(0, 0, 0, 42);
    p.put_byte_adic(66051);
    EXPECT_EQ(p, rgba(1, 2, 3, 42));
    EXPECT_EQ(PIXEL(1, 2, 3).out(), "(1,2,3)");
    EXPECT_EQ(rgba(255, 0, 10, 9).out(), "(255,0,10)");
}

TEST(Pixel, ErrorFeatures) {
    PIXEL red(255, 0, 0);  // hue 0, saturation 1, intensity 1/3
    // Each error is the distance from the given value, but a distance that is too large yields 0.
    // For hue 0.04 still counts and 0.06 no longer does.
    EXPECT_EQ(red.hue_error(0.06), 0.0);
    EXPECT_DOUBLE_EQ(red.hue_error(0.04), 0.04);
    EXPECT_EQ(red.hue_error(-1), 0.0);
    EXPECT_EQ(PIXEL(9, 9, 9).hue_error(2), 0.0) << "grey has no hue";
    EXPECT_DOUBLE_EQ(red.saturation_error(0.97), 1 - 0.97);
    EXPECT_EQ(red.saturation_error(0.5), 0.0);
    EXPECT_NEAR(red.intensity_error(0.3), 1.0 / 3 - 0.3, 1e-12);
}

TEST(Pixel, ContractsNameTheirTags) {
    struct Case {
        const char* tag;
        // Each call builds its own pixel, so no case depends on the state another one left behind.
        std::function<void()> call;
    };
    const Case cases[] = {
        {"PIXEL.put_red: is_byte", [] { PIXEL().put_red(256); }},
        {"PIXEL.put_green: is_byte", [] { PIXEL().put_green(-1); }},
        {"PIXEL.put_blue: is_byte", [] { PIXEL().put_blue(300); }},
        {"PIXEL.put_alpha: is_byte", [] { PIXEL().put_alpha(-1); }},
        {"PIXEL: red_is_byte", [] { PIXEL().make(300, 0, 0); }},
        {"PIXEL: blue_is_byte", [] { PIXEL(0, 0, -1); }},
        {"PIXEL.put_rgb: color_in_rgb_domain", [] { PIXEL().put_rgb(0, 256, 0); }},
        {"PIXEL.put_rgba: color_in_rgb_domain", [] { PIXEL().put_rgba(0, 0, 0, 256); }},
        {"PIXEL.put_byte_adic: is_byte_adic", [] { PIXEL().put_byte_adic(16777216); }},
        {"PIXEL.put_byte_adic: is_byte_adic", [] { PIXEL().put_byte_adic(-1); }},
        {"PIXEL.put_hsi: color_in_hsi_domain", [] { PIXEL().put_hsi(7, 0.5, 0.5); }},
        {"PIXEL.put_hsi: color_in_hsi_domain", [] { PIXEL().put_hsi(1, 1.1, 0.5); }},
        {"PIXEL.put_hsi: color_in_hsi_domain", [] { PIXEL().put_hsi(1, 0.5, -0.1); }},
    };
    for (const auto& c : cases) {
        // The tag has to match as well as the type, which EXPECT_THROW would not compare. A
        // missing exception is recorded without ending the loop, so the remaining cases still run.
        try {
            c.call();
            ADD_FAILURE() << "no exception for " << c.tag;
        } catch (const CONTRACT_VIOLATION& e) {
            EXPECT_STREQ(e.what(), c.tag);
        }
    }
}
