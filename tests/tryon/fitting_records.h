#pragma once
// Try-on records for tests; the test program makes the toolkit application
// object. A frame record holding the synthetic frame
// picture of frame_test with stored analysis values that make it 4 pixels
// per millimetre, portrait records of plain skin with the eyes placed by
// hand, and where a painted frame landed in a portrait.
#include <algorithm>
#include <memory>
#include <string>

#include "database/mysql_db.h"
#include "frame_test_support.h"
#include "portrait_pictures.h"
#include "tryon/records/ext_glasses.h"
#include "tryon/records/ext_portrait.h"

namespace fitting_test {

inline const PIXEL skin(205, 170, 150);

// The frame of frame_test::FRAME_PICTURE (outer columns 15..184, upper edge
// row 30, lens box 60 rows for a lens height of 15 mm) as product `id` of a
// connection that is never opened; the photograph is held as bytes.
inline std::shared_ptr<EXT_GLASSES> frame_record(MYSQL_DB& db, int id = 7) {
    auto record = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());
    record->produkt().set_id(id);
    record->produkt().scheibenhoehe = 15;
    record->produkt().scheibenbreite = 52;
    frame_test::put_stored_values(record->zusatzinfo());
    record->modell().set_bild_string(
        std::make_shared<const std::string>(portrait_test::bmp_of(frame_test::FRAME_PICTURE::width,
                                                                  frame_test::FRAME_PICTURE::height,
                                                                  frame_test::FRAME_PICTURE{})));
    return record;
}

// The frame's catalogue photograph shows no frame (plain light paper) and
// its catalogue row holds no analysis values, or keeps the ones it has: no
// try-on lays it on a face.
inline void show_no_frame(EXT_GLASSES& frame, bool keep_values = false) {
    static const B_ZUSATZINFO no_values;
    if (!keep_values) frame.zusatzinfo() = no_values;
    frame.modell().set_bild_string(std::make_shared<const std::string>(
        portrait_test::bmp_of(200, 120, [](int, int) { return PIXEL(250, 250, 250); })));
}

// A w x h portrait of plain skin with the eyes at e and the pupil distance
// in millimetres.
inline std::shared_ptr<EXT_PORTRAIT> portrait_record(int w, int h, portrait_test::EYES e, double pd = 65.0) {
    auto record = EXT_PORTRAIT::make_from_string(portrait_test::bmp_of(w, h, [](int, int) { return skin; }), nullptr,
                                                 std::make_shared<IMAGE_IN_FOX>());
    portrait_test::place(*record->proc_portrait(), e);
    record->proc_portrait()->set_apparent_eye_distance_in_mm(pd);
    return record;
}

// The box of the pixels that differ from plain skin.
struct PAINTED {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    int width() const { return right - left + 1; }
    // The topmost changed row among columns first..last.
    static int top_in(const IMAGE_PROCESSABLE& image, int first, int last) {
        for (int r = 0; r < image.height(); ++r)
            for (int c = first; c <= last; ++c)
                if (!image.item(r, c).has_same_rgb(skin)) return r;
        return -1;
    }
};

// The box of the positions (row, column) of a w x h picture where is_in holds.
template <typename IS_IN>
PAINTED box_where(int w, int h, IS_IN is_in) {
    PAINTED box;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            if (!is_in(r, c)) continue;
            box.left = std::min(box.left, c);
            box.right = std::max(box.right, c);
            box.top = std::min(box.top, r);
            box.bottom = std::max(box.bottom, r);
        }
    return box;
}

inline PAINTED painted_box(const IMAGE_PROCESSABLE& image) {
    return box_where(image.width(), image.height(),
                     [&](int r, int c) { return !image.item(r, c).has_same_rgb(skin); });
}

}  // namespace fitting_test
