// Tinted lenses on a frame photograph: found as lens areas of even colour
// darker than the background, and painted in one exact lens colour, as the
// catalogue keeps a tinted lens. An area grows from a seed pixel to its
// neighbours while the colour changes in small steps (a tint fading
// downward, the soft edge of a reflection) or stays near the lens's colour;
// the edge towards the rim changes in larger steps and ends it. An area that
// reaches its bounds (the frame box, the symmetry axis or the picture's
// border) is background or frame, not a lens.
//
// A camera's photograph has grain, and a studio light leaves a light streak
// across a lens: colours are judged with the grain averaged out (a pixel
// with its eight neighbours), a patch is even when nearly all of it lies
// near its typical colour, and whatever the growth goes round inside a lens
// (a speck, the bright core of a reflection) belongs to the lens.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <cstdlib>
#include <vector>

#include "tryon/analysis/frame_measures.h"

namespace frame_analysis {

namespace {

using RGB = std::array<int, 3>;

int channel_gap(const PIXEL& a, const PIXEL& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

int channel_gap(const RGB& a, const RGB& b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

RGB rgb_of(const PIXEL& p) { return {p.red(), p.green(), p.blue()}; }
PIXEL pixel_of(const RGB& c) { return PIXEL(c[0], c[1], c[2]); }

// With the grain averaged out, neighbouring lens pixels differ by at most
// this in every channel (the grain of a camera leaves about 2 between
// averaged neighbours, a soft reflection's edge and a fading tint up to 5,
// the anti-aliased edge towards a rim 15 and more)...
constexpr int lens_step = 7;
// ...or lie this close to the lens's colour.
constexpr int near_lens = 12;
// A lens pixel differs from the rim's colour by at least this, and comes
// at most this much nearer to it than its neighbour in the lens.
constexpr int off_rim = 6;
constexpr int rim_approach = 3;
// Nine in ten pixels of an even patch lie this close to the patch's
// typical colour.
constexpr int even_patch = 12;
constexpr int even_tenths = 9;
// Two lenses of one frame differ by at most this in their typical colour.
constexpr int same_tint = 20;

struct BOUNDS {
    int top, bottom, left, right;
};

// The picture's pixels read once: the growth looks at each pixel several
// times.
struct PICTURE {
    explicit PICTURE(const IMAGE_PROCESSABLE& image)
        : rgb(image.pix_string()), width(image.width()), height(image.height()) {}
    PICTURE(std::string pixels, int w, int h) : rgb(std::move(pixels)), width(w), height(h) {}
    PIXEL item(int r, int c) const {
        const std::size_t at = (static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)) * 3;
        return PIXEL(static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
                     static_cast<unsigned char>(rgb[at + 2]));
    }
    // The red, green and blue bytes of the pixel at index i (row × width + column).
    const unsigned char* bytes(int i) const {
        return reinterpret_cast<const unsigned char*>(rgb.data()) + static_cast<std::size_t>(i) * 3;
    }
    // The colour at index i with the grain averaged out: the mean of the
    // 3 × 3 square about it, cut to the picture.
    RGB smoothed(int i) const {
        const int r = i / width, c = i - (i / width) * width;
        if (r > 0 && r < height - 1 && c > 0 && c < width - 1) {
            // Inside the picture, as nearly every pixel the growth meets.
            RGB sum{0, 0, 0};
            for (const int row_start : {i - width - 1, i - 1, i + width - 1}) {
                const unsigned char* p = bytes(row_start);
                sum[0] += p[0] + p[3] + p[6];
                sum[1] += p[1] + p[4] + p[7];
                sum[2] += p[2] + p[5] + p[8];
            }
            return {(sum[0] + 4) / 9, (sum[1] + 4) / 9, (sum[2] + 4) / 9};
        }
        RGB sum{0, 0, 0};
        int n = 0;
        for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, height - 1); ++rr)
            for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, width - 1); ++cc, ++n) {
                const unsigned char* p = bytes(rr * width + cc);
                sum[0] += p[0];
                sum[1] += p[1];
                sum[2] += p[2];
            }
        return {(sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n};
    }
    const std::string rgb;
    const int width, height;
    // The growth's marks, one byte a pixel, kept for the next growth.
    mutable std::vector<unsigned char> seen;
};

// A rim that differs from its lens's grey by more than this walls the lens
// in, halfway between the two greys, but beyond the lens's grain and no
// farther from the lens than this (a polished rim is lighter at its top,
// above the lens, than at its sides and bottom).
constexpr int wall_off_lens = 10;
constexpr int lens_grain = 6;

// The picture's pixels with those beyond the given grey (darker than it,
// or lighter when beyond_lighter) painted as the far end of the scale
// within the box: those with at least four such neighbours (a rim, a pad's
// arm; a speck of grain in a lens has not).
std::string with_walls(const PICTURE& picture, int grey, bool beyond_lighter, BOUNDS box) {
    const int w = picture.width, h = picture.height;
    std::string walled = picture.rgb;
    const auto beyond = [&](int r, int c) {
        const int g = picture.item(r, c).gray();
        return beyond_lighter ? g > grey : g < grey;
    };
    const char far_end = static_cast<char>(beyond_lighter ? 255 : 0);
    for (int r = std::max(box.top, 1); r <= std::min(box.bottom, h - 2); ++r)
        for (int c = std::max(box.left, 1); c <= std::min(box.right, w - 2); ++c) {
            if (!beyond(r, c)) continue;
            int around = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) around += (dr != 0 || dc != 0) && beyond(r + dr, c + dc);
            if (around < 4) continue;
            const std::size_t at = (static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c)) * 3;
            walled[at] = walled[at + 1] = walled[at + 2] = far_end;
        }
    return walled;
}

// Each channel's median of the colours.
RGB median_of(std::vector<RGB>& colours) {
    RGB median{0, 0, 0};
    if (colours.empty()) return median;
    const auto middle = static_cast<std::ptrdiff_t>(colours.size() / 2);
    for (std::size_t k = 0; k < 3; ++k) {
        std::nth_element(colours.begin(), colours.begin() + middle, colours.end(),
                         [k](const RGB& a, const RGB& b) { return a[k] < b[k]; });
        median[k] = colours[static_cast<std::size_t>(middle)][k];
    }
    return median;
}

// The rim's colour above a lens of the given colour, with the grain
// averaged out along the rows: each channel's median, over the columns
// about the given one, of the colour inside the upper rim, whose pixels are
// darker than the given grey: of the first and the second pixel below the
// topmost such pixel (which is blended with the backdrop), the one farther
// from the lens's colour (the other may be blended with the lens).
std::optional<PIXEL> rim_colour_above(const PICTURE& picture, int column, int rim_below, const PIXEL& lens) {
    std::vector<RGB> rim;
    const int h = picture.height, w = picture.width;
    const RGB lens_colour = rgb_of(lens);
    // The mean of the pixel and its neighbours on the row.
    const auto along_row = [&](int r, int c) {
        RGB sum{0, 0, 0};
        for (int k = std::max(c - 1, 0); k <= std::min(c + 1, w - 1); ++k) {
            const unsigned char* p = picture.bytes(r * w + k);
            for (std::size_t i = 0; i < 3; ++i) sum[i] += p[i];
        }
        const int n = std::min(c + 1, w - 1) - std::max(c - 1, 0) + 1;
        return RGB{(sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n};
    };
    for (int c = std::max(column - 2, 0); c <= std::min(column + 2, w - 1); ++c) {
        int r = 0;
        while (r < h - 1 && picture.item(r, c).gray() >= rim_below) ++r;
        if (r == h - 1) continue;
        RGB best = along_row(std::min(r + 1, h - 1), c);
        const RGB second = along_row(std::min(r + 2, h - 1), c);
        if (channel_gap(second, lens_colour) > channel_gap(best, lens_colour)) best = second;
        rim.push_back(best);
    }
    if (rim.empty()) return std::nullopt;
    return pixel_of(median_of(rim));
}

// The pixel indices (row × width + column) of the area grown from the seed
// towards the colour; empty when it reaches the bounds or grows beyond
// max_area pixels. It never steps to a pixel nearer to the rim's colour
// than off_rim, and, nearer to it than half the lens colour's distance,
// never more than rim_approach nearer than the pixel it comes from: a
// sunglass lens nearly as dark as its rim ends at the rim all the same, the
// growth does not creep along a slanted rim edge, and a tint fading slowly
// towards the rim's colour is followed.
// Whatever the area encloses (a speck of grain, the core of a reflection
// too bright to step into) belongs to it.
std::vector<int> grow(const PICTURE& image, int row, int column, const PIXEL& colour, BOUNDS b,
                      std::size_t max_area, const std::optional<PIXEL>& rim) {
    const int w = image.width;
    b = BOUNDS{std::max(b.top, 0), std::min(b.bottom, image.height - 1), std::max(b.left, 0), std::min(b.right, w - 1)};
    if (row <= b.top || row >= b.bottom || column <= b.left || column >= b.right) return {};
    std::vector<unsigned char>& seen = image.seen;
    seen.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(image.height), 0);
    std::vector<int> area;
    area.reserve(std::min(max_area, seen.size()) + 1);
    area.push_back(row * w + column);
    seen[static_cast<std::size_t>(row * w + column)] = 1;
    const RGB lens = rgb_of(colour);
    const RGB edge = rim ? rgb_of(*rim) : RGB{0, 0, 0};
    const int lens_off_rim = channel_gap(lens, edge);
    int top = row, bottom = row, left = column, right = column;
    for (std::size_t next = 0; next < area.size(); ++next) {
        const int i = area[next], r = i / w, c = i % w;
        if (r <= b.top || r >= b.bottom || c <= b.left || c >= b.right || area.size() > max_area) return {};
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
        const RGB here = image.smoothed(i);
        const int here_off_rim = std::min(channel_gap(here, edge), lens_off_rim);
        for (const int j : {i - w, i + w, i - 1, i + 1}) {
            unsigned char& mark = seen[static_cast<std::size_t>(j)];
            if (mark) continue;
            const RGB there = image.smoothed(j);
            if (channel_gap(there, here) > lens_step && channel_gap(there, lens) > near_lens) continue;
            const int there_off_rim = channel_gap(there, edge);
            if (rim && (there_off_rim < off_rim ||
                        (2 * there_off_rim < lens_off_rim && there_off_rim + rim_approach < here_off_rim)))
                continue;
            mark = 1;
            area.push_back(j);
        }
    }
    // Threads the growth spun into a rim whose colour lies near the lens's
    // (a sunglass on its dark rim, in grain) are no lens: only the pixels
    // whose eight neighbours are all in the area, and their neighbours, stay.
    constexpr unsigned char inner = 4;
    const auto in_area = [&](int i) { return seen[static_cast<std::size_t>(i)] != 0; };
    for (const int i : area)
        if (in_area(i - w - 1) && in_area(i - w) && in_area(i - w + 1) && in_area(i - 1) && in_area(i + 1) &&
            in_area(i + w - 1) && in_area(i + w) && in_area(i + w + 1))
            seen[static_cast<std::size_t>(i)] = inner;
    const auto near_inner = [&](int i) {
        for (const int j : {i, i - w - 1, i - w, i - w + 1, i - 1, i + 1, i + w - 1, i + w, i + w + 1})
            if (seen[static_cast<std::size_t>(j)] == inner) return true;
        return false;
    };
    std::vector<int> kept;
    kept.reserve(area.size());
    for (const int i : area)
        if (near_inner(i)) kept.push_back(i);
    for (const int i : area) seen[static_cast<std::size_t>(i)] = 0;
    for (const int i : kept) seen[static_cast<std::size_t>(i)] = 1;
    area.swap(kept);
    // What the area encloses: within its box, the pixels that no path of
    // pixels outside the area joins to the box's border.
    std::vector<int> outside;
    const auto reach = [&](int i) {
        if (seen[static_cast<std::size_t>(i)]) return;
        seen[static_cast<std::size_t>(i)] = 2;
        outside.push_back(i);
    };
    for (int c = left; c <= right; ++c) {
        reach(top * w + c);
        reach(bottom * w + c);
    }
    for (int r = top; r <= bottom; ++r) {
        reach(r * w + left);
        reach(r * w + right);
    }
    for (std::size_t next = 0; next < outside.size(); ++next) {
        const int i = outside[next], r = i / w, c = i % w;
        if (r > top) reach(i - w);
        if (r < bottom) reach(i + w);
        if (c > left) reach(i - 1);
        if (c < right) reach(i + 1);
    }
    for (int r = top + 1; r < bottom; ++r)
        for (int c = left + 1; c < right; ++c)
            if (!seen[static_cast<std::size_t>(r * w + c)]) area.push_back(r * w + c);
    return area;
}

// The lens area grown from the seed as grow does it. Where that runs out of
// the lens, a small step may have led past the rim: its blend with the
// backdrop passing near the lens's colour (a lens nearly as light as the
// backdrop, a colour the JPEG blurred across the rim), or a bridge of the
// rim's metal leading off. Then the lens is grown again with everything
// beyond its grey towards the rim's (the rim, the bridge, what lies behind
// them) as a wall.
std::vector<int> grow_lens(const PICTURE& picture, int row, int column, const PIXEL& lens, BOUNDS b,
                           std::size_t max_area, const std::optional<PIXEL>& rim) {
    std::vector<int> area = grow(picture, row, column, lens, b, max_area, rim);
    const int apart = rim ? std::abs(rim->gray() - lens.gray()) : 0;
    if (!area.empty() || apart <= wall_off_lens) return area;
    const bool rim_lighter = rim->gray() > lens.gray();
    const int wall = lens.gray() + (rim_lighter ? 1 : -1) * std::clamp(apart / 2, lens_grain, wall_off_lens);
    const PICTURE walled(with_walls(picture, wall, rim_lighter, b), picture.width, picture.height);
    return grow(walled, row, column, lens, b, max_area, rim);
}

// The typical colour of the square of the given radius about (row, column)
// when the square is even: with the grain averaged out, nine in ten of its
// pixels lie within even_patch of each channel's median (a speck, the edge
// of a reflection or a stray dark pixel leave the others). The mean of
// those pixels.
std::optional<PIXEL> even_colour(const PICTURE& image, int row, int column, int radius) {
    if (row - radius < 0 || column - radius < 0 || row + radius >= image.height || column + radius >= image.width)
        return std::nullopt;
    std::vector<RGB> patch;
    for (int r = row - radius; r <= row + radius; ++r)
        for (int c = column - radius; c <= column + radius; ++c) patch.push_back(image.smoothed(r * image.width + c));
    std::vector<RGB> sorted = patch;
    const RGB median = median_of(sorted);
    RGB sum{0, 0, 0};
    int near = 0;
    for (const RGB& p : patch) {
        if (channel_gap(p, median) > even_patch) continue;
        for (std::size_t k = 0; k < 3; ++k) sum[k] += p[k];
        ++near;
    }
    if (near * 10 < even_tenths * static_cast<int>(patch.size())) return std::nullopt;
    return PIXEL((sum[0] + near / 2) / near, (sum[1] + near / 2) / near, (sum[2] + near / 2) / near);
}

// The lens's typical colour: each channel's median over the area, the
// grain and a reflection left aside.
PIXEL typical_colour(const PICTURE& image, const std::vector<int>& area) {
    std::array<std::array<int, 256>, 3> counts{};
    for (const int i : area) {
        const unsigned char* p = image.bytes(i);
        for (std::size_t k = 0; k < 3; ++k) ++counts[k][p[k]];
    }
    RGB median{0, 0, 0};
    for (std::size_t k = 0; k < 3; ++k) {
        std::size_t seen = 0;
        int g = 0;
        while (g < 255 && 2 * (seen + static_cast<std::size_t>(counts[k][static_cast<std::size_t>(g)])) <= area.size())
            seen += static_cast<std::size_t>(counts[k][static_cast<std::size_t>(g++)]);
        median[k] = g;
    }
    return pixel_of(median);
}

void paint(PROC_GLASSES& glasses, const std::vector<int>& area, const PIXEL& colour) {
    for (int i : area) glasses.put(colour, i / glasses.width(), i % glasses.width());
}

}  // namespace

std::optional<PIXEL> take_tinted_lenses(PROC_GLASSES& glasses, const BACKGROUND_GREYS& greys) {
    const int axis = glasses.symmetry_axis();
    const int left = glasses.left_edge();
    const int top = glasses.upper_edge(), bottom = glasses.lower_edge();
    if (axis <= left || bottom - top < 8) return std::nullopt;
    const int column = (left + axis) / 2;
    const int radius = std::max(2, (axis - left) / 40);
    const int mirrored = std::min(2 * axis - column, glasses.width() - 1 - radius);
    // A lens lighter than this would need a threshold within the
    // background's own spread, where its soft shadow and its gradient would
    // count as frame: so light a tint is taken as a clear lens.
    const int darkest_clear = highest_threshold(greys);
    // A lens on the backdrop's other side (a dark lens in a rim lighter
    // than the backdrop) is tinted when it lies as far from the backdrop.
    const int lightest_clear = 2 * greys.median - darkest_clear;
    const auto tinted = [&](const PIXEL& p) { return p.gray() < darkest_clear || p.gray() > lightest_clear; };
    const std::size_t box = static_cast<std::size_t>(axis - left) * static_cast<std::size_t>(bottom - top);
    const PICTURE picture(glasses);
    // The lens's middle first; a reflection across it leaves the rows above
    // and below it even.
    const int middle = (top + bottom) / 2, away = (bottom - top) / 5;
    for (const int row : {middle, middle - away, middle + away}) {
        const std::optional<PIXEL> seed = even_colour(picture, row, column, radius);
        if (!seed || !tinted(*seed)) continue;
        // The rim above the lens, found whether or not the threshold keeps it
        // (a metal rim lighter than a sunglass lens may lie above it).
        const std::optional<PIXEL> rim = rim_colour_above(picture, column, darkest_clear, *seed);
        // A threshold that takes that rim for background (one set below the
        // level of the lenses) would measure the lenses without their rim:
        // they are taken at a threshold that keeps it.
        if (rim && rim->gray() >= glasses.background_lower_threshold()) return std::nullopt;
        // A lens of the rim's own colour cannot be told from the rim (nor
        // from what the threshold left of it: the lens's own edge).
        if (rim && channel_gap(*seed, *rim) < off_rim) continue;
        // The right lens shows the same tint.
        const std::optional<PIXEL> other = even_colour(picture, row, mirrored, radius);
        if (!other || channel_gap(*other, *seed) > same_tint) continue;
        const std::vector<int> left_lens =
            grow_lens(picture, row, column, *seed, BOUNDS{top - 1, bottom + 1, left - 1, axis}, box, rim);
        if (left_lens.size() < box / 4) continue;
        const PIXEL typical = typical_colour(picture, left_lens);
        if (!tinted(typical)) return std::nullopt;
        // The measures are taken on the left lens alone, so only it is
        // painted here; the try-on repaints both (paint_lens_colour). The
        // colour as the photograph shows it; black and white would read as
        // "no lens colour" in the catalogue.
        PIXEL shown = glasses.in_present_polarity(typical);
        if (shown.has_rgb(0, 0, 0)) shown = PIXEL(1, 1, 1);
        if (shown.has_rgb(255, 255, 255)) shown = PIXEL(254, 254, 254);
        const PIXEL painted = glasses.in_present_polarity(shown);
        paint(glasses, left_lens, painted);
        glasses.set_excluded_pix(painted);
        return shown;
    }
    return std::nullopt;
}

void paint_lens_colour(PROC_GLASSES& glasses) {
    const int axis = glasses.symmetry_axis();
    if (!glasses.is_lens_visible() || axis <= 0 || axis >= glasses.width() - 1) return;
    const PIXEL lens = glasses.lens_pixel();
    const int w = glasses.width(), h = glasses.height();
    const int box_width = glasses.scheibenbreite_in_pixel() > 0 ? glasses.scheibenbreite_in_pixel() : axis;
    const int box_height = glasses.scheibenhoehe_in_pixel() > 0 ? glasses.scheibenhoehe_in_pixel() : box_width;
    const int first_row = std::max(glasses.upper_edge(), 1);
    const int last_row = std::min(h - 2, first_row + 2 * box_height);
    const int row_step = std::max(1, box_height / 16);
    const std::size_t max_area = 3 * static_cast<std::size_t>(box_width) * static_cast<std::size_t>(box_height);
    const PICTURE picture(glasses);
    for (const bool left_side : {true, false}) {
        const int from = left_side ? 1 : axis + 1, to = left_side ? axis - 1 : w - 2;
        // The seed: the middle of the longest run of pixels near the lens
        // colour on this side.
        int best = 0, seed_row = 0, seed_column = 0;
        for (int r = first_row; r <= last_row; r += row_step) {
            int run = 0;
            for (int c = from; c <= to + 1; ++c) {
                if (c <= to && channel_gap(picture.item(r, c), lens) <= near_lens) {
                    ++run;
                    continue;
                }
                if (run > best) {
                    best = run;
                    seed_row = r;
                    seed_column = c - 1 - run / 2;
                }
                run = 0;
            }
        }
        if (best < 3) continue;
        const std::vector<int> area =
            grow_lens(picture, seed_row, seed_column, lens, BOUNDS{0, h - 1, left_side ? 0 : axis, left_side ? axis : w - 1},
                 max_area, rim_colour_above(picture, seed_column, glasses.background_lower_threshold(), lens));
        paint(glasses, area, lens);
    }
}

}  // namespace frame_analysis
