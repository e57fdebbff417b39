#include "shop_frame_photos.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "database/mysql_db.h"
#include "frame_drawing.h"
#include "imaging/image_in_fox.h"
#include "tryon/analysis/frame_measures.h"
#include "tryon/records/ext_glasses.h"

namespace shop_frame_photos {

namespace {

enum class PART { backdrop, lens, rim, bar };

using SHAPE = SHOP_FRAME::SHAPE;

// A point in a lens's own coordinates: u away from the bridge (outward),
// v downward, both from the lens centre.
struct LOCAL {
    double u = 0, v = 0;
};

// The outline of a lens opening: a superellipse whose half axes and
// exponent may differ between the inner and the outer side and between the
// upper and the lower half. Growing every half axis by the rim's thickness
// gives the rim's outer outline.
struct OUTLINE {
    SHAPE shape = SHAPE::rounded_rectangle;
    double inner = 0, outer = 0;  // half widths
    double upper = 0, lower = 0;  // half heights at the lens's middle column
    double upper_power = 3, lower_power = 3;

    // Where the outer side lies, from 0 at the inner end to 1 at the outer.
    double across(double u) const { return std::clamp((u + inner) / (inner + outer), 0.0, 1.0); }

    // The half height above the centre in column u (top) and below it
    // (bottom).
    double top(double u) const {
        if (shape != SHAPE::cat_eye || u <= 0) return upper;
        const double s = std::min(u / outer, 1.0);
        return upper * (1.0 + 0.9 * s * s * s);
    }
    double bottom(double u) const {
        if (shape == SHAPE::teardrop) return lower * (0.6 + 0.85 * across(u));
        if (shape == SHAPE::cat_eye && u > 0) return lower * (1.0 - 0.3 * std::pow(std::min(u / outer, 1.0), 2));
        return lower;
    }

    // The half width on the outer (inner) side in the row v: a teardrop
    // widens outward below its middle.
    double side(double v, bool out) const {
        if (!out) return inner;
        if (shape != SHAPE::teardrop || v <= 0) return outer;
        const double down = std::min(v / lower, 1.0);
        return outer * (1.0 + 0.12 * down * down);
    }

    // Whether the point lies inside the outline grown by `grow` pixels.
    bool inside(LOCAL p, double grow) const {
        const double half_width = side(p.v, p.u >= 0) + grow;
        const bool up = p.v < 0;
        const double half_height = (up ? top(p.u) : bottom(p.u)) + grow;
        const double power = up ? upper_power : lower_power;
        return std::pow(std::abs(p.u / half_width), power) + std::pow(std::abs(p.v / half_height), power) <= 1.0;
    }

    // How far the upper boundary lies above the centre in column u; 0
    // outside the outline's width.
    double height_above(double u) const {
        const double half_width = side(-1.0, u >= 0);
        if (std::abs(u) >= half_width) return 0.0;
        return top(u) * std::pow(1.0 - std::pow(std::abs(u / half_width), upper_power), 1.0 / upper_power);
    }

    // The highest the outline reaches above its centre.
    double highest() const {
        double h = 0;
        for (int k = 0; k <= 200; ++k) h = std::max(h, height_above(-inner + (inner + outer) * k / 200.0));
        return h;
    }
};

OUTLINE outline_of(const SHOP_FRAME& f) {
    const double w = f.width;
    OUTLINE o;
    o.shape = f.shape;
    switch (f.shape) {
        case SHAPE::rounded_rectangle:
            o.inner = o.outer = 0.16 * w;
            o.upper = o.lower = 0.6 * o.inner;
            break;
        case SHAPE::round:
            o.inner = o.outer = 0.135 * w;
            o.upper = o.lower = 0.93 * o.inner;
            o.upper_power = o.lower_power = 2.0;
            break;
        case SHAPE::oval:
            o.inner = o.outer = 0.15 * w;
            o.upper = o.lower = 0.64 * o.inner;
            o.upper_power = o.lower_power = 2.2;
            break;
        case SHAPE::teardrop:
            o.inner = 0.14 * w;
            o.outer = 0.164 * w;
            o.upper = o.lower = 0.1 * w;
            o.upper_power = 3.5;
            o.lower_power = 2.1;
            break;
        case SHAPE::cat_eye:
            o.inner = o.outer = 0.148 * w;
            o.upper = o.lower = 0.5 * o.inner;
            o.upper_power = 3.0;
            o.lower_power = 2.2;
            break;
    }
    return o;
}

// A point's distance from a polyline.
double distance_to(const std::vector<LOCAL>& line, LOCAL p) {
    double best = 1e9;
    for (std::size_t k = 1; k < line.size(); ++k) {
        const LOCAL a = line[k - 1], b = line[k];
        const double du = b.u - a.u, dv = b.v - a.v;
        const double t = std::clamp(((p.u - a.u) * du + (p.v - a.v) * dv) / (du * du + dv * dv), 0.0, 1.0);
        best = std::min(best, std::hypot(p.u - a.u - t * du, p.v - a.v - t * dv));
    }
    return best;
}

// A nose pad on its pad arm, in the lens's own coordinates: the arm runs
// from under the inner rim above the middle, through the point on the
// middle row a fiftieth of the width inside the rim, down to the top of
// the pad, an upright oval in the lower inner part of the lens.
struct PAD {
    std::vector<LOCAL> arm;
    double arm_half_width = 0;
    LOCAL centre;
    double half_width = 0, half_height = 0;
    double first_u = 0, last_u = 0, first_v = 0, last_v = 0;  // the arm's and the pad's box

    PAD() = default;
    PAD(const OUTLINE& o, double width, double rim) {
        arm_half_width = std::max(0.8, 0.36 * rim);
        const double crossing = -o.inner + 0.02 * width;
        half_width = 0.008 * width;
        half_height = std::min(0.022 * width, 0.28 * o.bottom(crossing));
        centre = LOCAL{crossing + 0.003 * width, 0.3 * o.bottom(crossing) + 0.4 * half_height};
        const double start_v = -0.5 * o.top(-o.inner);
        const LOCAL start{-o.inner * std::pow(1.0 - std::pow(0.5, o.upper_power), 1.0 / o.upper_power) - 1.0, start_v};
        const LOCAL through{crossing, 0.0};
        const LOCAL end{centre.u, centre.v - half_height + 1.0};
        // The quadratic curve from start to end that passes `through` halfway.
        const LOCAL control{2 * through.u - (start.u + end.u) / 2, 2 * through.v - (start.v + end.v) / 2};
        for (int k = 0; k <= 32; ++k) {
            const double t = k / 32.0, s = 1 - t;
            arm.push_back({s * s * start.u + 2 * s * t * control.u + t * t * end.u,
                           s * s * start.v + 2 * s * t * control.v + t * t * end.v});
        }
        first_u = centre.u - half_width;
        last_u = centre.u + half_width;
        first_v = start.v;
        last_v = centre.v + half_height;
        for (const LOCAL& p : arm) {
            first_u = std::min(first_u, p.u);
            last_u = std::max(last_u, p.u);
        }
        first_u -= arm_half_width + 1;
        last_u += arm_half_width + 1;
        first_v -= arm_half_width + 1;
    }

    bool near(LOCAL p) const { return p.u >= first_u && p.u <= last_u && p.v >= first_v && p.v <= last_v; }
    // How far inside the pad's oval: below 1 inside, 1 on its edge.
    double in_pad(LOCAL p) const { return std::hypot((p.u - centre.u) / half_width, (p.v - centre.v) / half_height); }
    bool on_arm(LOCAL p) const { return distance_to(arm, p) <= arm_half_width; }
};

// The frame's outline in picture coordinates (x to the right, y down).
struct GEOMETRY {
    OUTLINE outline;
    double a = 0, b = 0, rim = 0;    // lens half width towards the bridge, half height, rim
    double left_x = 0, right_x = 0;  // lens centres
    double centre_y = 0;
    double bar_top = 0, bar_bottom = 0;  // bridge and temples
    double temple_left = 0, temple_right = 0;
    // The nose pads, when the frame has them.
    bool pads = false;
    PAD pad;

    GEOMETRY(const SHOP_FRAME& f) : outline(outline_of(f)) {
        const double w = f.width;
        a = outline.inner;
        b = outline.upper;
        rim = f.rim_thickness > 0 ? f.rim_thickness : std::max(2.0, w / 90.0);
        const double half_bridge = 0.045 * w;
        const double middle = w / 2.0 + (f.cut_at_sides ? f.frame_shift : 0);
        left_x = middle - half_bridge - a;
        right_x = middle + half_bridge + a;
        const double reach = f.shape == SHAPE::rounded_rectangle ? b : outline.highest();
        centre_y = f.touches_top ? reach + rim - 0.3 : f.height / 2.0;
        bar_top = centre_y - 0.55 * b;
        bar_bottom = bar_top + 0.9 * rim;
        const double stub = f.cut_at_sides ? 4.0 * w : 0.035 * w;
        temple_left = left_x - outline.outer - rim - stub;
        temple_right = right_x + outline.outer + rim + stub;
        if (f.nose_pads) {
            pads = true;
            pad = PAD(outline, w, rim);
        }
    }

    LOCAL local(double x, double y, bool left) const {
        return left ? LOCAL{left_x - x, y - centre_y} : LOCAL{x - right_x, y - centre_y};
    }

    bool in_opening(double x, double y, bool left) const { return outline.inside(local(x, y, left), 0.0); }
    bool in_rim(double x, double y, bool left) const { return outline.inside(local(x, y, left), rim); }

    PART part(double x, double y) const {
        if (in_opening(x, y, true) || in_opening(x, y, false)) return PART::lens;
        if (in_rim(x, y, true) || in_rim(x, y, false)) return PART::rim;
        if (y >= bar_top && y < bar_bottom && x >= temple_left && x <= temple_right) return PART::bar;
        return PART::backdrop;
    }
};

PIXEL mix(const PIXEL& from, const PIXEL& to, double share) {
    const auto one = [&](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * share)); };
    return PIXEL(one(from.red(), to.red()), one(from.green(), to.green()), one(from.blue(), to.blue()));
}

// How far two colours lie apart: in the channel that differs most.
int colour_difference(const PIXEL& a, const PIXEL& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

}  // namespace

std::vector<bool> lens_alone(const SHOP_PHOTO& photo, double margin) {
    const GEOMETRY g(photo.frame);
    std::vector<bool> alone(static_cast<std::size_t>(photo.width) * photo.height, false);
    const auto near_pad = [&](LOCAL p) {
        for (const double du : {-margin, 0.0, margin})
            for (const double dv : {-margin, 0.0, margin})
                if (g.pad.near(LOCAL{p.u + du, p.v + dv})) return true;
        return false;
    };
    for (int r = 0; r < photo.height; ++r)
        for (int c = 0; c < photo.width; ++c)
            for (const bool left : {true, false}) {
                const LOCAL p = g.local(c + 0.5, r + 0.5, left);
                if (g.outline.inside(p, -margin) && !(g.pads && near_pad(p)))
                    alone[static_cast<std::size_t>(r) * photo.width + c] = true;
            }
    return alone;
}

PIXEL backdrop_at(const SHOP_FRAME& f, double x, double y) {
    if (!f.background_end) return f.background;
    const double along = f.gradient_downward ? y / f.height : x / f.width;
    return mix(f.background, *f.background_end, std::clamp(along, 0.0, 1.0));
}

std::vector<bool> backdrop_alone(const SHOP_PHOTO& photo, double margin) {
    const GEOMETRY g(photo.frame);
    const int w = photo.width, h = photo.height;
    // How many frame pixels lie in each row's window of the margin, then
    // in each column's window of those counts: none, the backdrop alone.
    const int reach = static_cast<int>(std::ceil(margin));
    std::vector<int> frame(static_cast<std::size_t>(w) * h, 0), across(frame.size(), 0);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            frame[static_cast<std::size_t>(r) * w + c] = g.part(c + 0.5, r + 0.5) != PART::backdrop;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            for (int d = std::max(0, c - reach); d <= std::min(w - 1, c + reach); ++d)
                across[static_cast<std::size_t>(r) * w + c] += frame[static_cast<std::size_t>(r) * w + d];
    std::vector<bool> alone(frame.size(), false);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            int near = 0;
            for (int d = std::max(0, r - reach); d <= std::min(h - 1, r + reach) && near == 0; ++d)
                near += across[static_cast<std::size_t>(d) * w + c];
            alone[static_cast<std::size_t>(r) * w + c] = near == 0;
        }
    return alone;
}

namespace {

// A small, repeatable grain of -2..2 per pixel and channel, as a camera
// leaves on an even backdrop.
int grain(int r, int c, int channel) {
    std::uint32_t h = static_cast<std::uint32_t>(r) * 73856093u ^ static_cast<std::uint32_t>(c) * 19349663u ^
                      static_cast<std::uint32_t>(channel) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % 5u) - 2;
}

// A repeatable number in (0, 1) for the pixel, channel and draw.
double uniform(int r, int c, int channel, int draw) {
    std::uint32_t h = static_cast<std::uint32_t>(r) * 0x9E3779B1u + static_cast<std::uint32_t>(c) * 0x85EBCA77u +
                      static_cast<std::uint32_t>(channel * 2 + draw) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return (h + 0.5) / 4294967296.0;
}

// A camera's grain: normally distributed noise of the given standard
// deviation, the same for the same pixel and channel in every picture.
double camera_grain(int r, int c, int channel, double sigma) {
    constexpr double two_pi = 6.283185307179586;
    return sigma * std::sqrt(-2.0 * std::log(uniform(r, c, channel, 0))) * std::cos(two_pi * uniform(r, c, channel, 1));
}

// The frame's shadow on the backdrop, one value a pixel from 0 (none) to 1
// (under the rim, where the light is blocked): the rim and the bars moved
// down and to the right, blurred by three passes of a box (near a bell curve).
std::vector<double> shadow_map(const SHOP_FRAME& f, const GEOMETRY& g) {
    const int w = f.width, h = f.height;
    std::vector<double> map(static_cast<std::size_t>(w) * h, 0.0);
    const double offset = std::max(2.0, 0.012 * w);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const PART p = g.part(c + 0.5 - offset, r + 0.5 - offset);
            map[static_cast<std::size_t>(r) * w + c] = p == PART::rim || p == PART::bar ? 1.0 : 0.0;
        }
    const int radius = std::max(1, static_cast<int>(std::lround(0.006 * w)));
    std::vector<double> line;
    const auto blur = [&](int count, int stride, std::size_t first) {
        line.assign(static_cast<std::size_t>(count), 0.0);
        for (int k = 0; k < count; ++k)
            line[static_cast<std::size_t>(k)] = map[first + static_cast<std::size_t>(k) * stride];
        for (int k = 0; k < count; ++k) {
            double sum = 0.0;
            for (int d = -radius; d <= radius; ++d)
                sum += line[static_cast<std::size_t>(std::clamp(k + d, 0, count - 1))];
            map[first + static_cast<std::size_t>(k) * stride] = sum / (2 * radius + 1);
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int r = 0; r < h; ++r) blur(w, 1, static_cast<std::size_t>(r) * w);
        for (int c = 0; c < w; ++c) blur(h, w, static_cast<std::size_t>(c));
    }
    return map;
}

class PAINTER {
public:
    PAINTER(const SHOP_FRAME& f) : f_(f), g_(f) {
        if (f.shadow > 0) shadow_ = shadow_map(f, g_);
    }

    // The backdrop as photographed, in the frame's shadow where it falls.
    PIXEL backdrop(double x, double y) const {
        const PIXEL lit = backdrop_at(f_, x, y);
        if (shadow_.empty()) return lit;
        const int r = std::clamp(static_cast<int>(y), 0, f_.height - 1);
        const int c = std::clamp(static_cast<int>(x), 0, f_.width - 1);
        return mix(lit, PIXEL(0, 0, 0), f_.shadow * shadow_[static_cast<std::size_t>(r) * f_.width + c]);
    }

    double darkness(double y) const {
        if (!f_.tint_fades) return f_.tint_dark;
        const double down = std::clamp((y - (g_.centre_y - g_.b)) / (2.0 * g_.b), 0.0, 1.0);
        return f_.tint_dark * (1.0 - 0.8 * down);
    }

    // The lens's own colour: the backdrop through the tint.
    PIXEL tinted(const PIXEL& behind, double y) const { return f_.tint ? mix(behind, *f_.tint, darkness(y)) : behind; }

    // The share of the way to white the reflection lifts the lens at (x, y):
    // a band through the lens centre, its edges falling off as a cosine.
    double reflected(double x, double y) const {
        if (f_.reflection <= 0) return 0.0;
        const double centre_x = x < f_.width / 2.0 + (f_.cut_at_sides ? f_.frame_shift : 0) ? g_.left_x : g_.right_x;
        const double across = ((y - g_.centre_y) + f_.reflection_rise * (x - centre_x)) /
                              std::sqrt(1.0 + f_.reflection_rise * f_.reflection_rise);
        const double half_band = 0.25 * g_.b;
        if (std::abs(across) >= half_band) return 0.0;
        if (f_.reflection_even) return f_.reflection * std::min(1.0, (half_band - std::abs(across)) / 1.5);
        constexpr double pi = 3.141592653589793;
        return f_.reflection * 0.5 * (1.0 + std::cos(pi * across / half_band));
    }

    // The rim's colour at the point; polished metal shines where it faces
    // up and darkens where it faces down.
    PIXEL metal(double y) const {
        if (!f_.shiny) return f_.rim_colour;
        const double facing = std::clamp((g_.centre_y - y) / g_.b, -1.0, 1.0);
        return facing > 0 ? mix(f_.rim_colour, PIXEL(255, 255, 255), 0.12 * facing)
                          : mix(f_.rim_colour, PIXEL(0, 0, 0), -0.15 * facing);
    }

    // What the lens shows at the point: the backdrop (in the frame's shadow
    // where it falls), or a pad or pad arm behind the lens, through its
    // tint, lifted by the reflection.
    PIXEL through_lens(double x, double y) const {
        PIXEL behind = backdrop(x, y);
        if (g_.pads) {
            const bool left = 2 * x < g_.left_x + g_.right_x;
            const LOCAL p = g_.local(x, y, left);
            if (g_.pad.near(p)) {
                const double in_pad = g_.pad.in_pad(p);
                if (in_pad <= 1.0) {
                    const double cover = in_pad > 0.8 ? std::min(1.0, f_.pad_cover + 0.3) : f_.pad_cover;
                    behind = mix(behind, f_.pad_colour, cover);
                } else if (g_.pad.on_arm(p)) {
                    behind = metal(y);
                }
            }
        }
        return mix(tinted(behind, y), PIXEL(255, 255, 255), reflected(x, y));
    }

    PIXEL at(double x, double y) const {
        switch (g_.part(x, y)) {
            case PART::lens: return through_lens(x, y);
            case PART::rim: return metal(y);
            case PART::bar: return f_.rim_colour;
            case PART::backdrop: break;
        }
        return backdrop(x, y);
    }

    const GEOMETRY& geometry() const { return g_; }

private:
    const SHOP_FRAME& f_;
    GEOMETRY g_;
    std::vector<double> shadow_;
};

void find_what_was_drawn(const SHOP_FRAME& f, const PAINTER& painter, DRAWN& d) {
    const GEOMETRY& g = painter.geometry();
    d.rim_left = f.width;
    d.rim_right = -1;
    for (int r = 1; r < f.height - 1; ++r)
        for (int c = 0; c < f.width; ++c) {
            const double x = c + 0.5, y = r + 0.5;
            if (g.in_rim(x, y, true) || g.in_rim(x, y, false)) {
                d.rim_left = std::min(d.rim_left, c);
                d.rim_right = std::max(d.rim_right, c);
                if (g.part(x, y) == PART::rim)
                    d.rim_contrast = std::min(d.rim_contrast, colour_difference(painter.metal(y), painter.backdrop(x, y)));
            }
        }
    d.symmetry_axis = (d.rim_left + d.rim_right + 1) / 2;
    d.upper_edge = -1;
    for (int r = 0; r < f.height && d.upper_edge < 0; ++r)
        for (int c = 0; c <= d.symmetry_axis && d.upper_edge < 0; ++c) {
            const PART p = g.part(c + 0.5, r + 0.5);
            if (p == PART::rim || p == PART::bar) d.upper_edge = r;
        }
    d.opening_left = f.width;
    d.opening_right = -1;
    d.opening_top = f.height;
    d.opening_bottom = -1;
    for (int r = 0; r < f.height; ++r)
        for (int c = 0; c < d.symmetry_axis; ++c)
            if (g.in_opening(c + 0.5, r + 0.5, true)) {
                d.opening_left = std::min(d.opening_left, c);
                d.opening_right = std::max(d.opening_right, c);
                d.opening_top = std::min(d.opening_top, r);
                d.opening_bottom = std::max(d.opening_bottom, r);
            }
    d.rim_thickness = g.rim;
    const PIXEL behind = backdrop_at(f, g.left_x, g.centre_y);
    d.frame_darker = f.rim_colour.gray() < behind.gray();
    if (f.tint) d.lens_colour = painter.tinted(behind, g.centre_y);
    d.lens_row = static_cast<int>(std::floor(g.centre_y));
    d.row_opening_left = f.width;
    d.row_opening_right = -1;
    for (int c = 0; c < d.symmetry_axis; ++c) {
        const double x = c + 0.5, y = d.lens_row + 0.5;
        if (!g.in_opening(x, y, true)) continue;
        d.row_opening_left = std::min(d.row_opening_left, c);
        d.row_opening_right = std::max(d.row_opening_right, c);
        if (g.pads && g.pad.on_arm(g.local(x, y, true)) && g.pad.in_pad(g.local(x, y, true)) > 1.0) {
            if (d.pad_arm_left < 0) d.pad_arm_left = c;
            d.pad_arm_right = c;
        }
    }
    if (!g.pads) return;
    d.pad_left = d.pad_top = std::max(f.width, f.height);
    for (int r = 0; r < f.height; ++r)
        for (int c = 0; c < d.symmetry_axis; ++c)
            if (g.in_opening(c + 0.5, r + 0.5, true) && g.pad.in_pad(g.local(c + 0.5, r + 0.5, true)) <= 1.0) {
                d.pad_left = std::min(d.pad_left, c);
                d.pad_right = std::max(d.pad_right, c);
                d.pad_top = std::min(d.pad_top, r);
                d.pad_bottom = std::max(d.pad_bottom, r);
            }
}

}  // namespace

SHOP_PHOTO draw(const SHOP_FRAME& frame) {
    SHOP_PHOTO photo;
    photo.frame = frame;
    photo.width = frame.width;
    photo.height = frame.height;
    const PAINTER painter(photo.frame);
    photo.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
    // Four samples a pixel smooth the edges as a lens does.
    static constexpr double offsets[2] = {0.25, 0.75};
    for (int r = 0; r < frame.height; ++r)
        for (int c = 0; c < frame.width; ++c) {
            int sum[3] = {0, 0, 0};
            for (double dy : offsets)
                for (double dx : offsets) {
                    const PIXEL p = painter.at(c + dx, r + dy);
                    sum[0] += p.red();
                    sum[1] += p.green();
                    sum[2] += p.blue();
                }
            const std::size_t at = (static_cast<std::size_t>(r) * frame.width + c) * 3;
            for (int k = 0; k < 3; ++k) {
                const double noise = frame.grain_sigma > 0 ? camera_grain(r, c, k, frame.grain_sigma) : grain(r, c, k);
                photo.rgb[at + static_cast<std::size_t>(k)] =
                    static_cast<char>(std::clamp(static_cast<int>(std::lround(sum[k] / 4.0 + noise)), 0, 255));
            }
        }
    find_what_was_drawn(photo.frame, painter, photo.drawn);
    const DRAWN& d = photo.drawn;
    photo.pixels_per_mm = frame.pixels_per_mm > 0 ? frame.pixels_per_mm : d.lens_box_width() / 50.0;
    const auto mm = [&](int pixels) { return static_cast<int>(std::lround(pixels / photo.pixels_per_mm)); };
    photo.sizes = {mm(d.lens_box_width()), mm(d.lens_box_height()), mm(d.bridge_width())};
    photo.jpeg = frame_drawing::jpeg_bytes(photo.rgb, frame.width, frame.height, frame.jpeg_quality);
    return photo;
}

SHOP_FRAME plastic(SHOP_FRAME::SHAPE shape, const PIXEL& colour, double rim_thickness) {
    SHOP_FRAME f;
    f.shape = shape;
    f.rim_colour = colour;
    f.rim_thickness = rim_thickness;
    return f;
}

SHOP_FRAME thin_metal(SHOP_FRAME::SHAPE shape, const PIXEL& metal, double rim_thickness) {
    SHOP_FRAME f;
    f.shape = shape;
    f.rim_colour = metal;
    f.rim_thickness = rim_thickness;
    f.shiny = true;
    f.nose_pads = true;
    return f;
}

std::vector<std::pair<const char*, SHOP_FRAME>> metal_frames_with_pads() {
    using SHAPE = SHOP_FRAME::SHAPE;
    const PIXEL black(12, 12, 12), mid_grey(128, 128, 128);
    const auto tinted = [](SHOP_FRAME f, const PIXEL& tint, double dark) {
        f.tint = tint;
        f.tint_dark = dark;
        return f;
    };
    const auto on = [](SHOP_FRAME f, const PIXEL& backdrop, std::optional<PIXEL> backdrop_end = std::nullopt) {
        f.background = backdrop;
        f.background_end = backdrop_end;
        return f;
    };
    const auto cut = [](SHOP_FRAME f, int shift) {
        f.cut_at_sides = true;
        f.frame_shift = shift;
        return f;
    };
    SHOP_FRAME opaque_pads = on(thin_metal(SHAPE::teardrop, silver, 3.0), black);
    opaque_pads.pad_cover = 1.0;
    const PIXEL gradient_start(196, 196, 196), gradient_end(246, 246, 246);
    return {
        {"round gold, 3 px, on white", thin_metal(SHAPE::round, gold)},
        {"oval silver, 2 px, on black", on(thin_metal(SHAPE::oval, silver, 2.0), black)},
        {"teardrop gold, 2 px, on black", on(thin_metal(SHAPE::teardrop, gold, 2.0), black)},
        {"cat-eye gunmetal, 4 px, on mid-grey, temples cut",
         cut(on(thin_metal(SHAPE::cat_eye, gunmetal, 4.0), mid_grey), -30)},
        {"teardrop gunmetal, 3 px, on a gradient, temples cut",
         cut(on(thin_metal(SHAPE::teardrop, gunmetal), gradient_start, gradient_end), 30)},
        {"round gunmetal, 3 px, on mid-grey, green tint",
         tinted(on(thin_metal(SHAPE::round, gunmetal), mid_grey), PIXEL(60, 110, 70), 0.45)},
        {"oval silver, 3 px, on mid-grey, sunglasses",
         tinted(on(thin_metal(SHAPE::oval, silver), mid_grey), PIXEL(0, 0, 0), 0.85)},
        {"round silver, 4 px, on mid-grey, temples cut", cut(on(thin_metal(SHAPE::round, silver, 4.0), mid_grey), 20)},
        {"oval gunmetal, 2 px, on white, light grey tint",
         tinted(thin_metal(SHAPE::oval, gunmetal, 2.0), PIXEL(60, 60, 60), 0.3)},
        {"cat-eye gold, 3 px, on a gradient", on(thin_metal(SHAPE::cat_eye, gold), gradient_start, gradient_end)},
        {"teardrop silver, 3 px, on black, opaque light pads", opaque_pads},
    };
}

std::optional<std::string> why_it_may_be_refused(const SHOP_PHOTO& photo) {
    if (photo.drawn.lens_colour) return std::nullopt;
    MYSQL_DB db;
    const std::shared_ptr<PROC_GLASSES> glasses = record_without_values(db, photo)->proc_glasses();
    const std::optional<frame_analysis::BACKGROUND_GREYS> greys = frame_analysis::background_greys(*glasses);
    if (!greys) return "nothing in it stands out from the backdrop";
    const int highest = frame_analysis::highest_threshold(*greys);
    const int w = glasses->width(), h = glasses->height();
    const auto lens = [&](int r, int c) {
        const int grey = glasses->item(r, c).gray();
        return (greys->dark_background ? 255 - grey : grey) >= highest;
    };
    // The lens pixels reached from the lens's middle, side by side and one
    // above the other, until one lies on the picture's border or the axis.
    const DRAWN& d = photo.drawn;
    std::vector<char> reached(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::vector<std::pair<int, int>> next{{d.lens_row, (d.row_opening_left + d.row_opening_right) / 2}};
    while (!next.empty()) {
        const auto [r, c] = next.back();
        next.pop_back();
        if (r <= 0 || c <= 0 || r >= h - 1 || c >= d.symmetry_axis)
            return "its rim leaves the lens open to the backdrop even at the threshold " + std::to_string(highest);
        for (const auto& [nr, nc] :
             {std::pair{r - 1, c}, std::pair{r + 1, c}, std::pair{r, c - 1}, std::pair{r, c + 1}}) {
            char& seen = reached[static_cast<std::size_t>(nr * w + nc)];
            if (seen || !lens(nr, nc)) continue;
            seen = 1;
            next.push_back({nr, nc});
        }
    }
    return std::nullopt;
}

std::shared_ptr<EXT_GLASSES> record_without_values(MYSQL_DB& db, const SHOP_PHOTO& photo, int id) {
    return record_without_values(db, photo, id, CATALOGUE_SIZES{photo.sizes.lens_width_mm, 0, 0});
}

std::shared_ptr<EXT_GLASSES> record_without_values(MYSQL_DB& db, const SHOP_PHOTO& photo, int id,
                                                   const CATALOGUE_SIZES& stated) {
    auto record = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());
    record->produkt().set_id(id);
    record->produkt().scheibenbreite = stated.lens_width_mm;
    record->produkt().scheibenhoehe = stated.lens_height_mm;
    record->produkt().stegweite = stated.bridge_mm;
    record->kollektion().laengenmass_in_mm = 1.0f;
    record->hersteller().erfasst_gestell_hoehe = false;
    record->modell().set_bild_string(std::make_shared<const std::string>(photo.jpeg));
    return record;
}

}  // namespace shop_frame_photos
