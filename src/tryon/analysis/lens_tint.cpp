// Tinted lenses on a frame photograph: found as lens areas of even colour
// darker than the background, and painted in one exact lens colour, as the
// catalogue keeps a tinted lens. An area grows from a seed pixel to its
// neighbours while the colour changes in small steps (a tint fading
// downward, the soft edge of a reflection) or stays near the lens's colour;
// the edge towards the rim changes in larger steps and ends it. An area that
// reaches its bounds (the frame box, the symmetry axis or the picture's
// border) is background or frame, not a lens, and so is one that stays
// about its seed. The rim's colour, which the growth keeps off, is read
// where a walk in from outside the frame meets the rim; a lens in a rim of
// its own colour is told from it by its shape.
//
// A camera's photograph has grain, and a studio light leaves a light streak
// across a lens: colours are judged with the grain averaged out (a pixel
// with its eight neighbours), a patch is even when nearly all of it lies
// near its typical colour, and whatever the growth goes round inside a lens
// (a speck, the bright core of a reflection) belongs to the lens.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tryon/analysis/frame_measures.h"

namespace frame_analysis {

int channel_gap(const PIXEL& a, const PIXEL& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

namespace {

using RGB = std::array<int, 3>;

int channel_gap(const RGB& a, const RGB& b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}
// Its pixels' twin, shared with the rest of the analysis.
using frame_analysis::channel_gap;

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
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The box of an area's pixels (indices row × width + column of a picture of
// the given width; the area not empty).
BOUNDS box_of(const std::vector<int>& area, int width) {
    BOUNDS box{area.front() / width, area.front() / width, area.front() % width, area.front() % width};
    for (const int i : area) {
        box.top = std::min(box.top, i / width);
        box.bottom = std::max(box.bottom, i / width);
        box.left = std::min(box.left, i % width);
        box.right = std::max(box.right, i % width);
    }
    return box;
}

// The smallest box about both.
BOUNDS around(const BOUNDS& a, const BOUNDS& b) {
    return {std::min(a.top, b.top), std::max(a.bottom, b.bottom), std::min(a.left, b.left), std::max(a.right, b.right)};
}

// What a lens area may be: at least least pixels and at most most; narrow,
// the radius below which a part of an area of the lens's colour is too
// narrow to be lens (a bridge, a temple), 0 where the lens is not looked
// for so.
struct AREA_LIMITS {
    std::size_t least = 0, most = 0;
    int narrow = 0;
    // The width of the lens opening, 0 where it is not known.
    int opening_width = 0;
};

// The picture's pixels, read in place from the analysis image's buffer (or
// from a copy of its bytes where the image keeps none): the growth looks at
// each pixel several times. Nothing may be painted into the picture while
// it is read.
struct PICTURE {
    explicit PICTURE(const PROC_GLASSES& image)
        : view(image.buffer_view()), width(image.width()), height(image.height()) {
        if (view.data != nullptr) return;
        copy = image.pix_string();
        view = packed_pixel_view(reinterpret_cast<const std::uint8_t*>(copy.data()), width, height, 3);
    }
    // A picture of the given packed red, green and blue bytes.
    PICTURE(std::string pixels, int w, int h)
        : copy(std::move(pixels)),
          view(packed_pixel_view(reinterpret_cast<const std::uint8_t*>(copy.data()), w, h, 3)),
          width(w),
          height(h) {}
    PIXEL item(int r, int c) const {
        const std::uint8_t* p = view.pixel(r, c);
        return PIXEL(p[0], p[1], p[2]);
    }
    // The red, green and blue bytes of the pixel at index i (row × width + column).
    const unsigned char* bytes(int i) const { return view.data + static_cast<std::ptrdiff_t>(i) * view.channels; }
    // The colour at index i with the grain averaged out: the mean of the
    // 3 × 3 square about it, cut to the picture.
    RGB smoothed(int i) const {
        const int r = i / width, c = i - (i / width) * width;
        if (r > 0 && r < height - 1 && c > 0 && c < width - 1) {
            // Inside the picture, as nearly every pixel the growth meets.
            const int n = view.channels;
            RGB sum{0, 0, 0};
            for (const int row_start : {i - width - 1, i - 1, i + width - 1}) {
                const unsigned char* p = bytes(row_start);
                sum[0] += p[0] + p[n] + p[2 * n];
                sum[1] += p[1] + p[n + 1] + p[2 * n + 1];
                sum[2] += p[2] + p[n + 2] + p[2 * n + 2];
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
    std::string copy;
    PIXEL_VIEW view;
    const int width, height;
    // The growth's marks, one byte a pixel of its bounds' box, and the
    // averaged colours it has worked out there (see colour_word), kept for
    // the next growth.
    mutable std::vector<unsigned char> seen;
    mutable std::vector<std::uint32_t> smoothed_in_box;
};

// An averaged colour as one number: red, green and blue in the low bytes
// and the bit known above them, so that 0 stands for a colour not yet
// worked out.
constexpr std::uint32_t known = 1u << 24;
std::uint32_t colour_word(const RGB& c) {
    return static_cast<std::uint32_t>(c[0]) | static_cast<std::uint32_t>(c[1]) << 8 |
           static_cast<std::uint32_t>(c[2]) << 16 | known;
}
RGB rgb_of(std::uint32_t word) {
    return {static_cast<int>(word & 0xFFu), static_cast<int>(word >> 8 & 0xFFu), static_cast<int>(word >> 16 & 0xFFu)};
}

// A rim that differs from its lens's grey by more than this walls the lens
// in, halfway between the two greys, but beyond the lens's grain and no
// farther from the lens than this (a polished rim is lighter at its top,
// above the lens, than at its sides and bottom).
constexpr int wall_off_lens = 10;
constexpr int lens_grain = 6;
// A lens whose tint drifts across it (a backdrop lit from the side, seen
// through the lens) runs into a wall that near: where the walled area
// covers less than three quarters of its box, a wall this far is tried.
constexpr int drifting_wall_off_lens = 16;
// A rim stands out from the backdrop about it by more than this in one
// channel, with the grain averaged out along the row.
constexpr int rim_stands_out = 25;

// The picture's red, green and blue bytes, packed.
std::string packed_copy(const PICTURE& picture) {
    const int n = picture.width * picture.height;
    std::string packed(static_cast<std::size_t>(n) * 3, '\0');
    for (int i = 0; i < n; ++i) std::copy_n(picture.bytes(i), 3, packed.begin() + static_cast<std::ptrdiff_t>(i) * 3);
    return packed;
}

// The picture's pixels with those beyond the given grey (darker than it,
// or lighter when beyond_lighter) painted as the far end of the scale
// within the box: those with at least four such neighbours (a rim, a pad's
// arm; a speck of grain in a lens has not).
std::string with_walls(const PICTURE& picture, int grey, bool beyond_lighter, BOUNDS box) {
    const int w = picture.width, h = picture.height;
    std::string walled = packed_copy(picture);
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

// The picture's pixels with those nearer the rim's colour than the lens's
// painted in the rim's colour exactly within the box: a rim of about the
// lens's grey (a gold rim about a grey lens) that stands out from it in
// colour, as a wall the growth never steps onto.
std::string with_rim_colour_walls(const PICTURE& picture, const PIXEL& lens, const PIXEL& rim, BOUNDS box) {
    const int w = picture.width, h = picture.height;
    std::string walled = packed_copy(picture);
    for (int r = std::max(box.top, 0); r <= std::min(box.bottom, h - 1); ++r)
        for (int c = std::max(box.left, 0); c <= std::min(box.right, w - 1); ++c) {
            const PIXEL p = picture.item(r, c);
            if (channel_gap(p, rim) >= channel_gap(p, lens)) continue;
            const std::size_t at = 3 * (static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c));
            walled[at] = static_cast<char>(rim.red());
            walled[at + 1] = static_cast<char>(rim.green());
            walled[at + 2] = static_cast<char>(rim.blue());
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
// about the given one, of the colour inside the upper rim. The rim is met
// by a walk in from outside the frame, down from the picture's top: at the
// first pixel darker than the given grey, or standing out from the
// backdrop the walk has crossed (a metal rim lighter than that grey: a
// walk by the grey alone would pass through it and stop in the lens). That
// first pixel is blended with the backdrop; of the first and the second
// pixel below it, the one farther from the lens's colour (the other may be
// blended with the lens).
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
        // The backdrop as the walk has crossed it, following a gradient or
        // a soft shadow: a running mean of the rows above.
        RGB backdrop = along_row(0, c);
        int r = 0;
        for (; r < h - 1; ++r) {
            const RGB here = along_row(r, c);
            if (picture.item(r, c).gray() < rim_below || channel_gap(here, backdrop) > rim_stands_out) break;
            for (std::size_t k = 0; k < 3; ++k) backdrop[k] = (7 * backdrop[k] + here[k] + 4) / 8;
        }
        if (r == h - 1) continue;
        const RGB met = along_row(r, c);
        const RGB first = along_row(std::min(r + 1, h - 1), c);
        const RGB second = along_row(std::min(r + 2, h - 1), c);
        // A thin, crisp rim of another colour than the lens shows its colour
        // from the first pixel met on: the next is of that colour, and the
        // one after, of another, is the lens (a tint's dark top under a thin
        // rim, which may lie farther from the lens's typical colour).
        const bool crisp = channel_gap(met, first) <= near_lens && channel_gap(second, first) > near_lens &&
                           channel_gap(first, lens_colour) >= off_rim;
        rim.push_back(!crisp && channel_gap(second, lens_colour) > channel_gap(first, lens_colour) ? second : first);
    }
    if (rim.empty()) return std::nullopt;
    return pixel_of(median_of(rim));
}

// The marks of a growth, one byte a pixel of its bounds' box: in the area
// (inner: with all eight neighbours in it), on the bounds, outside the area
// but joined to the border of its box.
constexpr unsigned char in_area = 1, on_bounds = 2, inner = 3, outside = 4;

// Marks the border of the bounds' box as such: a step onto it ends the
// growth.
void mark_bounds(std::vector<unsigned char>& seen, int box_w, int box_h) {
    const std::size_t box_size = static_cast<std::size_t>(box_w) * static_cast<std::size_t>(box_h);
    seen.assign(box_size, 0);
    std::fill_n(seen.begin(), box_w, on_bounds);
    std::fill_n(seen.end() - box_w, box_w, on_bounds);
    for (std::size_t k = 0; k < box_size; k += static_cast<std::size_t>(box_w)) {
        seen[k] = on_bounds;
        seen[k + static_cast<std::size_t>(box_w) - 1] = on_bounds;
    }
}

// Threads the growth spun into a rim whose colour lies near the lens's (a
// sunglass on its dark rim, in grain) are no lens: only the pixels whose
// eight neighbours are all in the area, and their neighbours, stay. The
// area's pixels come as indices in the picture and in the box.
void drop_threads(std::vector<unsigned char>& seen, std::vector<int>& area, std::vector<int>& in_box, int box_w) {
    const auto is_in_area = [&](int k) {
        const unsigned char mark = seen[static_cast<std::size_t>(k)];
        return mark == in_area || mark == inner;
    };
    for (const int k : in_box)
        if (is_in_area(k - box_w - 1) && is_in_area(k - box_w) && is_in_area(k - box_w + 1) && is_in_area(k - 1) &&
            is_in_area(k + 1) && is_in_area(k + box_w - 1) && is_in_area(k + box_w) && is_in_area(k + box_w + 1))
            seen[static_cast<std::size_t>(k)] = inner;
    const auto near_inner = [&](int k) {
        for (const int j : {k, k - box_w - 1, k - box_w, k - box_w + 1, k - 1, k + 1, k + box_w - 1, k + box_w,
                            k + box_w + 1})
            if (seen[static_cast<std::size_t>(j)] == inner) return true;
        return false;
    };
    // Dropped pixels were never inner: the marks near_inner reads stay as
    // they were.
    std::size_t kept = 0;
    for (std::size_t n = 0; n < area.size(); ++n) {
        const int k = in_box[n];
        if (!near_inner(k)) {
            seen[static_cast<std::size_t>(k)] = 0;
            continue;
        }
        area[kept] = area[n];
        in_box[kept++] = k;
    }
    area.resize(kept);
    in_box.resize(kept);
}

// What the area (pixel indices row × width + column of a picture of the
// given width) encloses: within its box, the pixels that no path of pixels
// outside the area joins to the box's border. Added to the area.
void add_enclosed(std::vector<int>& area, int width) {
    if (area.empty()) return;
    const auto [top, bottom, left, right] = box_of(area, width);
    // The area's box with a ring around it, from which the walk outside
    // starts.
    const int box_w = right - left + 3, box_h = bottom - top + 3;
    std::vector<unsigned char> mark(static_cast<std::size_t>(box_w) * static_cast<std::size_t>(box_h), 0);
    const auto in_box = [&](int i) { return (i / width - top + 1) * box_w + i % width - left + 1; };
    for (const int i : area) mark[static_cast<std::size_t>(in_box(i))] = in_area;
    std::vector<int> reached;
    const auto reach = [&](int k) {
        unsigned char& m = mark[static_cast<std::size_t>(k)];
        if (m != 0) return;
        m = outside;
        reached.push_back(k);
    };
    for (int c = 0; c < box_w; ++c) {
        reach(c);
        reach((box_h - 1) * box_w + c);
    }
    for (int r = 0; r < box_h; ++r) {
        reach(r * box_w);
        reach(r * box_w + box_w - 1);
    }
    for (std::size_t next = 0; next < reached.size(); ++next) {
        const int k = reached[next], c = k % box_w;
        if (k >= box_w) reach(k - box_w);
        if (k + box_w < box_w * box_h) reach(k + box_w);
        if (c > 0) reach(k - 1);
        if (c < box_w - 1) reach(k + 1);
    }
    for (int r = 1; r < box_h - 1; ++r)
        for (int c = 1; c < box_w - 1; ++c)
            if (mark[static_cast<std::size_t>(r * box_w + c)] == 0) area.push_back((top + r - 1) * width + left + c - 1);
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
//
// The marks and the averaged colours cover the box of the bounds alone,
// whose border (the bounds themselves) is marked as such: a step onto it
// ends the growth. Each pixel is carried with its index in the picture and
// in the box, and its averaged colour is worked out once.
std::vector<int> grow(const PICTURE& image, int row, int column, const PIXEL& colour, BOUNDS b,
                      std::size_t max_area, const std::optional<PIXEL>& rim) {
    const int w = image.width;
    b = BOUNDS{std::max(b.top, 0), std::min(b.bottom, image.height - 1), std::max(b.left, 0), std::min(b.right, w - 1)};
    if (row <= b.top || row >= b.bottom || column <= b.left || column >= b.right) return {};
    const int box_w = b.right - b.left + 1, box_h = b.bottom - b.top + 1;
    const std::size_t box_size = static_cast<std::size_t>(box_w) * static_cast<std::size_t>(box_h);
    std::vector<unsigned char>& seen = image.seen;
    mark_bounds(seen, box_w, box_h);
    std::vector<std::uint32_t>& smoothed = image.smoothed_in_box;
    smoothed.assign(box_size, 0);
    // The averaged colour of the pixel at index i, k in the box.
    const auto averaged = [&](int i, int k) {
        std::uint32_t& word = smoothed[static_cast<std::size_t>(k)];
        if (word == 0) word = colour_word(image.smoothed(i));
        return word;
    };
    std::vector<int> area, in_box;
    area.reserve(std::min(max_area, box_size) + 1);
    in_box.reserve(area.capacity());
    area.push_back(row * w + column);
    in_box.push_back((row - b.top) * box_w + column - b.left);
    seen[static_cast<std::size_t>(in_box.front())] = in_area;
    const RGB lens = rgb_of(colour);
    const RGB edge = rim ? rgb_of(*rim) : RGB{0, 0, 0};
    const int lens_off_rim = channel_gap(lens, edge);
    // Whether the growth steps from a pixel to its neighbour: a matter of
    // their two averaged colours alone (the lens's and the rim's are the
    // growth's own).
    const auto steps_on = [&](const RGB& here, const RGB& there) {
        const int here_off_rim = std::min(channel_gap(here, edge), lens_off_rim);
        if (channel_gap(there, here) > lens_step && channel_gap(there, lens) > near_lens) return false;
        const int there_off_rim = channel_gap(there, edge);
        return !rim || (there_off_rim >= off_rim &&
                        (2 * there_off_rim >= lens_off_rim || there_off_rim + rim_approach >= here_off_rim));
    };
    // A thin rim, which the grain's averaging blends into the lens's colour
    // and the backdrop's, is no step either: a line of pixels that lie, as
    // photographed, within a third of the lens's distance from the rim's
    // colour, while their averaged colour lies further (a tint fading
    // towards the rim's colour lies near it averaged too), and of whose
    // eight neighbours at most the three along the line do (the edge of a
    // reflection band of about the rim's colour has more). Only a rim that
    // far from the lens that a third of it lies beyond the grain.
    const bool thin_rim_told = lens_off_rim > 3 * near_lens;
    const auto near_rim = [&](int i) {
        const unsigned char* p = image.bytes(i);
        return 3 * channel_gap(RGB{p[0], p[1], p[2]}, edge) < lens_off_rim;
    };
    const auto onto_thin_rim = [&](int to, const RGB& averaged_there) {
        if (!thin_rim_told || !near_rim(to) || 3 * channel_gap(averaged_there, edge) < lens_off_rim) return false;
        int along = 0;
        for (const int d : {-w - 1, -w, -w + 1, -1, 1, w - 1, w, w + 1}) along += near_rim(to + d);
        return along <= 3;
    };
    // The last answer with the two colours it was given for: inside a lens
    // the averaged colours of neighbours often come again.
    std::uint32_t last_here = 0, last_there = 0;
    bool last_answer = false;
    // The four neighbours: the step in the picture and in the box.
    const std::pair<int, int> steps[4] = {{-w, -box_w}, {w, box_w}, {-1, -1}, {1, 1}};
    for (std::size_t next = 0; next < area.size(); ++next) {
        if (area.size() > max_area) return {};
        const int i = area[next], k = in_box[next];
        const std::uint32_t here = averaged(i, k);
        for (const auto& [step, box_step] : steps) {
            unsigned char& mark = seen[static_cast<std::size_t>(k + box_step)];
            if (mark == in_area) continue;
            const std::uint32_t there = averaged(i + step, k + box_step);
            if (here != last_here || there != last_there) {
                last_here = here;
                last_there = there;
                last_answer = steps_on(rgb_of(here), rgb_of(there));
            }
            if (!last_answer) continue;
            if (mark == on_bounds) return {};
            if (rim && onto_thin_rim(i + step, rgb_of(there))) continue;
            mark = in_area;
            area.push_back(i + step);
            in_box.push_back(k + box_step);
        }
    }
    drop_threads(seen, area, in_box, box_w);
    add_enclosed(area, w);
    return area;
}

// The averaged colours of a lens in a rim of its own colour (a gunmetal rim
// about a dark grey lens) step on over the rim into the bridge and the
// temple: no colour tells the lens from its rim. The lens is then the area
// of the lens's colour about the seed without its narrow parts: the pixels
// farther than the radius from the area's edge, as far as they join the
// area's deepest pixel (the lens is its widest part), and the area's pixels
// within the radius of them, without the ring by which that is wider than
// the lens opening (the rim, of the lens's colour; kept where the opening's
// width is not known). The bridge and the temple, narrower than twice the
// radius, go. Empty when the area reaches the picture's border (it is
// backdrop) or grows beyond max_area pixels, or the lens reaches the bounds
// (a whole side of that colour is no lens).
std::vector<int> without_narrow_parts(const PICTURE& picture, int row, int column, const PIXEL& lens, BOUNDS b,
                                      std::size_t max_area, int radius, int opening_width) {
    const int w = picture.width, h = picture.height;
    b = BOUNDS{std::max(b.top, 0), std::min(b.bottom, h - 1), std::max(b.left, 0), std::min(b.right, w - 1)};
    if (row <= b.top || row >= b.bottom || column <= b.left || column >= b.right) return {};
    const int box_w = b.right - b.left + 1, box_h = b.bottom - b.top + 1;
    const auto box_index = [&](int r, int c) {
        return static_cast<std::size_t>(r - b.top) * static_cast<std::size_t>(box_w) +
               static_cast<std::size_t>(c - b.left);
    };
    // The area of the lens's colour, inside the bounds.
    std::vector<unsigned char> in(static_cast<std::size_t>(box_w) * static_cast<std::size_t>(box_h), 0);
    const RGB colour = rgb_of(lens);
    std::vector<int> area{row * w + column};
    in[box_index(row, column)] = 1;
    for (std::size_t next = 0; next < area.size(); ++next) {
        if (area.size() > max_area) return {};
        const int r = area[next] / w, c = area[next] % w;
        for (const auto& [nr, nc] : {std::pair{r - 1, c}, std::pair{r + 1, c}, std::pair{r, c - 1}, std::pair{r, c + 1}}) {
            if (nr <= b.top || nr >= b.bottom || nc <= b.left || nc >= b.right) {
                const bool border = nr <= 0 || nr >= h - 1 || nc <= 0 || nc >= w - 1;
                if (border && channel_gap(picture.smoothed(nr * w + nc), colour) <= near_lens) return {};
                continue;
            }
            unsigned char& mark = in[box_index(nr, nc)];
            if (mark != 0 || channel_gap(picture.smoothed(nr * w + nc), colour) > near_lens) continue;
            mark = 1;
            area.push_back(nr * w + nc);
        }
    }
    // Distances within the box in thirds of a pixel (3 a side step, 4 a
    // diagonal one), from the pixels the test leaves out, in two passes.
    const auto distances = [&](const auto& is_out) {
        std::vector<int> d(in.size(), 0);
        constexpr int far = 1 << 28;
        for (int r = 0; r < box_h; ++r)
            for (int c = 0; c < box_w; ++c) {
                const std::size_t k = static_cast<std::size_t>(r) * static_cast<std::size_t>(box_w) + c;
                if (is_out(k)) continue;
                int best = far;
                if (r > 0) best = std::min(best, d[k - box_w] + 3);
                if (c > 0) best = std::min(best, d[k - 1] + 3);
                if (r > 0 && c > 0) best = std::min(best, d[k - box_w - 1] + 4);
                if (r > 0 && c < box_w - 1) best = std::min(best, d[k - box_w + 1] + 4);
                d[k] = best;
            }
        for (int r = box_h - 1; r >= 0; --r)
            for (int c = box_w - 1; c >= 0; --c) {
                const std::size_t k = static_cast<std::size_t>(r) * static_cast<std::size_t>(box_w) + c;
                int best = d[k];
                if (r < box_h - 1) best = std::min(best, d[k + box_w] + 3);
                if (c < box_w - 1) best = std::min(best, d[k + 1] + 3);
                if (r < box_h - 1 && c < box_w - 1) best = std::min(best, d[k + box_w + 1] + 4);
                if (r < box_h - 1 && c > 0) best = std::min(best, d[k + box_w - 1] + 4);
                d[k] = best;
            }
        return d;
    };
    const std::vector<int> from_edge = distances([&](std::size_t k) { return in[k] == 0; });
    // The core: the pixels deep in the area, as far as they join its
    // deepest pixel (the lens is the widest part of the area).
    constexpr unsigned char core = 2;
    const int depth = 3 * radius;
    const std::size_t deepest =
        static_cast<std::size_t>(std::max_element(from_edge.begin(), from_edge.end()) - from_edge.begin());
    if (from_edge[deepest] <= depth) return {};
    std::vector<std::size_t> joined{deepest};
    in[deepest] = core;
    for (std::size_t next = 0; next < joined.size(); ++next) {
        const std::size_t k = joined[next];
        const bool first_column = k % static_cast<std::size_t>(box_w) == 0;
        const bool last_column = k % static_cast<std::size_t>(box_w) == static_cast<std::size_t>(box_w) - 1;
        for (const std::size_t j : {k - static_cast<std::size_t>(box_w), k + static_cast<std::size_t>(box_w),
                                    first_column ? k : k - 1, last_column ? k : k + 1}) {
            if (j >= in.size() || in[j] != 1 || from_edge[j] <= depth) continue;
            in[j] = core;
            joined.push_back(j);
        }
    }
    const std::vector<int> from_core = distances([&](std::size_t k) { return in[k] == core; });
    std::vector<int> opened;
    int left = w, right = -1;
    for (const int i : area) {
        const int r = i / w, c = i % w;
        if (from_core[box_index(r, c)] > depth) continue;
        if (r <= b.top + 1 || r >= b.bottom - 1 || c <= b.left + 1 || c >= b.right - 1) return {};
        opened.push_back(i);
        left = std::min(left, c);
        right = std::max(right, c);
    }
    // The rim about the lens: the ring by which the area is wider than the
    // lens opening.
    const int rim = opening_width > 0 ? std::max(0, (right - left + 1 - opening_width) / 2) : 0;
    if (rim > 0)
        opened.erase(std::remove_if(opened.begin(), opened.end(),
                                    [&](int i) { return from_edge[box_index(i / w, i % w)] <= 3 * rim; }),
                     opened.end());
    add_enclosed(opened, w);
    return opened;
}

// The lens area grown from the seed as grow does it. Where that runs out of
// the lens, a small step may have led past the rim: its blend with the
// backdrop passing near the lens's colour (a lens nearly as light as the
// backdrop, a colour the JPEG blurred across the rim), or a bridge of the
// rim's metal leading off. Then the lens is grown again with everything
// beyond its grey towards the rim's (the rim, the bridge, what lies behind
// them) as a wall; a rim of about the lens's grey that stands out from it in
// colour (a gold rim about a grey lens) walls it in by that colour. An area
// smaller than the least a lens covers is a growth stuck about its seed or
// held up by a rim near the lens's colour: no lens.
// Where no growth gives a lens (a rim of the lens's own colour, a polished
// rim darker below the lens than its colour above it), the lens is told by
// its shape: the area of its colour without its narrow parts.
std::vector<int> grow_lens(const PICTURE& picture, int row, int column, const PIXEL& lens, BOUNDS b,
                           AREA_LIMITS limits, const std::optional<PIXEL>& rim) {
    std::vector<int> area = grow(picture, row, column, lens, b, limits.most, rim);
    const int apart = rim ? std::abs(rim->gray() - lens.gray()) : 0;
    if (area.empty() && apart > wall_off_lens) {
        const bool rim_lighter = rim->gray() > lens.gray();
        // The lens box, where it is known (a lens covers at least half of it).
        const std::size_t box = 2 * limits.least;
        for (const int off_lens : {wall_off_lens, drifting_wall_off_lens}) {
            const int wall = lens.gray() + (rim_lighter ? 1 : -1) * std::clamp(apart / 2, lens_grain, off_lens);
            const PICTURE walled(with_walls(picture, wall, rim_lighter, b), picture.width, picture.height);
            std::vector<int> grown = grow(walled, row, column, lens, b, limits.most, rim);
            // A farther wall that lets the growth out, or past the lens box,
            // is no better.
            if (off_lens == wall_off_lens || (grown.size() > area.size() && grown.size() <= box))
                area = std::move(grown);
            if (area.empty() || 4 * area.size() >= 3 * box || apart / 2 <= wall_off_lens) break;
        }
    }
    if (area.empty() && rim && apart <= wall_off_lens && channel_gap(*rim, lens) > rim_stands_out) {
        const PICTURE walled(with_rim_colour_walls(picture, lens, *rim, b), picture.width, picture.height);
        area = grow(walled, row, column, lens, b, limits.most, rim);
    }
    if (area.size() >= limits.least) return area;
    if (limits.narrow == 0) return {};
    area = without_narrow_parts(picture, row, column, lens, b, limits.most, limits.narrow, limits.opening_width);
    if (area.size() < limits.least) area.clear();
    return area;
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

// The area's pixels (indices row × width + column) get the colour, straight
// in the image's buffer where it keeps one.
void paint(PROC_GLASSES& glasses, const std::vector<int>& area, const PIXEL& colour) {
    if (area.empty()) return;
    const MUTABLE_PIXEL_VIEW view = glasses.writable_buffer_view();
    if (view.data == nullptr) {
        for (int i : area) glasses.put(colour, i / glasses.width(), i % glasses.width());
        return;
    }
    const auto red = static_cast<std::uint8_t>(colour.red()), green = static_cast<std::uint8_t>(colour.green()),
               blue = static_cast<std::uint8_t>(colour.blue());
    for (int i : area) {
        std::uint8_t* p = view.data + static_cast<std::ptrdiff_t>(i) * view.channels;
        p[0] = red;
        p[1] = green;
        p[2] = blue;
    }
}

// Whether each side of the axis shows the colour exactly on at least least
// pixels, as where the repaint found both lenses.
bool shows_both_lenses_exactly(const PICTURE& picture, const RGB& colour, int axis, std::size_t least) {
    std::size_t exact[2] = {0, 0};
    for (int r = 0; r < picture.height; ++r)
        for (int c = 0; c < picture.width; ++c) {
            const unsigned char* p = picture.bytes(r * picture.width + c);
            if (p[0] == colour[0] && p[1] == colour[1] && p[2] == colour[2]) ++exact[c < axis ? 0 : 1];
        }
    return exact[0] >= least && exact[1] >= least;
}

// The lenses of the colour that the repaint did not find, as photographed:
// the joined areas of pixels near the colour with the grain averaged out
// that hold a pixel whose eight neighbours are all near it (the edge of a
// bridge or a temple, blended with the backdrop, passes near the colour in
// a thin line) and cover at least least pixels, without those whose pixels
// mostly have the colour exactly (a lens the repaint found keeps the rim
// about it, however near its colour); with their edge, whose mean takes in
// the rim, near the colour itself.
std::vector<int> lenses_not_repainted(const PICTURE& picture, const RGB& colour, std::size_t least) {
    const int w = picture.width, h = picture.height;
    // How far the pixel lies off the colour; a pixel farther off than four
    // times near_lens is none, however grainy: its mean is not worked out.
    const auto off = [&](int i) {
        const unsigned char* p = picture.bytes(i);
        return std::max({std::abs(p[0] - colour[0]), std::abs(p[1] - colour[1]), std::abs(p[2] - colour[2])});
    };
    std::vector<unsigned char> mark(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    constexpr unsigned char near = 1, taken = 2;
    for (int r = 1; r < h - 1; ++r)
        for (int c = 1; c < w - 1; ++c) {
            const int i = r * w + c;
            const int apart = off(i);
            if (apart == 0 || (apart <= 4 * near_lens && channel_gap(picture.smoothed(i), colour) <= near_lens))
                mark[static_cast<std::size_t>(i)] = near;
        }
    const auto neighbours = [w](int i) {
        return std::array<int, 8>{i - w - 1, i - w, i - w + 1, i - 1, i + 1, i + w - 1, i + w, i + w + 1};
    };
    std::vector<int> lenses, area;
    for (int i = 0; i < w * h; ++i) {
        if (mark[static_cast<std::size_t>(i)] != near) continue;
        const auto all = neighbours(i);
        if (!std::all_of(all.begin(), all.end(), [&](int j) { return mark[static_cast<std::size_t>(j)] != 0; }))
            continue;
        area.assign(1, i);
        mark[static_cast<std::size_t>(i)] = taken;
        for (std::size_t next = 0; next < area.size(); ++next)
            for (const int j : neighbours(area[next])) {
                if (j < 0 || j >= w * h || mark[static_cast<std::size_t>(j)] != near) continue;
                mark[static_cast<std::size_t>(j)] = taken;
                area.push_back(j);
            }
        const auto exact = std::count_if(area.begin(), area.end(), [&](int j) { return off(j) == 0; });
        if (area.size() >= least && 2 * static_cast<std::size_t>(exact) < area.size())
            lenses.insert(lenses.end(), area.begin(), area.end());
    }
    const std::size_t inside = lenses.size();
    for (std::size_t k = 0; k < inside; ++k)
        for (const int j : neighbours(lenses[k])) {
            if (j < 0 || j >= w * h || mark[static_cast<std::size_t>(j)] == taken || off(j) > near_lens) continue;
            mark[static_cast<std::size_t>(j)] = taken;
            lenses.push_back(j);
        }
    return lenses;
}

// The pixels (sorted indices) of the area and of more, sorted, each once.
void join_sorted(std::vector<int>& area, const std::vector<int>& more) {
    std::vector<int> joined;
    joined.reserve(area.size() + more.size());
    std::set_union(area.begin(), area.end(), more.begin(), more.end(), std::back_inserter(joined));
    area = std::move(joined);
}

// A lens crossed from rim to rim by a reflection band is parted in two:
// the growth from a seed on one side of the band covers that part alone.
// The part grown from a seed beyond the band, as a lens is grown (ending
// at the rim, nothing if it reaches the bounds), joins the area (sorted
// pixel indices), unless the seed lies in it already or the part is
// smaller than least. Whether a part joined.
bool join_part(const PICTURE& picture, std::vector<int>& area, int row, int column, const PIXEL& seed, BOUNDS b,
               std::size_t least, std::size_t most, const std::optional<PIXEL>& rim) {
    if (std::binary_search(area.begin(), area.end(), row * picture.width + column)) return false;
    std::vector<int> part = grow_lens(picture, row, column, seed, b, AREA_LIMITS{0, most}, rim);
    if (part.empty() || part.size() < least) return false;
    std::sort(part.begin(), part.end());
    join_sorted(area, part);
    return true;
}

// Floods a box of marks (one byte a pixel, box_w wide): the pixels marked
// from that join the queued ones (marked already) across their four sides
// take the mark to and are queued after them.
void flood_marks(std::vector<unsigned char>& mark, int box_w, std::vector<int>& queued, unsigned char from,
                 unsigned char to) {
    const int size = static_cast<int>(mark.size());
    for (std::size_t k = 0; k < queued.size(); ++k) {
        const int at = queued[k], c = at % box_w;
        for (const int n : {at - box_w, at + box_w, c > 0 ? at - 1 : -1, c < box_w - 1 ? at + 1 : -1}) {
            if (n < 0 || n >= size || mark[static_cast<std::size_t>(n)] != from) continue;
            mark[static_cast<std::size_t>(n)] = to;
            queued.push_back(n);
        }
    }
}

// The band that parts a lens, with the parts about it (sorted pixel
// indices) made one lens, everything its rim encloses: the pixels of the
// tint at the parts' edge that the growth left (their averaged colour took
// in the band's), the pixels lighter than the frame (at or above
// frame_below in grey) that the parts and the frame enclose within the
// bounds, as far as they join a part, and the pixels between the parts
// (where the band's edge blends with the tint, the whole band where the
// negative turns it dark, or a soft band's light middle behind wide edges
// of frame grey): with the lens on two opposite sides across frame grey
// and enclosed light pixels alone, as the rim never is (it has the
// backdrop on one side). The parts stay as they are; what is added comes
// sorted into them.
void fill_band_between_parts(const PICTURE& picture, std::vector<int>& parts, const RGB& tint, int frame_below,
                             BOUNDS b) {
    const int w = picture.width;
    b = BOUNDS{std::max(b.top, 0), std::min(b.bottom, picture.height - 1), std::max(b.left, 0), std::min(b.right, w - 1)};
    const int box_w = b.right - b.left + 1, box_h = b.bottom - b.top + 1;
    if (box_w < 3 || box_h < 3) return;
    constexpr unsigned char unmarked = 0, lens = 1, wall = 2, out = 3;
    std::vector<unsigned char> mark(static_cast<std::size_t>(box_w) * static_cast<std::size_t>(box_h), unmarked);
    const auto in_box = [&](int i) { return (i / w - b.top) * box_w + i % w - b.left; };
    for (int r = 0; r < box_h; ++r)
        for (int c = 0; c < box_w; ++c)
            if (picture.item(b.top + r, b.left + c).gray() < frame_below)
                mark[static_cast<std::size_t>(r * box_w + c)] = wall;
    // The parts, and the pixels of the tint about them that the growth left
    // at their edge (whose averaged colour took in the band's).
    for (const int i : parts) {
        const int r = i / w, c = i % w;
        if (r >= b.top && r <= b.bottom && c >= b.left && c <= b.right) mark[static_cast<std::size_t>(in_box(i))] = lens;
    }
    std::vector<int> edge;
    constexpr int edge_layers = 2;
    std::size_t from = 0;
    for (int layer = 0; layer < edge_layers; ++layer) {
        const std::vector<int>& frontier = layer == 0 ? parts : edge;
        const std::size_t first = layer == 0 ? 0 : from, last = frontier.size();
        from = edge.size();
        for (std::size_t k = first; k < last; ++k) {
            const int i = frontier[k], r = i / w, c = i % w;
            for (const int n : {i - w, i + w, i - 1, i + 1}) {
                const int nr = n / w, nc = n % w;
                const bool beside = std::abs(nr - r) + std::abs(nc - c) == 1;
                if (!beside || nr < b.top || nr > b.bottom || nc < b.left || nc > b.right) continue;
                unsigned char& m = mark[static_cast<std::size_t>(in_box(n))];
                if (m != wall || channel_gap(picture.smoothed(n), tint) > near_lens) continue;
                m = lens;
                edge.push_back(n);
            }
        }
    }
    // Floods the unmarked pixels from the given ones with the mark.
    std::vector<int> next;
    const auto flood = [&](unsigned char with) {
        flood_marks(mark, box_w, next, unmarked, with);
        next.clear();
    };
    for (int k = 0; k < box_w * box_h; ++k) {
        const int r = k / box_w, c = k % box_w;
        if ((r == 0 || r == box_h - 1 || c == 0 || c == box_w - 1) && mark[static_cast<std::size_t>(k)] == unmarked) {
            mark[static_cast<std::size_t>(k)] = out;
            next.push_back(k);
        }
    }
    flood(out);
    // The band: the enclosed pixels within reach of a part (a thin line of
    // frame grey may lie between them), and those joined to them.
    constexpr unsigned char band = 4;
    constexpr int reach = 3;
    for (int k = 0; k < box_w * box_h; ++k) {
        if (mark[static_cast<std::size_t>(k)] != lens) continue;
        const int r = k / box_w, c = k % box_w;
        for (int rr = std::max(r - reach, 0); rr <= std::min(r + reach, box_h - 1); ++rr)
            for (int cc = std::max(c - reach, 0); cc <= std::min(c + reach, box_w - 1); ++cc) {
                unsigned char& m = mark[static_cast<std::size_t>(rr * box_w + cc)];
                if (m != unmarked) continue;
                m = band;
                next.push_back(rr * box_w + cc);
            }
    }
    flood(band);
    // Whether the lens lies in the direction from the pixel, across frame
    // grey (a band the negative turns dark, or the band's edge) and enclosed
    // light pixels (a soft band's middle) alone, and within half the parts'
    // height: the rim has the backdrop beyond it.
    int first_row = box_h, last_row = -1;
    for (const int i : parts) {
        first_row = std::min(first_row, i / w - b.top);
        last_row = std::max(last_row, i / w - b.top);
    }
    const int across = std::max(reach, (last_row - first_row) / 2);
    const auto lens_within = [&](int r, int c, int dr, int dc) {
        for (int k = 1; k <= across; ++k) {
            const int nr = r + k * dr, nc = c + k * dc;
            if (nr < 0 || nr >= box_h || nc < 0 || nc >= box_w) return false;
            const unsigned char m = mark[static_cast<std::size_t>(nr * box_w + nc)];
            if (m == lens || m == band) return true;
            if (m != wall && m != unmarked) return false;
        }
        return false;
    };
    std::vector<int> added;
    for (int r = 0; r < box_h; ++r)
        for (int c = 0; c < box_w; ++c) {
            const unsigned char m = mark[static_cast<std::size_t>(r * box_w + c)];
            bool between = false;
            if (m == wall || m == unmarked)
                for (const auto& [dr, dc] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{1, -1}})
                    between = between || (lens_within(r, c, dr, dc) && lens_within(r, c, -dr, -dc));
            if (m == band || between) added.push_back((b.top + r) * w + b.left + c);
        }
    added.insert(added.end(), edge.begin(), edge.end());
    std::sort(added.begin(), added.end());
    join_sorted(parts, added);
}

// A lens of the colour that a reflection band parts in two, whole: the part
// grown from the seed (area, sorted), the parts grown from the other seeds
// (pixels near the colour on other rows) beyond the band, each at least an
// eighth of what a lens covers, and the band between them
// (fill_band_between_parts). A band parts a lens in two: nothing without a
// second part, nor when the whole covers less than a lens.
std::vector<int> lens_across_band(const PICTURE& picture, std::vector<int> area,
                                  const std::vector<std::pair<int, int>>& seeds, const PIXEL& lens, BOUNDS b,
                                  AREA_LIMITS limits, const std::optional<PIXEL>& rim, int frame_below) {
    const std::size_t least_part = limits.least / 8;
    if (area.size() < std::max<std::size_t>(least_part, 1)) return {};
    int parts = 1;
    for (const auto& [r, c] : seeds) parts += join_part(picture, area, r, c, lens, b, least_part, limits.most, rim);
    if (parts < 2) return {};
    fill_band_between_parts(picture, area, rgb_of(lens), frame_below, b);
    if (area.size() < limits.least || area.size() > limits.most) return {};
    return area;
}

// The clear openings of one side within the bounds: the joined areas of
// pixels at or above the threshold (lighter than the frame) that no path of
// such pixels joins to the bounds' border (sorted pixel indices, row ×
// width + column). outside, one byte a pixel of the bounds' box, marks the
// light pixels that are so joined. With close_gaps, a light pixel with
// frame on both sides of it along its row, its column or a diagonal, at
// most gap_most pixels away, counts as frame: a thin rim that the grain has
// broken into dashes a few pixels apart still encloses its lens.
std::vector<std::vector<int>> enclosed_openings(const PICTURE& picture, int threshold, BOUNDS b,
                                                std::vector<unsigned char>& outside, bool close_gaps) {
    constexpr int gap_most = 3;
    const int w = picture.width;
    const int box_w = b.right - b.left + 1, box_h = b.bottom - b.top + 1;
    constexpr unsigned char frame = 0, light = 1, taken = 2;
    std::vector<unsigned char> mark(static_cast<std::size_t>(box_w) * static_cast<std::size_t>(box_h), frame);
    for (int r = 0; r < box_h; ++r)
        for (int c = 0; c < box_w; ++c)
            if (picture.item(b.top + r, b.left + c).gray() >= threshold)
                mark[static_cast<std::size_t>(r * box_w + c)] = light;
    if (close_gaps) {
        const auto frame_within = [&](int r, int c, int dr, int dc) {
            for (int k = 1; k <= gap_most; ++k) {
                const int rr = r + k * dr, cc = c + k * dc;
                if (rr < 0 || rr >= box_h || cc < 0 || cc >= box_w) return false;
                if (mark[static_cast<std::size_t>(rr * box_w + cc)] == frame) return true;
            }
            return false;
        };
        std::vector<int> gaps;
        for (int r = 0; r < box_h; ++r)
            for (int c = 0; c < box_w; ++c)
                if (mark[static_cast<std::size_t>(r * box_w + c)] == light &&
                    ((frame_within(r, c, 0, -1) && frame_within(r, c, 0, 1)) ||
                     (frame_within(r, c, -1, 0) && frame_within(r, c, 1, 0)) ||
                     (frame_within(r, c, -1, -1) && frame_within(r, c, 1, 1)) ||
                     (frame_within(r, c, -1, 1) && frame_within(r, c, 1, -1))))
                    gaps.push_back(r * box_w + c);
        for (const int k : gaps) mark[static_cast<std::size_t>(k)] = frame;
    }
    // Floods the light pixels joined to the given one; their box indices.
    std::vector<int> joined;
    const auto flood = [&](int from) {
        joined.clear();
        if (mark[static_cast<std::size_t>(from)] != light) return;
        mark[static_cast<std::size_t>(from)] = taken;
        joined.push_back(from);
        flood_marks(mark, box_w, joined, light, taken);
    };
    outside.assign(mark.size(), 0);
    for (int k = 0; k < box_w * box_h; ++k) {
        const int r = k / box_w, c = k % box_w;
        if (r != 0 && r != box_h - 1 && c != 0 && c != box_w - 1) continue;
        flood(k);
        for (const int at : joined) outside[static_cast<std::size_t>(at)] = 1;
    }
    // Each opening's pixels, numbered in the order of their first pixel,
    // are gathered in one pass over the box in row order, which leaves
    // them sorted.
    std::vector<std::vector<int>> openings;
    std::vector<int> opening_of(mark.size(), -1);
    for (int k = 0; k < box_w * box_h; ++k) {
        flood(k);
        if (joined.empty()) continue;
        openings.emplace_back().reserve(joined.size());
        for (const int at : joined) opening_of[static_cast<std::size_t>(at)] = static_cast<int>(openings.size()) - 1;
    }
    for (int k = 0; k < box_w * box_h; ++k)
        if (const int n = opening_of[static_cast<std::size_t>(k)]; n >= 0)
            openings[static_cast<std::size_t>(n)].push_back((b.top + k / box_w) * w + b.left + k % box_w);
    return openings;
}

// The pixels (sorted indices) of the convex hull of the area's pixels that
// are not the area's own and lie no nearer than reach (in rows or columns)
// to a pixel marked outside (one byte a pixel of the bounds' box).
std::vector<int> hull_between(const std::vector<int>& area, int width, BOUNDS b,
                              const std::vector<unsigned char>& outside, int reach) {
    // Each row's first and last pixel: the hull's corners are among them.
    std::vector<std::pair<int, int>> ends;
    for (std::size_t k = 0; k < area.size();) {
        const int row = area[k] / width;
        std::size_t last = k;
        while (last + 1 < area.size() && area[last + 1] / width == row) ++last;
        ends.emplace_back(row, area[k] % width);
        if (last != k) ends.emplace_back(row, area[last] % width);
        k = last + 1;
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    if (ends.size() < 3) return {};
    // The hull by the monotone chain, its corners in turn.
    const auto turn = [](const std::pair<int, int>& o, const std::pair<int, int>& a, const std::pair<int, int>& p) {
        return static_cast<long long>(a.first - o.first) * (p.second - o.second) -
               static_cast<long long>(a.second - o.second) * (p.first - o.first);
    };
    std::vector<std::pair<int, int>> hull(2 * ends.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        while (n >= 2 && turn(hull[n - 2], hull[n - 1], ends[i]) <= 0) --n;
        hull[n++] = ends[i];
    }
    for (std::size_t i = ends.size() - 1, lower = n + 1; i-- > 0;) {
        while (n >= lower && turn(hull[n - 2], hull[n - 1], ends[i]) <= 0) --n;
        hull[n++] = ends[i];
    }
    hull.resize(n - 1);
    // Each row's span across the hull: where its edges cross the row.
    const int top = ends.front().first, bottom = ends.back().first;
    std::vector<double> from(static_cast<std::size_t>(bottom - top + 1), 1e9), to(from.size(), -1e9);
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const auto& [r0, c0] = hull[i];
        const auto& [r1, c1] = hull[(i + 1) % hull.size()];
        for (int r = std::min(r0, r1); r <= std::max(r0, r1); ++r) {
            const double c = r0 == r1 ? std::min(c0, c1) : c0 + static_cast<double>(c1 - c0) * (r - r0) / (r1 - r0);
            const double c_end = r0 == r1 ? std::max(c0, c1) : c;
            from[static_cast<std::size_t>(r - top)] = std::min(from[static_cast<std::size_t>(r - top)], c);
            to[static_cast<std::size_t>(r - top)] = std::max(to[static_cast<std::size_t>(r - top)], c_end);
        }
    }
    const int box_w = b.right - b.left + 1, box_h = b.bottom - b.top + 1;
    const auto near_outside = [&](int r, int c) {
        for (int rr = std::max(r - reach, 0); rr <= std::min(r + reach, box_h - 1); ++rr)
            for (int cc = std::max(c - reach, 0); cc <= std::min(c + reach, box_w - 1); ++cc)
                if (outside[static_cast<std::size_t>(rr * box_w + cc)] != 0) return true;
        return false;
    };
    std::vector<int> between;
    for (int r = top; r <= bottom; ++r) {
        const int first = static_cast<int>(std::ceil(from[static_cast<std::size_t>(r - top)] - 1e-9));
        const int last = static_cast<int>(std::floor(to[static_cast<std::size_t>(r - top)] + 1e-9));
        for (int c = first; c <= last; ++c) {
            const int i = r * width + c;
            if (std::binary_search(area.begin(), area.end(), i) || near_outside(r - b.top, c - b.left)) continue;
            between.push_back(i);
        }
    }
    return between;
}

// The thickness of the rim above the area, in pixels: over the middle half
// of its columns, the median run of pixels darker than the threshold down
// to the area.
int rim_above(const PICTURE& picture, int threshold, const std::vector<int>& area, BOUNDS b) {
    const int w = picture.width;
    int left = w, right = -1;
    for (const int i : area) {
        left = std::min(left, i % w);
        right = std::max(right, i % w);
    }
    std::vector<int> runs;
    for (int c = left + (right - left) / 4; c <= right - (right - left) / 4; ++c) {
        int run = 0;
        for (int r = b.top; r <= b.bottom; ++r) {
            if (std::binary_search(area.begin(), area.end(), r * w + c)) {
                runs.push_back(run);
                break;
            }
            run = picture.item(r, c).gray() >= threshold ? 0 : run + 1;
        }
    }
    if (runs.empty()) return 0;
    std::nth_element(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2), runs.end());
    return runs[runs.size() / 2];
}

// Whether an opening the rim encloses may be a part of a lens parted by a
// band or a fading tint: an eighth of what a lens covers or more, across at
// least half the lens box's width.
bool may_be_lens_part(const std::vector<int>& opening, const BOUNDS& box, AREA_LIMITS limits, int box_width) {
    return opening.size() >= limits.least / 8 && 2 * box.width() >= box_width;
}

// Whether a size measured at the threshold fits the lens box's, but for
// the rim's blended edges that the threshold gives it (a twentieth).
bool fits_with_blended_edges(int measured, int box) { return 20 * measured <= 21 * box; }

// The clear lens that a band parts, as the openings of the bounds at the
// threshold show it (see clear_lens_across_band); with close_gaps, the thin
// rim's small gaps walled off first.
std::vector<int> clear_lens_in_openings(const PICTURE& picture, int threshold, BOUNDS b, AREA_LIMITS limits,
                                        int box_width, int box_height, bool close_gaps) {
    const int w = picture.width;
    std::vector<unsigned char> outside;
    const std::vector<std::vector<int>> openings = enclosed_openings(picture, threshold, b, outside, close_gaps);
    // Each opening's box.
    std::vector<BOUNDS> boxes;
    for (const std::vector<int>& opening : openings) boxes.push_back(box_of(opening, w));
    std::vector<int> parts;
    BOUNDS box_of_parts{picture.height, -1, w, -1};
    int count = 0;
    for (std::size_t k = 0; k < openings.size(); ++k) {
        if (!may_be_lens_part(openings[k], boxes[k], limits, box_width)) continue;
        box_of_parts = around(box_of_parts, boxes[k]);
        ++count;
        join_sorted(parts, openings[k]);
    }
    const BOUNDS& in = box_of_parts;
    if (count < 2 || 4 * in.height() < 3 * box_height || !fits_with_blended_edges(in.width(), box_width)) return {};
    // The smaller openings within the lens's rows and as near the parts as
    // the lens box is wide (between a pad's arm, the band and the rim) are
    // lens too.
    for (std::size_t k = 0; k < openings.size(); ++k) {
        const BOUNDS& box = boxes[k];
        const bool within = box.top >= in.top && box.bottom <= in.bottom && box.left > in.right - box_width &&
                            box.right < in.left + box_width;
        if (within && !std::binary_search(parts.begin(), parts.end(), openings[k].front())) join_sorted(parts, openings[k]);
    }
    const int reach = rim_above(picture, threshold, parts, b);
    join_sorted(parts, hull_between(parts, w, b, outside, reach));
    if (parts.size() < limits.least || parts.size() > limits.most) return {};
    return parts;
}

// A tint fading downward into the backdrop's own grey, in a thin rim that
// blends with both (a brown gradient in a 2 px gold rim on a backdrop lit
// from above): the growth of the tint leaks out where the lens, the rim and
// the backdrop meet in colour at the lens's bottom, and with the lens's
// lighter colours walled off, it keeps only the tint's dark part. The lens
// is that part (at least an eighth of what a lens covers), the light
// openings the rim encloses below its top (each across at least half the
// lens box's width, an eighth of a lens or more), and what lies between
// them (see fill_band_between_parts): together no wider and no higher than
// the lens box but for the rim's blended edges (a twentieth). Nothing where
// no such opening lies below the dark part (area, sorted).
std::vector<int> lens_fading_out(const PICTURE& picture, std::vector<int> area, const PIXEL& lens, BOUNDS b,
                                 AREA_LIMITS limits, int threshold, int box_width, int box_height) {
    const int w = picture.width;
    if (area.empty() || area.size() < limits.least / 8) return {};
    BOUNDS whole = box_of(area, w);
    const int dark_top = whole.top;
    std::vector<unsigned char> outside;
    bool joined = false;
    for (const std::vector<int>& opening : enclosed_openings(picture, threshold, b, outside, true)) {
        const BOUNDS box = box_of(opening, w);
        if (box.top <= dark_top || !may_be_lens_part(opening, box, limits, box_width)) continue;
        whole = around(whole, box);
        join_sorted(area, opening);
        joined = true;
    }
    if (!joined || !fits_with_blended_edges(whole.width(), box_width) ||
        !fits_with_blended_edges(whole.height(), box_height))
        return {};
    fill_band_between_parts(picture, area, rgb_of(lens), threshold, b);
    // What the rim encloses beside the fading rows (the rim's blended edge
    // next to them is neither tint nor light opening).
    join_sorted(area, hull_between(area, w, b, outside, rim_above(picture, threshold, area, b)));
    if (area.size() < limits.least || area.size() > limits.most) return {};
    return area;
}

// The lens on the other side of the symmetry axis, from the one found
// (sorted): each pixel's mirror image where the picture shows the colour
// there that it shows at the pixel (with the grain averaged out), as a
// frame's two lenses do at mirrored places; the rim, a temple seen through
// the lens or an axis a pixel off leave theirs out. Sorted.
std::vector<int> mirrored_lens(const PICTURE& picture, const std::vector<int>& found, int axis) {
    const int w = picture.width;
    std::vector<int> mirrored;
    mirrored.reserve(found.size());
    for (const int i : found) {
        const int r = i / w, twin = 2 * axis - 1 - i % w;
        if (twin < 0 || twin >= w) continue;
        if (channel_gap(picture.smoothed(r * w + twin), picture.smoothed(i)) <= near_lens)
            mirrored.push_back(r * w + twin);
    }
    std::sort(mirrored.begin(), mirrored.end());
    return mirrored;
}

// A clear lens that a reflection band parts from rim to rim, whole: on a
// dark backdrop, which the negative turns light, the band turns dark and
// would be kept as frame, a light bar across the eyes. Its parts are the
// clear openings its rim and the band enclose, one above the band and one
// below it: each at least an eighth of what a lens covers and across at
// least half the lens box's width, together as high as three quarters of
// the box and no wider than it but for the rim's blended edges that the
// threshold gives them (a twentieth of the width). A frame's other
// openings, between a brow bar and the rim or a pad's arm and the rim, are
// not so; those within the parts' rows and as near them as the box is wide
// join them. The lens is everything the rim encloses: the parts, and what
// lies between them within their convex hull, but for the rim (as thick as
// above the lens, its blended edges included) where the hull touches it.
// Nothing where no band parts the lens. The openings are found as the
// threshold shows them, and where that finds no lens, with the gaps of a
// thin rim walled off (enclosed_openings): the grain breaks a rim that lies
// near the threshold into dashes.
std::vector<int> clear_lens_across_band(const PICTURE& picture, int threshold, BOUNDS b, AREA_LIMITS limits,
                                        int box_width, int box_height) {
    if (b.right - b.left < 2 || b.bottom - b.top < 2) return {};
    std::vector<int> lens = clear_lens_in_openings(picture, threshold, b, limits, box_width, box_height, false);
    if (lens.empty()) lens = clear_lens_in_openings(picture, threshold, b, limits, box_width, box_height, true);
    return lens;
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
    // A coloured tint (brown, green) tells itself from the grey backdrop by
    // its strongest channel, which lies that far from the backdrop's grey
    // while the lens's grey may not: a brown lens fading downward on
    // mid-grey has a grey near the backdrop's about its middle. Not on a
    // black backdrop, against which a lens shows dark whatever its tint:
    // a faint brown there would be laid on as a sunglass.
    const PIXEL backdrop(greys.median, greys.median, greys.median);
    const bool black_backdrop = (greys.dark_background ? 255 - greys.median : greys.median) < 64;
    const auto tinted = [&](const PIXEL& p) {
        return p.gray() < darkest_clear || p.gray() > lightest_clear ||
               (!black_backdrop && channel_gap(p, backdrop) > greys.median - darkest_clear);
    };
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
        const BOUNDS bounds{top - 1, bottom + 1, left - 1, axis};
        std::vector<int> left_lens = grow_lens(picture, row, column, *seed, bounds, AREA_LIMITS{0, box}, rim);
        // A reflection band from rim to rim: the lens's parts beyond it, of
        // the same tint, join it. They are looked for on the middle column,
        // a patch's radius apart out to two fifths of the frame's height
        // each way, so that a part narrower than the rows a fifth off the
        // middle would show (the band's edge near them) is met as well.
        const bool parted = !left_lens.empty() && left_lens.size() < box / 4;
        if (parted) std::sort(left_lens.begin(), left_lens.end());
        for (int off = radius; parted && off <= 2 * away && left_lens.size() < box / 4; off += radius) {
            for (const int beyond : {middle - off, middle + off}) {
                const std::optional<PIXEL> part = even_colour(picture, beyond, column, radius);
                if (part && channel_gap(*part, *seed) <= same_tint && (!rim || channel_gap(*part, *rim) >= off_rim))
                    join_part(picture, left_lens, beyond, column, *part, bounds, 0, box, rim);
            }
        }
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

void take_lens_colour_as_photographed(PROC_GLASSES& glasses) {
    if (!glasses.is_lens_visible()) return;
    const PIXEL lens = glasses.lens_pixel();
    const int w = glasses.width();
    const int box_width = glasses.scheibenbreite_in_pixel() > 0 ? glasses.scheibenbreite_in_pixel() : w / 4;
    const int box_height = glasses.scheibenhoehe_in_pixel() > 0 ? glasses.scheibenhoehe_in_pixel() : box_width;
    // A lens covers at least a quarter of its box.
    const std::size_t least = static_cast<std::size_t>(box_width) * static_cast<std::size_t>(box_height) / 4;
    std::vector<int> shown;
    {
        const PICTURE picture(glasses);
        if (shows_both_lenses_exactly(picture, rgb_of(lens), glasses.symmetry_axis(), least)) return;
        shown = lenses_not_repainted(picture, rgb_of(lens), least);
    }
    // Found before any is painted: the picture is read in place.
    paint(glasses, shown, lens);
}

namespace {

// A gradient tint whose dark top passes through its rim's colour (a grey
// fading tint in a gunmetal rim): the growth stops where the tint reaches
// the rim's colour, and no colour tells the darker top from the rim. Where
// the growth stopped so (the colour above the area's middle lies near the
// rim's; or near walled_lens, the lens's colour, where a wall at a grey
// below the lens's held the growth in, as in the light part of a tint
// fading downward whose darker rows pass no rim's colour), the frame's
// side of the threshold runs on up the middle for more
// than a rim's thickness, and the lens box (its height counted from the
// first rim pixel above the opening to the first below) reaches more than
// two rows above the area, the rows above are the lens's too, up to the
// box's top and a rim below the backdrop: each from the rim's outside
// (where the backdrop begins, walking out from the middle) less the rim's
// thickness, that of the lower rim below the area, which no tint joins.
// The rows go up from the highest at least three quarters as wide as the
// area's widest (the area's top edge is ragged with grain, and what that
// edge leaves out between the two is enclosed), a side moving out by at
// most two columns a row: a bridge or a temple joining the rim leads on
// beyond it.
void add_dark_top(const PICTURE& picture, std::vector<int>& area, int threshold, int box_height, BOUNDS b,
                  const std::optional<PIXEL>& rim_colour, const std::optional<PIXEL>& walled_lens) {
    if (area.empty() || !rim_colour) return;
    const int w = picture.width, h = picture.height;
    std::vector<int> first(static_cast<std::size_t>(h), w), last(static_cast<std::size_t>(h), -1);
    std::vector<int> lowest(static_cast<std::size_t>(w), -1);
    std::vector<bool> in_area(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), false);
    int top = h, bottom = -1, widest = 0;
    for (const int i : area) {
        const int r = i / w, c = i % w;
        in_area[static_cast<std::size_t>(i)] = true;
        first[static_cast<std::size_t>(r)] = std::min(first[static_cast<std::size_t>(r)], c);
        last[static_cast<std::size_t>(r)] = std::max(last[static_cast<std::size_t>(r)], c);
        lowest[static_cast<std::size_t>(c)] = std::max(lowest[static_cast<std::size_t>(c)], r);
        top = std::min(top, r);
        bottom = std::max(bottom, r);
    }
    const int opening_top = bottom - box_height + 2;
    if (top - opening_top <= 2) return;
    for (int r = top; r <= bottom; ++r)
        widest = std::max(widest, last[static_cast<std::size_t>(r)] - first[static_cast<std::size_t>(r)] + 1);
    int start = top;
    while (start < bottom &&
           4 * (last[static_cast<std::size_t>(start)] - first[static_cast<std::size_t>(start)] + 1) < 3 * widest)
        ++start;
    const auto inside = [&](int r, int c) { return r >= 0 && c >= b.left && c <= b.right; };
    const auto frame = [&](int r, int c) { return inside(r, c) && picture.item(r, c).gray() < threshold; };
    // The lower rim: the median run of frame pixels met down from the
    // area's lowest pixel in each column of the middle half of its widest
    // rows (past the few pixels of lens the area left beside the rim).
    const int left = first[static_cast<std::size_t>(start)], right = last[static_cast<std::size_t>(start)];
    std::vector<int> runs;
    for (int c = left + (right - left) / 4; c <= right - (right - left) / 4; ++c) {
        int r = lowest[static_cast<std::size_t>(c)] + 1;
        if (r <= 0) continue;
        for (const int limit = r + 3; r < std::min(limit, h) && !frame(r, c);) ++r;
        int run = 0;
        while (r + run < h && frame(r + run, c)) ++run;
        if (run > 0) runs.push_back(run);
    }
    if (runs.empty()) return;
    std::nth_element(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2), runs.end());
    const int rim = runs[runs.size() / 2];
    // Of the lens: in the area, or dark with the tint's top.
    const auto lens_or_dark = [&](int r, int c) {
        return inside(r, c) && (in_area[static_cast<std::size_t>(r) * w + c] || frame(r, c));
    };
    // Up the middle: the growth stopped where the tint reached the rim's
    // colour (not at the rim's blend with the lens), and the dark run on up
    // to the backdrop is longer than a rim. It ends a rim below the
    // backdrop.
    const int middle = (left + right) / 2;
    int above = start;
    while (above > 0 && in_area[static_cast<std::size_t>(above) * w + middle]) --above;
    const PIXEL met = pixel_of(picture.smoothed(above * w + middle));
    if (channel_gap(met, *rim_colour) > near_lens && !(walled_lens && channel_gap(met, *walled_lens) <= near_lens))
        return;
    int dark_end = above;
    while (lens_or_dark(dark_end - 1, middle)) --dark_end;
    if (above - dark_end + 1 <= rim + 2) return;
    int inner_left = left, inner_right = right;
    for (int r = start - 1; r >= std::max(opening_top, dark_end + rim); --r) {
        const int row_middle = (inner_left + inner_right) / 2;
        if (!lens_or_dark(r, row_middle)) break;
        int outer_left = row_middle, outer_right = row_middle;
        while (lens_or_dark(r, outer_left - 1)) --outer_left;
        while (lens_or_dark(r, outer_right + 1)) ++outer_right;
        inner_left = std::max(outer_left + rim, inner_left - 2);
        inner_right = std::min(outer_right - rim, inner_right + 2);
        if (inner_left > inner_right) break;
        for (int c = inner_left; c <= inner_right; ++c)
            if (!in_area[static_cast<std::size_t>(r) * w + c]) area.push_back(r * w + c);
    }
    // The pixels the ragged edge between the area and its top left out.
    add_enclosed(area, w);
}

}  // namespace

void paint_lens_colour(PROC_GLASSES& glasses, LENS_AREAS* known) {
    const int axis = glasses.symmetry_axis();
    if (axis <= 0 || axis >= glasses.width() - 1) return;
    const bool clear = !glasses.is_lens_visible();
    const PIXEL lens = glasses.lens_pixel();
    const int w = glasses.width(), h = glasses.height();
    const int box_width = glasses.scheibenbreite_in_pixel() > 0 ? glasses.scheibenbreite_in_pixel() : axis;
    const int box_height = glasses.scheibenhoehe_in_pixel() > 0 ? glasses.scheibenhoehe_in_pixel() : box_width;
    const LENS_AREAS::FOUND_FOR found_for{lens,
                                          glasses.is_negative(),
                                          w,
                                          h,
                                          axis,
                                          glasses.upper_edge(),
                                          box_width,
                                          box_height,
                                          glasses.background_lower_threshold()};
    if (known != nullptr && known->found_for == found_for) {
        for (const std::vector<int>& area : known->lenses) paint(glasses, area, known->colour);
        return;
    }
    const int first_row = std::max(glasses.upper_edge(), 1);
    const int last_row = std::min(h - 2, first_row + 2 * box_height);
    const int row_step = std::max(1, box_height / 16);
    // A lens covers at least half its box and at most three boxes; a
    // bridge or a temple is narrower than a sixteenth of the box.
    const std::size_t box = static_cast<std::size_t>(box_width) * static_cast<std::size_t>(box_height);
    // The lens box reaches a pixel beyond the opening's first rim pixel on
    // either side.
    const AREA_LIMITS limits{box / 2, 3 * box, std::max(2, std::min(box_width, box_height) / 16), box_width - 4};
    // Both lenses are found before either is painted: the picture is read
    // in place.
    std::vector<int> lenses[2];
    PIXEL colour = lens;
    const PICTURE picture(glasses);
    if (clear) {
        const int last = std::min(h - 1, first_row + 2 * box_height);
        for (const bool left_side : {true, false}) {
            const BOUNDS bounds{first_row - 1, last, left_side ? 0 : axis, left_side ? axis : w - 1};
            lenses[left_side ? 0 : 1] = clear_lens_across_band(picture, glasses.background_lower_threshold(), bounds,
                                                               limits, box_width, box_height);
        }
        // Painted as the clear lens shows the backdrop through it.
        const std::vector<int>& either = lenses[0].empty() ? lenses[1] : lenses[0];
        if (!either.empty()) colour = typical_colour(picture, either);
    }
    for (const bool left_side : {true, false}) {
        if (clear) break;
        const int from = left_side ? 1 : axis + 1, to = left_side ? axis - 1 : w - 2;
        // The seed: the middle of the longest run of pixels near the lens
        // colour on this side.
        int best = 0, seed_row = 0, seed_column = 0;
        // Each row's longest run's middle: the seeds of a lens parted by a band.
        std::vector<std::pair<int, int>> row_seeds;
        for (int r = first_row; r <= last_row; r += row_step) {
            int run = 0, row_best = 2;
            for (int c = from; c <= to + 1; ++c) {
                if (c <= to && channel_gap(picture.item(r, c), lens) <= near_lens) {
                    ++run;
                    continue;
                }
                if (run > row_best) {
                    row_best = run;
                    if (row_seeds.empty() || row_seeds.back().first != r) row_seeds.emplace_back(r, 0);
                    row_seeds.back().second = c - 1 - run / 2;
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
        // A rim reading near the lens's own colour (the walk met the lens
        // itself, or a rim of about its colour, onto which the growth steps
        // as onto the lens) holds up no growth: such a lens is told from its
        // rim by its shape.
        std::optional<PIXEL> rim = rim_colour_above(picture, seed_column, glasses.background_lower_threshold(), lens);
        if (rim && channel_gap(*rim, lens) <= near_lens) rim.reset();
        const BOUNDS bounds{0, h - 1, left_side ? 0 : axis, left_side ? axis : w - 1};
        std::vector<int>& found = lenses[left_side ? 0 : 1];
        found = grow_lens(picture, seed_row, seed_column, lens, bounds, limits, rim);
        if (found.empty()) {
            // What grows from the seed however small: the part of a lens
            // that a band parts, or the dark part of a tint fading out.
            std::vector<int> part =
                grow_lens(picture, seed_row, seed_column, lens, bounds, AREA_LIMITS{0, limits.most}, rim);
            std::sort(part.begin(), part.end());
            const int threshold = glasses.background_lower_threshold();
            found = lens_across_band(picture, part, row_seeds, lens, bounds, limits, rim, threshold);
            if (found.empty())
                found = lens_fading_out(picture, part, lens, bounds, limits, threshold, box_width, box_height);
            // The light part of a tint fading downward, which a wall at a
            // grey below the lens's held in: with the darker rows above it.
            if (found.empty() && !part.empty()) {
                add_dark_top(picture, part, threshold, box_height, bounds, rim, lens);
                if (part.size() >= limits.least && part.size() <= limits.most) found = std::move(part);
            }
        }
        add_dark_top(picture, found, glasses.background_lower_threshold(), box_height, bounds, rim, std::nullopt);
    }
    // A lens not found where the other was (a temple seen through it parts
    // its tint's growth) is that lens's mirror image.
    for (std::size_t side = 0; side < 2 && !clear; ++side)
        if (lenses[side].empty() && !lenses[1 - side].empty()) {
            std::vector<int> mirrored = mirrored_lens(picture, lenses[1 - side], axis);
            if (mirrored.size() >= limits.least) lenses[side] = std::move(mirrored);
        }
    for (const std::vector<int>& area : lenses) paint(glasses, area, colour);
    if (known == nullptr) return;
    known->found_for = found_for;
    known->colour = colour;
    known->clear = clear;
    for (std::size_t side = 0; side < 2; ++side) known->lenses[side] = std::move(lenses[side]);
}

}  // namespace frame_analysis
