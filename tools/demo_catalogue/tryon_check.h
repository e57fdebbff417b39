#pragma once
// What a catalogue frame looks like on a face, measured: one frame laid on a
// portrait the way the try-on page does it (its own lens kept, then the
// lenses filled with a tint, then a reflection texture laid into them), each
// step compared with the bare portrait. The tool tryon_demo runs it over a
// whole catalogue, the tests over a table of frames of every kind.
//
// A frame with a tinted lens (a stored lens colour) must show that tint at
// both pupils with its own lens kept, partly, so that the eye shows
// through; a clear lens leaves the pupils as they were.
#include <memory>
#include <string>

#include "imaging/image_processable.h"
#include "tryon/records/ext_glasses.h"
#include "tryon/records/ext_portrait.h"

namespace demo_catalogue {

// The pupils of a portrait (columns and rows) and the pupil distance.
struct EYES {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double pd_mm = 63.0;
};

// The pupils of the shipped test portrait (default_portrait.jpg).
inline constexpr EYES test_portrait_eyes{203, 246, 315, 253, 63.0};

// The portrait of the picture file with its pupils placed; null when the
// file holds no picture.
std::shared_ptr<EXT_PORTRAIT> portrait_with_eyes(const std::string& file, const EYES& eyes);

struct TRYON_CHECK {
    // The try-on refused the photograph and painted nothing.
    bool unusable = false;
    // Pixels the frame changed around the eyes (its own lens kept).
    int frame_pixels = 0;
    // The frame stores a lens colour: its lens is tinted.
    bool tinted = false;
    // How far its own lens moved the colour at each pupil (largest channel
    // difference of the 5 x 5 means), and whether at both pupils the colour
    // now lies between the bare portrait's and the lens colour, not on the
    // lens colour itself: the tint shows and the eye shows through.
    int own_lens_left = 0, own_lens_right = 0;
    bool own_lens_partial = false;
    // Of those, pixels that show the photo's background (an even grey of
    // the background's brightness where the face was something else).
    int background_pieces = 0;
    // How far a red lens fill moved the colour at each pupil towards red
    // (the rise of red over green in the 5 x 5 means): a chosen tint
    // replaces the frame's own.
    int lens_change_left = 0, lens_change_right = 0;
    // The lens fill failed and the page would fall back to the frame's own lens.
    bool lens_fill_failed = false;
    // Pixels the reflection changed on the lens pixels and elsewhere.
    int reflection_inside = 0, reflection_outside = 0;

    // On the face, cut from its background, taking a tint and a reflection.
    bool is_right() const;
    std::string describe() const;
};

// The checks of one frame on the portrait; the portrait is left bare.
TRYON_CHECK check_tryon(const std::shared_ptr<EXT_GLASSES>& frame, const std::shared_ptr<EXT_PORTRAIT>& portrait,
                        const IMAGE_PROCESSABLE& texture);

// The columns a frame changed: the first and the last where the painted
// portrait differs from the bare one; -1 for both when none differs.
struct CHANGED_COLUMNS {
    int left = -1, right = -1;
    int width() const { return left < 0 ? 0 : right - left + 1; }
};
CHANGED_COLUMNS changed_columns(const IMAGE_PROCESSABLE& bare, const IMAGE_PROCESSABLE& painted);

// The frame laid on the portrait with its own lens, at the eyes' centre,
// as the try-on page lays it: the columns it covers (none when the
// photograph was refused). The portrait is left bare.
CHANGED_COLUMNS columns_on_face(const std::shared_ptr<EXT_GLASSES>& frame, const std::shared_ptr<EXT_PORTRAIT>& portrait);

}  // namespace demo_catalogue
