/*
 * Draws synthetic front views of glasses whose measurements are known exactly. random_style turns
 * a seed and an index into a style; draw gives that style to a GEOMETRY, which classes a point as
 * background, glass, frame or pad, and to a PAINTER, which colours the classed point. From the
 * classes and greys met while painting, draw then derives the thresholds and the true positions of
 * frame and lens. The functions at the end shrink the RGB pixels and encode them as JPEG or PNG.
 */
#include "frame_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "imaging/bitmap_intern.h"
#include "imaging/image_help.h"
#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"

namespace frame_drawing {

namespace {

// ---- deterministic numbers

// A portable draw from a Mersenne twister: the standard distributions may
// differ between libraries, the raw numbers do not.
class DICE {
public:
    explicit DICE(std::uint32_t seed) : engine_(seed) {}
    // lo .. hi, both included.
    int between(int lo, int hi) { return lo + static_cast<int>(engine_() % static_cast<std::uint32_t>(hi - lo + 1)); }
    // lo .. hi as a real.
    double real(double lo, double hi) { return lo + (hi - lo) * (engine_() / 4294967296.0); }
    // The draw lies in 0 to 99, so chance(40) holds for 0 to 39. Every call uses up one number of
    // the engine, whatever the outcome.
    bool chance(int percent) { return between(0, 99) < percent; }
    std::uint32_t raw() { return static_cast<std::uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

// Mixes a grid point and a seed into 32 bits and keeps no state, so the noise and grain of a pixel
// do not depend on the order in which pixels are painted. The unsigned products are meant to wrap.
std::uint32_t hash3(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u ^ x * 0x85EBCA77u ^ y * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// 0..1, smooth between the corners of a grid of the cell size.
double value_noise(double x, double y, double cell, std::uint32_t seed) {
    const double gx = x / cell, gy = y / cell;
    const double fx = std::floor(gx), fy = std::floor(gy);
    // The way through a signed 64-bit number lets a negative cell index wrap within the 24 bits
    // kept; converting a negative real directly to an unsigned type is undefined.
    const auto ix = static_cast<std::uint32_t>(static_cast<std::int64_t>(fx) & 0xFFFFFF);
    const auto iy = static_cast<std::uint32_t>(static_cast<std::int64_t>(fy) & 0xFFFFFF);
    auto corner = [&](std::uint32_t dx, std::uint32_t dy) { return (hash3(ix + dx, iy + dy, seed) & 0xFFFF) / 65535.0; };
    double tx = gx - fx, ty = gy - fy;
    // This curve has slope zero at 0 and 1, so neighbouring cells join without a crease; 0.25
    // becomes 0.15625 and 0.5 stays 0.5.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * tx;
    const double bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * tx;
    return top + (bottom - top) * ty;
}

// ---- colours held as reals while a pixel is mixed

struct RGB {
    double r = 0, g = 0, b = 0;
};

RGB rgb_of(const PIXEL& p) { return {double(p.red()), double(p.green()), double(p.blue())}; }
RGB mix(const RGB& a, const RGB& b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
RGB scaled(const RGB& a, double f) { return {a.r * f, a.g * f, a.b * f}; }
RGB plus(const RGB& a, double d) { return {a.r + d, a.g + d, a.b + d}; }
const RGB white{255, 255, 255};

// Grain, sheen and the light's fall can push a value past the byte range, so it is rounded and
// then clamped: 254.6 gives 255, and -1.2 gives 0.
int to_byte(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

// ---- the classes of a point of the picture

enum class KIND { background, glass, frame, pad };

// Where a point lies, with what its colour needs.
struct SPOT {
    KIND kind = KIND::background;
    double lens_u = 0, lens_v = 0;  // position in the lens, -1..1 inside
    bool on_top_of_rim = false;     // the upper half of the rim ring
    bool on_lens_edge = false;      // the rim ring (the edge of a rimless lens)
    bool in_shadow = false;
};

// Holds the measures of the frame in pixels, worked out once and for the left half only; spot
// mirrors the right half onto it. It keeps a reference to the style, which must therefore outlive
// it.
class GEOMETRY {
public:
    explicit GEOMETRY(const FRAME_STYLE& s) : s_(s) {
        w_ = s.width;
        h_ = s.height;
        half_ = w_ / 2.0;
        // The lens centre lies in the middle of its half of the picture: at a width of 1000 the
        // left lens is centred on 250 and its mirror image on 750.
        cx_ = w_ / 4.0;
        cy_ = h_ / 2.0 + s.lens_drop;
        a_ = s.lens_half_width;
        b_ = s.lens_half_height;
        // A rimless style states a thickness of 0, but the ring between the inner and outer
        // outline still has to exist for the ground edge to be drawn.
        t_ = s.rim == RIM::none ? rimless_edge() : s.rim_thickness;
        outer_half_width_ = a_ + t_;
        const double gap = half_ - (cx_ + outer_half_width_);  // from the rim to the middle
        // The bridge starts within the lens's width, so that it meets the curved rim without a
        // gap; is_frame rules out the glass before it looks at the bridge.
        bridge_start_ = cx_ + a_ * 0.75;
        // The fixed sizes below are stated for a picture 1000 pixels wide; at 800 a minimum of 18
        // becomes 14.4.
        const double scale = w_ / 1000.0;
        switch (s.rim) {
        case RIM::plastic:
            bridge_thickness_ = std::max(t_ * 1.1, 18.0 * scale);
            stub_height_ = std::max(t_ * 1.7, 24.0 * scale);
            break;
        case RIM::metal:
            bridge_thickness_ = std::max(t_ * 1.4, 5.0 * scale);
            stub_height_ = std::max(t_ * 3.0, 12.0 * scale);
            break;
        case RIM::none:
            bridge_start_ = cx_ + a_;
            bridge_thickness_ = std::max(5.0, 7.0 * scale);
            stub_height_ = std::max(6.0, 10.0 * scale);
            break;
        }
        bridge_centre_ = cy_ - b_ * (s.rim == RIM::none ? 0.35 : 0.5);
        bridge_arch_ = b_ * 0.10;
        stub_top_ = cy_ - b_ * (s.shape == SHAPE::cat_eye ? 0.72 : 0.6);
        const double outer_left = cx_ - outer_half_width_;
        // The stub is 45 scaled pixels long but takes at most 70 % of the room beside the rim, so
        // it stays clear of the picture's side. At a width of 1000, 75 pixels of room let it end
        // at 30, and 60 pixels at 18.
        stub_end_ = outer_left - std::min(outer_left * 0.7, 45.0 * scale);
        pad_x_ = half_ - gap * 0.45;
        pad_y_ = cy_ + b_ * 0.18;
        pad_rx_ = 7.0 * scale;
        pad_ry_ = 15.0 * scale;
        shadow_offset_ = 11.0 * scale;
        double_bridge_ = s.rim == RIM::metal && s.shape != SHAPE::round;
    }

    static double rimless_edge() { return 2.5; }

    // The class of the point; with_shadow also looks whether the frame's
    // shadow falls on it.
    SPOT spot(double x, double y, bool with_shadow) const {
        SPOT result;
        const double fx = x > half_ ? w_ - x : x;  // mirrored into the left half
        // The frame is tested first, so it hides glass and pads. A frame point returns here with
        // in_shadow still false, since the frame casts no shadow on itself.
        if (is_frame(fx, y, result)) {
            result.kind = KIND::frame;
            return result;
        }
        if (inner(fx, y) <= 1.0) {
            result.kind = KIND::glass;
            result.lens_u = (fx - cx_) / a_;
            result.lens_v = (y - cy_) / b_;
        } else if (s_.rim != RIM::plastic && !s_.dark_background && is_pad(fx, y)) {
            result.kind = KIND::pad;
        }
        if (with_shadow && !s_.dark_background) {
            SPOT ignored;
            // The shadow is the frame moved down: a point lies in it when the point shadow_offset_
            // higher belongs to the frame, 11 pixels at a width of 1000. The spare SPOT takes the
            // rim flags that is_frame sets, which would otherwise mark this point as rim.
            result.in_shadow = is_frame(fx, y - shadow_offset_, ignored);
        }
        return result;
    }

private:
    // The lens outline's measure: at most 1 inside an outline of half sizes
    // (ha, hb) around the lens centre.
    double outline(double fx, double y, double ha, double hb) const {
        double u = (fx - cx_) / ha;
        double v = (y - cy_) / hb;
        if (s_.corner_lift > 0) {
            // Cat-eye: the upper side rising from the bridge to the outer
            // corner, the outer lower side drawn in.
            if (v < 0) {
                // Dividing v lets the outline reach higher, fully at the outer end (u = -1) and
                // not at all at the inner end (u = 1). With a lift of 0.4, v = -1.4 at the outer
                // end counts as -1.
                v /= 1.0 + s_.corner_lift * std::clamp((1.0 - u) / 2.0, 0.0, 1.0);
            } else {
                // Multiplying v has the opposite effect and pulls the outline in: at u = -1 a v of
                // 0.5 counts as 0.65. The half towards the bridge, where u is positive, is
                // unchanged.
                v *= 1.0 + 0.3 * std::max(0.0, -u);
            }
        }
        const double au = std::abs(u), av = std::abs(v);
        double pu = au * au, pv = av * av;
        // Raises both parts to the power roundness, which is expected to be even: 2 skips the loop
        // and gives an ellipse, while 4 and 6 give squarer corners. The point u = v = 0.8 sums to
        // 1.28 with power 2 and lies outside, but to 0.8192 with power 4 and lies inside.
        for (int p = 2; p < s_.roundness; p += 2) {
            pu *= au * au;
            pv *= av * av;
        }
        return pu + pv;
    }
    double inner(double fx, double y) const { return outline(fx, y, a_, b_); }
    double outer(double fx, double y) const { return outline(fx, y, a_ + t_, b_ + t_); }

    bool is_frame(double fx, double y, SPOT& spot) const {
        const double in = inner(fx, y);
        // The rim is the ring between two outlines, the outer one with both half sizes larger by
        // t_. Only this branch sets the rim flags, so bridge, brow bar and stub get neither sheen
        // nor the rimless edge colour.
        if (in > 1.0 && outer(fx, y) <= 1.0) {
            spot.on_top_of_rim = y < cy_;
            spot.on_lens_edge = true;
            return true;
        }
        // Without this return the bridge, the brow bar and the stub, which all begin within the
        // lens's width, would be painted across the glass.
        if (in <= 1.0) return false;  // the lens
        // Bridge: a band arching up towards the middle.
        if (fx >= bridge_start_) {
            double along = (fx - bridge_start_) / (half_ - bridge_start_);
            along = std::clamp(along, 0.0, 1.0);
            // The rise along * (2 - along) levels off at the middle of the picture, so the two
            // mirrored halves meet without a kink. Halfway along, the band has already risen by
            // 0.75 of bridge_arch_; a smaller y is higher up.
            const double centre = bridge_centre_ - bridge_arch_ * along * (2 - along);
            if (std::abs(y - centre) <= bridge_thickness_ / 2) return true;
        }
        if (double_bridge_) {
            // The brow bar leaves the rims near their tops.
            const double brow = cy_ - (b_ + t_) * 0.93;
            if (fx >= cx_ + a_ * 0.3 && std::abs(y - brow) <= bridge_thickness_ / 2) return true;
        }
        // Temple stub: from the rim's outer side towards the picture's edge,
        // its end rounded.
        if (fx <= cx_ - a_ * 0.3 && y >= stub_top_ && y <= stub_top_ + stub_height_) {
            // The condition above already limits the height, so points to the right of the end
            // circle's centre need no further test; to the left of it only the circle itself
            // counts.
            const double r = stub_height_ / 2;
            if (fx >= stub_end_ + r) return true;
            const double dx = fx - (stub_end_ + r), dy = y - (stub_top_ + r);
            if (dx * dx + dy * dy <= r * r) return true;
        }
        return false;
    }

    bool is_pad(double fx, double y) const {
        const double u = (fx - pad_x_) / pad_rx_, v = (y - pad_y_) / pad_ry_;
        return u * u + v * v <= 1.0;
    }

    const FRAME_STYLE& s_;
    double w_, h_, half_, cx_, cy_, a_, b_, t_, outer_half_width_;
    double bridge_start_, bridge_thickness_, bridge_centre_, bridge_arch_;
    double stub_top_, stub_height_, stub_end_;
    double pad_x_, pad_y_, pad_rx_, pad_ry_, shadow_offset_;
    bool double_bridge_ = false;
};

// ---- colouring

class PAINTER {
public:
    // Keeps a reference to the style like GEOMETRY, so the style must outlive the painter as well.
    explicit PAINTER(const FRAME_STYLE& s) : s_(s) {
        rim_ = rgb_of(s.rim_colour);
        amber_ = {158, 98, 42};
        bg_ = rgb_of(s.background);
    }

    RGB colour(const SPOT& spot, double x, double y) const {
        switch (spot.kind) {
        case KIND::frame:
            return frame_colour(spot, x, y);
        case KIND::glass:
            return glass_colour(spot, x, y);
        case KIND::pad:
            return mix(background(spot, x, y), {206, 208, 212}, 0.45);
        case KIND::background:
            break;
        }
        return background(spot, x, y);
    }

    // The one colour of a tinted lens: the tint over the background's own
    // tone, without the light's fall, the shadow, a reflection or grain.
    std::optional<PIXEL> lens_colour() const {
        if (!s_.tint) return std::nullopt;
        // A background of 240 and a tint of 80 at strength 0.5 give 160. Rounding to whole bytes
        // here gives draw and glass_colour the very same value to compare and to paint.
        const RGB c = mix(bg_, rgb_of(*s_.tint), s_.tint_strength);
        return PIXEL(to_byte(c.r), to_byte(c.g), to_byte(c.b));
    }

    // The middle tone of the frame, which names its colour.
    PIXEL naming_colour() const {
        // A tortoise rim has no single colour, so a fixed mix of its two tones stands for the
        // pattern.
        const RGB c = s_.tortoise ? mix(rim_, amber_, 0.45) : rim_;
        return PIXEL(to_byte(c.r), to_byte(c.g), to_byte(c.b));
    }

private:
    RGB background(const SPOT& spot, double /*x*/, double y) const {
        // A faint fall of the light from top to bottom.
        const double fall = (y / s_.height - 0.5) * (s_.dark_background ? 4.0 : -7.0);
        // A light background of 240 runs from 243.5 at the top to 236.5 at the bottom; a dark one
        // runs the other way, from 2 below its tone to 2 above.
        RGB c = plus(bg_, fall);
        if (spot.in_shadow) c = scaled(c, 0.93);
        return c;
    }

    RGB glass_colour(const SPOT& spot, double x, double y) const {
        // Returning before shadow and reflection are applied keeps every full lens pixel at one
        // value, which draw relies on when it leaves out the grain.
        if (const std::optional<PIXEL> lens = lens_colour()) return rgb_of(*lens);
        RGB c = scaled(background(spot, x, y), s_.dark_background ? 1.06 : 0.985);
        // A soft diagonal reflection across the upper outer part of the lens.
        const double streak = std::abs(spot.lens_u * 0.7 + spot.lens_v * 0.7 + 0.35);
        // The streak is strongest on the line u + v = -0.5, with a tenth of white, and fades to
        // nothing where the measure reaches 0.09.
        if (streak < 0.09) c = mix(c, white, 0.10 * (1 - streak / 0.09));
        return c;
    }

    RGB frame_colour(const SPOT& spot, double x, double y) const {
        // A rimless lens shows its ground edge as a thin grey line.
        if (s_.rim == RIM::none && spot.on_lens_edge) return lens_edge_;
        RGB c = rim_;
        if (s_.tortoise) {
            double n = 0.65 * value_noise(x, y, 22.0, s_.grain) + 0.35 * value_noise(x, y, 7.0, s_.grain + 1);
            // Interpolated noise gathers around its middle, so the span from 0.3 to 0.925 is
            // stretched over the whole range to get clear patches of both tones. A value of 0.5
            // becomes 0.32, and anything below 0.3 stays pure rim colour.
            n = std::clamp((n - 0.3) * 1.6, 0.0, 1.0);
            c = mix(rim_, amber_, n);
        }
        // A sheen along the upper part of the rim.
        if (spot.on_top_of_rim && s_.rim != RIM::none) c = mix(c, white, s_.rim == RIM::metal ? 0.12 : 0.08);
        return c;
    }

    const FRAME_STYLE& s_;
    RGB rim_, amber_, bg_;
    RGB lens_edge_{146, 154, 160};
};

}  // namespace

// Seed and index alone determine the style. The dice are thrown in a fixed order, so adding,
// removing or moving a throw changes the values drawn after it and with them the pictures of
// existing seeds.
FRAME_STYLE random_style(std::uint32_t seed, int index) {
    DICE dice(seed * 7919u + static_cast<std::uint32_t>(index) * 104729u + 17u);
    FRAME_STYLE s;
    s.grain = dice.raw();
    const std::array<SHAPE, 5> shapes{SHAPE::oval, SHAPE::rectangular, SHAPE::round, SHAPE::cat_eye, SHAPE::rimless};
    s.shape = shapes[static_cast<std::size_t>(index) % shapes.size()];
    // Shape and background follow cycles of 5 and 7, so they combine differently over 35 indices:
    // 5 is a dark oval, 12 a dark round frame, 26 a dark rectangular one and 33 a dark cat-eye,
    // while 19 falls on a rimless frame and stays light.
    s.dark_background = s.shape != SHAPE::rimless && index % 7 == 5;

    struct SWATCH {
        PIXEL colour;
        const char* word;
    };
    if (s.shape == SHAPE::rimless) {
        s.rim = RIM::none;
    } else {
        s.rim = dice.chance(40) ? RIM::metal : RIM::plastic;
    }
    if (s.dark_background) {
        const std::array<SWATCH, 3> light{{{PIXEL(198, 200, 206), "silber"},
                                           {PIXEL(216, 184, 106), "gold"},
                                           {PIXEL(234, 232, 226), "weiß"}}};
        const SWATCH& pick = light[static_cast<std::size_t>(dice.between(0, 2))];
        // White overrides a metal rim drawn above. The conversion to std::string makes this a
        // comparison of text; two plain character pointers would compare addresses.
        if (std::string(pick.word) == "weiß") s.rim = RIM::plastic;
        s.rim_colour = pick.colour;
        s.colour_word = pick.word;
        const int g = dice.between(22, 40);
        s.background = PIXEL(g, g, g + dice.between(0, 4));
    } else {
        const int g = dice.between(234, 248);
        const int warm = dice.between(-2, 2);
        // Red and blue move in opposite directions around a fixed green: g = 240 with warm = 2
        // gives 242, 240, 238, a slightly warm white.
        s.background = PIXEL(std::clamp(g + warm, 0, 255), g, std::clamp(g - warm, 0, 255));
        if (s.rim == RIM::plastic) {
            const std::array<SWATCH, 8> plastic{{{PIXEL(22, 22, 24), "schwarz"},
                                                 {PIXEL(92, 58, 38), "braun"},
                                                 {PIXEL(48, 26, 16), "havanna"},
                                                 {PIXEL(128, 28, 38), "rot"},
                                                 {PIXEL(28, 40, 96), "blau"},
                                                 {PIXEL(34, 84, 58), "grün"},
                                                 {PIXEL(86, 42, 110), "lila"},
                                                 {PIXEL(112, 112, 112), "grau"}}};
            const SWATCH& pick = plastic[static_cast<std::size_t>(dice.between(0, 7))];
            s.rim_colour = pick.colour;
            s.colour_word = pick.word;
            s.tortoise = s.colour_word == "havanna";
        } else {
            const std::array<SWATCH, 5> metal{{{PIXEL(176, 140, 62), "gold"},
                                               {PIXEL(150, 152, 158), "silber"},
                                               {PIXEL(72, 74, 80), "anthrazit"},
                                               {PIXEL(40, 40, 44), "schwarz"},
                                               {PIXEL(170, 112, 104), "rosé"}}};
            const SWATCH& pick = metal[static_cast<std::size_t>(dice.between(0, 4))];
            s.rim_colour = pick.colour;
            s.colour_word = pick.word;
        }
        // Sunglasses: tinted lenses on some dark plastic rims, from a light
        // rose to a mid grey.
        const bool dark_rim = s.rim == RIM::plastic && s.rim_colour.gray() < 100;
        // The dice are thrown only for dark rims, because && stops at a false left side; for other
        // rims the width below takes the number that would have been used here.
        if (dark_rim && dice.chance(35)) {
            const std::array<PIXEL, 4> tints{PIXEL(80, 96, 76), PIXEL(120, 84, 56), PIXEL(70, 72, 76),
                                             PIXEL(186, 118, 128)};
            s.tint = tints[static_cast<std::size_t>(dice.between(0, 3))];
            s.tint_strength = dice.real(0.40, 0.62);
        }
    }

    // The width is even, from 800 to 1200, so the mirror line falls between two pixels and the
    // sample points of both halves match exactly.
    const int width = 800 + 2 * dice.between(0, 200);
    s.width = width;
    const double scale = width / 1000.0;
    const double gap = dice.real(0.11, 0.15);  // between the two rims, as a part of the width
    // With a gap of 0.12 at a width of 1000 this is 190. The rim around the centre at 250 then
    // ends at 440, 60 pixels before the middle, which makes 120 between both rims.
    const double outer_half_width = (0.5 - gap) * width / 2.0;
    switch (s.rim) {
    case RIM::plastic:
        s.rim_thickness = std::round(dice.real(10.0, 16.0) * scale);
        break;
    case RIM::metal:
        s.rim_thickness = std::max(3.0, std::round(dice.real(3.0, 5.0) * scale));
        break;
    case RIM::none:
        s.rim_thickness = 0;
        break;
    }
    // This value has to agree with GEOMETRY::rimless_edge; otherwise the ring drawn around a
    // rimless lens would no longer fit the outer width reserved above.
    const double rim = s.rim == RIM::none ? 2.5 : s.rim_thickness;
    s.lens_half_width = outer_half_width - rim;
    double ratio = 0.7;
    switch (s.shape) {
    case SHAPE::round:
        ratio = dice.real(0.86, 0.95);
        s.roundness = 2;
        break;
    case SHAPE::oval:
        ratio = dice.real(0.62, 0.72);
        s.roundness = 2;
        break;
    case SHAPE::rectangular:
        ratio = dice.real(0.55, 0.66);
        s.roundness = dice.chance(50) ? 4 : 6;
        break;
    case SHAPE::cat_eye:
        ratio = dice.real(0.58, 0.66);
        s.roundness = 4;
        s.corner_lift = dice.real(0.30, 0.45);
        break;
    case SHAPE::rimless:
        ratio = dice.real(0.58, 0.70);
        s.roundness = dice.chance(50) ? 2 : 4;
        break;
    }
    // The height is taken from the unrounded half width, so this line has to come before the width
    // is rounded.
    s.lens_half_height = std::round(s.lens_half_width * ratio);
    s.lens_half_width = std::round(s.lens_half_width);
    s.lens_drop = std::round(dice.real(-0.05, 0.08) * s.lens_half_height);
    // The corner lift and the shift of the lens centre are counted for both directions, so the
    // picture has room whichever way the frame reaches further.
    const double frame_half_height = (s.lens_half_height + rim) * (1.0 + s.corner_lift) + std::abs(s.lens_drop);
    // A margin of 7.5 % of the width is added above and below: a half height of 140 at a width of
    // 1000 gives 2 * (140 + 75) = 430. A half height of 100 would give 350, which the next line
    // raises to 400.
    int height = static_cast<int>(std::ceil(2.0 * (frame_half_height + 0.075 * width)));
    height = std::max(height, static_cast<int>(0.40 * width));
    s.height = height + height % 2;
    return s;
}

// One pass paints the pixels and notes the class at each centre and the extreme greys; thresholds
// and truth are derived afterwards, because they need the whole picture.
FRAME_PHOTO draw(const FRAME_STYLE& style) {
    const GEOMETRY geometry(style);
    const PAINTER painter(style);
    FRAME_PHOTO photo;
    photo.style = style;
    photo.width = style.width;
    photo.height = style.height;
    const int w = style.width, h = style.height;
    photo.rgb.resize(static_cast<std::size_t>(w) * h * 3);

    // Analysis greys: those of the negative picture on a dark background.
    auto analysis_grey = [&](int r, int g, int b) {
        // Measuring the negative makes the light frame on a dark background the darker side again,
        // so one threshold rule serves both kinds of picture.
        return style.dark_background ? PIXEL(255 - r, 255 - g, 255 - b).gray() : PIXEL(r, g, b).gray();
    };
    // A tinted lens is one exact colour, which tells its pixels from frame
    // and background; it lies on the frame's side of the grey threshold, so
    // that the lens shows on a face.
    const std::optional<PIXEL> lens = painter.lens_colour();
    photo.lens_colour = lens;
    // Both values start at the far end of their range. The lens's grey is entered here because
    // lens pixels skip the update inside the loop.
    int darkest_light = 255, lightest_frame = lens ? analysis_grey(lens->red(), lens->green(), lens->blue()) : 0;
    std::vector<int> background_greys;
    std::vector<KIND> centre(static_cast<std::size_t>(w) * h);

    static constexpr std::array<double, 2> offsets{0.25, 0.75};
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            RGB sum;
            bool pure = true;
            // The soft shadow is looked up once a pixel.
            const SPOT middle = geometry.spot(c + 0.5, r + 0.5, true);
            for (double dy : offsets) {
                for (double dx : offsets) {
                    SPOT sample = geometry.spot(c + dx, r + dy, false);
                    sample.in_shadow = middle.in_shadow;
                    // Samples of different classes make a mixed edge tone, which belongs to
                    // neither side and would blur the threshold; such a pixel does not count as
                    // lens either.
                    if (sample.kind != middle.kind) pure = false;
                    const RGB colour = painter.colour(sample, c + dx, r + dy);
                    sum.r += colour.r;
                    sum.g += colour.g;
                    sum.b += colour.b;
                }
            }
            const bool lens_pixel = lens && pure && middle.kind == KIND::glass;
            // The grain is a whole step from -2 to 2, the same for all three channels, so it
            // changes the brightness and hardly the hue.
            const double grain =
                lens_pixel ? 0.0
                           : ((hash3(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r), style.grain) % 5) - 2.0);
            const int red = to_byte(sum.r / 4 + grain), green = to_byte(sum.g / 4 + grain);
            int blue = to_byte(sum.b / 4 + grain);
            // No other pixel takes the lens colour.
            if (lens && !lens_pixel && lens->has_rgb(red, green, blue)) blue += blue < 255 ? 1 : -1;
            const std::size_t at = (static_cast<std::size_t>(r) * w + c);
            photo.rgb[at * 3] = static_cast<char>(red);
            photo.rgb[at * 3 + 1] = static_cast<char>(green);
            photo.rgb[at * 3 + 2] = static_cast<char>(blue);
            centre[at] = middle.kind;
            if (!pure || lens_pixel) continue;
            const int grey = analysis_grey(red, green, blue);
            if (middle.kind == KIND::frame) {
                lightest_frame = std::max(lightest_frame, grey);
            } else {
                // Clear glass and pads also limit the light side, but only background pixels feed
                // the median and the upper value.
                darkest_light = std::min(darkest_light, grey);
                if (middle.kind == KIND::background) background_greys.push_back(grey);
            }
        }
    }

    // The threshold lies halfway between the two sides, rounded up: a lightest frame grey of 96
    // and a darkest light grey of 201 give 149.
    photo.lower_threshold = std::clamp((lightest_frame + darkest_light + 1) / 2, 1, 255);
    if (!background_greys.empty()) {
        auto middle = background_greys.begin() + static_cast<std::ptrdiff_t>(background_greys.size() / 2);
        // Only the middle element has to be in its sorted place, so a full sort is not needed;
        // with an even count it is the upper of the two middle values.
        std::nth_element(background_greys.begin(), middle, background_greys.end());
        photo.background_median = *middle;
        photo.background_upper = *std::max_element(background_greys.begin(), background_greys.end());
    }
    // Together with the next line this keeps lower_threshold <= background_median <=
    // background_upper, even if no unmixed background pixel was met.
    photo.background_median = std::max(photo.background_median, photo.lower_threshold);
    photo.background_upper = std::max(photo.background_upper, photo.background_median);
    photo.rim_thickness = style.rim == RIM::none ? GEOMETRY::rimless_edge() : style.rim_thickness;
    photo.frame_colour = painter.naming_colour();

    // What the drawing put where, from the classes at the pixel centres.
    FRAME_TRUTH& truth = photo.truth;
    auto kind_at = [&](int r, int c) { return centre[static_cast<std::size_t>(r) * w + c]; };
    // Each edge starts at the opposite side, so that the first frame pixel found replaces it.
    truth.left_edge = w - 1;
    truth.right_edge = 0;
    for (int r = 1; r < h - 1; ++r) {
        for (int c = 0; c < w; ++c) {
            if (kind_at(r, c) != KIND::frame) continue;
            truth.left_edge = std::min(truth.left_edge, c);
            truth.right_edge = std::max(truth.right_edge, c);
        }
    }
    // Edges at 30 and 969 give (30 + 969 + 1) / 2 = 500, the first column to the right of the
    // mirror line in a picture 1000 wide.
    truth.symmetry_axis = (truth.left_edge + truth.right_edge + 1) / 2;
    truth.upper_edge = h - 1;
    // The start values lie outside the picture, so any glass pixel replaces them; without glass
    // the left bound stays greater than the right one.
    truth.opening_left = w, truth.opening_right = -1, truth.opening_top = h, truth.opening_bottom = -1;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const KIND kind = kind_at(r, c);
            // The upper edge is searched only up to the symmetry axis, which is why it needs a
            // second pass after the axis is known.
            if (kind == KIND::frame && c >= 1 && c <= truth.symmetry_axis) truth.upper_edge = std::min(truth.upper_edge, r);
            if (kind == KIND::glass && c < w / 2) {
                truth.opening_left = std::min(truth.opening_left, c);
                truth.opening_right = std::max(truth.opening_right, c);
                truth.opening_top = std::min(truth.opening_top, r);
                truth.opening_bottom = std::max(truth.opening_bottom, r);
            }
        }
    }
    return photo;
}

std::string reduced_rgb(const std::string& rgb, int width, int height, int new_width, int& new_height) {
    // The picture is never enlarged. A source of 1000 x 430 reduced to a width of 200 gets a
    // height of 86. The source width must be at least 1, as it is the upper bound here and a
    // divisor below.
    new_width = std::clamp(new_width, 1, width);
    new_height = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * new_width / width)));
    std::string out(static_cast<std::size_t>(new_width) * new_height * 3, '\0');
    for (int r = 0; r < new_height; ++r) {
        // A target pixel averages the box of source pixels it covers. Each box begins where the
        // previous one ends, so no row is lost or counted twice: 10 rows reduced to 4 split into
        // 0-1, 2-4, 5-6 and 7-9.
        const int r0 = r * height / new_height, r1 = std::max(r0 + 1, (r + 1) * height / new_height);
        for (int c = 0; c < new_width; ++c) {
            const int c0 = c * width / new_width, c1 = std::max(c0 + 1, (c + 1) * width / new_width);
            std::array<long, 3> sum{0, 0, 0};
            for (int y = r0; y < r1; ++y) {
                for (int x = c0; x < c1; ++x) {
                    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
                    // Where plain char is signed, bytes above 127 would be added as negative
                    // numbers without this cast.
                    for (std::size_t k = 0; k < 3; ++k) sum[k] += static_cast<unsigned char>(rgb[at + k]);
                }
            }
            const long count = static_cast<long>(r1 - r0) * (c1 - c0);
            const std::size_t to = (static_cast<std::size_t>(r) * new_width + c) * 3;
            // Half the count is added so that the division rounds to the nearest value: a sum of
            // 10 over 4 pixels gives 3 and not 2.
            for (std::size_t k = 0; k < 3; ++k) out[to + k] = static_cast<char>((sum[k] + count / 2) / count);
        }
    }
    return out;
}

namespace {

// The pixels as the codecs take them: rows of blue, green, red.
BITMAPINTERN bitmap_of(const std::string& rgb, int width, int height) {
    BITMAPINTERN bitmap = BITMAPINTERN::make_canvas(width, height);
    for (int r = 0; r < height; ++r) {
        std::uint8_t* row = bitmap.row(r);
        for (int c = 0; c < width; ++c) {
            const std::size_t at = (static_cast<std::size_t>(r) * width + c) * 3;
            // The string holds red first, so the first and third byte change places here.
            row[c * 3] = static_cast<std::uint8_t>(rgb[at + 2]);
            row[c * 3 + 1] = static_cast<std::uint8_t>(rgb[at + 1]);
            row[c * 3 + 2] = static_cast<std::uint8_t>(rgb[at]);
        }
    }
    return bitmap;
}

}  // namespace

// An empty result means that the encoder failed, so a caller has to test for it before storing the
// bytes.
std::string jpeg_bytes(const std::string& rgb, int width, int height, int quality) {
    std::string bytes;
    if (!codec::encode_jpeg_string(bitmap_of(rgb, width, height), bytes, quality)) return {};
    return bytes;
}

std::string png_bytes(const std::string& rgb, int width, int height) {
    std::string bytes;
    if (!codec::encode_png_string(bitmap_of(rgb, width, height), bytes)) return {};
    return bytes;
}

// stored_bytes asks this function too, so a file extension chosen from it agrees with the bytes
// written.
int storage_format(const FRAME_PHOTO& photo) { return photo.lens_colour ? IMAGE_HELP::png : IMAGE_HELP::jpg; }

// Encodes from photo.rgb, so it has to be called before a caller drops the pixels.
std::string stored_bytes(const FRAME_PHOTO& photo) {
    return storage_format(photo) == IMAGE_HELP::png ? png_bytes(photo.rgb, photo.width, photo.height)
                                                    : jpeg_bytes(photo.rgb, photo.width, photo.height);
}

}  // namespace frame_drawing
