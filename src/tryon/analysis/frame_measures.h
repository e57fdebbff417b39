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
#include <array>
#include <optional>
#include <vector>

#include "imaging/image_processable.h"
#include "tryon/analysis/proc_glasses.h"

class EXT_GLASSES;
class B_ZUSATZINFO;
class HISTOGRAM_NAMED_COLORS;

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
    // How much the background's grey varies along the border about its
    // backdrop made even (its middle half's range): grain and noise; a
    // gradient is the backdrop's own and evened out.
    int spread = 0;
    // The frame's own level, darkest of what stands out (0: not read).
    int frame = 0;
    // The darkest the backdrop about the frame gets (a soft shadow of the
    // frame, or the backdrop's darkest part): no threshold reaches it.
    int shadow = 256;
    // The backdrop is plain and the frame stands out from it in grey: the
    // photograph is cut as photographed (see even_out_backdrop).
    bool as_photographed = false;
};

// The background is read from the picture's border (the outer fiftieth of
// each side, at least two pixels): its median grey, and its spread. Pixels
// that differ from that grey by more than the spread and a margin stand out;
// the frame is what stands out most: pixels darker than the background
// (a dark frame, whatever the backdrop's grey) or lighter (a light frame,
// then the picture is worked on as its negative). In that polarity the
// frame's level is the darkest twentieth of the pixels that stand out; the
// lower threshold lies seven tenths of the way from there to the
// background, so that the thin grey edge of a rimless lens is frame. It
// stays below the darkest part of a tinted lens (many pixels, 3 % of the
// picture, between the two levels) and below the background by its spread
// and a margin, so that a soft shadow, a gradient and the clear lenses stay
// on the background's side. Nothing when nothing stands out (fewer than one
// in a thousand pixels) or the picture is too small to have a border
// (under 8 pixels a side).
std::optional<BACKGROUND_GREYS> background_greys(const IMAGE_PROCESSABLE& photo);

// The photograph as the analysis and the try-on cut it, in place: its
// backdrop, as its border shows it (each channel's median, and how it
// changes from the left border to the right and from the top to the
// bottom), made even at the grey of its end nearest the frame's (its
// darkest corner, the lightest on a dark background), each pixel moved in
// grey with the backdrop around it (on a light backdrop darkened by the
// share of light the backdrop's darkest end has less, so that a tinted lens
// and a coloured rim keep their colour across the frame); and, in a
// photograph whose frame stands out from the backdrop by its colour rather
// than its grey (a gold rim on grey), a pixel whose colour channel stands
// out further than its grey made as far from the backdrop in grey, on the
// frame's side, its colour kept. A plain backdrop about a frame that stands out in grey stays
// exactly as photographed. Pixels move only towards the frame's side, so
// that a threshold stored before (below the backdrop's end nearest the
// frame) cuts the frame as it did. The thresholds, measured or stored, are
// those of the picture evened out. True when a pixel changed.
// With colours_kept, only the backdrop is made even: no pixel's grey moves
// by its colour (a lens's tint shown as photographed).
bool even_out_backdrop(IMAGE_PROCESSABLE& photo, bool dark_background, bool colours_kept = false);

// The highest lower threshold for these greys: below the background's
// median by its spread and a margin.
int highest_threshold(const BACKGROUND_GREYS& greys);

// The highest threshold the frame is cut at: the highest threshold, and
// below the darkest of the backdrop about the frame (its soft shadow) by
// a margin, so that nothing of the shadow is laid on a face.
int highest_cut(const BACKGROUND_GREYS& greys);

// The nearest to the backdrop a thin rim that barely stands out from an
// even backdrop is cut at: beyond the backdrop's grain (a rim's evenness at
// least), and below its soft shadow as highest_cut is.
int nearest_cut(const BACKGROUND_GREYS& greys);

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
// The same for the lower rim: the median run of frame pixels up from the
// last frame pixel over the same columns.
double lower_rim_thickness(const PROC_GLASSES& glasses);

// Each channel's median of pixels gathered one by one (the rim's pixels
// above a lens, a row's pixels of a rim): none before one is added.
class CHANNEL_MEDIANS {
public:
    void add(const PIXEL& pixel);
    std::optional<PIXEL> median();

private:
    std::array<std::vector<int>, 3> channels_;
};

// The frame's colour as the photograph shows it (whatever the polarity the
// picture is in now): the median of each channel over the pixels of those
// runs. None when no column meets the rim.
std::optional<PIXEL> frame_colour(const PROC_GLASSES& glasses);

// The rim thickness and the frame's colour through the record's writers:
// the thickness, the colour's grey as the frame grey (fg_gray90), and the
// colour named after the nearest of the named colours however far it lies
// (a frame without a colour name could not be found by colour), with the
// colour's own hue and saturation.
void store_rim_and_colour(EXT_GLASSES& record, double rim_thickness, const PIXEL& colour);

// ---- tinted lenses
// A tinted lens is a lens area of even colour darker than the background: a
// light tint, a sunglass lens up to about 85 % dark, or a tint fading
// downward (which then shows as one even tint), in a photograph with a
// camera's grain and a studio light's reflection across it. The catalogue
// keeps such a lens as one exact lens colour: the lens pixels carry it, and
// the analysis counts them as lens, never as frame or background. A lens
// too light for a threshold between it and the background's own spread
// (see highest_threshold) is clear: a threshold above it would take the
// frame's soft shadow and a gradient backdrop for frame.

// Finds the tinted lenses of a frame whose axis and edges are known, on
// the picture in its working polarity: from an even patch in the middle of
// the left lens (or, where a reflection crosses the middle, above or below
// it), the area that runs on in small steps of colour and stays inside the
// frame, with what it encloses, with the right lens's middle of the same
// even colour; a lens that a reflection band parts from rim to rim is its
// parts of that colour on both sides of the band. The left lens's pixels,
// on which the measures are taken, are
// painted in one exact colour (their typical colour, each channel's median),
// which becomes the analysis image's lens colour. The colour as the
// photograph shows it, for the record; none when the lenses are clear.
std::optional<PIXEL> take_tinted_lenses(PROC_GLASSES& glasses, const BACKGROUND_GREYS& greys);

// How far two colours lie apart in the channel where they differ most:
// how the lens finding judges a tint against its neighbours and its rim.
int channel_gap(const PIXEL& a, const PIXEL& b);

// For an analysis image with a lens colour: its lens areas, found around
// that colour on both sides of the symmetry axis below the upper edge (each
// at least half its lens box), are painted in that exact colour again; a
// lens in a rim of its own colour is the area of that colour without its
// narrow parts (the bridge, a temple) and without the ring by which it is
// wider than the lens box (the rim); a lens that a reflection band parts
// from rim to rim is everything its rim encloses, the band painted with
// its parts. A photograph kept as JPEG does not
// keep one exact colour, so every preparation of the picture repaints its
// lenses as the catalogue knows them. Without a lens colour (clear lenses)
// only a clear lens that a reflection band parts from rim to rim is
// painted, whole, in the backdrop's colour as its parts show it: on a dark
// backdrop, which the negative turns light, the band turns dark and would
// be kept as frame across the eyes.
//
// The areas found can be kept (known): a later preparation of the same
// photograph, decoded the same way and with the same values, paints them
// again without looking for them, which is most of the repaint's work.
struct LENS_AREAS {
    // What the areas were found for: the values the search reads.
    struct FOUND_FOR {
        PIXEL lens;
        bool negative = false;
        int width = 0, height = 0, axis = 0, upper_edge = 0, box_width = 0, box_height = 0, lower_threshold = 0;
        friend bool operator==(const FOUND_FOR&, const FOUND_FOR&) = default;
    };
    std::optional<FOUND_FOR> found_for;
    std::vector<int> lenses[2];
    // The colour they are painted in: the lens colour, or for clear lenses
    // (clear) the backdrop as the lenses show it.
    PIXEL colour;
    bool clear = false;
};
void paint_lens_colour(PROC_GLASSES& glasses, LENS_AREAS* known = nullptr);

// A lens tinted dark at its top and fading towards its bottom (a gradient
// tint) is painted in one exact colour like any tinted lens, so that the
// try-on knows its pixels; to show it as photographed, its tint is kept row
// by row beside that: each row's colour over both lens areas (each
// channel's median, which leaves a speck, a pad's arm or the edge blended
// with the rim aside), the grain averaged out over a few rows. The rows
// near the lens's top and bottom, where the rim takes up most of a row,
// take the colour of the nearest row across the lens's body.
struct LENS_SHADING {
    // The picture's row of the first colour; one colour a row after it.
    int first_row = 0;
    std::vector<PIXEL> rows;
    bool empty() const { return rows.empty(); }
    int last_row() const { return first_row + static_cast<int>(rows.size()) - 1; }
    // The colour at a row of the picture (between two rows, blended), held
    // to the first and the last row's.
    PIXEL at(double row) const;
};
// The shading of the lens areas found on the photograph (the picture as
// photographed, in the areas' pixel positions); empty where the lenses'
// top and bottom show the same tint (an even tint stays one colour) or no
// area was found.
LENS_SHADING lens_shading(const IMAGE_PROCESSABLE& photograph, const LENS_AREAS& areas);

// For an analysis image with a lens colour: the pixels that show it as
// photographed (whose colour, with the grain averaged out, lies as near it
// as a lens's pixels do) take it exactly. A lens whose area the repaint did
// not find keeps its grainy pixels, most of them on the frame's side of the
// threshold; a new lens colour finds the lens by its exact colour.
void take_lens_colour_as_photographed(PROC_GLASSES& glasses);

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

// The sizes a catalogue row states for its frame, in millimetres (0: not
// stated), and the length unit they were measured in (whole centimetres
// in some collections), whose rounding a comparison must allow for.
struct STATED_SIZES {
    double lens_width = 0.0, lens_height = 0.0, bridge = 0.0;
    double unit = 1.0;
};
STATED_SIZES stated_sizes(const EXT_GLASSES& record);

// The left lens's opening as its rims show it, in pixels: its first and
// last column and row inside the rim, whatever lies in the lens; none
// (no width or height) as made without values.
struct LENS_OPENING {
    int left = 0, right = -1, top = 0, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    double middle_column() const { return (left + right) / 2.0; }
};

// Whether a measure agrees with what the catalogue states, as the boxing
// system relates them: the opening's width to its height as the stated lens
// width to the lens height, and the distance between the middles of the two
// lens openings (the right one the left one mirrored at the symmetry axis)
// to the opening's width as the stated lens width and bridge to the lens
// width. Each may differ by a tenth, or by what the rounding of the stated
// sizes to their unit allows where that is more; a size not stated is not
// compared; an opening of no size agrees with no stated lens width.
bool agrees_with_catalogue(const LENS_OPENING& opening, double symmetry_axis, const STATED_SIZES& stated);

enum class COMPLETION {
    // The stored values were whole; nothing was measured.
    stored,
    // The missing values were measured and handed to the record.
    measured,
    // The photograph shows no frame that can be laid on a face: it cannot
    // be decoded, it is too small to measure (under 8 pixels a side, also
    // with a stored threshold), or no threshold, symmetry axis or upper
    // edge was found.
    unusable,
    // The frame was measured, but at no threshold does the measure agree
    // with the sizes its catalogue row states (agrees_with_catalogue): it
    // would be laid on at a size it does not have.
    disagrees,
};

// Measures on the record's photograph what its stored values lack, and
// hands what was measured to the record's guarded writers: the grey levels
// and the polarity when no lower threshold is stored (a stored threshold
// without the background's grey keeps its threshold and polarity, and takes
// the background's greys from the photograph), the symmetry axis (from the
// frame's own symmetry when the temples run out of the picture), the upper
// edge (0 when the rim touches the picture's top), the lens box of the left
// lens from its rims on its middle row (whatever the lens shows, a nose
// pad's arm or a reflection, is never taken for the rim), a tinted lens's
// colour, the rim thickness and the frame colour. A lens box that does not
// fit the frame or is not as wide as its rims show the lens (a walk that
// slipped through a thin rim lost in a small picture) is measured again
// with a threshold nearer the background, unless the threshold is stored
// (the frame is cut at that one); the photograph is unusable when none
// fits, and refused as disagreeing when every box that fits disagrees with
// the catalogue's sizes. The lens box's height is the whole opening inside
// the rim, found by walks in from above and below the frame, so that
// nothing in the lens (a tint that changes, a reflection, grain, nose pads)
// shortens it. A working copy of the record does the measuring, so the record's
// own pictures and analysis image stay as they were; the photograph's bytes
// come back to it. The product's sizes are never written: the lens box goes
// into the extra information alone.
COMPLETION complete_values(EXT_GLASSES& record);

}  // namespace frame_analysis
