#pragma once
// Portrait analyses and picture bytes made from synthetic pictures, with the
// eyes placed by hand. Needs the toolkit application object, which the test
// program makes (portrait_test_support.h makes one without a display).
#include <memory>
#include <string>

#include "imaging/image_test_support.h"
#include "tryon/analysis/proc_portrait.h"

namespace portrait_test {

inline std::string bmp_of(int w, int h, const image_test::COLOUR_AT& colour) {
    return image_test::fox_image(w, h, colour)->to_string(IMAGE_HELP::bmp);
}

inline std::shared_ptr<PROC_PORTRAIT> portrait(int w, int h, const image_test::COLOUR_AT& colour = image_test::pattern) {
    auto analysis = std::make_shared<PROC_PORTRAIT>();
    const bool loaded = analysis->make_special(bmp_of(w, h, colour), IMAGE_IN_FOX());
    EXPECT_TRUE(loaded);
    return analysis;
}

struct EYES {
    int x1, y1, x2, y2;
};

inline void place(PROC_PORTRAIT& p, EYES e) {
    p.eye_x().put(e.x1, 1);
    p.eye_y().put(e.y1, 1);
    p.eye_x().put(e.x2, 2);
    p.eye_y().put(e.y2, 2);
}

}  // namespace portrait_test
