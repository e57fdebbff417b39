/*
 * Runs the analysis image's measuring steps in a fixed order, axis first, then edges, lens box and
 * lens height, stopping at the first stage that fails.
 */
#include "frame_measures.h"

#include <algorithm>
#include <cmath>

namespace demo_catalogue {

int analysis_thickness(double rim_thickness) {
    // Halves round away from zero: a rim of 5 gives 3, 12 gives 6, and 30 is capped at 8.
    return std::clamp(static_cast<int>(std::lround(rim_thickness / 2)), 2, 8);
}

bool measure_box(PROC_GLASSES& glasses, double rim_thickness) {
    // Comparing both flags leaves an image already in the right polarity alone, so measuring it
    // again does not invert it back.
    if (glasses.is_bg_darker_than_fg() != glasses.is_negative()) glasses.negative();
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

}  // namespace demo_catalogue
