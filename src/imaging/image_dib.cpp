/*
 * Checks a packed bitmap and turns it into the bytes of a BMP file. `inspect` reads the header
 * fields, refuses what does not fit the rules and computes the sizes in 64 bits; `to_bmp_string`
 * builds on that layout alone. IMAGE_DIB owns the handle and converts on demand, while its size
 * and depth getters read the raw header without passing through `inspect`.
 */
#include "imaging/image_dib.h"

#include <cstdlib>
#include <utility>

#include "settings/contract.h"

namespace dib {

namespace {

constexpr std::size_t info_header_size = acquisition::info_header_size;
constexpr std::size_t file_header_size = 14;
constexpr std::uint32_t compression_none = 0;
constexpr std::uint32_t compression_rle8 = 1;
constexpr std::uint32_t compression_rle4 = 2;

// Builds the value by shifts, so neither the byte order of the machine nor the alignment of the
// block matters. The span does not check its index: the caller must know that at + 3 lies inside.
std::uint32_t read_u32(std::span<const std::uint8_t> block, std::size_t at) {
    return static_cast<std::uint32_t>(block[at]) | static_cast<std::uint32_t>(block[at + 1]) << 8 |
           static_cast<std::uint32_t>(block[at + 2]) << 16 | static_cast<std::uint32_t>(block[at + 3]) << 24;
}

std::int32_t read_i32(std::span<const std::uint8_t> block, std::size_t at) {
    return static_cast<std::int32_t>(read_u32(block, at));
}

std::uint16_t read_u16(std::span<const std::uint8_t> block, std::size_t at) {
    return static_cast<std::uint16_t>(block[at] | block[at + 1] << 8);
}

// Overwrites four existing bytes, lowest first. Higher bits of the value are dropped, so it must
// fit in 32 bits.
void put_u32(std::string& out, std::size_t at, std::uint64_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool is_supported_compression(std::uint32_t compression, std::uint16_t bitcount, std::int32_t height) {
    if (compression == compression_none) return true;
    // Run-length coded bitmaps are stored bottom-up only.
    if (height < 0) return false;
    return (compression == compression_rle8 && bitcount == 8) || (compression == compression_rle4 && bitcount == 4);
}

}  // namespace

std::optional<LAYOUT> inspect(std::span<const std::uint8_t> block) {
    if (block.size() < info_header_size) return std::nullopt;
    if (read_u32(block, 0) != info_header_size) return std::nullopt;
    LAYOUT layout;
    layout.width = read_i32(block, 4);
    layout.height = read_i32(block, 8);
    layout.bitcount = read_u16(block, 14);
    layout.compression = read_u32(block, 16);
    const std::uint32_t stored_image_size = read_u32(block, 20);
    layout.colours = read_u32(block, 32);

    if (layout.width <= 0 || layout.height == 0) return std::nullopt;
    const std::uint16_t b = layout.bitcount;
    if (b != 1 && b != 4 && b != 8 && b != 24 && b != 32) return std::nullopt;
    if (!is_supported_compression(layout.compression, b, layout.height)) return std::nullopt;
    if (layout.colours > 256) return std::nullopt;
    // A count of 0 means a full table: 4 bits per pixel give 1 << 4 = 16 entries. At 24 and 32
    // bits it stays 0, no table.
    if (layout.colours == 0 && b <= 8) layout.colours = 1u << b;

    if (layout.compression == compression_none) {
        const std::uint64_t rows = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(layout.height)));
        // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, (240 + 31) /
        // 32 = 8 units, 32 bytes for 30 bytes of pixels.
        const std::uint64_t row_size = (static_cast<std::uint64_t>(layout.width) * b + 31) / 32 * 4;
        layout.image_size = row_size * rows;  // at most about 2^31 × 2^31 × 4: fits in 64 bits
    } else {
        // The length of run-length coded data does not follow from width and height, so the header
        // has to state it.
        if (stored_image_size == 0) return std::nullopt;
        layout.image_size = stored_image_size;
    }

    const std::uint64_t table_size = 4ull * layout.colours;
    const std::uint64_t packed_size = info_header_size + table_size + layout.image_size;
    // A block longer than needed is accepted; `to_bmp_string` leaves the surplus out.
    if (packed_size > block.size()) return std::nullopt;
    layout.pixel_offset = file_header_size + info_header_size + table_size;
    layout.file_size = file_header_size + packed_size;
    // The size field of the BMP file header has only 32 bits.
    if (layout.file_size > 0xFFFFFFFFull) return std::nullopt;
    return layout;
}

std::optional<std::string> to_bmp_string(std::span<const std::uint8_t> block) {
    std::optional<LAYOUT> layout = inspect(block);
    if (!layout) return std::nullopt;

    std::string file(file_header_size, '\0');
    file[0] = 'B';
    file[1] = 'M';
    put_u32(file, 2, layout->file_size);
    put_u32(file, 10, layout->pixel_offset);  // bytes 6 to 9 are the two reserved words, 0
    // The length is the packed size that `inspect` has measured against the block, so the copy
    // stays inside it.
    file.append(reinterpret_cast<const char*>(block.data()), layout->file_size - file_header_size);
    // Must follow the append, which brings in the header bytes overwritten here.
    if (layout->compression == compression_none) put_u32(file, file_header_size + 20, layout->image_size);
    return file;
}

}  // namespace dib

IMAGE_DIB::IMAGE_DIB(PACKED_DIB handle) : handle_(std::move(handle)) {
    // Tests the member, since the parameter has been moved from by now.
    require(handle_.is_held(), "IMAGE_DIB.make: non_void");
}

int IMAGE_DIB::width() const {
    std::span<const std::uint8_t> block = handle_.bytes();
    return block.size() < dib::info_header_size ? 0 : dib::read_i32(block, 4);
}

int IMAGE_DIB::height() const {
    std::span<const std::uint8_t> block = handle_.bytes();
    if (block.size() < dib::info_header_size) return 0;
    std::int32_t stored = dib::read_i32(block, 8);
    // INT32_MIN has no positive counterpart; no real bitmap comes near it.
    return stored == INT32_MIN ? INT32_MAX : std::abs(stored);
}

int IMAGE_DIB::bitcount() const {
    std::span<const std::uint8_t> block = handle_.bytes();
    return block.size() < dib::info_header_size ? 0 : dib::read_u16(block, 14);
}

std::optional<std::string> IMAGE_DIB::content() const {
    // Cached bytes are returned as they were given, without a check that they match the bitmap.
    if (content_cache_) return content_cache_;
    return dib::to_bmp_string(handle_.bytes());
}
