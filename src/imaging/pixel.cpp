/*
 * Converts a pixel's integer channels to and from a packed number, hue/saturation/intensity and
 * CIE L*a*b*, and derives new pixels by compositing and mixing. Red, green and blue are the stored
 * form: the other views are computed afresh on each query and rounded back to integers by the
 * setters, so a round trip can shift a channel. Shifts of hue, saturation or intensity end in
 * put_hsi; colour distance and L*a*b* compositing rest on lab. The setters here leave alpha alone,
 * while the three-argument constructor starts it at 0, so results that carry an alpha set it
 * separately.
 */
#include "imaging/pixel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double one_third = 0.3333333333333333;
constexpr double sixteen_116ths = 0.13793103448275862;
// Below this share of the white point the L*a*b* curve is linear.
constexpr double lab_epsilon = 0.008856;

// Nearest integer, halves away from zero.
int nearest(double x) {
    double magnitude = std::floor(std::abs(x) + 0.5);
    return static_cast<int>(x < 0 ? -magnitude : magnitude);
}

// Adds 0.5 and truncates toward zero: -86.18 becomes -85, not -86.
int cvt(double x) { return static_cast<int>(x + 0.5); }

// The two branches meet at lab_epsilon, both giving about 0.2069; t = 0 gives sixteen_116ths, not
// 0.
double lab_f(double t) { return t > lab_epsilon ? std::pow(t, one_third) : 7.787 * t + sixteen_116ths; }

// The switch point is lab_f(lab_epsilon), so each value is undone by the branch that made it.
double lab_f_inverse(double f) { return f > 0.206893 ? f * f * f : (f - sixteen_116ths) / 7.787; }

int clamp_byte(double x) { return std::clamp(static_cast<int>(x + 0.5), 0, PIXEL::max_color); }

// An error feature: the distance, or 0 when it is above the tolerance.
double within_tolerance(double distance) { return distance > PIXEL::tolerance ? 0.0 : distance; }

}  // namespace

void PIXEL::put_byte_adic(int n) {
    require(n >= 0 && n <= 16777215, "PIXEL.put_byte_adic: is_byte_adic");
    // For n = 66051: blue 3, green 258 % 256 = 2, red 1.
    blue_ = n % 256;
    green_ = (n / 256) % 256;
    red_ = n / 65536;
    require(byte_adic() == n, "PIXEL.put_byte_adic: inverse_of_byte_adic");
}

double PIXEL::saturation() const {
    // Answering greys first also keeps black, whose channel sum is 0, out of the division below.
    if (red_ == green_ && green_ == blue_) return 0.0;
    int m = std::min({red_, green_, blue_});
    double result = 1.0 - 3.0 * m / (red_ + green_ + blue_);
    require(result >= 0.0 && result <= 1.0, "PIXEL.saturation: in_unit_interval");
    return result;
}

double PIXEL::hue() const {
    if (red_ == green_ && green_ == blue_) return -1.0;
    int n = 2 * red_ - green_ - blue_;
    // The radicand is 0 only when all three channels are equal, which has already returned.
    double d = 2.0 * std::sqrt(static_cast<double>((red_ - green_) * (red_ - green_) + (red_ - blue_) * (green_ - blue_)));
    // The quotient is within -1..1 mathematically; keep rounding from
    // pushing it out of acos's domain.
    double theta = std::acos(std::clamp(n / d, -1.0, 1.0));
    // acos covers only half the circle; blue above green selects the other half. Pure blue has
    // quotient -0.5, theta 2 pi / 3 and hue 4 pi / 3.
    double result = green_ < blue_ ? two_pi - theta : theta;
    require((result >= 0.0 && result <= two_pi) || result == -1.0, "PIXEL.hue: is_arc");
    return result;
}

void PIXEL::put_hsi(double h, double s, double i) {
    require(h >= -two_pi && h <= two_pi && s >= 0.0 && s <= 1.0 && i >= 0.0 && i <= 1.0,
            "PIXEL.put_hsi: color_in_hsi_domain");
    if (i == 0.0) {
        red_ = green_ = blue_ = 0;
    } else if (i == 1.0 || s == 0.0) {
        red_ = green_ = blue_ = nearest(255.0 * i);
    } else {
        double m = h < 0.0 ? h + two_pi : h;
        double t = (1.0 - s) / 3.0;
        double r, g, b;
        // Share of the sector's leading channel in the channel sum. The angle is 0..2 pi / 3 from
        // the sector's start, so the divisor's cosine never drops below about 0.5.
        auto share = [s](double angle) { return (1.0 + s * std::cos(angle) / std::cos(pi / 3.0 - angle)) / 3.0; };
        // Each third of the circle has one channel at the minimum share t, one leading, and the
        // last taking what remains of 1.
        if (m < two_pi / 3.0) {
            b = t;
            r = share(m);
            g = 1.0 - (r + b);
        } else if (m < 4.0 * pi / 3.0) {
            m -= two_pi / 3.0;
            r = t;
            g = share(m);
            b = 1.0 - (r + g);
        } else {
            m -= 4.0 * pi / 3.0;
            g = t;
            b = share(m);
            r = 1.0 - (g + b);
        }
        // Lower the intensity so that the largest channel stays within 255,
        // keeping hue and saturation.
        double mx = std::max({r, b, g});
        double f = i;
        // Hue 0, saturation 1, intensity 0.5 has mx = 1: f drops to 1/3 and the pixel becomes
        // (255,0,0) instead of asking for red 383.
        if (1.0 / (3.0 * mx) <= i) f = 1.0 / (3.0 * mx);
        put_green(nearest(765.0 * f * g));
        put_blue(nearest(765.0 * f * b));
        put_red(nearest(765.0 * f * r));
    }
    require(hue_error(h) < tolerance && intensity_error(i) < tolerance && saturation_error(s) < tolerance,
            "PIXEL.put_hsi: inverse_ok");
}

void PIXEL::change_hsi(double dh, double ds, double di) {
    require(std::abs(dh) <= two_pi && std::abs(ds) <= 1.0 && std::abs(di) <= 1.0, "PIXEL.change_hsi: change_within_range");
    // All three are read before put_hsi overwrites the channels they come from.
    double old_h = hue();
    double old_s = saturation();
    double old_i = intensity();
    double h = old_h + dh;
    // Only the upper end is wrapped here; put_hsi itself adds a turn to a negative hue.
    if (h > two_pi) h -= two_pi;
    double s = std::min(old_s + ds, 1.0);
    double i = std::min(old_i + di, 1.0);
    put_hsi(h, std::max(s, 0.0), std::max(i, 0.0));
    require((dh != 0.0 || hue_error(old_h) < tolerance) && (ds != 0.0 || saturation_error(old_s) < tolerance) &&
                (di != 0.0 || intensity_error(old_i) < tolerance),
            "PIXEL.change_hsi: hue_const");
}

std::array<int, 3> PIXEL::lab() const {
    // Each divisor is its row's coefficient sum times 255, so white gives x = y = z = 1 and L*a*b*
    // (100, 0, 0).
    double x = (0.412453 * red_ + 0.35758 * green_ + 0.180423 * blue_) / 242.36628;
    double y = (0.212671 * red_ + 0.71516 * green_ + 0.072169 * blue_) / 255.0;
    double z = (0.019334 * red_ + 0.119193 * green_ + 0.950227 * blue_) / 277.63227;
    double fy = lab_f(y);
    int l = y > lab_epsilon ? cvt(116.0 * fy - 16.0) : cvt(903.3 * y);
    return {l, cvt(500.0 * (lab_f(x) - fy)), cvt(200.0 * (fy - lab_f(z)))};
}

void PIXEL::put_lab(int l, int a, int b) {
    double base = (l + 16) / 116.0;
    double yc = base * base * base;
    // The cube holds only above lab_epsilon: l = 5 gives 0.0059, so y becomes 5 / 903.3 = 0.0055.
    double y = yc >= lab_epsilon ? yc : l / 903.3;
    double fy = lab_f(y);
    double x = lab_f_inverse(a / 500.0 + fy) * 242.36628;
    double z = lab_f_inverse(fy - b / 200.0) * 277.63227;
    // Scaled only now, because lab_f above needs y as a share of white.
    y *= 255.0;
    red_ = clamp_byte(3.240479 * x - 1.53715 * y - 0.498535 * z);
    green_ = clamp_byte(-0.969256 * x + 1.875992 * y + 0.041556 * z);
    blue_ = clamp_byte(0.055648 * x - 0.204043 * y + 1.057311 * z);
}

// Compares the rounded components, so close colours can measure 0: (255,255,255) and (255,255,254)
// both give (100, 0, 0).
int PIXEL::lab_sqrmetric(const PIXEL& other) const {
    auto p = lab();
    auto q = other.lab();
    int sum = 0;
    for (int k = 0; k < 3; ++k) sum += (q[k] - p[k]) * (q[k] - p[k]);
    return sum;
}

double PIXEL::hue_error(double x) const {
    double h = hue();
    if (x == -1.0 || h == -1.0) return 0.0;
    return within_tolerance(std::abs(h - x));
}

double PIXEL::saturation_error(double x) const { return within_tolerance(std::abs(saturation() - x)); }

double PIXEL::intensity_error(double x) const { return within_tolerance(std::abs(intensity() - x)); }

std::string PIXEL::out() const {
    char buffer[16];
    std::string result = "(";
    for (int v : {red_, green_, blue_}) {
        // Longer than the opening bracket means a channel is already written.
        if (result.size() > 1) result += ',';
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
        result.append(buffer, end);
    }
    result += ')';
    return result;
}

PIXEL PIXEL::alpha_composite(const PIXEL& other) const {
    return alpha_composite_rgb(other.red_, other.green_, other.blue_);
}

PIXEL PIXEL::alpha_composite_rgb(int r, int g, int b) const {
    int a = alpha_;
    // The weights add up to 255, so the quotient stays a byte; it is truncated. With alpha 128,
    // 200 over 100 gives 38300 / 255 = 150.
    return PIXEL((a * red_ + (255 - a) * r) / 255, (a * green_ + (255 - a) * g) / 255, (a * blue_ + (255 - a) * b) / 255);
}

PIXEL PIXEL::alpha_composite_lab(const PIXEL& other) const {
    int a = alpha_;
    // The two extremes skip the L*a*b* round trip, whose rounding could alter the colour.
    if (a == 0) return other;
    if (a == max_color) return *this;
    auto p = lab();
    auto q = other.lab();
    PIXEL result;
    result.put_lab((a * p[0] + (255 - a) * q[0]) / 255, (a * p[1] + (255 - a) * q[1]) / 255,
                   (a * p[2] + (255 - a) * q[2]) / 255);
    return result;
}

PIXEL PIXEL::additive_mixture(const PIXEL& other) const {
    return PIXEL(std::min(red_ + other.red_, 255), std::min(green_ + other.green_, 255), std::min(blue_ + other.blue_, 255));
}

PIXEL PIXEL::subtractive_mixture(const PIXEL& other) const {
    // Adds the amounts missing from 255: 200 and 100 lack 55 and 155, leaving 45.
    return PIXEL(std::max(red_ + other.red_ - 255, 0), std::max(green_ + other.green_ - 255, 0),
                 std::max(blue_ + other.blue_ - 255, 0));
}

PIXEL PIXEL::subtractive_transmission(const PIXEL& other, int weight) const {
    require(is_byte(weight), "PIXEL.subtractive_transmission: weight_is_byte");
    int a = alpha_;
    // The other pixel counts with at least `weight`, so the two weights can exceed 255 together;
    // hence the cap in `channel`. At alpha 255 and weight 0 the other pixel drops out.
    int w = std::max(255 - a, weight);
    auto channel = [a, w](int c1, int c2) { return 255 - std::min((a * (255 - c1) + w * (255 - c2)) / 255, 255); };
    return PIXEL(channel(red_, other.red_), channel(green_, other.green_), channel(blue_, other.blue_));
}

PIXEL PIXEL::convex(const PIXEL& other, double lambda) const {
    require(lambda >= 0.0 && lambda <= 1.0, "PIXEL.convex: lambda_normalized");
    // Rounds down whichever way the blend runs: halfway between 10 and 5 is 7.
    auto blend = [lambda](int c1, int c2) { return static_cast<int>(std::floor(c1 + lambda * (c2 - c1))); };
    PIXEL result(blend(red_, other.red_), blend(green_, other.green_), blend(blue_, other.blue_));
    result.put_alpha(blend(alpha_, other.alpha_));
    return result;
}

PIXEL PIXEL::complement() const {
    PIXEL result(255 - red_, 255 - green_, 255 - blue_);
    result.alpha_ = alpha_;
    return result;
}
