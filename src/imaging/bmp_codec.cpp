/*
 * Translates between BMP file bytes and BITMAPINTERN. Decoding first checks the header fields and
 * collects them in HEADER, then sizes a local bitmap, loads its colour table and fills its rows
 * from plain or run-length-coded data; the caller's bitmap receives the result only when every
 * step succeeded. Encoding writes an uncompressed file with its rows bottom-up. A separate helper
 * turns top-first RGB rows into padded, bottom-up BGR rows.
 */
#include "imaging/bmp_codec.h"

#include <cstdint>
#include <cstring>

#include "settings/contract.h"

namespace codec {
namespace {

constexpr std::int64_t file_header_size = 14;
constexpr std::int64_t info_header_size = 40;
constexpr std::uint32_t compression_none = 0;
constexpr std::uint32_t compression_rle8 = 1;
constexpr std::uint32_t compression_rle4 = 2;

// Assembles the little-endian value byte by byte, so neither alignment nor the byte order of the
// machine matters. The caller must have checked that four bytes are there: 36 04 00 00 in
// hexadecimal reads as 1078.
std::uint32_t read_u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::int32_t read_i32(const std::uint8_t* p) { return static_cast<std::int32_t>(read_u32(p)); }
std::uint16_t read_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Overwrites four bytes in place; the string must already be long enough.
void write_u32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}
void write_u16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

// Length of a stored row including its padding, by the same rule as BITMAPINTERN::setsize: 10
// pixels of 4 bits need 5 bytes and occupy 8.
std::int64_t row_bytes(std::int64_t w, int bits) { return ((w * bits + 7) / 8 + 3) / 4 * 4; }

// The header fields that decide how the pixel data is read.
struct HEADER {
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive here
    bool top_down = false;
    int bits = 0;
    std::uint32_t compression = 0;
    std::int64_t colours = 0;  // colour table entries, for up to 8 bits
    // Counted from the start of the file, as is the offset of the pixel data.
    std::int64_t palette_at = 0;
    std::int64_t offset = 0;
};

// Fills h and refuses whatever the pixel readers could not handle. They rely on its checks of
// size, bit count, compression and offset and do not repeat them.
OUTCOME read_header(const std::uint8_t* data, std::int64_t length, HEADER& h) {
    // Covers the fixed-position reads below, the last of which ends at byte 49.
    if (length < file_header_size + info_header_size) return OUTCOME::refused("BMP: file shorter than its headers");
    if (data[0] != 'B' || data[1] != 'M') return OUTCOME::refused("BMP: no BM signature");
    std::int64_t info_size = read_u32(data + 14);
    if (info_size < info_header_size || info_size > 124) return OUTCOME::refused("BMP: unsupported information header size");
    if (file_header_size + info_size > length) return OUTCOME::refused("BMP: information header beyond the end of the file");
    std::int32_t width = read_i32(data + 18);
    std::int32_t height = read_i32(data + 22);
    h.bits = read_u16(data + 28);
    h.compression = read_u32(data + 30);
    std::uint32_t colours_used = read_u32(data + 46);
    if (height == INT32_MIN) return OUTCOME::refused("BMP: impossible height");
    h.width = width;
    h.top_down = height < 0;
    // The sign of the height only gives the row order: -2 means two rows, top row first. It is
    // widened before the negation, so the result always fits.
    h.height = h.top_down ? -static_cast<std::int64_t>(height) : height;
    if (!size_acceptable(h.width, h.height)) return OUTCOME::refused("BMP: width or height out of range");
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24) return OUTCOME::refused("BMP: unsupported bit count");
    bool rle = h.compression == compression_rle8 || h.compression == compression_rle4;
    if (!(h.compression == compression_none || (h.compression == compression_rle8 && h.bits == 8) ||
          (h.compression == compression_rle4 && h.bits == 4)))
        return OUTCOME::refused("BMP: unsupported compression");
    if (rle && h.top_down) return OUTCOME::refused("BMP: run-length-coded rows must be stored bottom-up");
    h.palette_at = file_header_size + info_size;
    if (h.bits <= 8) {
        std::int64_t most = std::int64_t{1} << h.bits;
        // A count of zero stands for the full table, 256 entries at 8 bits. Bitmaps of up to 8
        // bits therefore have at least one colour, and index 0 is valid.
        h.colours = colours_used == 0 ? most : colours_used;
        if (h.colours > most) return OUTCOME::refused("BMP: more colours than the bit count allows");
    }
    h.offset = read_u32(data + 10);
    // With a 40-byte information header and 256 colours, the pixels can start at 14 + 40 + 1024 =
    // 1078 at the earliest. This also keeps the colour table inside the file, once the next check
    // has passed.
    if (h.offset < h.palette_at + 4 * h.colours) return OUTCOME::refused("BMP: pixel data overlaps the headers or colour table");
    if (h.offset > length) return OUTCOME::refused("BMP: pixel data offset beyond the end of the file");
    return {};
}

// Sets one colour table index of a 4- or 8-bit bitmap row.
void put_index(std::uint8_t* line, std::int64_t x, int bits, int index) {
    if (bits == 8) {
        line[x] = static_cast<std::uint8_t>(index);
    } else {
        // Two pixels share a byte, the even one in the high half. Clearing only its own half keeps
        // the neighbour: x = 3 changes the low half of byte 1.
        int shift = x % 2 == 0 ? 4 : 0;
        line[x / 2] = static_cast<std::uint8_t>((line[x / 2] & ~(0xF << shift)) | (index << shift));
    }
}

// Follows the run codes with a drawing position x, y. Pixels that the codes skip keep index 0,
// because setsize zeroed the rows. A refusal can leave the bitmap partly drawn; decode_bmp_string
// then drops it.
OUTCOME read_rle(const std::uint8_t* data, std::int64_t length, const HEADER& h, BITMAPINTERN& into) {
    const int bits = h.bits;
    std::int64_t pos = h.offset;
    std::int64_t x = 0;
    std::int64_t y = 0;  // stored row, 0 = bottom
    auto valid = [&](int index) { return index < h.colours; };
    // Call this only after y was checked against the height; it converts the bottom-up row number
    // to the top-down one of the bitmap.
    auto line = [&]() { return into.row(static_cast<int>(h.height - 1 - y)); };
    while (pos + 2 <= length) {
        int count = data[pos];
        int value = data[pos + 1];
        pos += 2;
        if (count > 0) {  // a run of `count` pixels
            if (y >= h.height || x + count > h.width) return OUTCOME::refused("BMP: run beyond the picture");
            // At 4 bits the byte holds two alternating indices: count 5 with value 0x12 draws 1,
            // 2, 1, 2, 1.
            int first = bits == 8 ? value : value >> 4;
            int second = bits == 8 ? value : value & 0xF;
            // The second index counts only if the run is long enough to use it.
            if (!valid(first) || (count > 1 && !valid(second))) return OUTCOME::refused("BMP: colour index beyond the colour table");
            std::uint8_t* out = line();
            for (int k = 0; k < count; ++k) put_index(out, x++, bits, k % 2 == 0 ? first : second);
        } else if (value == 0) {  // end of line
            x = 0;
            // y may now equal the height, as after the top row. That is no error until something
            // is drawn there, so the drawing branches check it.
            ++y;
        } else if (value == 1) {  // end of picture
            return {};
        } else if (value == 2) {  // move right and up
            if (pos + 2 > length) return OUTCOME::refused("BMP: run data cut short");
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
            // Positions just past the right edge or the top row are accepted, since nothing is
            // drawn yet.
            if (x > h.width || y > h.height) return OUTCOME::refused("BMP: run beyond the picture");
        } else {  // `value` pixels stored as they are, padded to an even byte count
            // Here value is at least 3. Five pixels of 4 bits take 3 bytes, and one padding byte
            // follows.
            std::int64_t bytes = bits == 8 ? value : (value + 1) / 2;
            if (pos + bytes > length) return OUTCOME::refused("BMP: run data cut short");
            if (y >= h.height || x + value > h.width) return OUTCOME::refused("BMP: run beyond the picture");
            std::uint8_t* out = line();
            for (int k = 0; k < value; ++k) {
                int index = bits == 8 ? data[pos + k] : (k % 2 == 0 ? data[pos + k / 2] >> 4 : data[pos + k / 2] & 0xF);
                if (!valid(index)) return OUTCOME::refused("BMP: colour index beyond the colour table");
                put_index(out, x++, bits, index);
            }
            // The padding byte was not part of the length check; if it is missing, pos passes the
            // end and the loop stops.
            pos += bytes + bytes % 2;
        }
    }
    return {};  // data ended without the end mark: keep what was there
}

OUTCOME read_plain(const std::uint8_t* data, std::int64_t length, const HEADER& h, BITMAPINTERN& into) {
    std::int64_t stride = row_bytes(h.width, h.bits);
    // The last row must be complete too, padding included.
    if (h.offset + stride * h.height > length) return OUTCOME::refused("BMP: pixel data cut short");
    std::int64_t used = (h.width * h.bits + 7) / 8;
    int spare_bits = static_cast<int>(used * 8 - h.width * h.bits);
    // Keeps just the bits of the last byte that belong to pixels: 10 pixels of 1 bit use 2 bytes
    // with 6 spare bits, giving the mask 0xC0.
    std::uint8_t last_mask = static_cast<std::uint8_t>(0xFF << spare_bits);
    for (std::int64_t i = 0; i < h.height; ++i) {
        const std::uint8_t* in = data + h.offset + i * stride;
        std::uint8_t* out = into.row(static_cast<int>(h.top_down ? i : h.height - 1 - i));
        std::memcpy(out, in, static_cast<std::size_t>(used));
        // Padding from the file must not reach the bitmap, because is_equal compares whole rows
        // and would tell equal pictures apart.
        out[used - 1] &= last_mask;
    }
    if (h.bits <= 8) {
        // A table may be smaller than the bit count allows: with 16 colours at 8 bits, a pixel of
        // 200 is refused.
        for (int r = 0; r < into.height(); ++r)
            for (int c = 0; c < into.width(); ++c)
                if (into.index_at(r, c) >= h.colours) return OUTCOME::refused("BMP: colour index beyond the colour table");
    }
    return {};
}

}  // namespace

OUTCOME decode_bmp_string(std::string_view bytes, BITMAPINTERN& into) {
    // Emptied first, so a refused file leaves no earlier picture behind.
    into = BITMAPINTERN();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    auto length = static_cast<std::int64_t>(bytes.size());
    HEADER h;
    if (OUTCOME header = read_header(data, length, h); !header) return header;

    BITMAPINTERN bitmap;
    bitmap.setsize(static_cast<int>(h.colours), h.bits, static_cast<int>(h.width), static_cast<int>(h.height));
    for (std::int64_t k = 0; k < h.colours; ++k) {
        const std::uint8_t* entry = data + h.palette_at + 4 * k;
        // File entries are blue, green, red and a fourth byte that is not used.
        bitmap.colour_table()[static_cast<std::size_t>(k)] = {entry[2], entry[1], entry[0]};
    }
    OUTCOME pixels = h.compression == compression_none ? read_plain(data, length, h, bitmap) : read_rle(data, length, h, bitmap);
    if (!pixels) return pixels;
    into = std::move(bitmap);
    return {};
}

// On refusal `out` keeps its old content, since the file is built in a local string.
OUTCOME encode_bmp_string(const BITMAPINTERN& bitmap, std::string& out) {
    const int bits = bitmap.bitcount();
    if (bitmap.is_empty()) return OUTCOME::refused("BMP: empty bitmap");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return OUTCOME::refused("BMP: bit count not writable");
    // The full table is written even if the bitmap has fewer colours; the missing entries stay
    // black. At 4 bits that is 16 entries or 64 bytes.
    const std::size_t colours = bits == 24 ? 0 : std::size_t{1} << bits;
    const std::size_t offset = bmp_standard_offset + 4 * colours;
    const std::size_t stride = bitmap.row_stride();
    const auto h = static_cast<std::size_t>(bitmap.height());
    // Fields not written below stay zero, among them the compression (none) and the number of
    // colours used, which read_header takes as a full table.
    std::string file(offset + stride * h, '\0');
    file[0] = 'B';
    file[1] = 'M';
    write_u32(file, 2, static_cast<std::uint32_t>(file.size()));
    write_u32(file, 10, static_cast<std::uint32_t>(offset));
    write_u32(file, 14, static_cast<std::uint32_t>(info_header_size));
    write_u32(file, 18, static_cast<std::uint32_t>(bitmap.width()));
    write_u32(file, 22, static_cast<std::uint32_t>(bitmap.height()));
    write_u16(file, 26, 1);
    write_u16(file, 28, static_cast<std::uint16_t>(bits));
    const auto& table = bitmap.colour_table();
    for (std::size_t k = 0; k < table.size() && k < colours; ++k) {
        std::size_t at = bmp_standard_offset + 4 * k;
        file[at] = static_cast<char>(table[k].blue);
        file[at + 1] = static_cast<char>(table[k].green);
        file[at + 2] = static_cast<char>(table[k].red);
    }
    for (std::size_t i = 0; i < h; ++i)
        std::memcpy(file.data() + offset + i * stride, bitmap.row(static_cast<int>(h - 1 - i)), stride);
    out = std::move(file);
    return {};
}

std::string rgb_rows_to_bmp_rows(std::string_view rgb, int w, int h) {
    require(w >= 1 && h >= 1, "rgb_rows_to_bmp_rows: size_pos");
    const auto width = static_cast<std::size_t>(w);
    const auto height = static_cast<std::size_t>(h);
    require(rgb.size() == 3 * width * height, "rgb_rows_to_bmp_rows: is_24bit_rgb_data");
    // The input rows have no padding, the output rows do: a width of 5 reads 15 bytes and writes
    // 16.
    const std::size_t stride = (3 * width + 3) / 4 * 4;
    std::string rows(stride * height, '\0');
    for (std::size_t i = 0; i < height; ++i) {
        // Output row 0 comes from the last input row.
        const char* in = rgb.data() + (height - 1 - i) * 3 * width;
        char* out = rows.data() + i * stride;
        for (std::size_t j = 0; j < width; ++j, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return rows;
}

}  // namespace codec
