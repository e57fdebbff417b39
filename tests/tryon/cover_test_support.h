#pragma once
// Shared by the cover tests: a foreground source, that is a toolkit image
// with an alpha plane and an excluded (lens) colour.
#include <functional>
#include <memory>
#include <string>

#include "imaging/image_test_support.h"

namespace cover_test {

using ALPHA_AT = std::function<int(int r, int c)>;

// A w x h picture of the colours, its alpha plane from the function.
inline std::shared_ptr<IMAGE_IN_FOX> source_of(int w, int h, const image_test::COLOUR_AT& colour,
                                               const ALPHA_AT& alpha, const PIXEL& lens) {
    auto image = image_test::fox_image(w, h, colour);
    std::string plane;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) plane += static_cast<char>(alpha(r, c));
    image->set_alpha(plane);
    image->set_excluded_pix(lens);
    return image;
}

}  // namespace cover_test
