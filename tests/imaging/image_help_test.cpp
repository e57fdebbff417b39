// Format ids, signatures, extensions, BMP header fields and the white placeholder.
#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "imaging/image_help.h"
#include "imaging/imagestring.h"
#include "support/temp_dir.h"

namespace {

// Runs the format helpers on short byte strings, on BMP files built in memory and on files written
// to a temporary directory. The formats are told apart by their leading bytes alone, so a cut or
// meaningless file can still be recognised; whether it decodes is a separate question. The three
// sample headers are shared by several tests, which work on copies when they need a damaged one.
// The remaining checks cover extensions, signed header fields, row padding and the shared white
// picture.
const std::string jfif = fixture::bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01});
const std::string exif = fixture::bytes({0xFF, 0xD8, 0xFF, 0xE1, 0x12, 0x34, 'E', 'x', 'i', 'f', 0x00, 0x00});
const std::string png = fixture::bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13});

}  // namespace

TEST(ImageHelp, SignatureTable) {
    std::string damaged_png = png;
    damaged_png.erase(4, 1);  // a line-end conversion turned 0D 0A into 0A
    struct Case {
        const char* what;
        std::string bytes;
        int format;  // 0: none
    };
    // The JFIF tag ends at the tenth byte, so a cut after 10 bytes is still recognised and one
    // after 9 is not. The tag must also match its marker: JFIF after an APP1 marker is refused.
    // For BMP two capital letters are enough, which is why ordinary text can pass.
    const Case cases[] = {
        {"JFIF", jfif, IMAGE_HELP::jpg},
        {"JFIF cut after 10 bytes", jfif.substr(0, 10), IMAGE_HELP::jpg},
        {"JFIF cut after 9 bytes", jfif.substr(0, 9), 0},
        {"Exif", exif, IMAGE_HELP::jpg},
        {"APP1 of another kind", fixture::bytes({0xFF, 0xD8, 0xFF, 0xE1, 0, 8, 'h', 't', 't', 'p', 0, 0}), 0},
        {"JPEG starting with a quantisation table", fixture::bytes({0xFF, 0xD8, 0xFF, 0xDB, 0, 0x43, 'J', 'F', 'I', 'F'}), 0},
        {"JFIF tag after an APP1 marker", fixture::bytes({0xFF, 0xD8, 0xFF, 0xE1, 0, 16, 'J', 'F', 'I', 'F'}), 0},
        {"PNG", png, IMAGE_HELP::png},
        {"PNG signature alone", png.substr(0, 8), IMAGE_HELP::png},
        {"damaged PNG", damaged_png, 0},
        {"BM alone", "BM", IMAGE_HELP::bmp},
        {"text that starts with BM", "BMW is a car maker", IMAGE_HELP::bmp},
        {"bm", "bm", 0},
        {"BA", "BA", 0},
        {"B", "B", 0},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The ids reach one step or more beyond the valid range 1 to 3 on both sides. Id 0 needs
        // its own condition: for bytes of no known format, id == c.format would otherwise expect
        // true.
        for (int id = -1; id <= 4; ++id) EXPECT_EQ(IMAGE_HELP::signature_test(c.bytes, id), id != 0 && id == c.format) << id;
        EXPECT_EQ(IMAGE_HELP::auto_format_id(c.bytes), c.format);
        EXPECT_EQ(IMAGE_HELP::is_image_type_supported(c.bytes), c.format != 0);
        EXPECT_EQ(IMAGE_HELP::auto_extension(c.bytes), c.format ? IMAGE_HELP::file_extension(c.format) : "");
    }
    // A sample is the first 10 bytes, enough for the longest signature; shorter input comes back
    // whole.
    EXPECT_EQ(IMAGE_HELP::take_sample(jfif), jfif.substr(0, 10));
    EXPECT_EQ(IMAGE_HELP::take_sample("BM"), "BM");
}

TEST(ImageHelp, ExtensionsAndIds) {
    struct Case {
        const char* extension;
        int id;
    };
    // Letter case is ignored, but nothing is trimmed: a leading dot or a blank on either side
    // makes the extension unknown.
    const Case cases[] = {{"Jpeg", 1}, {"JPG", 1}, {"jpeg", 1}, {"jpg", 1}, {"PnG", 2}, {"bmp", 3},
                          {".jpg", 0}, {"jpe", 0},  {"tif", 0},  {"", 0},    {" jpg", 0}, {"JPEG ", 0}};
    for (const auto& c : cases) EXPECT_EQ(IMAGE_HELP::format_id(c.extension), c.id) << '"' << c.extension << '"';

    EXPECT_EQ(IMAGE_HELP::file_extension(1), "JPG");
    EXPECT_EQ(IMAGE_HELP::file_extension(2), "PNG");
    EXPECT_EQ(IMAGE_HELP::file_extension(3), "BMP");
    for (int id : {0, 4, -1}) {
        EXPECT_EQ(IMAGE_HELP::file_extension(id), "?");
        EXPECT_FALSE(IMAGE_HELP::supported(id));
    }
    EXPECT_TRUE(IMAGE_HELP::supported(1) && IMAGE_HELP::supported(3));
    // The common bound must cover the last index each format looks at.
    for (int id = IMAGE_HELP::min_format_id; id <= IMAGE_HELP::max_format_id; ++id)
        EXPECT_LE(IMAGE_HELP::maxindex(id), IMAGE_HELP::signature_maxindex);
}

TEST(ImageHelp, NextMultipleOfFour) {
    // Rounds up, leaving multiples of four alone: 5 gives 8. Negative numbers give 0, so -6 does
    // not become -4.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 4}, {3, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 12}, {-1, 0}, {-6, 0}};
    for (auto [n, expected] : cases) EXPECT_EQ(IMAGE_HELP::next_0mod4(n), expected) << n;
}

TEST(ImageHelp, LittleEndianFieldsAreSigned) {
    struct Case {
        std::string bytes;
        int position;
        std::int32_t value;
    };
    // Positions count from 1 and the lowest byte comes first. The bytes 56, 255, 255, 255 form
    // 0xFFFFFF38, which is -200 as a signed number; position 2 skips the leading 9.
    const Case cases[] = {
        {fixture::bytes({0xFF, 0xFF, 0xFF, 0xFF}), 1, -1},
        {fixture::bytes({0x36, 0, 0, 0}), 1, 54},
        {fixture::bytes({56, 255, 255, 255}), 1, -200},
        {fixture::bytes({0, 0, 0, 0x80}), 1, INT32_MIN},
        {fixture::bytes({9, 0x01, 0x02, 0x03, 0x04}), 2, 0x04030201},
        {fixture::bytes({0x01, 0x02}), 1, 0x0201},  // bytes beyond the end read as 0
        {"", 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(IMAGE_HELP::get_4_bytes(c.bytes, c.position), c.value);
}

TEST(ImageHelp, BmpHeaderReaders) {
    fixture::BMP spec;
    spec.width = 3;
    spec.height = -2;
    // Three pixels of 3 bytes make 9, padded to 12 bytes a row; two rows give 24. With 14 + 40 =
    // 54 bytes of headers the file has 78 bytes. The negative height must come back with its sign.
    spec.pixels = std::string(24, '\x7F');
    std::string file = spec.bytes();
    EXPECT_EQ(IMAGE_HELP::bmp_fsize(file), static_cast<std::int32_t>(file.size()));
    EXPECT_EQ(IMAGE_HELP::bmp_offset(file), 54);
    EXPECT_EQ(IMAGE_HELP::bmp_width(file), 3);
    EXPECT_EQ(IMAGE_HELP::bmp_height(file), -2);
    EXPECT_EQ(IMAGE_HELP::bmp_bitcount(file), 24);
    EXPECT_EQ(IMAGE_HELP::bmp_pixeldata(file), spec.pixels);
    file[29] = 1;  // bit-count field 280: only its low byte is read
    EXPECT_EQ(IMAGE_HELP::bmp_bitcount(file), 24);
    fixture::put_le(file, 10, 5000, 4);
    EXPECT_EQ(IMAGE_HELP::bmp_pixeldata(file), "") << "offset beyond the end";
    // The header readers require the BMP signature and refuse a PNG outright.
    EXPECT_THROW(IMAGE_HELP::bmp_width(png), CONTRACT_VIOLATION);
}

TEST(ImageHelp, WhitePlaceholderIsA200By74WhiteGreyJpeg) {
    const std::string& white = IMAGE_HELP::white_jpg();
    EXPECT_EQ(&white, &IMAGE_HELP::white_jpg()) << "shared";
    EXPECT_TRUE(IMAGE_HELP::signature_test(white, IMAGE_HELP::jpg));
    BITMAPINTERN bitmap = codec::decoded(IMAGE_HELP::jpg, white);
    // The size checks must stop the test on failure, because the loops below would otherwise read
    // outside a smaller picture.
    ASSERT_EQ(bitmap.width(), 200);
    ASSERT_EQ(bitmap.height(), 74);
    EXPECT_EQ(bitmap.bitcount(), 8);
    for (int r = 0; r < 74; ++r)
        for (int c = 0; c < 200; ++c) ASSERT_TRUE(bitmap.getrgb(r, c).has_rgb(255, 255, 255)) << r << "," << c;
}

TEST(ImageHelp, FileTypeTest) {
    TEMP_DIR dir;
    // The content decides and the name is ignored. An empty or missing file gives false, not an
    // exception.
    EXPECT_TRUE(IMAGE_HELP::is_file_type_supported(dir.write("a.dat", png)));
    EXPECT_TRUE(IMAGE_HELP::is_file_type_supported(dir.write("b.txt", exif)));
    EXPECT_FALSE(IMAGE_HELP::is_file_type_supported(dir.write("c.jpg", "not a picture")));
    EXPECT_FALSE(IMAGE_HELP::is_file_type_supported(dir.write("d.jpg", "")));
    EXPECT_FALSE(IMAGE_HELP::is_file_type_supported(dir.path() / "missing.png"));
}
