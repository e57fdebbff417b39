#pragma once
// Frame photographs drawn by code: the front view of a spectacle frame on an
// even background, as a catalogue photographer would take it. The demo
// catalogue stores them as its frame photos, and the tests and benchmarks of
// the frame analysis use them as pictures whose measures are known exactly:
// every picture comes with the symmetry axis, the frame's edges, the upper
// edge and the box of the left lens that the drawing put there.
//
// The frame is mirror-symmetric about the picture's middle (column
// width / 2) and its left lens covers the point (height / 2, width / 4),
// where the lens-box measurement starts. Shapes: round, oval, rectangular,
// cat-eye and rimless; rims of plastic (plain colours or tortoise-shell) or
// thin metal, with bridge and temple stubs, some with tinted lenses; a light
// background, a few dark ones. Edges are anti-aliased (2 x 2 samples a
// pixel) and the background carries a faint gradient, a soft shadow and a
// little noise, so the pictures behave like photographs under JPEG.
//
// A tinted lens is drawn as a catalogue keeps it: every pixel inside the
// lens opening of one exact colour, which no other pixel of the picture
// has. The try-on recognises the lens by that colour and shows it on the
// face, so such a photograph is stored losslessly (PNG): JPEG would blur
// the colour.
//
// Everything follows from the style, and a style from a seed: the same seed
// gives the same picture, byte for byte, on every machine.
#include <cstdint>
#include <optional>
#include <string>

#include "imaging/jpeg_codec.h"
#include "imaging/pixel.h"

namespace frame_drawing {

enum class SHAPE { round, oval, rectangular, cat_eye, rimless };
enum class RIM { plastic, metal, none };

struct FRAME_STYLE {
    SHAPE shape = SHAPE::oval;
    RIM rim = RIM::plastic;
    bool tortoise = false;
    // The rim's colour (for tortoise-shell the dark tone); for a rimless
    // frame the colour of the metal bridge and mounts.
    PIXEL rim_colour{20, 20, 22};
    // The catalogue's word for the colour ("schwarz", "havanna", ...).
    std::string colour_word = "schwarz";
    PIXEL background{242, 242, 240};
    bool dark_background = false;
    // The tint of the lenses and how strongly it covers the background
    // (0..1); none: clear.
    std::optional<PIXEL> tint;
    double tint_strength = 0.0;

    // Picture size in pixels (the width even).
    int width = 1000, height = 460;
    // Half width and half height of the lens opening, and the rim's
    // thickness, in pixels.
    double lens_half_width = 170.0, lens_half_height = 110.0, rim_thickness = 12.0;
    // How far the lens centre sits below the picture's middle row.
    double lens_drop = 0.0;
    // Exponent of the lens outline (2 an ellipse, higher towards a rectangle).
    int roundness = 2;
    // Lift of the outer upper corner for cat-eye frames (0: none).
    double corner_lift = 0.0;
    // Seed of the tortoise-shell pattern and of the picture's grain.
    std::uint32_t grain = 0;
};

// A style chosen from the seed; index picks the picture within one seed's
// series, so that a catalogue of n frames is the series 0 .. n - 1.
FRAME_STYLE random_style(std::uint32_t seed, int index);

// What the drawing put into the picture, in pixels (rows from the top,
// columns from the left), classified at the pixel centres.
struct FRAME_TRUTH {
    // The outermost frame columns (rows 1 .. height - 2, as the edge search
    // looks) and the middle between them, a half going to the right.
    int left_edge = 0, right_edge = 0, symmetry_axis = 0;
    // The topmost frame row in the columns up to the axis.
    int upper_edge = 0;
    // The left lens opening: its first and last clear column and row.
    int opening_left = 0, opening_right = 0, opening_top = 0, opening_bottom = 0;

    // The lens box as the catalogue counts it: across, from one pixel
    // beyond the first rim pixel on the left of the opening to one beyond
    // the first on the right; down, from the first rim pixel above the
    // opening to the first below it.
    int lens_box_width() const { return opening_right - opening_left + 4; }
    int lens_box_height() const { return opening_bottom - opening_top + 2; }
};

// The picture with what it shows.
struct FRAME_PHOTO {
    FRAME_STYLE style;
    int width = 0, height = 0;
    // width x height pixels, red, green, blue, row by row from the top.
    std::string rgb;
    FRAME_TRUTH truth;

    // The one colour of every pixel inside a tinted lens; none for clear
    // lenses.
    std::optional<PIXEL> lens_colour;
    // Grey thresholds for the analysis of this picture (grey = (r + g + b)
    // div 3): frame pixels and a tinted lens lie below lower_threshold,
    // clear lenses and background at or above it; background_median and
    // background_upper are the background's usual and brightest grey. For a
    // dark background they are those of the negative picture, which the
    // analysis works on.
    int lower_threshold = 0, background_median = 0, background_upper = 0;
    // The rim's thickness in pixels as drawn.
    double rim_thickness = 0.0;
    // The colour that names the frame: the rim colour (for tortoise-shell its
    // middle tone; for a rimless frame the metal parts').
    PIXEL frame_colour;
};

FRAME_PHOTO draw(const FRAME_STYLE& style);

// The picture reduced to the given width (area average), as RGB bytes;
// height in proportion, at least 1.
std::string reduced_rgb(const std::string& rgb, int width, int height, int new_width, int& new_height);

// JPEG (PNG) file bytes of RGB pixels through the program's codec (JPEG at
// the codec's quality unless another is asked); empty when the codec refuses.
std::string jpeg_bytes(const std::string& rgb, int width, int height, int quality = codec::jpeg_quality);
std::string png_bytes(const std::string& rgb, int width, int height);

// The format a catalogue stores the photograph in (an IMAGE_HELP format
// id): PNG when it shows a tinted lens, whose exact colour must survive,
// else JPEG.
int storage_format(const FRAME_PHOTO& photo);
// The photograph's file bytes in that format; empty when the codec refuses.
std::string stored_bytes(const FRAME_PHOTO& photo);

}  // namespace frame_drawing
