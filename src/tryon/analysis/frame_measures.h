#pragma once
// The frame analysis that turns a catalogue photograph into its stored
// values: the grey thresholds and the polarity of the photo background, the
// symmetry axis and edges, the upper edge, the box of the left lens and the
// lens height with its base point. The measures are taken by the analysis
// image from the pixels and handed by it to its record's writers, which fill
// unset values (and replace set ones only while the record overwrites).
//
// The demo catalogue stores what this analysis measures; the try-on runs it
// on a frame whose catalogue row lacks the values it needs (complete_values),
// so that a shop's own catalogue without analysis values can be tried on.
// Nothing here writes to the database: the values stay in the record's rows
// until its extra-info row is stored.
#include <optional>

#include "imaging/image_processable.h"
#include "tryon/analysis/proc_glasses.h"

class EXT_GLASSES;
class B_ZUSATZINFO;

namespace frame_analysis {

// The grey levels that part a frame from its photo background. For a
// photograph on a dark background they are those of its negative, on which
// the analysis and the try-on work.
struct BACKGROUND_GREYS {
    bool dark_background = false;
    // Frame pixels lie below lower, lens and background pixels at or above it.
    int lower = 0;
    // The background's usual and brightest grey.
    int median = 0;
    int upper = 0;
};

// The background is read from the picture's border (the outer fiftieth of
// each side, at least two pixels); a median border grey below 128 makes it
// dark. The frame's level is the darkest twentieth of the pixels clearly
// darker than the background (by 40 grey levels); the lower threshold lies
// seven tenths of the way from there to the background, so that the thin
// grey edge of a rimless lens is frame. It stays below the darkest part of
// a tinted lens (many pixels, 3 % of the picture, between the two levels)
// and 20 grey levels below the background, so that a soft shadow and the
// clear lenses stay on the background's side. Nothing when the picture
// holds no frame (fewer than one in a thousand pixels clearly darker than
// the background) or is too small to have a border.
std::optional<BACKGROUND_GREYS> background_greys(const IMAGE_PROCESSABLE& photo);

// The rim thickness n with which the analysis runs its tests, for a rim of
// the given thickness in pixels: half the rim (so that anti-aliased and
// compressed edges still hold a full run), at least 2, so that a single
// stray pixel is never taken for a rim, at most 8.
int analysis_thickness(double rim_thickness);

// The thickness of the upper rim in pixels: the median run of frame pixels
// down from the first frame pixel, over the columns of the middle half of
// the left lens (between the left edge and the symmetry axis). 0 without an
// axis or when no column meets the rim. The picture must be in its working
// polarity.
double rim_thickness(const PROC_GLASSES& glasses);

// The symmetry axis, the edges and the box of the left lens, on the picture
// in its working polarity (a photograph on a dark background is inverted
// first). False when no axis was found (no frame in the picture) or the lens
// centre is no lens; what was found up to then has reached the record.
bool measure_box(PROC_GLASSES& glasses, double rim_thickness);

// measure_box, then the lens height from the tallest lens column with its
// base point. The record keeps a lens height it already holds unless it is
// overwriting. False as measure_box, or when no plausible box was found.
bool measure_frame(PROC_GLASSES& glasses, double rim_thickness);

// Whether the stored values lay the frame on a face as it is: the lower
// threshold, the symmetry axis and a lens box (an upper edge of 0 is the
// photograph's top row).
bool has_tryon_values(const B_ZUSATZINFO& stored);

enum class COMPLETION {
    // The stored values were whole; nothing was measured.
    stored,
    // The missing values were measured and handed to the record.
    measured,
    // The photograph shows no frame that can be laid on a face: it cannot
    // be decoded, or no threshold, symmetry axis or upper edge was found.
    unusable,
};

// Measures on the record's photograph what its stored values lack, through
// the record's guarded writers: the grey levels and the polarity when no
// lower threshold is stored, then the axis, the edges and the lens box. A
// working copy of the record does the measuring, so the record's own
// pictures and analysis image stay as they were; the photograph's bytes
// come back to it.
COMPLETION complete_values(EXT_GLASSES& record);

}  // namespace frame_analysis
