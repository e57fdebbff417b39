#pragma once
// A picture as a camera hands it out, for the fixture camera of the page
// tests: the test pattern, packed as a device-independent bitmap.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "../imaging/image_test_support.h"
#include "platform/acquisition.h"

inline std::vector<std::uint8_t> camera_picture(int width = 320, int height = 360) {
    const std::string rgb = image_test::rgb_of(width, height, image_test::pattern);
    return acquisition::pack_rgb_as_dib(std::span(reinterpret_cast<const std::uint8_t*>(rgb.data()), rgb.size()),
                                        width, height);
}
