#pragma once
// Frame photographs as a shop has them, drawn in the tests: the front view
// of a spectacle frame on a plain backdrop (white, any grey, black, or a
// gradient), with clear or tinted lenses (light, dark, sunglasses, a tint
// fading downward), from a thumbnail-sized picture up to a catalogue one,
// framed loosely, touching the picture's top, or cropped so tight that the
// temples run out of the picture on both sides with the frame off its
// middle. Every picture comes with what was drawn, at the pixel centres:
// the symmetry axis, the upper edge, the left lens opening, the rim
// thickness and the exact colour of a tinted lens, so that a test can tell
// what the program should measure on it.
//
// Besides the plain frame with rounded-rectangle lenses, thin metal frames
// as opticians sell them most: round, oval, teardrop (aviator) and cat-eye
// lenses in rims of two to four pixels, gold, silver or gunmetal with a
// polished shine, and nose pads on pad arms that show through the lenses;
// and plastic frames of every shape with rims of 8 to 12 pixels.
//
// Each picture is drawn at a scale of its own (pixels a millimetre), which
// gives the frame's true sizes as its catalogue row states them: the lens
// box's width and height and the bridge.
//
// The drawing is deliberately not the demo catalogue's: its own shapes,
// proportions and placement, so that the program is not fitted to one hand.
// The frame scales with the picture: every length is a share of its width.
//
// A picture may also look as a shop's camera delivers it: with grain (noise
// added to every pixel before the JPEG), a reflection of the studio light
// across the lenses (a streak, or an even band from rim to rim) and the
// frame's soft shadow on the backdrop.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "imaging/pixel.h"

class EXT_GLASSES;
class MYSQL_DB;

namespace shop_frame_photos {

struct SHOP_FRAME {
    // Picture size in pixels.
    int width = 1000, height = 460;
    PIXEL rim_colour{22, 22, 24};
    // The rim's thickness in pixels; 0: a ninetieth of the width, at least 2.
    double rim_thickness = 0.0;
    // The backdrop; with background_end a gradient from the left border
    // (background) to the right border (background_end), or with
    // gradient_downward from the top row to the bottom one, as a studio's
    // light falling from above leaves a backdrop.
    PIXEL background{244, 244, 242};
    std::optional<PIXEL> background_end;
    bool gradient_downward = false;
    // A tinted lens: the tint at full strength and how much of the light
    // the lens takes (0.85: a lens 85 % dark). The lens shows the backdrop
    // mixed with the tint by that share. With tint_fades the share falls
    // from tint_dark at the top of the lens to a fifth of it at the bottom.
    std::optional<PIXEL> tint;
    double tint_dark = 0.0;
    bool tint_fades = false;
    // A studio light's reflection: a light band with soft edges across the
    // middle of each lens, from rim to rim, at its middle this share of the
    // way from the lens's colour to white (0: none), rising to the right by
    // reflection_rise rows a column (0: horizontal). With reflection_even
    // the band is a softbox's: that light over its whole width, its edges
    // a pixel and a half wide, so that it parts each lens in two.
    double reflection = 0.0;
    double reflection_rise = 0.0;
    bool reflection_even = false;
    // The frame's soft shadow on the backdrop (seen through clear and tinted
    // lenses too): offset down and to the right, blurred, darkening the
    // backdrop by at most this share where it is deepest (0: none).
    double shadow = 0.0;
    // The camera's grain: noise of this standard deviation in grey levels,
    // drawn anew for every pixel and channel. 0: the faint grain of -2..2 of
    // a studio picture.
    double grain_sigma = 0.0;
    // The quality the photograph is stored at as JPEG.
    int jpeg_quality = 75;
    // The frame's rim touches the picture's top row.
    bool touches_top = false;
    // The temples run out of the picture on both sides; the frame's middle
    // then lies frame_shift pixels right of the picture's middle (negative:
    // left), as a tight, uneven crop leaves it.
    bool cut_at_sides = false;
    int frame_shift = 0;
    // How many of the picture's pixels a millimetre of the frame takes: the
    // sizes its catalogue row states follow from it (CATALOGUE_SIZES). 0: as
    // many as make the lens box 50 mm wide.
    double pixels_per_mm = 0.0;

    // The lens outline: a rounded rectangle, or one of the shapes of metal
    // frames, each with its own proportions: round, oval, teardrop (an
    // aviator: the lens drops and widens towards its lower outer side) and
    // cat-eye (the outer upper corner swept up).
    enum class SHAPE { rounded_rectangle, round, oval, teardrop, cat_eye };
    SHAPE shape = SHAPE::rounded_rectangle;
    // Polished metal: the rim lighter where it faces up, darker where it
    // faces down.
    bool shiny = false;
    // Nose pads on pad arms, seen through the lenses: a thin arm of the
    // rim's metal from the inner rim above the lens's middle down behind the
    // lens, crossing its middle row a fiftieth of the picture's width (20
    // pixels at catalogue size) inside the inner rim, and ending in a small
    // pad of pad_colour that covers pad_cover of what lies behind it (a
    // translucent pad; 1 for an opaque light one), its edge a little more.
    bool nose_pads = false;
    PIXEL pad_colour{214, 218, 212};
    double pad_cover = 0.45;
};

// The metals of thin frames, as a photograph shows them.
inline const PIXEL gold(196, 160, 84), silver(186, 188, 194), gunmetal(70, 72, 78);

// A thin metal frame with nose pads: the shape in the metal, a rim of the
// given thickness in pixels, polished; the rest as a plain SHOP_FRAME.
SHOP_FRAME thin_metal(SHOP_FRAME::SHAPE shape, const PIXEL& metal, double rim_thickness = 3.0);

// A plastic frame: the shape in the plastic's colour, matt, a rim of the
// given thickness in pixels (8 to 12 at catalogue size), the nose resting
// on the rim itself (no pads); the rest as a plain SHOP_FRAME.
SHOP_FRAME plastic(SHOP_FRAME::SHAPE shape, const PIXEL& colour, double rim_thickness = 10.0);

// Thin metal frames with nose pads at catalogue size, by name, as a shop
// photographs them: every shape, each metal, on white, black, mid-grey and
// a gradient, clear and lightly tinted lenses, a translucent and an opaque
// light pad, rims of 2 to 4 pixels, temples whole and cut at the sides.
std::vector<std::pair<const char*, SHOP_FRAME>> metal_frames_with_pads();

// What the drawing put into the picture (rows from the top, columns from
// the left), classified at the pixel centres.
struct DRAWN {
    // The frame's middle (the bridge centre): the middle between the outer
    // rim columns, a half going to the right.
    int symmetry_axis = 0;
    // The topmost frame row in the columns up to the axis.
    int upper_edge = 0;
    // The left lens opening: its first and last clear column and row.
    int opening_left = 0, opening_right = 0, opening_top = 0, opening_bottom = 0;
    // The outer rim columns (temples not counted): what is laid on a face,
    // in proportion to the stated lens width.
    int rim_left = 0, rim_right = 0;
    // The rim's thickness in pixels.
    double rim_thickness = 0.0;
    // Whether the frame is darker than its backdrop.
    bool frame_darker = true;
    // The exact colour of an evenly tinted lens (at the lens centre for a
    // fading tint), without grain, shadow or reflection; none for a clear
    // lens.
    std::optional<PIXEL> lens_colour;
    // The left lens's middle row (through its centre) with the first and
    // last column of the opening on it: the opening a walk along the row
    // from rim to rim finds, whatever lies in the lens.
    int lens_row = 0, row_opening_left = 0, row_opening_right = 0;
    // With nose pads: the columns of the left pad arm on the lens's middle
    // row and the box of the left pad (the pixels whose centres it covers);
    // -1 without.
    int pad_arm_left = -1, pad_arm_right = -1;
    int pad_left = -1, pad_right = -1, pad_top = -1, pad_bottom = -1;

    // How close the rim comes to the backdrop around it, as drawn (without
    // grain or JPEG): the smallest difference, in the channel that differs
    // most, between the colour of a rim pixel and the backdrop's there (in
    // the frame's shadow where it falls). Within about 12 levels the rim is
    // lost to the backdrop somewhere.
    int rim_contrast = 255;

    // The lens box as the catalogue counts it (as the lens-box measure
    // does): from one pixel beyond the first rim pixel on either side of
    // the opening, and from the first rim pixel above it to the first below.
    int lens_box_width() const { return opening_right - opening_left + 4; }
    int lens_box_height() const { return opening_bottom - opening_top + 2; }
    // The bridge as the catalogue counts it (the boxing system): between
    // the two lens boxes' inner sides, so that the lens boxes' middles lie
    // a lens box width and a bridge apart.
    int bridge_width() const { return 2 * symmetry_axis - (opening_left + opening_right + 1) - lens_box_width(); }
};

// A frame's sizes as its catalogue row states them, in whole millimetres
// (produkt's scheibenbreite, scheibenhoehe, stegweite); 0: not stated.
struct CATALOGUE_SIZES {
    int lens_width_mm = 0, lens_height_mm = 0, bridge_mm = 0;
};

struct SHOP_PHOTO {
    SHOP_FRAME frame;
    int width = 0, height = 0;
    // width x height pixels, red, green, blue, row by row from the top.
    std::string rgb;
    // The picture as a JPEG file, as a shop's catalogue holds it.
    std::string jpeg;
    DRAWN drawn;
    // The picture's pixels a millimetre of the frame, and the frame's true
    // sizes at that scale: the lens box's width and height and the bridge.
    double pixels_per_mm = 0.0;
    CATALOGUE_SIZES sizes;
};

SHOP_PHOTO draw(const SHOP_FRAME& frame);

// The backdrop's colour at the point (grain and shadow aside): on a
// gradient, as far from its start colour as the column lies across the
// picture (the row down it, for a gradient running downward).
PIXEL backdrop_at(const SHOP_FRAME& frame, double column, double row);

// Where the photograph shows the lens alone, one flag a pixel (row by row
// from the top): inside either opening at least `margin` pixels from its
// rim, and, with nose pads, that far from the pad and its arm, which show
// through the lens as they are.
std::vector<bool> lens_alone(const SHOP_PHOTO& photo, double margin);

// Where the photograph shows the backdrop alone, one flag a pixel: more
// than `margin` pixels from the rims, the lenses, the bridge and the
// temples (the frame's shadow is backdrop).
std::vector<bool> backdrop_alone(const SHOP_PHOTO& photo, double margin);

// Why the program may refuse to measure the photograph of a frame with
// clear lenses, in words; none when it must measure it. It may when nothing
// in the picture stands out from the backdrop, and when the left lens's rim,
// as the JPEG shows it, leaves a gap even at the highest threshold the
// measuring may take: there no walk along the lens is sure to stop at the
// rim. A rim that closes the lens at that threshold, however thin, gives a
// measure.
std::optional<std::string> why_it_may_be_refused(const SHOP_PHOTO& photo);

// A frame record of the photograph as a shop's catalogue holds it: product
// `id`, the JPEG bytes, the stated sizes in millimetres (the collection
// measured in millimetres), a maker who does not record frame heights, and
// no analysis values at all. The connection is never opened.
std::shared_ptr<EXT_GLASSES> record_without_values(MYSQL_DB& db, const SHOP_PHOTO& photo, int id,
                                                   const CATALOGUE_SIZES& stated);

// The same, the row stating the photograph's true lens width alone.
std::shared_ptr<EXT_GLASSES> record_without_values(MYSQL_DB& db, const SHOP_PHOTO& photo, int id = 31);

}  // namespace shop_frame_photos
