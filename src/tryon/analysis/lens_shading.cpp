// A tinted lens's colour row by row, as photographed (see LENS_SHADING in
// frame_measures.h): the try-on paints the own lens of a gradient tint with
// it, and its exact lens colour stays what tells the lens pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tryon/analysis/frame_measures.h"

namespace frame_analysis {

namespace {

// A row across the lens's body holds at least this share of the widest
// row's lens pixels; rows nearer the top and the bottom are mostly rim.
constexpr int body_share_in_tenths = 5;
// The lens's top and bottom fifth differ by more than this in one channel
// where the tint changes down the lens (a tint fading from 85 % to 5 %
// differs by a hundred levels and more on white, a fading tint of a third
// on mid-grey by some twenty-five). A lens of one tint differs less: a
// studio light's falloff, the grain left in a row's median, and a light
// gradient backdrop seen through the lens, which the backdrop's evening out
// moves with the backdrop about the frame (together up to about 10).
constexpr int tint_changes = 16;

using HISTOGRAM = std::array<std::array<int, 256>, 3>;

// Each channel's median of the counted colours.
PIXEL median_of(const HISTOGRAM& counts, int n) {
    std::array<int, 3> median{0, 0, 0};
    for (std::size_t k = 0; k < 3; ++k) {
        int seen = 0, g = 0;
        while (g < 255 && 2 * (seen + counts[k][static_cast<std::size_t>(g)]) <= n)
            seen += counts[k][static_cast<std::size_t>(g++)];
        median[k] = g;
    }
    return PIXEL(median[0], median[1], median[2]);
}

// The mean colour of the rows first..last of the colours.
PIXEL mean_of(const std::vector<PIXEL>& colours, std::size_t first, std::size_t last) {
    int sum[3] = {0, 0, 0};
    for (std::size_t k = first; k <= last; ++k) {
        sum[0] += colours[k].red();
        sum[1] += colours[k].green();
        sum[2] += colours[k].blue();
    }
    const int n = static_cast<int>(last - first + 1);
    return PIXEL((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n);
}

}  // namespace

PIXEL LENS_SHADING::at(double row) const {
    const double place = std::clamp(row - first_row, 0.0, static_cast<double>(rows.size() - 1));
    const auto above = static_cast<std::size_t>(place);
    const std::size_t below = std::min(above + 1, rows.size() - 1);
    const double share = place - static_cast<double>(above);
    const auto blend = [share](int a, int b) { return static_cast<int>(std::lround(a + share * (b - a))); };
    const PIXEL& a = rows[above];
    const PIXEL& b = rows[below];
    return PIXEL(blend(a.red(), b.red()), blend(a.green(), b.green()), blend(a.blue(), b.blue()));
}

LENS_SHADING lens_shading(const IMAGE_PROCESSABLE& photograph, const LENS_AREAS& areas) {
    const int w = photograph.width();
    if (w <= 0 || areas.clear || areas.lenses[0].empty() || areas.lenses[1].empty()) return {};
    int top = photograph.height(), bottom = -1;
    for (const std::vector<int>& area : areas.lenses)
        for (const int i : area) {
            top = std::min(top, i / w);
            bottom = std::max(bottom, i / w);
        }
    // Each row's colours over both lenses.
    const std::size_t row_count = static_cast<std::size_t>(bottom - top + 1);
    std::vector<HISTOGRAM> counts(row_count, HISTOGRAM{});
    std::vector<int> pixels(row_count, 0);
    for (const std::vector<int>& area : areas.lenses)
        for (const int i : area) {
            const std::size_t row = static_cast<std::size_t>(i / w - top);
            const PIXEL p = photograph.item(i / w, i % w);
            ++counts[row][0][static_cast<std::size_t>(p.red())];
            ++counts[row][1][static_cast<std::size_t>(p.green())];
            ++counts[row][2][static_cast<std::size_t>(p.blue())];
            ++pixels[row];
        }
    // The lens's body: from the first to the last row that holds a good
    // share of the widest row's pixels.
    const int widest = *std::max_element(pixels.begin(), pixels.end());
    std::size_t first = 0, last = row_count - 1;
    while (10 * pixels[first] < body_share_in_tenths * widest) ++first;
    while (10 * pixels[last] < body_share_in_tenths * widest) --last;
    std::vector<PIXEL> medians;
    for (std::size_t row = first; row <= last; ++row)
        medians.push_back(pixels[row] > 0 ? median_of(counts[row], pixels[row]) : medians.back());
    // Whether the tint changes down the lens: its top fifth against its
    // bottom fifth.
    const std::size_t fifth = std::max<std::size_t>(1, medians.size() / 5);
    if (channel_gap(mean_of(medians, 0, fifth - 1), mean_of(medians, medians.size() - fifth, medians.size() - 1)) <=
        tint_changes)
        return {};
    // The grain left in a row's median averaged out over the rows about it.
    const std::size_t reach = std::max<std::size_t>(1, medians.size() / 40);
    LENS_SHADING shading;
    shading.first_row = top + static_cast<int>(first);
    for (std::size_t k = 0; k < medians.size(); ++k)
        shading.rows.push_back(mean_of(medians, k > reach ? k - reach : 0, std::min(k + reach, medians.size() - 1)));
    return shading;
}

}  // namespace frame_analysis
