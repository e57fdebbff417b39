// Statistics over a window around a pixel and over a list of pixels: the
// weighted mean that smooths the border of an overlaid frame, the foreground
// mean with coverage behind the reduction, and the median, minimum and
// maximum of the border filter.
#include <cstdlib>

#include "imaging/image_processable.h"
#include "settings/contract.h"

namespace {

// First row (column) of a window of the given side around a centre; the
// last is first + side - 1. An even side reaches one further up (left).
int window_first(int centre, int side) { return centre - side / 2; }

}  // namespace

// Mean of the window in which the centre gets extra weight: it counts weight times up front and
// once more inside the loop. With a 3 × 3 window, weight 7, a centre of 160 and black neighbours,
// a channel gives (7 · 160 + 160) / 16 = 80.
PIXEL IMAGE_PROCESSABLE::color_mean_nx(int h, int w, int weight, int r, int c) const {
    require(h >= 1 && w >= 1, "IMAGE_PROCESSABLE.color_mean_nx: window_size_pos");
    require(is_within_height(r), "IMAGE_PROCESSABLE.color_mean_nx: is_row_index");
    require(is_within_width(c), "IMAGE_PROCESSABLE.color_mean_nx: is_column_index");
    require(weight >= 0, "IMAGE_PROCESSABLE.color_mean_nx: weight_ok");
    const PIXEL centre = item(r, c);
    std::int64_t red = std::int64_t{weight} * centre.red();
    std::int64_t green = std::int64_t{weight} * centre.green();
    std::int64_t blue = std::int64_t{weight} * centre.blue();
    const int r0 = window_first(r, h);
    const int c0 = window_first(c, w);
    for (int i = r0; i < r0 + h; ++i) {
        for (int j = c0; j < c0 + w; ++j) {
            // Only the centre is checked to lie inside the picture; near an edge the window
            // reaches beyond it, hence item_openb here instead of item.
            const PIXEL p = item_openb(i, j);
            red += p.red();
            green += p.green();
            blue += p.blue();
        }
    }
    // At least 1 even with weight 0, since both sides are positive.
    const std::int64_t n = std::int64_t{weight} + std::int64_t{h} * w;
    return PIXEL(static_cast<int>(red / n), static_cast<int>(green / n), static_cast<int>(blue / n));
}

// Averages only the pixels darker than t, so bright background does not wash out the colour, and
// records their share of the window as alpha.
PIXEL IMAGE_PROCESSABLE::color_mean_nx_alpha(int h, int w, int r, int c, int t) const {
    require(h >= 1 && w >= 1, "IMAGE_PROCESSABLE.color_mean_nx_alpha: window_size_pos");
    require(t >= 1 && t <= max_byte, "IMAGE_PROCESSABLE.color_mean_nx_alpha: is_threshold");
    require(is_within_height(r), "IMAGE_PROCESSABLE.color_mean_nx_alpha: is_row_index");
    require(is_within_width(c), "IMAGE_PROCESSABLE.color_mean_nx_alpha: is_column_index");
    std::int64_t red = 0, green = 0, blue = 0, n = 0;
    const int r0 = window_first(r, h);
    const int c0 = window_first(c, w);
    for (int i = r0; i < r0 + h; ++i) {
        for (int j = c0; j < c0 + w; ++j) {
            const PIXEL p = item_openb(i, j);
            if (p.gray() < t) {
                red += p.red();
                green += p.green();
                blue += p.blue();
                ++n;
            }
        }
    }
    // No foreground at all: a gray at the background threshold is returned, which also avoids
    // dividing by zero.
    if (n == 0) return PIXEL(bg_threshold(), bg_threshold(), bg_threshold());
    PIXEL mean(static_cast<int>(red / n), static_cast<int>(green / n), static_cast<int>(blue / n));
    // Multiplied before dividing, or integer division would drop every partial share. Three
    // foreground pixels in a 2 × 2 window give 255 · 3 / 4 = 191.
    mean.put_alpha(static_cast<int>(255 * n / (std::int64_t{h} * w)));
    return mean;
}

// Lists the window row by row, so the centre sits at index (h / 2) · w + w / 2, which is 4 for 3 ×
// 3. The order matters to the choosing functions below, which settle ties by position.
std::vector<PIXEL> IMAGE_PROCESSABLE::nx(int h, int w, int r, int c) const {
    require(h >= 1 && w >= 1, "IMAGE_PROCESSABLE.nx: window_size_pos");
    require(is_within_height(r), "IMAGE_PROCESSABLE.nx: is_row_index");
    require(is_within_width(c), "IMAGE_PROCESSABLE.nx: is_column_index");
    std::vector<PIXEL> list;
    list.reserve(static_cast<std::size_t>(h) * static_cast<std::size_t>(w));
    const int r0 = window_first(r, h);
    const int c0 = window_first(c, w);
    for (int i = r0; i < r0 + h; ++i) {
        for (int j = c0; j < c0 + w; ++j) list.push_back(item_openb(i, j));
    }
    return list;
}

PIXEL IMAGE_PROCESSABLE::color_mean(const std::vector<PIXEL>& list) {
    require(!list.empty(), "IMAGE_PROCESSABLE.color_mean: non_void");
    std::int64_t red = 0, green = 0, blue = 0;
    for (const PIXEL& p : list) {
        red += p.red();
        green += p.green();
        blue += p.blue();
    }
    const auto n = static_cast<std::int64_t>(list.size());
    return PIXEL(static_cast<int>(red / n), static_cast<int>(green / n), static_cast<int>(blue / n));
}

// Picks the list element whose summed channel distances to all the others are smallest, so the
// result is a colour already present, never a blend. Grays 10, 12 and 200 have sums 576, 570 and
// 1134, and 12 wins. The cost grows with the square of the list length.
PIXEL IMAGE_PROCESSABLE::color_median(const std::vector<PIXEL>& list) {
    require(!list.empty(), "IMAGE_PROCESSABLE.color_median: non_void");
    std::size_t best = 0;
    // The bound starts at count x 255, not count x 765: when no candidate
    // comes below it the first element is the answer.
    std::int64_t bound = static_cast<std::int64_t>(list.size()) * 255;
    for (std::size_t a = 0; a < list.size(); ++a) {
        std::int64_t d = 0;
        for (const PIXEL& e : list) {
            d += std::abs(list[a].red() - e.red()) + std::abs(list[a].green() - e.green()) +
                 std::abs(list[a].blue() - e.blue());
        }
        // Strict, so the earlier of two equal candidates stays. Black and white alone both sum to
        // 765, not below the bound of 510, and the first is returned.
        if (d < bound) {
            best = a;
            bound = d;
        }
    }
    return list[best];
}

// Finds the brightest pixel whose gray lies strictly between 0 and limit: with limit 200, grays
// 50, 180 and 230 give the 180 one.
PIXEL IMAGE_PROCESSABLE::color_max(const std::vector<PIXEL>& list, int limit) {
    require(!list.empty(), "IMAGE_PROCESSABLE.color_max: non_void");
    require(limit >= 0 && limit <= max_byte, "IMAGE_PROCESSABLE.color_max: is_color_value");
    int v = 0;
    std::size_t best = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int g = list[i].gray();
        if (g > v && g < limit) {
            best = i;
            v = g;
        }
    }
    // v is still 0 when no pixel qualified, as with a list of pure blacks or a limit of 0 or 1;
    // the answer is then white, not an element.
    return v == 0 ? white() : list[best];
}

// Darkest element by gray; among equals the first is kept.
PIXEL IMAGE_PROCESSABLE::color_min(const std::vector<PIXEL>& list) {
    require(!list.empty(), "IMAGE_PROCESSABLE.color_min: non_void");
    std::size_t best = 0;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].gray() < list[best].gray()) best = i;
    }
    return list[best];
}
