#pragma once
// The frame analysis that turns a catalogue photograph into its stored
// values: symmetry axis and edges, upper edge, the box of the left lens and
// the lens height with its base point, each measured from the pixels by the
// analysis image and handed by it to its record's writers.
//
// The analysis image must have been made from its record with the lower
// grey threshold already stored there, so that frame and lens can be told
// apart. A photograph on a dark background is worked on as its negative.
#include "tryon/analysis/proc_glasses.h"

namespace demo_catalogue {

// The rim thickness n with which the analysis runs its tests, for a rim of
// the given thickness in pixels: half the rim (so that anti-aliased and
// compressed edges still hold a full run), at least 2, so that a single
// stray pixel is never taken for a rim, at most 8.
int analysis_thickness(double rim_thickness);

// The symmetry axis, the edges and the box of the left lens. False when no
// axis was found (no frame in the picture) or the lens centre is no lens;
// what was found up to then has reached the record.
bool measure_box(PROC_GLASSES& glasses, double rim_thickness);

// measure_box, then the lens height from the tallest lens column with its
// base point. The record keeps a lens height it already holds unless it is
// overwriting. False as measure_box, or when no plausible box was found.
bool measure_frame(PROC_GLASSES& glasses, double rim_thickness);

}  // namespace demo_catalogue
