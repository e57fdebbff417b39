#pragma once
// A view of a pixel buffer owned by someone else: where it starts, how many
// pixels wide and high it is, how many bytes a pixel has (3: red, green,
// blue; 4: red, green, blue and a fourth byte the kernels never touch) and
// how many bytes lie from the start of one row to the start of the next.
// Holding the sizes by name keeps width and height from being swapped on
// the way into a kernel.
#include <cstddef>
#include <cstdint>
#include <type_traits>

template <typename BYTE>
struct BASIC_PIXEL_VIEW {
    BYTE* data = nullptr;
    int width = 0;
    int height = 0;
    int channels = 3;
    std::ptrdiff_t row_stride = 0;

    BYTE* row(int r) const { return data + static_cast<std::ptrdiff_t>(r) * row_stride; }
    BYTE* pixel(int r, int c) const { return row(r) + static_cast<std::ptrdiff_t>(c) * channels; }
    std::int64_t pixel_count() const { return static_cast<std::int64_t>(width) * height; }

    // A buffer of 3 or 4 channels, at least 1 × 1, whose rows hold their pixels.
    bool is_valid() const {
        return data != nullptr && width >= 1 && height >= 1 && (channels == 3 || channels == 4) &&
               row_stride >= static_cast<std::ptrdiff_t>(width) * channels;
    }

    // A writable view is also a read-only one.
    operator BASIC_PIXEL_VIEW<const BYTE>() const
        requires(!std::is_const_v<BYTE>)
    {
        return {data, width, height, channels, row_stride};
    }
};

using PIXEL_VIEW = BASIC_PIXEL_VIEW<const std::uint8_t>;
using MUTABLE_PIXEL_VIEW = BASIC_PIXEL_VIEW<std::uint8_t>;

// The view of a buffer whose rows follow one another without a gap.
template <typename BYTE>
BASIC_PIXEL_VIEW<BYTE> packed_pixel_view(BYTE* data, int width, int height, int channels) {
    return {data, width, height, channels, static_cast<std::ptrdiff_t>(width) * channels};
}
