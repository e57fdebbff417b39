// The pixel value: grey, HSI and L*a*b* views, compositing, mixtures and
// the range contracts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <functional>
#include <type_traits>

#include "imaging/pixel.h"

static_assert(std::is_trivially_copyable_v<PIXEL>);
static_assert(sizeof(PIXEL) == 4 * sizeof(int));

namespace {

PIXEL rgba(int r, int g, int b, int a) {
    PIXEL p;
    p.put_rgba(r, g, b, a);
    return p;
}

void expect_rgb(const PIXEL& p, int r, int g, int b) {
    EXPECT_TRUE(p.has_rgb(r, g, b)) << "got " << p.out() << ", want (" << r << "," << g << "," << b << ")";
}

// Results shown as text, so that one table holds values of every kind.
std::string show(const PIXEL& p) { return p.out() + " alpha " + std::to_string(p.alpha()); }
std::string show(int v) { return std::to_string(v); }
std::string show(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}
std::string show(const std::array<int, 3>& lab) {
    return std::to_string(lab[0]) + " " + std::to_string(lab[1]) + " " + std::to_string(lab[2]);
}

PIXEL hsi(double h, double s, double i) {
    PIXEL p = rgba(9, 9, 9, 77);  // alpha must survive
    p.put_hsi(h, s, i);
    return p;
}

PIXEL from_lab(int l, int a, int b) {
    PIXEL p = rgba(1, 1, 1, 99);
    p.put_lab(l, a, b);
    return p;
}

PIXEL packed(int n) {
    PIXEL p = rgba(0, 0, 0, 42);
    p.put_byte_adic(n);
    return p;
}

PIXEL hsi_round_trip(const PIXEL& p) {
    PIXEL q;
    q.put_hsi(p.hue(), p.saturation(), p.intensity());
    return q;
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

TEST(Pixel, WorkedExamples) {
    const PIXEL red = rgba(255, 0, 0, 0), blue = rgba(0, 0, 255, 10), black(0, 0, 0), white(255, 255, 255);
    struct Case {
        const char* what;
        std::function<std::string()> got;
        std::string want;
    };
    const Case cases[] = {
        {"gray (255,255,254)", [] { return show(PIXEL(255, 255, 254).gray()); }, "254"},
        {"gray (1,1,0)", [] { return show(PIXEL(1, 1, 0).gray()); }, "0"},
        {"hue of grey", [] { return show(PIXEL(128, 128, 128).hue()); }, "-1.000000"},
        {"saturation of grey", [] { return show(PIXEL(128, 128, 128).saturation()); }, "0.000000"},
        {"hue (10,20,30)", [] { return show(PIXEL(10, 20, 30).hue()); }, "3.665191"},
        {"hue of red", [] { return show(PIXEL(255, 0, 0).hue()); }, "0.000000"},
        {"hue of green", [] { return show(PIXEL(0, 255, 0).hue()); }, "2.094395"},
        {"hue of blue", [] { return show(PIXEL(0, 0, 255).hue()); }, "4.188790"},
        {"saturation (10,20,30)", [] { return show(PIXEL(10, 20, 30).saturation()); }, "0.500000"},
        {"intensity of white", [] { return show(PIXEL(255, 255, 255).intensity()); }, "1.000000"},
        {"put_hsi(0, 1, 0.5): intensity lowered", [] { return show(hsi(0, 1, 0.5)); }, "(255,0,0) alpha 77"},
        {"put_hsi(0, 0, 0.5)", [] { return show(hsi(0, 0, 0.5)); }, "(128,128,128) alpha 77"},
        {"put_hsi(3, 0, 0.5)", [] { return show(hsi(3, 0, 0.5)); }, "(128,128,128) alpha 77"},
        {"put_hsi(-5, 0, 0.5)", [] { return show(hsi(-5, 0, 0.5)); }, "(128,128,128) alpha 77"},
        {"put_hsi(1, 0.7, 1)", [] { return show(hsi(1, 0.7, 1.0)); }, "(255,255,255) alpha 77"},
        {"put_hsi(6, 0.2, 1)", [] { return show(hsi(6, 0.2, 1.0)); }, "(255,255,255) alpha 77"},
        {"put_hsi(2, 0.9, 0)", [] { return show(hsi(2, 0.9, 0)); }, "(0,0,0) alpha 77"},
        {"put_hsi(-1, 0.3, 0.2)", [] { return show(hsi(-1, 0.3, 0.2)); }, "(59,36,58) alpha 77"},
        {"HSI round trip (200,100,50)", [] { return show(hsi_round_trip(PIXEL(200, 100, 50))); }, "(200,100,50) alpha 0"},
        {"lab white", [] { return show(PIXEL(255, 255, 255).lab()); }, "100 0 0"},
        {"lab black", [] { return show(PIXEL(0, 0, 0).lab()); }, "0 0 0"},
        {"lab red", [] { return show(PIXEL(255, 0, 0).lab()); }, "53 80 67"},
        {"lab green", [] { return show(PIXEL(0, 255, 0).lab()); }, "88 -85 83"},
        {"lab blue", [] { return show(PIXEL(0, 0, 255).lab()); }, "32 79 -107"},
        {"lab mid-grey, no gamma", [] { return show(PIXEL(128, 128, 128).lab()); }, "76 0 0"},
        {"lab (10,20,30)", [] { return show(PIXEL(10, 20, 30).lab()); }, "32 -3 -12"},
        {"put_lab(53, 80, 67)", [] { return show(from_lab(53, 80, 67)); }, "(253,0,0) alpha 99"},
        {"put_lab(100, 0, 0)", [] { return show(from_lab(100, 0, 0)); }, "(255,255,255) alpha 99"},
        {"put_lab(0, 0, 0)", [] { return show(from_lab(0, 0, 0)); }, "(0,0,0) alpha 99"},
        {"put_lab clamps", [] { return show(from_lab(100, 127, -127)); }, "(255,66,255) alpha 99"},
        {"metric with itself", [] { return show(PIXEL(10, 20, 30).lab_sqrmetric(PIXEL(10, 20, 30))); }, "0"},
        {"metric black to white", [&] { return show(black.lab_sqrmetric(white)); }, "10000"},
        {"metric white to black", [&] { return show(white.lab_sqrmetric(black)); }, "10000"},
        {"sim_metric", [&] { return show(PIXEL(10, 20, 30).sim_metric(black)); }, show(32 * 32 + 3 * 3 + 12 * 12)},
        {"composite alpha 255", [&] { return show(rgba(255, 0, 0, 255).alpha_composite(blue)); }, "(255,0,0) alpha 0"},
        {"composite alpha 0", [&] { return show(red.alpha_composite(blue)); }, "(0,0,255) alpha 0"},
        {"composite alpha 128", [&] { return show(rgba(255, 0, 0, 128).alpha_composite(blue)); }, "(128,0,127) alpha 0"},
        {"composite rgb alpha 128", [] { return show(rgba(255, 0, 0, 128).alpha_composite_rgb(0, 0, 255)); }, "(128,0,127) alpha 0"},
        {"composite lab alpha 0", [&] { return show(red.alpha_composite_lab(blue)); }, "(0,0,255) alpha 10"},
        {"composite lab alpha 255", [&] { return show(rgba(255, 0, 0, 255).alpha_composite_lab(blue)); }, "(255,0,0) alpha 255"},
        {"composite lab half white on black: L", [&] { return show(rgba(255, 255, 255, 128).alpha_composite_lab(black).lab()[0]); }, "50"},
        {"byte_adic (1,2,3)", [] { return show(PIXEL(1, 2, 3).byte_adic()); }, "66051"},
        {"byte_adic white", [] { return show(PIXEL(255, 255, 255).byte_adic()); }, "16777215"},
        {"put_byte_adic(66051)", [] { return show(packed(66051)); }, "(1,2,3) alpha 42"},
        {"complement", [] { return show(rgba(0, 128, 255, 200).complement()); }, "(255,127,0) alpha 200"},
        {"convex halfway", [] { return show(rgba(0, 0, 0, 0).convex(rgba(255, 255, 255, 255), 0.5)); }, "(127,127,127) alpha 127"},
        {"out", [] { return PIXEL(1, 2, 3).out(); }, "(1,2,3)"},
        {"out leaves alpha out", [] { return rgba(255, 0, 10, 9).out(); }, "(255,0,10)"},
        {"hue_error 0.06 away", [&] { return show(red.hue_error(0.06)); }, "0.000000"},
        {"hue_error 0.04 away", [&] { return show(red.hue_error(0.04)); }, "0.040000"},
        {"hue_error of undefined hue", [&] { return show(red.hue_error(-1)); }, "0.000000"},
        {"hue_error of grey", [] { return show(PIXEL(9, 9, 9).hue_error(2)); }, "0.000000"},
        {"saturation_error 0.03 away", [&] { return show(red.saturation_error(0.97)); }, "0.030000"},
        {"saturation_error 0.5 away", [&] { return show(red.saturation_error(0.5)); }, "0.000000"},
        {"intensity_error", [&] { return show(red.intensity_error(0.3)); }, "0.033333"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got(), c.want) << c.what;
}

TEST(Pixel, RgbToHsiToRgbRoundTripOverGrid) {
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                PIXEL p(r, g, b);
                PIXEL q;
                q.put_hsi(p.hue(), p.saturation(), p.intensity());
                int d = std::max({std::abs(q.red() - r), std::abs(q.green() - g), std::abs(q.blue() - b)});
                EXPECT_LE(d, 1) << p.out() << " came back as " << q.out();
            }
    PIXEL p(200, 100, 50);
    PIXEL q;
    q.put_hsi(p.hue(), p.saturation(), p.intensity());
    expect_rgb(q, 200, 100, 50);
}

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

TEST(Pixel, Mixtures) {
    PIXEL a(200, 100, 0), b(100, 100, 10);
    EXPECT_EQ(a.additive_mixture(b), PIXEL(255, 200, 10));
    EXPECT_EQ(a.subtractive_mixture(b), PIXEL(45, 0, 0));

    // An opaque filter lets only its own colour through; a transparent one weighs by `weight`.
    EXPECT_EQ(rgba(255, 0, 0, 255).subtractive_transmission(PIXEL(255, 255, 255), 0), PIXEL(255, 0, 0));
    EXPECT_EQ(rgba(255, 0, 0, 0).subtractive_transmission(PIXEL(0, 100, 255), 0), PIXEL(0, 100, 255));
    EXPECT_EQ(rgba(0, 0, 0, 255).subtractive_transmission(PIXEL(0, 0, 0), 255), PIXEL(0, 0, 0)) << "capped";
    EXPECT_EQ(rgba(255, 255, 255, 255).subtractive_transmission(PIXEL(0, 0, 0), 128), PIXEL(127, 127, 127));
    EXPECT_THROW(a.subtractive_transmission(b, 256), CONTRACT_VIOLATION);

    EXPECT_EQ(rgba(1, 2, 3, 4).convex(rgba(9, 9, 9, 9), 0), rgba(1, 2, 3, 4));
    EXPECT_EQ(rgba(1, 2, 3, 4).convex(rgba(9, 9, 9, 9), 1), rgba(9, 9, 9, 9));
    EXPECT_THROW(a.convex(b, 1.01), CONTRACT_VIOLATION);
}

TEST(Pixel, ContractsNameTheirTags) {
    struct Case {
        const char* tag;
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
        try {
            c.call();
            ADD_FAILURE() << "no exception for " << c.tag;
        } catch (const CONTRACT_VIOLATION& e) {
            EXPECT_STREQ(e.what(), c.tag);
        }
    }
}
