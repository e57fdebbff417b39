#pragma once
// A bitmap handed over by an image acquisition device, and its conversion
// into the bytes of a BMP file. A packed bitmap is the 40-byte Windows bitmap
// information header, the colour table and the pixel rows; a BMP file is the
// same with the 14-byte file header in front. The conversion trusts nothing
// in the bitmap: every field is checked and every length is measured against
// the block before a byte is copied.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/acquisition.h"

namespace dib {

// Where the parts of a checked packed bitmap lie.
struct LAYOUT {
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative for rows stored top-down
    std::uint16_t bitcount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colours = 0;       // entries of the colour table
    std::uint64_t image_size = 0;    // bytes of pixel data
    std::uint64_t pixel_offset = 0;  // in the BMP file: 14 + 40 + 4 × colours
    std::uint64_t file_size = 0;     // of the BMP file
};

// The layout of a packed bitmap, or nothing when the bitmap is malformed:
// a header size other than 40, width not above 0, height 0, a bit count
// outside 1, 4, 8, 24 and 32, more than 256 colours, a compression other
// than none and run-length coding of its own bit count, a compressed bitmap
// without its size, or a block too short for its header, colour table and
// pixels.
std::optional<LAYOUT> inspect(std::span<const std::uint8_t> block);

// The complete BMP file of a packed bitmap, or nothing when it is malformed.
// For an uncompressed bitmap the image size field of the copied header is
// set to the computed size.
std::optional<std::string> to_bmp_string(std::span<const std::uint8_t> block);

}  // namespace dib

// One acquired bitmap, kept whole until the record is destroyed, which frees
// it. Its content is the BMP file of the bitmap, made in memory.
class IMAGE_DIB {
public:
    // Takes over the handle; it must hold a bitmap ("non_void").
    explicit IMAGE_DIB(PACKED_DIB handle);

    // The bitmap's size and depth as its header states them; 0 when the
    // block is too short for a header. The height is counted in rows
    // whichever way they are stored.
    int width() const;
    int height() const;
    int bitcount() const;
    std::int64_t pixel_count() const { return static_cast<std::int64_t>(width()) * height(); }
    bool has_alpha() const { return false; }

    // The BMP file bytes: those given to `set_content_cache`, otherwise the
    // bitmap converted anew on every call; nothing for a malformed bitmap.
    std::optional<std::string> content() const;
    void set_content_cache(std::string bytes) { content_cache_ = std::move(bytes); }

    const PACKED_DIB& handle_ptr() const { return handle_; }

private:
    PACKED_DIB handle_;
    std::optional<std::string> content_cache_;
};
