#pragma once
// Shared by the catalogue record tests: the toolkit application object that
// images need (made, never initialised, so no display is needed), image-file
// bytes of small pictures, and the prototypes the frame record hands to the
// rows.
#include "imaging/icon_in_fox.h"
#include "imaging/image_help.h"
#include "imaging/image_in_fox.h"
#include "settings/single_fox_application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace records_test {

class FOX_ENVIRONMENT : public ::testing::Environment {
public:
    void SetUp() override { scope_ = std::make_unique<FOX_APPLICATION_SCOPE>(FOX_APPLICATION_SCOPE::DISPLAY::none); }
    void TearDown() override { scope_.reset(); }

private:
    std::unique_ptr<FOX_APPLICATION_SCOPE> scope_;
};

// The file bytes, in the format, of a w x h picture of one colour.
inline std::string picture_bytes(int format, int w, int h, unsigned char red = 255, unsigned char green = 255,
                                 unsigned char blue = 255) {
    std::string rgb;
    for (int i = 0; i < w * h; ++i) rgb += {static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue)};
    IMAGE_IN_FOX image;
    image.make_from_rawdata(rgb, w, h);
    return image.to_string(format);
}

inline std::shared_ptr<IMAGE_PROCESSABLE> image_prototype() { return std::make_shared<IMAGE_IN_FOX>(); }
inline std::shared_ptr<IMAGE_PROCESSABLE> icon_prototype() { return std::make_shared<ICON_IN_FOX>(); }

}  // namespace records_test
