/*
 * Recognises image files by their leading bytes, translates between format ids and extensions, and
 * reads BMP header fields. `signature_test` is the base: `auto_format_id` runs it for each id, and
 * the support tests and `auto_extension` rest on that answer. The BMP readers insist on the BMP
 * signature before they look at a field. `white_jpg` encodes its picture on the first call and
 * returns the same string afterwards.
 */
#include "imaging/image_help.h"

#include <fstream>

#include "imaging/bitmap_intern.h"
#include "imaging/jpeg_codec.h"
#include "settings/contract.h"
#include "settings/text_encoding.h"

namespace {

// The piece of `s` at offsets from..from+length-1; empty when it does not fit.
std::string_view piece(std::string_view s, std::size_t from, std::size_t length) {
    return s.size() >= from + length ? s.substr(from, length) : std::string_view();
}

bool piece_is(std::string_view s, std::size_t from, std::string_view signature) {
    std::string_view p = piece(s, from, signature.size());
    return !p.empty() && p == signature;
}

}  // namespace

std::string IMAGE_HELP::take_sample(std::string_view s) {
    return std::string(s.substr(0, std::min<std::size_t>(signature_maxindex, s.size())));
}

bool IMAGE_HELP::signature_test(std::string_view s, int format_id) {
    std::string_view sample = s.substr(0, std::min<std::size_t>(signature_maxindex, s.size()));
    switch (format_id) {
    case jpg:
        // Bytes 4 and 5, between marker and tag, hold the segment length, which varies from file
        // to file and is therefore not compared.
        return (piece_is(sample, 0, jfif_marker) && piece_is(sample, 6, jfif_tag)) ||
               (piece_is(sample, 0, exif_marker) && piece_is(sample, 6, exif_tag));
    case png:
        return piece_is(sample, 0, png_signature);
    case bmp:
        return piece_is(sample, 0, bmp_signature);
    default:
        return false;
    }
}

bool IMAGE_HELP::is_image_type_supported(std::string_view s) { return auto_format_id(s) != 0; }

bool IMAGE_HELP::is_file_type_supported(const std::filesystem::path& file) {
    // The signatures lie within the first bytes: read only those.
    std::ifstream in(file, std::ios::binary);
    char sample[signature_maxindex];
    in.read(sample, signature_maxindex);
    // gcount covers the failures too: an unopened file gives 0 bytes and matches nothing, and a
    // file shorter than the sample is judged by the bytes it has.
    return is_image_type_supported(std::string_view(sample, static_cast<std::size_t>(in.gcount())));
}

int IMAGE_HELP::auto_format_id(std::string_view s) {
    // The signatures differ in their first byte, so at most one id can match.
    for (int id = min_format_id; id <= max_format_id; ++id)
        if (signature_test(s, id)) return id;
    return 0;
}

std::string IMAGE_HELP::auto_extension(std::string_view s) {
    int id = auto_format_id(s);
    // The 0 is caught here because `file_extension` would turn it into "?".
    return id == 0 ? std::string() : file_extension(id);
}

int IMAGE_HELP::format_id(std::string_view extension) {
    std::string e = text::ascii_lower(extension);
    // Both spellings give one id, so going back through `file_extension` turns "jpeg" into "JPG".
    if (e == text::ascii_lower(jpg_extension) || e == text::ascii_lower(jpeg_extension)) return jpg;
    if (e == text::ascii_lower(png_extension)) return png;
    if (e == text::ascii_lower(bmp_extension)) return bmp;
    return 0;
}

std::string IMAGE_HELP::file_extension(int format_id) {
    switch (format_id) {
    case jpg:
        return std::string(jpg_extension);
    case png:
        return std::string(png_extension);
    case bmp:
        return std::string(bmp_extension);
    default:
        return "?";
    }
}

// Works from the highest byte down, shifting the value each time: the bytes 36 04 00 00 (hex) give
// 0, 0, 4 and then 4 × 256 + 54 = 1078. Positions before the start read as 0 as well.
std::int32_t IMAGE_HELP::get_4_bytes(std::string_view s, int p) {
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) {
        long long at = static_cast<long long>(p) - 1 + k;
        std::uint32_t byte = at >= 0 && at < static_cast<long long>(s.size()) ? static_cast<unsigned char>(s[at]) : 0;
        value = value << 8 | byte;
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t IMAGE_HELP::bmp_fsize(std::string_view s) {
    require(signature_test(s, bmp), "IMAGE_HELP.bmp_fsize: pix_is_bmp");
    return get_4_bytes(s, 3);
}

std::int32_t IMAGE_HELP::bmp_offset(std::string_view s) {
    require(signature_test(s, bmp), "IMAGE_HELP.bmp_offset: pix_is_bmp");
    // Position 11 counted from 1 is file offset 10; the other field readers shift their offsets by
    // one in the same way.
    return get_4_bytes(s, 11);
}

std::int32_t IMAGE_HELP::bmp_width(std::string_view s) {
    require(signature_test(s, bmp), "IMAGE_HELP.bmp_width: pix_is_bmp");
    return get_4_bytes(s, 19);
}

std::int32_t IMAGE_HELP::bmp_height(std::string_view s) {
    require(signature_test(s, bmp), "IMAGE_HELP.bmp_height: pix_is_bmp");
    return get_4_bytes(s, 23);
}

int IMAGE_HELP::bmp_bitcount(std::string_view s) {
    require(signature_test(s, bmp), "IMAGE_HELP.bmp_bitcount: pix_is_bmp");
    // This index counts from 0, unlike the positions given to `get_4_bytes`.
    return s.size() > 28 ? static_cast<unsigned char>(s[28]) : 0;
}

std::string IMAGE_HELP::bmp_pixeldata(std::string_view s) {
    std::int32_t offset = bmp_offset(s);
    // A stored offset of 2^31 or more arrives here as a negative number. An offset equal to the
    // length passes and gives an empty string.
    if (offset < 0 || static_cast<std::size_t>(offset) > s.size()) return {};
    return std::string(s.substr(static_cast<std::size_t>(offset)));
}

const std::string& IMAGE_HELP::white_jpg() {
    // Initialised once, even with several threads calling; the returned reference stays valid
    // until the program ends.
    static const std::string picture = [] {
        BITMAPINTERN white;
        white.setsize(256, 8, 200, 74);
        for (int k = 0; k < 256; ++k) {
            auto v = static_cast<std::uint8_t>(k);
            // With this grey ramp an index equals its brightness, so the 255 filled in below is
            // white.
            white.colour_table()[static_cast<std::size_t>(k)] = {v, v, v};
        }
        for (int r = 0; r < white.height(); ++r) std::fill_n(white.row(r), white.width(), std::uint8_t{255});
        std::string bytes;
        codec::OUTCOME done = codec::encode_jpeg_string(white, bytes);
        require(done.ok() && signature_test(bytes, jpg), "IMAGE_HELP.white_jpg: encoded");
        return bytes;
    }();
    return picture;
}
