#pragma once
// The colour value of all image work: red, green, blue and alpha of one pixel
// as integers 0..255 (alpha 255 is opaque, 0 fully transparent). It carries
// the grey value of every threshold, the HSI view of frame colours, the
// CIE L*a*b* view whose squared distance is the program's colour metric,
// alpha compositing and mixtures.
//
// A plain, trivially copyable value of four integers: it sits in every pixel
// loop, so creating, copying and passing one allocates nothing. Every field
// stays within 0..255 after every operation; a setter handed a value outside
// that range is a broken contract.
#include <array>
#include <string>

#include "settings/contract.h"

class PIXEL {
public:
    static constexpr int max_color = 255;
    static constexpr int bytes_per_dib_pixel = 3;
    // One unit in the last place above the double nearest to 2 pi: the upper
    // end of the hue range, inclusive.
    static constexpr double two_pi = 6.283185307179587;
    // Limit of the HSI error features.
    static constexpr double tolerance = 0.05;

    // Black and fully transparent.
    constexpr PIXEL() = default;
    // The colour (r, g, b) with alpha 0, as `make` sets it.
    PIXEL(int r, int g, int b) { make(r, g, b); }

    int red() const { return red_; }
    int green() const { return green_; }
    int blue() const { return blue_; }
    int alpha() const { return alpha_; }

    // ---- setters (alpha unchanged unless named)

    // Sets the colour; out-of-range values break the invariant.
    void make(int r, int g, int b) {
        red_ = r;
        green_ = g;
        blue_ = b;
        check_invariant();
    }
    // Sets the colour; out-of-range values break "color_in_rgb_domain".
    void put_rgb(int r, int g, int b) {
        require(is_byte(r) && is_byte(g) && is_byte(b), "PIXEL.put_rgb: color_in_rgb_domain");
        red_ = r;
        green_ = g;
        blue_ = b;
    }
    void put_color(int r, int g, int b) { put_rgb(r, g, b); }
    void put_rgba(int r, int g, int b, int a) {
        require(is_byte(r) && is_byte(g) && is_byte(b) && is_byte(a), "PIXEL.put_rgba: color_in_rgb_domain");
        red_ = r;
        green_ = g;
        blue_ = b;
        alpha_ = a;
    }
    void put_red(int v) {
        require(is_byte(v), "PIXEL.put_red: is_byte");
        red_ = v;
    }
    void put_green(int v) {
        require(is_byte(v), "PIXEL.put_green: is_byte");
        green_ = v;
    }
    void put_blue(int v) {
        require(is_byte(v), "PIXEL.put_blue: is_byte");
        blue_ = v;
    }
    void put_alpha(int v) {
        require(is_byte(v), "PIXEL.put_alpha: is_byte");
        alpha_ = v;
    }
    // Colour from the packed form red * 65536 + green * 256 + blue.
    void put_byte_adic(int n);
    // Colour from hue (radians, -two_pi..two_pi), saturation and intensity (0..1).
    void put_hsi(double h, double s, double i);
    // Shifts hue, saturation and intensity; the shifted values are cut to their ranges.
    void change_hsi(double dh, double ds, double di);
    // Colour from integer L*a*b*; channels outside 0..255 are clamped.
    void put_lab(int l, int a, int b);

    // ---- queries

    // (red + green + blue) div 3: the three channels weigh equally.
    int gray() const { return (red_ + green_ + blue_) / 3; }
    double intensity() const { return (red_ + green_ + blue_) / 765.0; }
    double saturation() const;
    // Radians in 0..two_pi, or -1 for a grey pixel (hue undefined).
    double hue() const;
    // L*, a*, b* at indices 0, 1, 2; the channels enter linearly (no gamma).
    std::array<int, 3> lab() const;
    // Squared L*a*b* distance to another pixel: the colour metric.
    int lab_sqrmetric(const PIXEL& other) const;
    int sim_metric(const PIXEL& other) const { return lab_sqrmetric(other); }
    int byte_adic() const { return red_ * 65536 + green_ * 256 + blue_; }
    bool has_rgb(int r, int g, int b) const { return red_ == r && green_ == g && blue_ == b; }
    bool has_same_rgb(const PIXEL& other) const { return has_rgb(other.red_, other.green_, other.blue_); }
    // Distances to a given hue, saturation or intensity; a distance above
    // `tolerance` is answered as 0.
    double hue_error(double x) const;
    double saturation_error(double x) const;
    double intensity_error(double x) const;
    // "(r,g,b)" in decimal, alpha not shown.
    std::string out() const;

    // ---- new values (the receiver is unchanged; alpha 0 unless said)

    // This pixel laid over `other`, weighted by this pixel's alpha.
    PIXEL alpha_composite(const PIXEL& other) const;
    PIXEL alpha_composite_rgb(int r, int g, int b) const;
    // Compositing in L*a*b*; alpha 0 answers `other`, alpha 255 this pixel, alphas included.
    PIXEL alpha_composite_lab(const PIXEL& other) const;
    PIXEL additive_mixture(const PIXEL& other) const;
    PIXEL subtractive_mixture(const PIXEL& other) const;
    PIXEL subtractive_transmission(const PIXEL& other, int weight) const;
    // Linear blend of colour and alpha: lambda 0 gives this pixel, 1 the other.
    PIXEL convex(const PIXEL& other, double lambda) const;
    // The colour negative with this pixel's alpha.
    PIXEL complement() const;

    // All four fields equal.
    friend bool operator==(const PIXEL&, const PIXEL&) = default;

private:
    static constexpr bool is_byte(int v) { return v >= 0 && v <= max_color; }
    void check_invariant() const {
        require(is_byte(red_), "PIXEL: red_is_byte");
        require(is_byte(green_), "PIXEL: green_is_byte");
        require(is_byte(blue_), "PIXEL: blue_is_byte");
        require(is_byte(alpha_), "PIXEL: alpha_is_byte");
    }

    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    int alpha_ = 0;
};
