// The BMP image string: layout, pixel access, forms, canvas resizing and the
// loading of BMP files written by others.
#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "imaging/bmp_codec.h"
#include "imaging/image_help.h"
#include "imaging/imagestring_bmp.h"

namespace {

// Raw RGB bytes in which every pixel differs: (r, c) -> (10 r + c, 100 + c, 200 - r).
std::string numbered_raw(int w, int h) {
    std::string raw;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) raw += fixture::bytes({10 * r + c, 100 + c, 200 - r});
    return raw;
}

// Must keep the same formula as numbered_raw, since the tests compare one with the other. Green
// gives the column and blue the row, so a misplaced pixel reveals its origin: (12, 102, 199) is
// row 1, column 2. Red has to stay within a byte, which limits the picture sizes.
PIXEL numbered(int r, int c) { return PIXEL(10 * r + c, 100 + c, 200 - r); }

// Blue in the numbered pictures is at most 200, so a white pixel can only come from canvas
// filling.
bool is_white(const IMAGESTRING_BMP& image, int r, int c) { return image.item(r, c).has_rgb(255, 255, 255); }

}  // namespace

TEST(ImagestringBmp, OneByOneFileByteByByte) {
    IMAGESTRING_BMP image = IMAGESTRING_BMP::make_from_rawdata(fixture::bytes({10, 20, 30}), 1, 1);
    // The numbers are little-endian. The size 58 is the 54 header bytes plus one row of 4: three
    // colour bytes in the order blue, green, red, then one byte of padding.
    std::string expected = fixture::bytes({'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                                           40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0,  // size, width, height, planes, bits
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           30, 20, 10, 0});
    EXPECT_EQ(image.content(), expected);
    EXPECT_EQ(image.fsize(), 58);
    EXPECT_EQ(image.offset(), 54);
    EXPECT_EQ(image.bytes_per_row(), 4);
    EXPECT_TRUE(image.item(0, 0).has_rgb(10, 20, 30));
    EXPECT_EQ(image.fhead().size(), 54u);
    EXPECT_EQ(image.ftype(), "BM");
    EXPECT_EQ(image.upper(), 0);
}

TEST(ImagestringBmp, RgbRowsToBmpRowsPadding) {
    // The bottom row (40, 50, 60) is written first, with its colours reversed and one zero to fill
    // four bytes.
    EXPECT_EQ(codec::rgb_rows_to_bmp_rows(fixture::bytes({10, 20, 30, 40, 50, 60}), 1, 2),
              fixture::bytes({60, 50, 40, 0, 30, 20, 10, 0}));
    // Widths 1 to 4 cover each amount of padding: 3, 6, 9 and 12 bytes a row need 1, 2, 3 and 0
    // more.
    for (int w = 1; w <= 4; ++w) {
        std::string rows = codec::rgb_rows_to_bmp_rows(numbered_raw(w, 2), w, 2);
        const int stride = IMAGE_HELP::next_0mod4(3 * w);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(2 * stride)) << w;
        for (int i = 0; i < 2; ++i) {
            for (int c = 0; c < w; ++c) {
                PIXEL p = numbered(1 - i, c);  // bottom row first
                EXPECT_EQ(rows.substr(i * stride + 3 * c, 3), fixture::bytes({p.blue(), p.green(), p.red()}));
            }
            EXPECT_EQ(rows.substr(i * stride + 3 * w, stride - 3 * w), std::string(stride - 3 * w, '\0')) << w;
        }
    }
    // Two pixels need 6 raw bytes and 3 are given.
    EXPECT_THROW(codec::rgb_rows_to_bmp_rows("abc", 2, 1), CONTRACT_VIOLATION);
}

TEST(ImagestringBmp, RawRoundTripsAndAddressing) {
    for (int w = 1; w <= 5; ++w)
        for (int h = 1; h <= 4; ++h) {
            std::string raw = numbered_raw(w, h);
            IMAGESTRING_BMP image = IMAGESTRING_BMP::make_from_rawdata(raw, w, h);
            ASSERT_EQ(image.width(), w);
            ASSERT_EQ(image.height(), h);
            EXPECT_EQ(image.bitcount(), 24);
            // Each row is padded on its own, so a 5 x 4 picture takes 54 + 4 * 16 = 118 bytes.
            EXPECT_EQ(image.content().size(), 54u + h * IMAGE_HELP::next_0mod4(3 * w));
            EXPECT_EQ(image.to_raw(), raw) << w << "x" << h;
            EXPECT_EQ(image.pix_string(), raw);
            EXPECT_EQ(image.item(h - 1, w - 1), numbered(h - 1, w - 1));
            // Through the decoder and encoder and back.
            EXPECT_EQ(image.bmiform().bmpform().to_raw(), raw);
            // A file in the standard layout must survive reading byte for byte.
            EXPECT_EQ(IMAGESTRING_BMP::make_from_bmpstring(image.content()).content(), image.content());
        }
    IMAGESTRING_BMP two = IMAGESTRING_BMP::make_from_rawdata(numbered_raw(2, 2), 2, 2);
    // Skips the 54 header bytes, the bottom row of 8 and one pixel of 3, which leads to the second
    // pixel of the top row.
    EXPECT_EQ(two.content().substr(54 + 8 + 3, 3), fixture::bytes({numbered(0, 1).blue(), numbered(0, 1).green(), numbered(0, 1).red()}));
    auto pixels = two.pixel_array();
    ASSERT_EQ(pixels.size(), 4u);
    // The array runs from the top row down, unlike the file: index 1 is row 0, column 1, and index
    // 2 starts row 1.
    EXPECT_EQ(pixels[1], numbered(0, 1));
    EXPECT_EQ(pixels[2], numbered(1, 0));
}

TEST(ImagestringBmp, PutThenItem) {
    IMAGESTRING_BMP image = IMAGESTRING_BMP::make_from_rawdata(numbered_raw(3, 2), 3, 2);
    PIXEL p(1, 2, 3);
    p.put_alpha(99);
    image.put(p, 1, 2);
    EXPECT_EQ(image.item(1, 2), PIXEL(1, 2, 3)) << "alpha is not stored";
    // The pixel above the written one must stay as it was, which would fail if the bottom-up row
    // order were applied wrongly.
    EXPECT_EQ(image.item(0, 2), numbered(0, 2));
    EXPECT_THROW(image.item(2, 0), CONTRACT_VIOLATION);
    EXPECT_THROW(image.item(0, -1), CONTRACT_VIOLATION);
    // Column 3 of a row three pixels wide would fall into the padding, so the bounds check has to
    // precede the address calculation.
    EXPECT_THROW(image.put(p, 0, 3), CONTRACT_VIOLATION);
}

TEST(ImagestringBmp, InternalForms) {
    // With three equal channels the padding carries the same value, here and in the grey case
    // below. With different channels it is zero, as in the two-pixel row.
    EXPECT_EQ(IMAGESTRING_BMP::new_internal_string(255, 255, 255, 1, 1), std::string(4, '\xFF'));
    EXPECT_EQ(IMAGESTRING_BMP::new_internal_string(10, 20, 30, 2, 1), fixture::bytes({30, 20, 10, 30, 20, 10, 0, 0}));
    EXPECT_EQ(IMAGESTRING_BMP::new_internal_string(7, 7, 7, 1, 2), std::string(8, '\x07'));
    EXPECT_TRUE(IMAGESTRING_BMP::has_internal_form(std::string(8, 0), 2, 1));
    // Six bytes are two pixels without padding; the internal form needs 8.
    EXPECT_FALSE(IMAGESTRING_BMP::has_internal_form(std::string(6, 0), 2, 1));
    EXPECT_THROW(IMAGESTRING_BMP::new_internal_string(256, 0, 0, 1, 1), CONTRACT_VIOLATION);
    EXPECT_THROW(IMAGESTRING_BMP::make_direct(std::string(6, 0), 2, 1), CONTRACT_VIOLATION);
    // Four bytes would be right for a padded row, but raw data has no padding and one pixel takes
    // exactly 3.
    EXPECT_THROW(IMAGESTRING_BMP::make_from_rawdata("abcd", 1, 1), CONTRACT_VIOLATION);
    EXPECT_THROW(IMAGESTRING_BMP::make_from_rawdata("", 0, 0), CONTRACT_VIOLATION);
    IMAGESTRING_BMP white = IMAGESTRING_BMP::make_direct(IMAGESTRING_BMP::new_internal_string(255, 255, 255, 3, 2), 3, 2);
    EXPECT_EQ(white.to_raw(), std::string(18, '\xFF'));

    // Pairs of pixel count and bits per pixel, with the bytes of a row rounded up to a multiple of
    // 4. For 33 pixels of 1 bit, 33 bits need 5 bytes and become 8.
    const std::pair<std::pair<int, int>, int> rounded[] = {{{1, 24}, 4}, {{2, 24}, 8},  {{3, 24}, 12}, {{4, 24}, 12},
                                                           {{5, 24}, 16}, {{1, 8}, 4},  {{5, 8}, 8},   {{33, 1}, 8}};
    for (auto [args, expected] : rounded) EXPECT_EQ(IMAGESTRING_BMP::bytes_rounded(args.first, args.second), expected);
}

TEST(ImagestringBmp, ResizeCanvasCentresOnWhite) {
    IMAGESTRING_BMP same = IMAGESTRING_BMP::make_from_rawdata(numbered_raw(3, 3), 3, 3);
    same.resize_canvas(3, 3);
    EXPECT_EQ(same.to_raw(), numbered_raw(3, 3));
    // Three pixels fill 9 bytes of a 12-byte row, so this is the first padding byte. It was zero
    // before, which shows that even an unchanged size rebuilds the file bytes while the picture
    // stays equal.
    EXPECT_EQ(same.content()[54 + 9], '\xFF') << "padding becomes white";

    struct Case {
        int w, h;            // source size
        int new_w, new_h;    // canvas
        int row, col;        // where source pixel (0, 0) lands; negative: cut away
        int src_row, src_col;  // the source pixel that lands at (0, 0) of the canvas
    };
    // An odd difference puts the smaller half at the left or top. From 4 x 4 to 1 x 1, three are
    // cut in each direction, one before and two after, so source pixel (1, 1) remains. A row of -1
    // switches off the matching check below.
    const Case cases[] = {
        {3, 3, 5, 5, 1, 1, -1, -1},  // one white column and row on every side
        {4, 2, 7, 2, 0, 1, -1, -1},  // W + 3: one white column on the left, two on the right
        {7, 2, 4, 2, -1, -1, 0, 1},  // W - 3: one column cut on the left, two on the right
        {2, 2, 2, 5, 1, 0, -1, -1},  // H + 3: one white row at the top, two at the bottom
        {2, 5, 2, 2, -1, -1, 1, 0},  // H - 3: one row cut at the top, two at the bottom
        {4, 4, 1, 1, -1, -1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " -> " << c.new_w << "x" << c.new_h);
        IMAGESTRING_BMP image = IMAGESTRING_BMP::make_from_rawdata(numbered_raw(c.w, c.h), c.w, c.h);
        image.resize_canvas(c.new_w, c.new_h);
        ASSERT_EQ(image.width(), c.new_w);
        ASSERT_EQ(image.height(), c.new_h);
        EXPECT_EQ(image.fsize(), static_cast<std::int32_t>(image.content().size()));
        int white = 0;
        for (int r = 0; r < c.new_h; ++r)
            for (int col = 0; col < c.new_w; ++col) white += is_white(image, r, col);
        // The surviving part is the overlap of both sizes. From 4 x 2 to 7 x 2 it is 4 * 2 = 8
        // pixels, which leaves 6 of the 14 white.
        int copied = std::min(c.w, c.new_w) * std::min(c.h, c.new_h);
        EXPECT_EQ(white, c.new_w * c.new_h - copied);
        if (c.row >= 0) {
            EXPECT_EQ(image.item(c.row, c.col), numbered(0, 0));
        }
        if (c.src_row >= 0) {
            EXPECT_EQ(image.item(0, 0), numbered(c.src_row, c.src_col));
        }
    }
    EXPECT_THROW(same.resize_canvas(0, 1), CONTRACT_VIOLATION);
}

TEST(ImagestringBmp, PaletteFilesBecome24Bit) {
    // 8 bits, 256 entries, 2 x 1: the palette colours of the two indices.
    fixture::BMP eight;
    eight.width = 2;
    eight.bits = 8;
    eight.palette.assign(256, 0);
    eight.palette[1] = 0x102030;
    eight.palette[255] = 0xA0B0C0;
    // Two palette indices and two bytes of padding, as rows of indices are filled to four bytes as
    // well.
    eight.pixels = fixture::bytes({1, 255, 0, 0});
    IMAGESTRING_BMP from8 = IMAGESTRING_BMP::make_from_bmpstring(eight.bytes());
    // The palette is gone from the result: 54 header bytes plus one row of 6 colour bytes padded
    // to 8.
    EXPECT_EQ(from8.content().size(), 62u);
    EXPECT_EQ(from8.offset(), 54);
    EXPECT_EQ(from8.bitcount(), 24);
    EXPECT_EQ(from8.fsize(), 62);
    EXPECT_EQ(from8.to_raw(), fixture::bytes({0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0}));

    // 8 bits with a palette of 16 entries: the pixels follow right after it.
    fixture::BMP sixteen = eight;
    sixteen.palette.assign(16, 0x000000);
    sixteen.palette[15] = 0xFFEEDD;
    // Tells the reader that the palette has 16 entries; 8 bits alone would imply 256 and put the
    // pixel data in the wrong place.
    sixteen.colours_used = 16;
    sixteen.pixels = fixture::bytes({15, 0, 0, 0});
    EXPECT_EQ(IMAGESTRING_BMP::make_from_bmpstring(sixteen.bytes()).to_raw(), fixture::bytes({0xFF, 0xEE, 0xDD, 0, 0, 0}));

    // 4 bits, 16 entries, 3 x 2 with an odd width.
    fixture::BMP four;
    four.width = 3;
    four.height = 2;
    four.bits = 4;
    // Entry k is a grey whose hexadecimal digits all equal k, so index 0xD must come out as 0xDD
    // in each channel.
    for (std::uint32_t k = 0; k < 16; ++k) four.palette.push_back(k * 0x111111);
    // The first pixel sits in the upper half of each byte, so the last half byte of an odd row is
    // unused.
    four.pixels = fixture::bytes({0x12, 0x30, 0, 0, 0xFE, 0xD0, 0, 0});  // bottom row 1 2 3, top row F E D
    EXPECT_EQ(IMAGESTRING_BMP::make_from_bmpstring(four.bytes()).to_raw(),
              fixture::bytes({0xFF, 0xFF, 0xFF, 0xEE, 0xEE, 0xEE, 0xDD, 0xDD, 0xDD, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x33, 0x33, 0x33}));

    // 1 bit, two colours given by "colours used".
    fixture::BMP one;
    one.width = 9;
    one.bits = 1;
    one.colours_used = 2;
    one.palette = {0x0000FF, 0xFF0000};
    // The ninth pixel needs a second byte, where it is the highest bit; the remaining seven bits
    // are filler.
    one.pixels = fixture::bytes({0x80, 0x80, 0, 0});  // pixels 0 and 8 set
    IMAGESTRING_BMP from1 = IMAGESTRING_BMP::make_from_bmpstring(one.bytes());
    EXPECT_TRUE(from1.item(0, 0).has_rgb(255, 0, 0));
    EXPECT_TRUE(from1.item(0, 1).has_rgb(0, 0, 255));
    EXPECT_TRUE(from1.item(0, 8).has_rgb(255, 0, 0));
}

TEST(ImagestringBmp, RunLengthCodedFiles) {
    fixture::BMP rle8;
    rle8.width = 4;
    rle8.height = 2;
    rle8.bits = 8;
    // In the BMP format 1 stands for run-length coding with 8 bits a pixel and 2, used further
    // down, for 4 bits.
    rle8.compression = 1;
    rle8.colours_used = 3;
    rle8.palette = {0x000000, 0xFF0000, 0x00FF00};
    // bottom row: 3 x index 1, then 1 x index 2; end of line; top row: absolute 2 1 2 1... (4 pixels); end.
    rle8.pixels = fixture::bytes({3, 1, 1, 2, 0, 0, 0, 4, 2, 1, 2, 1, 0, 1});
    IMAGESTRING_BMP image = IMAGESTRING_BMP::make_from_bmpstring(rle8.bytes());
    // Coding starts with the bottom row, so the first run appears in row 1 of the picture.
    EXPECT_TRUE(image.item(1, 0).has_rgb(255, 0, 0));
    EXPECT_TRUE(image.item(1, 3).has_rgb(0, 255, 0));
    EXPECT_TRUE(image.item(0, 0).has_rgb(0, 255, 0));
    EXPECT_TRUE(image.item(0, 3).has_rgb(255, 0, 0));

    fixture::BMP rle4 = rle8;
    rle4.bits = 4;
    rle4.compression = 2;
    // bottom row: run of 4 alternating 1 2; top row: delta right 1, absolute 3 pixels 2 1 2.
    rle4.pixels = fixture::bytes({4, 0x12, 0, 0, 0, 2, 1, 0, 0, 3, 0x21, 0x20, 0, 1});
    IMAGESTRING_BMP image4 = IMAGESTRING_BMP::make_from_bmpstring(rle4.bytes());
    EXPECT_TRUE(image4.item(1, 0).has_rgb(255, 0, 0));
    EXPECT_TRUE(image4.item(1, 1).has_rgb(0, 255, 0));
    // Palette entry 0 is black too, so the skipped pixel looks the same whether it counts as index
    // 0 or as plain black.
    EXPECT_TRUE(image4.item(0, 0).has_rgb(0, 0, 0)) << "skipped by the delta";
    EXPECT_TRUE(image4.item(0, 1).has_rgb(0, 255, 0));
    EXPECT_TRUE(image4.item(0, 3).has_rgb(0, 255, 0));
}

TEST(ImagestringBmp, ForeignLayoutsAreRewritten) {
    std::string raw = numbered_raw(3, 2);
    IMAGESTRING_BMP standard = IMAGESTRING_BMP::make_from_rawdata(raw, 3, 2);

    fixture::BMP top_down;
    top_down.width = 3;
    // A negative height means that the rows are stored from the top down.
    top_down.height = -2;
    // The codec turns the row order round, so the two rows of 9 bytes are swapped beforehand to
    // put the top row first in the file.
    top_down.pixels = codec::rgb_rows_to_bmp_rows(numbered_raw(3, 2).substr(9) + numbered_raw(3, 2).substr(0, 9), 3, 2);
    EXPECT_EQ(IMAGESTRING_BMP::make_from_bmpstring(top_down.bytes()).to_raw(), raw);

    std::string trailing = standard.content() + "trailing bytes";
    IMAGESTRING_BMP with_tail = IMAGESTRING_BMP::make_from_bmpstring(trailing);
    EXPECT_EQ(with_tail.to_raw(), raw);
    // The size field must describe the rewritten bytes and not what the source file claimed.
    EXPECT_EQ(with_tail.fsize(), static_cast<std::int32_t>(with_tail.content().size()));

    std::string no_size = standard.content();
    fixture::put_le(no_size, 2, 0, 4);  // some writers leave the file size 0
    EXPECT_EQ(IMAGESTRING_BMP::make_from_bmpstring(no_size).fsize(), static_cast<std::int32_t>(no_size.size()));

    fixture::BMP gap;  // pixel data not right after the header
    gap.width = 3;
    gap.height = 2;
    // Leaves 6 bytes between the 54-byte header and the pixels, so the reader has to follow the
    // offset field. The rewritten image goes back to 54.
    gap.offset = 60;
    gap.pixels = codec::rgb_rows_to_bmp_rows(raw, 3, 2);
    IMAGESTRING_BMP from_gap = IMAGESTRING_BMP::make_from_bmpstring(gap.bytes());
    EXPECT_EQ(from_gap.to_raw(), raw);
    EXPECT_EQ(from_gap.offset(), 54);
}

TEST(ImagestringBmp, ConversionsAndFormats) {
    IMAGESTRING_BMP image = IMAGESTRING_BMP::make_from_rawdata(numbered_raw(5, 3), 5, 3);
    EXPECT_EQ(image.to_string(IMAGE_HELP::bmp), image.content());
    std::string jpeg = image.to_string(IMAGE_HELP::jpg);
    EXPECT_TRUE(IMAGE_HELP::signature_test(jpeg, IMAGE_HELP::jpg));
    std::string png = image.to_string(IMAGE_HELP::png);
    EXPECT_EQ(IMAGESTRING_BMP::identify_image(png)->bmpform().to_raw(), image.to_raw()) << "PNG is lossless";
    // Begins with a single pixel, so the size checked after loading can only come from the JPEG
    // data.
    IMAGESTRING_BMP from_jpeg = IMAGESTRING_BMP::make_from_rawdata("xyz", 1, 1);
    from_jpeg.set_to_external(jpeg);
    EXPECT_EQ(from_jpeg.width(), 5);
    EXPECT_EQ(from_jpeg.height(), 3);
    EXPECT_THROW(image.to_string(0), CONTRACT_VIOLATION);
    EXPECT_THROW(image.to_string(4), CONTRACT_VIOLATION);

    // The class is chosen from the leading bytes of the data alone. The returned pointer owns the
    // object and dies with the statement, so only its type is tested.
    EXPECT_NE(dynamic_cast<IMAGESTRING_JPG*>(IMAGESTRING_BMP::identify_image(jpeg).get()), nullptr);
    EXPECT_NE(dynamic_cast<IMAGESTRING_PNG*>(IMAGESTRING_BMP::identify_image(png).get()), nullptr);
    EXPECT_NE(dynamic_cast<IMAGESTRING_BMP*>(IMAGESTRING_BMP::identify_image(image.content()).get()), nullptr);
    // Caught by hand because the message matters too, and EXPECT_THROW would check the type alone.
    try {
        IMAGESTRING_BMP::identify_image("GIF89a");
        ADD_FAILURE() << "no exception";
    } catch (const IMAGE_DATA_ERROR& e) {
        EXPECT_STREQ(e.what(), "Format is not supported!");
    }
    EXPECT_THROW(IMAGESTRING_BMP::enforce_image(image.content(), 7), IMAGE_DATA_ERROR);
    EXPECT_THROW(IMAGESTRING_BMP::make_from_bmpstring("BA" + image.content().substr(2)), CONTRACT_VIOLATION);
    // Bytes of an unknown format break the caller's contract here, whereas identify_image reports
    // the same bytes as a data error.
    EXPECT_THROW(from_jpeg.set_to_external("GIF89a"), CONTRACT_VIOLATION);

    IMAGESTRING_BMP canvas = IMAGESTRING_BMP::make_canvas(2, 3);
    EXPECT_EQ(canvas.to_raw(), std::string(18, '\0'));
    // The replacement must be exactly as long as the present pixel data. With one value in each
    // byte, row order and padding cannot affect the result.
    image.put_pixeldata(std::string(image.fdata().size(), '\x40'));
    EXPECT_TRUE(image.item(2, 4).has_rgb(0x40, 0x40, 0x40));
    EXPECT_THROW(image.put_pixeldata("short"), CONTRACT_VIOLATION);
}
