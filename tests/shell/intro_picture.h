#pragma once
// A test picture whose every pixel tells where it lies: red grows with the
// column, green with the row, blue is fixed. A grab of a window can so be
// checked pixel by pixel against where the picture should have been drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "imaging/bitmap_intern.h"
#include "imaging/png_codec.h"

namespace intro_picture {

inline constexpr int width = 60;
inline constexpr int height = 40;

inline std::uint32_t rgb_at(int column, int row) {
    const auto red = static_cast<std::uint32_t>(40 + 3 * column);
    const auto green = static_cast<std::uint32_t>(30 + 4 * row);
    const std::uint32_t blue = 200;
    return (red << 16) | (green << 8) | blue;
}

// The picture as PNG file bytes.
inline std::string png() {
    BITMAPINTERN bitmap = BITMAPINTERN::make_canvas(width, height);
    for (int r = 0; r < height; ++r) {
        std::uint8_t* row = bitmap.row(r);
        for (int c = 0; c < width; ++c) {
            const std::uint32_t rgb = rgb_at(c, r);
            row[3 * c] = static_cast<std::uint8_t>(rgb & 0xFF);
            row[3 * c + 1] = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
            row[3 * c + 2] = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
        }
    }
    std::string bytes;
    EXPECT_TRUE(codec::encode_png_string(bitmap, bytes).ok());
    return bytes;
}

}  // namespace intro_picture
