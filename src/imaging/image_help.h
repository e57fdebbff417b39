#pragma once
// The program's one place of knowledge about image files: format ids, the
// signatures that tell a format from the leading bytes of an image-file
// string (never from a name), file-name extensions, the few BMP header
// fields that are read directly, BMP row alignment, and a small all-white
// JPEG used wherever a picture is needed and none can be had.
//
// An image-file string holds the complete bytes of a JPEG, PNG or BMP file.
// A stateless collection of operations; every call gives the same answer.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct IMAGE_HELP {
    // Format ids; 0 stands for no supported format. Loops over the formats
    // run from min_format_id to max_format_id, so JPEG is always tried first.
    static constexpr int jpg = 1;
    static constexpr int png = 2;
    static constexpr int bmp = 3;
    static constexpr int min_format_id = jpg;
    static constexpr int max_format_id = bmp;

    // Extension names, upper case, without a dot.
    static constexpr std::string_view jpg_extension = "JPG";
    static constexpr std::string_view jpeg_extension = "JPEG";
    static constexpr std::string_view png_extension = "PNG";
    static constexpr std::string_view bmp_extension = "BMP";

    // Signatures and where they stand (offsets from 0).
    static constexpr std::string_view jfif_marker{"\xFF\xD8\xFF\xE0", 4};  // offsets 0..3
    static constexpr std::string_view jfif_tag = "JFIF";                  // offsets 6..9
    static constexpr std::string_view exif_marker{"\xFF\xD8\xFF\xE1", 4};  // offsets 0..3
    static constexpr std::string_view exif_tag = "Exif";                  // offsets 6..9
    static constexpr std::string_view png_signature{"\x89PNG\r\n\x1A\n", 8};
    static constexpr std::string_view bmp_signature = "BM";

    // Leading bytes each format's test looks at, and the most of them.
    static constexpr int maxindex(int format_id) { return format_id == jpg ? 10 : format_id == png ? 8 : format_id == bmp ? 2 : 0; }
    static constexpr int signature_maxindex = 10;

    static constexpr bool supported(int format_id) { return format_id >= min_format_id && format_id <= max_format_id; }

    // The first signature_maxindex bytes (fewer when the string is shorter).
    static std::string take_sample(std::string_view s);

    // Whether `s` starts with the signature of the format: JPEG files whose
    // first segment is a JFIF APP0 or an Exif APP1 segment, the 8-byte PNG
    // signature, "BM". A string too short for a test fails it; an unknown id
    // gives false.
    static bool signature_test(std::string_view s, int format_id);
    static bool is_image_type_supported(std::string_view s);
    // Whether the file's bytes carry a supported signature; false when it
    // cannot be read.
    static bool is_file_type_supported(const std::filesystem::path& file);
    // The format of `s` by its signature; 0 when none matches.
    static int auto_format_id(std::string_view s);
    // "JPG", "PNG" or "BMP" by the signature of `s`; "" when none matches.
    static std::string auto_extension(std::string_view s);
    // The format named by an extension, ignoring case ("jpg", "jpeg", "png",
    // "bmp"); 0 for anything else, a leading dot or blanks included.
    static int format_id(std::string_view extension);
    // "JPG", "PNG" or "BMP"; "?" for any other id.
    static std::string file_extension(int format_id);

    // The signed 32-bit little-endian integer at 1-based position p..p+3;
    // bytes beyond the end of `s` read as 0.
    static std::int32_t get_4_bytes(std::string_view s, int p);
    // BMP header fields; `s` must carry the BMP signature.
    static std::int32_t bmp_fsize(std::string_view s);
    static std::int32_t bmp_offset(std::string_view s);
    static std::int32_t bmp_width(std::string_view s);
    static std::int32_t bmp_height(std::string_view s);  // negative for rows stored top-down
    // The low byte of the bits-per-pixel field.
    static int bmp_bitcount(std::string_view s);
    // The bytes from the pixel-data offset to the end (empty when the offset
    // lies outside the string).
    static std::string bmp_pixeldata(std::string_view s);

    // The least multiple of 4 not below n, for n >= 0; toward zero for negative n.
    static constexpr int next_0mod4(int n) { return (n + 3) - (n + 3) % 4; }

    // A baseline JFIF file of 200 x 74 white pixels in one grey component.
    static const std::string& white_jpg();
};
