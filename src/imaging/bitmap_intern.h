#pragma once
// A decoded bitmap: the hub through which the bytes of one image-file format
// become the bytes of another. The JPEG, PNG and BMP decoders fill it and the
// encoders read it.
//
// Layout: `height` rows, row 0 the top row, each row as long as its pixels
// need and then padded to a multiple of four bytes. Pixels of 1, 2 and 4 bits
// are packed from the most significant bits of a byte down; an 8-bit pixel is
// one colour table index; a 24-bit pixel is blue, green, red. Bitmaps of up
// to 8 bits carry a colour table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/image_abstract.h"
#include "imaging/pixel.h"

class IMAGESTRING_BMP;
class IMAGESTRING_JPG;
class IMAGESTRING_PNG;

namespace codec {

// What a decoder or encoder answers: success, or why the bytes were refused.
struct OUTCOME {
    std::string failure;  // empty on success

    bool ok() const { return failure.empty(); }
    explicit operator bool() const { return ok(); }
    static OUTCOME refused(std::string why) { return OUTCOME{why.empty() ? "refused" : std::move(why)}; }
};

// The largest picture any decoder accepts: sides up to 32767 pixels and at
// most 64 million pixels, so a hostile header can never ask for gigabytes.
inline constexpr int max_side = 32767;
inline constexpr std::int64_t max_pixels = 64LL * 1000 * 1000;

// Whether a decoder may make a picture of this size.
inline bool size_acceptable(std::int64_t w, std::int64_t h) {
    return w >= 1 && h >= 1 && w <= max_side && h <= max_side && w * h <= max_pixels;
}

}  // namespace codec

class BITMAPINTERN : public IMAGE_ABSTRACT {
public:
    struct COLOUR {
        std::uint8_t red = 0, green = 0, blue = 0;
        friend bool operator==(const COLOUR&, const COLOUR&) = default;
    };

    static constexpr int standard_bitcount = 24;
    static constexpr double standard_bytecount = standard_bitcount / 8.0;

    // An empty bitmap (no pixels); decoders give it its size.
    BITMAPINTERN() = default;
    // A black 24-bit canvas of w x h pixels without colour table.
    static BITMAPINTERN make_canvas(int w, int h);

    // Resizes the bitmap: previous pixels and colours are discarded, the new
    // ones are all zero bytes. Bit counts are 1, 2, 4, 8 or 24; `colours` is
    // the size of the colour table (at most 2^bits; none for 24 bits).
    void setsize(int colours, int bits, int w, int h);

    int width() const override { return width_; }
    int height() const override { return height_; }
    int bitcount() const override { return bitcount_; }
    bool is_empty() const { return width_ == 0; }

    // Bytes of one stored row (a multiple of four).
    std::size_t row_stride() const { return stride_; }
    // The first byte of row `row` (row 0 at the top).
    std::uint8_t* row(int r) { return rows_.data() + static_cast<std::size_t>(r) * stride_; }
    const std::uint8_t* row(int r) const { return rows_.data() + static_cast<std::size_t>(r) * stride_; }
    // The first byte of row 0.
    std::uint8_t* imagedata() { return rows_.data(); }
    const std::uint8_t* imagedata() const { return rows_.data(); }

    std::vector<COLOUR>& colour_table() { return colours_; }
    const std::vector<COLOUR>& colour_table() const { return colours_; }
    // The colour table index of a pixel of a bitmap of up to 8 bits.
    int index_at(int r, int c) const;
    // The colour of a pixel (alpha 0); an index beyond the colour table reads black.
    PIXEL getrgb(int r, int c) const;

    // The bytes of the pixel rows: the row length times the height.
    std::size_t size_used_for_imagedata() const { return rows_.size(); }
    // The same number of pixel-row bytes and the same bytes; size, bit count
    // and colour tables are not compared (black 1 x 8 and 2 x 4 canvases are equal).
    bool is_equal(const BITMAPINTERN& other) const;

    // The same picture as a 24-bit bitmap (a copy when it is one already).
    BITMAPINTERN to_24bit() const;

    // The picture as BMP, JPEG or PNG image-file strings.
    IMAGESTRING_BMP bmpform() const;
    IMAGESTRING_JPG jpgform() const;
    IMAGESTRING_PNG pngform() const;

private:
    int width_ = 0;
    int height_ = 0;
    int bitcount_ = 0;
    std::size_t stride_ = 0;
    std::vector<COLOUR> colours_;
    std::vector<std::uint8_t> rows_;
};
