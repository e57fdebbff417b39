#include "shop_frame_photos.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "database/mysql_db.h"
#include "frame_drawing.h"
#include "imaging/image_in_fox.h"
#include "tryon/records/ext_glasses.h"

namespace shop_frame_photos {

namespace {

enum class PART { backdrop, lens, rim, bar };

// The frame's outline in picture coordinates (x to the right, y down).
struct GEOMETRY {
    double a = 0, b = 0, rim = 0;    // lens half width, half height, rim
    double left_x = 0, right_x = 0;  // lens centres
    double centre_y = 0;
    double bar_top = 0, bar_bottom = 0;  // bridge and temples
    double temple_left = 0, temple_right = 0;

    GEOMETRY(const SHOP_FRAME& f) {
        const double w = f.width;
        a = 0.16 * w;
        b = 0.6 * a;
        rim = f.rim_thickness > 0 ? f.rim_thickness : std::max(2.0, w / 90.0);
        const double half_bridge = 0.045 * w;
        const double middle = w / 2.0 + (f.cut_at_sides ? f.frame_shift : 0);
        left_x = middle - half_bridge - a;
        right_x = middle + half_bridge + a;
        centre_y = f.touches_top ? b + rim - 0.3 : f.height / 2.0;
        bar_top = centre_y - 0.55 * b;
        bar_bottom = bar_top + 0.9 * rim;
        const double stub = f.cut_at_sides ? 4.0 * w : 0.035 * w;
        temple_left = left_x - a - rim - stub;
        temple_right = right_x + a + rim + stub;
    }

    // Inside the rounded-rectangle outline with half axes (ha, hb) about a
    // lens centre.
    static bool inside(double dx, double dy, double ha, double hb) {
        return std::pow(std::abs(dx / ha), 3) + std::pow(std::abs(dy / hb), 3) <= 1.0;
    }

    bool in_opening(double x, double y, bool left) const {
        return inside(x - (left ? left_x : right_x), y - centre_y, a, b);
    }

    bool in_rim(double x, double y, bool left) const {
        return inside(x - (left ? left_x : right_x), y - centre_y, a + rim, b + rim);
    }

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

    // The backdrop as lit, without the frame's shadow.
    PIXEL backdrop(double x) const {
        if (!f_.background_end) return f_.background;
        return mix(f_.background, *f_.background_end, std::clamp(x / f_.width, 0.0, 1.0));
    }

    // The backdrop as photographed, in the frame's shadow where it falls.
    PIXEL backdrop(double x, double y) const {
        const PIXEL lit = backdrop(x);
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
        constexpr double pi = 3.141592653589793;
        return f_.reflection * 0.5 * (1.0 + std::cos(pi * across / half_band));
    }

    PIXEL lens(double x, double y) const {
        return mix(tinted(backdrop(x, y), y), PIXEL(255, 255, 255), reflected(x, y));
    }

    PIXEL at(double x, double y) const {
        switch (g_.part(x, y)) {
            case PART::lens: return lens(x, y);
            case PART::rim:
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
    const PIXEL behind = painter.backdrop(g.left_x);
    d.frame_darker = f.rim_colour.gray() < behind.gray();
    if (f.tint) d.lens_colour = painter.tinted(behind, g.centre_y);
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
    photo.jpeg = frame_drawing::jpeg_bytes(photo.rgb, frame.width, frame.height, frame.jpeg_quality);
    return photo;
}

std::shared_ptr<EXT_GLASSES> record_without_values(MYSQL_DB& db, const SHOP_PHOTO& photo, int id,
                                                   int stated_lens_height_mm) {
    auto record = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());
    record->produkt().set_id(id);
    record->produkt().scheibenbreite = photo.frame.stated_lens_width_mm;
    record->produkt().scheibenhoehe = stated_lens_height_mm;
    record->kollektion().laengenmass_in_mm = 1.0f;
    record->hersteller().erfasst_gestell_hoehe = false;
    record->modell().set_bild_string(std::make_shared<const std::string>(photo.jpeg));
    return record;
}

}  // namespace shop_frame_photos
