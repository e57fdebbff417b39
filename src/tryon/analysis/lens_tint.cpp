// Tinted lenses on a frame photograph: found as lens areas of even colour
// that differ from the background, and painted in one exact lens colour, as
// the catalogue keeps a tinted lens. An area grows from a seed pixel to its
// neighbours while the colour changes in small steps (a tint fading
// downward is one area) or stays near the area's colour; the anti-aliased
// edge towards the rim changes in larger steps and ends it. An area that
// reaches its bounds (the frame box, the symmetry axis or the picture's
// border) is background or frame, not a lens.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tryon/analysis/frame_measures.h"

namespace frame_analysis {

namespace {

int channel_gap(const PIXEL& a, const PIXEL& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// Neighbouring lens pixels differ by at most this in every channel...
constexpr int lens_step = 3;
// ...or lie this close to the lens's colour.
constexpr int near_lens = 12;
// A lens pixel differs from the rim's colour by at least this.
constexpr int off_rim = 6;
// Every pixel of an even patch lies this close to the patch's mean.
constexpr int even_patch = 12;
// Two lenses of one frame differ by at most this in their mean colour.
constexpr int same_tint = 20;
// A tint differs from the background's grey by the background's spread and this.
constexpr int tint_contrast = 8;

struct BOUNDS {
    int top, bottom, left, right;
};

// The picture's pixels, read in place from the analysis image's buffer (or
// from a copy of its bytes where the image keeps none): the growth looks at
// each pixel several times.
struct PICTURE {
    explicit PICTURE(const PROC_GLASSES& image)
        : view(image.buffer_view()), width(image.width()), height(image.height()) {
        if (view.data != nullptr) return;
        copy = image.pix_string();
        view = packed_pixel_view(reinterpret_cast<const std::uint8_t*>(copy.data()), width, height, 3);
    }
    PIXEL item(int r, int c) const {
        const std::uint8_t* p = view.pixel(r, c);
        return PIXEL(p[0], p[1], p[2]);
    }
    // The red, green and blue bytes of the pixel at index i (row × width + column).
    const unsigned char* bytes(int i) const { return view.data + static_cast<std::ptrdiff_t>(i) * view.channels; }
    std::string copy;
    PIXEL_VIEW view;
    const int width, height;
    // The growth's marks, one byte a pixel of its bounds' box, kept for the
    // next growth.
    mutable std::vector<unsigned char> seen;
};

// Red, green and blue as one number; no_colour is none.
std::uint32_t colour_word(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
}
constexpr std::uint32_t no_colour = 0xFFFFFFFFu;

int byte_gap(const unsigned char* a, const unsigned char* b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// The rim's colour above a lens: the pixel below the topmost frame pixel
// of the column (the first is often blended with the background).
std::optional<PIXEL> rim_colour_above(const PROC_GLASSES& glasses, int column) {
    for (int r = 0; r < glasses.height() - 1; ++r)
        if (glasses.is_frame(glasses.item(r, column))) return glasses.item(r + 1, column);
    return std::nullopt;
}

// The pixel indices (row × width + column) of the area grown from the seed
// towards the colour; empty when it reaches the bounds or grows beyond
// max_area pixels. It never steps to a pixel nearer to the rim's colour
// than off_rim, or than half the distance of the pixel it comes from or of
// the lens colour: a sunglass lens nearly as dark as its rim ends at the
// rim all the same, and a tint fading towards the rim's colour is followed.
//
// The marks cover the box of the bounds alone, whose border (the bounds
// themselves) is marked as such: a step onto it ends the growth, and the
// walk needs no division to tell where a pixel lies. Each pixel is carried
// with its index in the picture and in the box.
std::vector<int> grow(const PICTURE& image, int row, int column, const PIXEL& colour, BOUNDS b,
                      std::size_t max_area, const std::optional<PIXEL>& rim) {
    const int w = image.width;
    b = BOUNDS{std::max(b.top, 0), std::min(b.bottom, image.height - 1), std::max(b.left, 0), std::min(b.right, w - 1)};
    if (row <= b.top || row >= b.bottom || column <= b.left || column >= b.right) return {};
    constexpr unsigned char in_area = 1, on_bounds = 2;
    const int box_w = b.right - b.left + 1, box_h = b.bottom - b.top + 1;
    std::vector<unsigned char>& seen = image.seen;
    seen.assign(static_cast<std::size_t>(box_w) * static_cast<std::size_t>(box_h), 0);
    std::fill_n(seen.begin(), box_w, on_bounds);
    std::fill_n(seen.end() - box_w, box_w, on_bounds);
    for (std::size_t k = 0; k < seen.size(); k += static_cast<std::size_t>(box_w)) {
        seen[k] = on_bounds;
        seen[k + static_cast<std::size_t>(box_w) - 1] = on_bounds;
    }
    std::vector<int> area, in_box;
    area.reserve(std::min(max_area, seen.size()) + 1);
    in_box.reserve(area.capacity());
    area.push_back(row * w + column);
    in_box.push_back((row - b.top) * box_w + column - b.left);
    seen[static_cast<std::size_t>(in_box.front())] = in_area;
    const unsigned char lens[3] = {static_cast<unsigned char>(colour.red()), static_cast<unsigned char>(colour.green()),
                                   static_cast<unsigned char>(colour.blue())};
    const unsigned char edge[3] = {static_cast<unsigned char>(rim ? rim->red() : 0),
                                   static_cast<unsigned char>(rim ? rim->green() : 0),
                                   static_cast<unsigned char>(rim ? rim->blue() : 0)};
    const int lens_off_rim = byte_gap(lens, edge);
    // Whether the growth steps from a pixel to its neighbour: a matter of
    // their two colours alone.
    const auto steps_on = [&](const unsigned char* here, const unsigned char* there) {
        const int here_off_rim = std::min(byte_gap(here, edge), lens_off_rim);
        if (byte_gap(there, here) > lens_step && byte_gap(there, lens) > near_lens) return false;
        const int there_off_rim = byte_gap(there, edge);
        if (rim && (there_off_rim < off_rim || 2 * there_off_rim <= here_off_rim)) return false;
        return true;
    };
    // The last answer with the two colours it was given for: across a lens
    // of one colour, and much of a smooth one, the same two come again and
    // again.
    std::uint32_t last_here = no_colour, last_there = no_colour;
    bool last_answer = false;
    // The four neighbours: the step in the picture and in the box.
    const std::pair<int, int> steps[4] = {{-w, -box_w}, {w, box_w}, {-1, -1}, {1, 1}};
    for (std::size_t next = 0; next < area.size(); ++next) {
        if (area.size() > max_area) return {};
        const int i = area[next], k = in_box[next];
        const unsigned char* here = image.bytes(i);
        const std::uint32_t here_colour = colour_word(here);
        for (const auto& [step, box_step] : steps) {
            const int j = i + step;
            unsigned char& mark = seen[static_cast<std::size_t>(k + box_step)];
            if (mark == in_area) continue;
            const unsigned char* there = image.bytes(j);
            const std::uint32_t there_colour = colour_word(there);
            if (here_colour != last_here || there_colour != last_there) {
                last_here = here_colour;
                last_there = there_colour;
                last_answer = steps_on(here, there);
            }
            if (!last_answer) continue;
            if (mark == on_bounds) return {};
            mark = in_area;
            area.push_back(j);
            in_box.push_back(k + box_step);
        }
    }
    // Single pixels the growth went round (a speck of grain) belong to it;
    // pixels on the bounds stay out, as the growth left them.
    std::vector<int> holes;
    const auto is_in_area = [&](int k) { return seen[static_cast<std::size_t>(k)] == in_area; };
    for (std::size_t n = 0; n < area.size(); ++n) {
        for (const auto& [step, box_step] : steps) {
            const int k = in_box[n] + box_step;
            if (seen[static_cast<std::size_t>(k)] != 0) continue;
            const int around = is_in_area(k - box_w) + is_in_area(k + box_w) + is_in_area(k - 1) + is_in_area(k + 1);
            if (around >= 3) {
                seen[static_cast<std::size_t>(k)] = in_area;
                holes.push_back(area[n] + step);
            }
        }
    }
    area.insert(area.end(), holes.begin(), holes.end());
    return area;
}

// The mean colour of the square of the given radius about (row, column),
// when every pixel of it lies near that mean.
std::optional<PIXEL> even_colour(const PICTURE& image, int row, int column, int radius) {
    if (row - radius < 0 || column - radius < 0 || row + radius >= image.height || column + radius >= image.width)
        return std::nullopt;
    long sum[3] = {0, 0, 0};
    for (int r = row - radius; r <= row + radius; ++r)
        for (int c = column - radius; c <= column + radius; ++c) {
            const PIXEL p = image.item(r, c);
            sum[0] += p.red();
            sum[1] += p.green();
            sum[2] += p.blue();
        }
    const long n = static_cast<long>(2 * radius + 1) * (2 * radius + 1);
    const PIXEL mean(static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n));
    for (int r = row - radius; r <= row + radius; ++r)
        for (int c = column - radius; c <= column + radius; ++c)
            if (channel_gap(image.item(r, c), mean) > even_patch) return std::nullopt;
    return mean;
}

PIXEL mean_colour(const PICTURE& image, const std::vector<int>& area) {
    long sum[3] = {0, 0, 0};
    for (int i : area) {
        const PIXEL p = image.item(i / image.width, i % image.width);
        sum[0] += p.red();
        sum[1] += p.green();
        sum[2] += p.blue();
    }
    const long n = std::max<long>(static_cast<long>(area.size()), 1);
    return PIXEL(static_cast<int>((sum[0] + n / 2) / n), static_cast<int>((sum[1] + n / 2) / n),
                 static_cast<int>((sum[2] + n / 2) / n));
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

}  // namespace

std::optional<PIXEL> take_tinted_lenses(PROC_GLASSES& glasses, const BACKGROUND_GREYS& greys) {
    const int axis = glasses.symmetry_axis();
    const int left = glasses.left_edge();
    const int top = glasses.upper_edge(), bottom = glasses.lower_edge();
    if (axis <= left || bottom - top < 8) return std::nullopt;
    const int row = (top + bottom) / 2;
    const int column = (left + axis) / 2;
    const PICTURE picture(glasses);
    const std::optional<PIXEL> seed = even_colour(picture, row, column, std::max(2, (axis - left) / 40));
    if (!seed || std::abs(seed->gray() - greys.median) <= std::max(tint_contrast + 2, greys.spread + tint_contrast))
        return std::nullopt;
    const std::size_t box = static_cast<std::size_t>(axis - left) * static_cast<std::size_t>(bottom - top);
    const std::vector<int> left_lens = grow(picture, row, column, *seed, BOUNDS{top - 1, bottom + 1, left - 1, axis},
                                            box, rim_colour_above(glasses, column));
    if (left_lens.size() < box / 8) return std::nullopt;
    // The right lens shows the same tint. The measures are taken on the
    // left lens alone, so only it is painted here; the try-on repaints both
    // (paint_lens_colour).
    const int mirrored = std::min(2 * axis - column, glasses.width() - 3);
    const std::optional<PIXEL> other = even_colour(picture, row, mirrored, 2);
    if (!other || channel_gap(*other, *seed) > same_tint) return std::nullopt;
    // The colour as the photograph shows it; black and white would read as
    // "no lens colour" in the catalogue.
    PIXEL shown = glasses.in_present_polarity(mean_colour(picture, left_lens));
    if (shown.has_rgb(0, 0, 0)) shown = PIXEL(1, 1, 1);
    if (shown.has_rgb(255, 255, 255)) shown = PIXEL(254, 254, 254);
    const PIXEL painted = glasses.in_present_polarity(shown);
    paint(glasses, left_lens, painted);
    glasses.set_excluded_pix(painted);
    return shown;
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
    // Read in place: the left lens is painted left of the axis, where the
    // right side's search and growth never look.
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
            grow(picture, seed_row, seed_column, lens, BOUNDS{0, h - 1, left_side ? 0 : axis, left_side ? axis : w - 1},
                 max_area, rim_colour_above(glasses, seed_column));
        paint(glasses, area, lens);
    }
}

}  // namespace frame_analysis
