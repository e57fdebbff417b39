#include "tryon/analysis/frame_measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tryon/records/ext_glasses.h"

namespace frame_analysis {

namespace {

using HISTOGRAM = std::array<std::int64_t, 256>;

// The grey at which the count from the dark end reaches the share (0..1).
int percentile(const HISTOGRAM& counts, std::int64_t total, double share) {
    const auto wanted = static_cast<std::int64_t>(std::ceil(share * static_cast<double>(total)));
    std::int64_t seen = 0;
    for (int g = 0; g < 256; ++g) {
        seen += counts[g];
        if (seen >= std::max<std::int64_t>(wanted, 1)) return g;
    }
    return 255;
}

// The counts of the greys first..last - 1 alone, and their sum.
HISTOGRAM slice(const HISTOGRAM& counts, int first, int last, std::int64_t& total) {
    HISTOGRAM part{};
    total = 0;
    for (int g = std::max(first, 0); g < std::min(last, 256); ++g) {
        part[g] = counts[g];
        total += counts[g];
    }
    return part;
}

// A clear margin between the frame and the background's darkest parts.
constexpr int frame_margin = 40;
// The threshold stays this far below the background: a soft shadow, the
// lenses and the background's gradient stay background.
constexpr int background_margin = 20;
// The threshold lies this many tenths of the way from the frame's level to
// the background: high enough for the thin grey edge of a rimless lens.
constexpr int threshold_tenths = 7;
// Pixels between the frame and the background that cover this share of the
// picture (in per cent) are a tinted lens, and the threshold stays this far
// below its darkest part.
constexpr int tint_share_percent = 3;
constexpr int tint_margin = 8;

}  // namespace

std::optional<BACKGROUND_GREYS> background_greys(const IMAGE_PROCESSABLE& photo) {
    const int w = photo.width(), h = photo.height();
    if (w < 8 || h < 8) return std::nullopt;
    const int border_width = std::max(2, std::min(w, h) / 50);
    HISTOGRAM border{}, all{};
    std::int64_t border_total = 0;
    for (int r = 0; r < h; ++r) {
        const bool border_row = r < border_width || r >= h - border_width;
        for (int c = 0; c < w; ++c) {
            const int g = photo.item(r, c).gray();
            ++all[g];
            if (border_row || c < border_width || c >= w - border_width) {
                ++border[g];
                ++border_total;
            }
        }
    }
    BACKGROUND_GREYS greys;
    greys.dark_background = percentile(border, border_total, 0.5) < 128;
    if (greys.dark_background) {
        std::reverse(border.begin(), border.end());
        std::reverse(all.begin(), all.end());
    }
    const std::int64_t total = static_cast<std::int64_t>(w) * h;
    greys.median = percentile(border, border_total, 0.5);
    greys.upper = percentile(border, border_total, 1.0);
    // The pixels clearly darker than the background: the frame, its
    // anti-aliased edges and perhaps tinted lenses; the frame is the darkest.
    const int clearly_darker = greys.median - frame_margin;
    if (clearly_darker <= 0) return std::nullopt;
    std::int64_t darker_total = 0;
    const HISTOGRAM darker = slice(all, 0, clearly_darker, darker_total);
    if (darker_total * 1000 < total) return std::nullopt;
    const int frame_level = percentile(darker, darker_total, 0.05);
    int lower = frame_level + (threshold_tenths * (greys.median - frame_level) + 5) / 10;
    // Many pixels between the frame and the background are a tinted lens:
    // the threshold stays below its darkest part.
    std::int64_t band_total = 0;
    const HISTOGRAM band = slice(all, frame_level + 2 * (greys.median - frame_level) / 5,
                                 greys.median - background_margin, band_total);
    if (band_total * 100 > tint_share_percent * total)
        lower = std::min(lower, percentile(band, band_total, 0.02) - tint_margin);
    greys.lower = std::clamp(std::min(lower, greys.median - background_margin), 1, 255);
    return greys;
}

int analysis_thickness(double rim_thickness) {
    return std::clamp(static_cast<int>(std::lround(rim_thickness / 2)), 2, 8);
}

double rim_thickness(const PROC_GLASSES& glasses) {
    const int axis = glasses.symmetry_axis();
    const int left = glasses.left_edge();
    if (axis <= 0 || left >= axis) return 0.0;
    std::vector<int> runs;
    const int quarter = (axis - left) / 4;
    for (int c = left + quarter; c <= axis - quarter; ++c) {
        int r = 0;
        while (r < glasses.height() && !glasses.is_frame(glasses.item(r, c))) ++r;
        if (r == glasses.height()) continue;
        int run = 0;
        while (r + run < glasses.height() && glasses.is_frame(glasses.item(r + run, c))) ++run;
        runs.push_back(run);
    }
    if (runs.empty()) return 0.0;
    auto middle = runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2);
    std::nth_element(runs.begin(), middle, runs.end());
    return *middle;
}

bool measure_box(PROC_GLASSES& glasses, double rim_thickness) {
    glasses.bring_into_polarity();
    const int n = analysis_thickness(rim_thickness);
    // The edge searches need an axis; without one there is no frame to measure.
    glasses.compute_symmetry(n);
    if (!glasses.is_symmetry_analyzed()) return false;
    glasses.compute_upper_edge(n);
    glasses.compute_lower_edge(n);
    glasses.compute_box_measures(n);
    return !glasses.has_error_occurred();
}

bool measure_frame(PROC_GLASSES& glasses, double rim_thickness) {
    if (!measure_box(glasses, rim_thickness)) return false;
    glasses.compute_noisy_scale_vertical(analysis_thickness(rim_thickness));
    return glasses.is_scheibenbreite_ok() && glasses.is_scheibenhoehe_ok();
}

bool has_tryon_values(const B_ZUSATZINFO& stored) {
    // The upper edge is not asked: a frame whose rim touches the top of its
    // photograph has its upper edge at row 0, the catalogue's "not set".
    return stored.bg_mingray > 0 && stored.symmetry_axis > 0 &&
           (stored.scheibenbreite_in_pixel > 0 || stored.scheibenhoehe_in_pixel > 0);
}

COMPLETION complete_values(EXT_GLASSES& record) {
    if (has_tryon_values(record.zusatzinfo())) return COMPLETION::stored;
    const std::shared_ptr<EXT_GLASSES> work = record.copy();
    const std::shared_ptr<PROC_GLASSES> glasses = work->proc_glasses();
    record.set_bild_string_like(*work);
    COMPLETION result = COMPLETION::unusable;
    if (work->is_image_ok()) {
        bool thresholds_known = record.zusatzinfo().bg_mingray > 0;
        if (!thresholds_known) {
            if (const std::optional<BACKGROUND_GREYS> greys = background_greys(*glasses)) {
                // The copy shares the extra-info row: the record learns them too.
                work->set_bg_is_dark(greys->dark_background);
                work->set_gray(greys->lower, greys->median, std::max(greys->upper, greys->lower));
                glasses->set_bg_darker_than_fg(greys->dark_background);
                glasses->set_background_lower_threshold(greys->lower);
                thresholds_known = true;
            }
        }
        if (thresholds_known) {
            glasses->bring_into_polarity();
            // The outer edges with the thinnest test give a first axis in the
            // picture alone (the record learns the axis of the real
            // analysis), and with it the left lens in which the rim is measured.
            const int thinnest = analysis_thickness(0);
            glasses->compute_left_edge(thinnest);
            glasses->compute_right_edge(thinnest);
            if (glasses->left_edge() < glasses->right_edge())
                glasses->set_symmetry((glasses->left_edge() + glasses->right_edge() + 1) / 2);
            measure_frame(*glasses, rim_thickness(*glasses));
            const B_ZUSATZINFO& stored = record.zusatzinfo();
            if (stored.symmetry_axis > 0 && stored.upper_edge > 0) result = COMPLETION::measured;
        }
    }
    work->delete_images();
    return result;
}

}  // namespace frame_analysis
