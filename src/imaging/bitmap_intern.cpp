/*
 * Holds the pixels of a decoded picture in padded rows and answers questions about them. setsize
 * fixes the geometry that index_at, getrgb and to_24bit rely on, so it comes before any pixel is
 * written. The three form methods hand the finished bitmap to the image-string classes.
 */
#include "imaging/bitmap_intern.h"

#include <algorithm>
#include <cstring>

#include "imaging/imagestring.h"
#include "imaging/imagestring_bmp.h"

BITMAPINTERN BITMAPINTERN::make_canvas(int w, int h) {
    require(w >= 1 && h >= 1, "BITMAPINTERN.make_canvas: positive");
    BITMAPINTERN result;
    result.setsize(0, standard_bitcount, w, h);
    return result;
}

void BITMAPINTERN::setsize(int colours, int bits, int w, int h) {
    require(bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 24, "BITMAPINTERN.setsize: bitcount_possible");
    require(w >= 0 && h >= 0 && w <= codec::max_side && h <= codec::max_side, "BITMAPINTERN.setsize: size_possible");
    require(colours >= 0 && (bits == 24 ? colours == 0 : colours <= (1 << bits)), "BITMAPINTERN.setsize: colours_fit");
    std::size_t bits_per_row = static_cast<std::size_t>(w) * static_cast<std::size_t>(bits);
    // Bits are rounded up to whole bytes, then to a multiple of four: 5 pixels of 24 bits take 15
    // bytes and get a stride of 16.
    std::size_t stride = ((bits_per_row + 7) / 8 + 3) / 4 * 4;
    // The vector starts zeroed, which makes a new canvas black. It is built before any member
    // changes, so a failed allocation here leaves the bitmap as it was.
    std::vector<std::uint8_t> rows(stride * static_cast<std::size_t>(h));
    rows_ = std::move(rows);
    colours_.assign(static_cast<std::size_t>(colours), COLOUR{});
    width_ = w;
    height_ = h;
    bitcount_ = bits;
    stride_ = stride;
}

int BITMAPINTERN::index_at(int r, int c) const {
    require(bitcount_ <= 8, "BITMAPINTERN.index_at: has_colour_table");
    require(r >= 0 && r < height_ && c >= 0 && c < width_, "BITMAPINTERN.index_at: is_position");
    const std::uint8_t* line = row(r);
    if (bitcount_ == 8) return line[c];
    int per_byte = 8 / bitcount_;
    // The leftmost pixel sits in the highest bits. With 2 bits and c = 5, the pixel is the second
    // one in byte 1, so the shift is 8 - 2 * 2 = 4.
    int shift = 8 - bitcount_ * (c % per_byte + 1);
    return (line[c / per_byte] >> shift) & ((1 << bitcount_) - 1);
}

PIXEL BITMAPINTERN::getrgb(int r, int c) const {
    require(r >= 0 && r < height_ && c >= 0 && c < width_, "BITMAPINTERN.getrgb: is_position");
    if (bitcount_ == 24) {
        const std::uint8_t* p = row(r) + 3 * static_cast<std::size_t>(c);
        return PIXEL(p[2], p[1], p[0]);
    }
    auto index = static_cast<std::size_t>(index_at(r, c));
    // The colour table may hold fewer entries than the bit count can address.
    if (index >= colours_.size()) return PIXEL();
    const COLOUR& colour = colours_[index];
    return PIXEL(colour.red, colour.green, colour.blue);
}

bool BITMAPINTERN::is_equal(const BITMAPINTERN& other) const {
    // Empty bitmaps skip memcmp, since data() of an empty vector may be null.
    return rows_.size() == other.rows_.size() &&
           (rows_.empty() || std::memcmp(rows_.data(), other.rows_.data(), rows_.size()) == 0);
}

BITMAPINTERN BITMAPINTERN::to_24bit() const {
    if (bitcount_ == 24) return *this;
    BITMAPINTERN result;
    result.setsize(0, 24, width_, height_);
    for (int r = 0; r < height_; ++r) {
        std::uint8_t* out = result.row(r);
        for (int c = 0; c < width_; ++c) {
            auto index = static_cast<std::size_t>(index_at(r, c));
            // Same fallback to black as getrgb, so both give the same colour for an index without
            // an entry.
            COLOUR colour = index < colours_.size() ? colours_[index] : COLOUR{};
            *out++ = colour.blue;
            *out++ = colour.green;
            *out++ = colour.red;
        }
    }
    return result;
}

IMAGESTRING_BMP BITMAPINTERN::bmpform() const { return IMAGESTRING_BMP::make_from_bmi(*this); }

IMAGESTRING_JPG BITMAPINTERN::jpgform() const { return IMAGESTRING_JPG::make_from_bmi(*this); }

IMAGESTRING_PNG BITMAPINTERN::pngform() const { return IMAGESTRING_PNG::make_from_bmi(*this); }
