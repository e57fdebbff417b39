// How the frame looks, measured on its photograph: the thickness of its rim
// and its colour, and their storage with the catalogue frame (thickness,
// frame grey, colour name with hue and saturation), which the frame search
// ranks and filters by.
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "colour/color.h"
#include "colour/histogram_named_colors.h"
#include "tryon/analysis/frame_measures.h"
#include "tryon/records/ext_glasses.h"

namespace frame_analysis {

namespace {

// Calls take(row, column) for every pixel of a rim's runs over the columns
// of the middle half of the left lens: of the upper rim down from the first
// frame pixel in each column, of the lower rim (from_below) up from the
// last, as long as the pixels are frame. Returns the runs' lengths.
template <typename TAKE>
std::vector<int> rim_runs(const PROC_GLASSES& glasses, bool from_below, TAKE take) {
    std::vector<int> runs;
    const int axis = glasses.symmetry_axis();
    const int left = glasses.left_edge();
    if (axis <= 0 || left >= axis) return runs;
    const int quarter = (axis - left) / 4;
    const int h = glasses.height(), step = from_below ? -1 : 1;
    const auto inside = [h](int r) { return r >= 0 && r < h; };
    for (int c = left + quarter; c <= axis - quarter; ++c) {
        int r = from_below ? h - 1 : 0;
        while (inside(r) && !glasses.is_frame(glasses.item(r, c))) r += step;
        if (!inside(r)) continue;
        int run = 0;
        for (; inside(r) && glasses.is_frame(glasses.item(r, c)); r += step, ++run) take(r, c);
        runs.push_back(run);
    }
    return runs;
}

int median_of(std::vector<int>& values) {
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The one table of named colours frame colours are named with: a colour
// takes the nearest name, however far it lies.
const HISTOGRAM_NAMED_COLORS& named_colours() {
    static const std::unique_ptr<const HISTOGRAM_NAMED_COLORS> names = [] {
        auto table = std::make_unique<HISTOGRAM_NAMED_COLORS>();
        table->set_too_different_to_compare(std::numeric_limits<int>::max());
        return table;
    }();
    return *names;
}

}  // namespace

double rim_thickness(const PROC_GLASSES& glasses) {
    std::vector<int> runs = rim_runs(glasses, false, [](int, int) {});
    return runs.empty() ? 0.0 : median_of(runs);
}

double lower_rim_thickness(const PROC_GLASSES& glasses) {
    std::vector<int> runs = rim_runs(glasses, true, [](int, int) {});
    return runs.empty() ? 0.0 : median_of(runs);
}

void CHANNEL_MEDIANS::add(const PIXEL& pixel) {
    channels_[0].push_back(pixel.red());
    channels_[1].push_back(pixel.green());
    channels_[2].push_back(pixel.blue());
}

std::optional<PIXEL> CHANNEL_MEDIANS::median() {
    if (channels_[0].empty()) return std::nullopt;
    return PIXEL(median_of(channels_[0]), median_of(channels_[1]), median_of(channels_[2]));
}

std::optional<PIXEL> frame_colour(const PROC_GLASSES& glasses) {
    CHANNEL_MEDIANS rim;
    rim_runs(glasses, false, [&](int r, int c) { rim.add(glasses.item(r, c)); });
    const std::optional<PIXEL> seen = rim.median();
    if (!seen) return std::nullopt;
    return glasses.is_negative() ? seen->complement() : *seen;
}

void store_rim_and_colour(EXT_GLASSES& record, double rim_thickness, const PIXEL& colour) {
    record.set_thickness(rim_thickness);
    record.set_fg_gray90(colour.gray());
    // The name of the nearest named colour, with the colour's own hue (−1
    // for a grey frame) and saturation.
    if (const std::shared_ptr<COLOR> named = named_colours().bin(colour)) {
        const COLOR measured(named->name(), colour.red(), colour.green(), colour.blue());
        record.set_color(&measured);
    }
}

}  // namespace frame_analysis
