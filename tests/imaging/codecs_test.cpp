// JPEG and PNG image strings, the decoded bitmap, and the refusal of damaged
// and hostile files of every format.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include "image_fixtures.h"
#include "imaging/bmp_codec.h"
#include "imaging/image_help.h"
#include "imaging/imagestring_bmp.h"
#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"
#include "support/temp_dir.h"

namespace {

// An 8-bit picture whose every row is the same ramp from 0 at the left edge to 255 at the right.
// With w = 5 the columns hold 0, 63, 127, 191 and 255.
BITMAPINTERN grey_bitmap(int w, int h) {
    BITMAPINTERN bitmap;
    bitmap.setsize(256, 8, w, h);
    // Entry k of the table is the grey {k, k, k}, so a pixel's index is also its brightness and
    // the tests can compare the two directly.
    for (int k = 0; k < 256; ++k) {
        auto v = static_cast<std::uint8_t>(k);
        bitmap.colour_table()[static_cast<std::size_t>(k)] = {v, v, v};
    }
    // The divisor is w - 1 so that the last column reaches exactly 255; the max keeps a picture
    // one pixel wide from dividing by zero.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) bitmap.row(r)[c] = static_cast<std::uint8_t>(c * 255 / std::max(w - 1, 1));
    return bitmap;
}

// A colour picture with smooth gradients, as a JPEG file.
std::string colour_jpeg(int w, int h) {
    std::string raw;
    // Rows go in from the top, three bytes a pixel: red grows with the column, green with the row,
    // blue stays at 128. Dividing by w and h rather than by w - 1 and h - 1 means the far edge
    // stays just under 255: column 63 of 64 gives red 251.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) raw += fixture::bytes({c * 255 / w, r * 255 / h, 128});
    return IMAGESTRING_BMP::make_from_rawdata(raw, w, h).jpg_string();
}

// The JFIF APP0 segment of a file of ours replaced by an Exif APP1 segment, as a camera writes it.
std::string as_exif(const std::string& jfif) {
    // The segment length is big-endian and sits behind the two-byte start marker and the two-byte
    // APP0 marker. It counts its own two bytes but not the marker, so the segment ends at 4 +
    // app0_length, where the copy of the rest begins.
    std::size_t app0_length = (static_cast<unsigned char>(jfif[4]) << 8) | static_cast<unsigned char>(jfif[5]);
    // The lengths are given explicitly because the zero bytes would otherwise end the literal.
    // After the Exif name comes a big-endian TIFF header whose directory at offset 8 has no
    // entries.
    std::string exif_body = std::string("Exif\0\0", 6) + "MM" + fixture::bytes({0, 42, 0, 0, 0, 8, 0, 0});
    // The body has 6 + 2 + 8 = 16 bytes, so the length field is 18. Its high byte is written as a
    // fixed 0, which holds only while the body stays below 254 bytes.
    std::string segment = fixture::bytes({0xFF, 0xE1, 0, static_cast<int>(exif_body.size() + 2)}) + exif_body;
    return jfif.substr(0, 2) + segment + jfif.substr(4 + app0_length);
}

// Big-endian 4 bytes.
void put_be(std::string& s, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>((v >> (24 - 8 * k)) & 0xFF);
}

// A PNG whose header claims another size, with its checksum made right again.
std::string png_with_size(std::string png, std::uint32_t w, std::uint32_t h) {
    // The header chunk follows the 8-byte signature: length at 8, type at 12, width at 16, height
    // at 20, and its checksum at 29.
    put_be(png, 16, w);
    put_be(png, 20, h);
    // The checksum covers the four type bytes and the 13 data bytes, hence 17 from offset 12.
    // Without the renewal a decoder could refuse the file for its checksum and the claimed size
    // would go untested.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    put_be(png, 29, static_cast<std::uint32_t>(crc));
    return png;
}

// A chunk with its length and checksum.
std::string png_chunk(const std::string& type, const std::string& data) {
    // Four zero bytes hold the place of the length, and four more at the end that of the checksum;
    // both are filled in once the contents stand. The type has to be four characters long, as the
    // checksum range counts on it.
    std::string chunk(4, '\0');
    put_be(chunk, 0, static_cast<std::uint32_t>(data.size()));
    chunk += type + data + std::string(4, '\0');
    // The length field is left out of the checksum, so it starts at offset 4 and runs over type
    // and data.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(4 + data.size()));
    put_be(chunk, chunk.size() - 4, static_cast<std::uint32_t>(crc));
    return chunk;
}

// The most memory this process has held so far, in kilobytes.
long peak_kilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // This is a high-water mark that does not fall when memory is freed, so the difference of two
    // readings shows only growth beyond the earlier peak. Linux counts it in kilobytes.
    return usage.ru_maxrss;
}

}  // namespace

TEST(Jpeg, ColourAndGreyscale) {
    std::string colour = colour_jpeg(64, 48);
    // The string is kept as given and not encoded again, which the comparison of content() with
    // the input checks.
    IMAGESTRING_JPG jpg = IMAGESTRING_JPG::make_from_string(colour);
    EXPECT_EQ(jpg.width(), 64);
    EXPECT_EQ(jpg.height(), 48);
    EXPECT_EQ(jpg.bitcount(), 24);
    EXPECT_EQ(jpg.content(), colour);
    // getrgb takes the row first, then the column. This is the bottom right pixel, where the
    // gradients give red 251 and green 249; the tolerance of 6 leaves room for the lossy
    // compression.
    PIXEL corner = jpg.bmiform().getrgb(47, 63);
    EXPECT_NEAR(corner.red(), 63 * 255 / 64, 6);
    EXPECT_NEAR(corner.green(), 47 * 255 / 48, 6);
    EXPECT_NEAR(corner.blue(), 128, 6);

    // A grey picture stays at 8 bits through the JPEG and comes back with a full grey table, so
    // its pixels are still indices into 256 colours.
    IMAGESTRING_JPG grey = grey_bitmap(32, 8).jpgform();
    EXPECT_EQ(grey.bitcount(), 8);
    BITMAPINTERN decoded = grey.bmiform();
    EXPECT_EQ(decoded.colour_table().size(), 256u);
    EXPECT_EQ(decoded.colour_table()[200], (BITMAPINTERN::COLOUR{200, 200, 200}));
    EXPECT_NEAR(decoded.getrgb(3, 31).red(), 255, 3);
    EXPECT_NEAR(decoded.getrgb(3, 0).red(), 0, 3);
    // Through the BMP image string the grey picture becomes 24 bits.
    IMAGESTRING_BMP bmp = grey.bmpform();
    EXPECT_EQ(bmp.bitcount(), 24);
    EXPECT_EQ(bmp.width(), 32);
}

// A JPEG written at the quality asked for: a finer quality keeps a grainy
// picture closer to itself; a quality outside 1..100 is refused.
TEST(Jpeg, WrittenAtTheQualityAskedFor) {
    BITMAPINTERN grainy = BITMAPINTERN::make_canvas(64, 64);
    // The pattern changes from pixel to pixel within 100..122, detail that coarse quantisation
    // blurs. c / 3 gives the three bytes of a pixel the same value: row 1, pixel 1 is 100 + (37 +
    // 11) % 23 = 102.
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 3 * 64; ++c) grainy.row(r)[c] = static_cast<std::uint8_t>(100 + (r * 37 + c / 3 * 11) % 23);
    // Encodes and decodes the picture once at the given quality and returns the sum of the
    // absolute differences over all 64 x 192 colour bytes; a smaller sum is a closer picture.
    const auto error_at = [&](int quality) {
        std::string bytes;
        EXPECT_TRUE(codec::encode_jpeg_string(grainy, bytes, quality));
        BITMAPINTERN decoded;
        EXPECT_TRUE(codec::decode_jpeg_string(bytes, decoded));
        long error = 0;
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 3 * 64; ++c) error += std::abs(decoded.row(r)[c] - grainy.row(r)[c]);
        return error;
    };
    EXPECT_LT(error_at(95), error_at(codec::jpeg_quality));
    std::string out;
    // 0 and 101 are the nearest values on either side of the permitted range.
    EXPECT_FALSE(codec::encode_jpeg_string(grainy, out, 0));
    EXPECT_FALSE(codec::encode_jpeg_string(grainy, out, 101));
}

TEST(Jpeg, BlackCanvas) {
    BITMAPINTERN canvas = BITMAPINTERN::make_canvas(3, 2);
    EXPECT_EQ(canvas.bitcount(), 24);
    // A row of 3 pixels takes 9 bytes and is padded to 12, so two rows make 24.
    EXPECT_EQ(canvas.size_used_for_imagedata(), 24u);
    IMAGESTRING_JPG jpg = canvas.jpgform();
    EXPECT_TRUE(jpg.check_signature(jpg.content()));
    EXPECT_EQ(jpg.content().substr(0, 4), IMAGE_HELP::jfif_marker);
    EXPECT_EQ(jpg.width(), 3);
    EXPECT_EQ(jpg.height(), 2);
    EXPECT_LE(jpg.bmiform().getrgb(1, 2).red(), 2);
    // A side of zero breaks the precondition of make_canvas, whether it is the width or the
    // height.
    EXPECT_THROW(IMAGESTRING_JPG::make_canvas(0, 5), CONTRACT_VIOLATION);
    EXPECT_THROW(BITMAPINTERN::make_canvas(4, 0), CONTRACT_VIOLATION);
}

TEST(Jpeg, ExifAndProgressiveFilesLoadThroughEveryPath) {
    // The file starts with an Exif segment in place of the JFIF one, so a signature test that
    // insisted on JFIF would turn it away.
    std::string exif = as_exif(colour_jpeg(16, 8));
    ASSERT_TRUE(IMAGE_HELP::signature_test(exif, IMAGE_HELP::jpg));
    IMAGESTRING_JPG jpg = IMAGESTRING_JPG::make_from_string(exif);
    EXPECT_EQ(jpg.width(), 16);
    // The image starts as a single pixel, so the later size of 16 x 8 shows that set_to_external
    // really replaced it.
    IMAGESTRING_BMP bmp = IMAGESTRING_BMP::make_from_rawdata("abc", 1, 1);
    EXPECT_TRUE(bmp.set_to_external(exif));
    EXPECT_EQ(bmp.width(), 16);
    EXPECT_EQ(bmp.height(), 8);
    EXPECT_EQ(IMAGESTRING_BMP::identify_image(exif)->width(), 16);

    IMAGESTRING_JPG progressive = IMAGESTRING_JPG::make_from_string(fixture::stored("prog.jpg"));
    EXPECT_EQ(progressive.width(), 16);
    EXPECT_EQ(progressive.height(), 8);
    // Red above and blue below also tell whether the rows come out the right way up.
    PIXEL top = progressive.bmiform().getrgb(0, 0);
    PIXEL bottom = progressive.bmiform().getrgb(7, 0);
    EXPECT_GT(top.red(), 200);
    EXPECT_GT(bottom.blue(), 200);
}

TEST(Png, RgbaLosesItsAlpha) {
    IMAGESTRING_PNG png = IMAGESTRING_PNG::make_from_string(fixture::stored("rgba.png"));
    EXPECT_EQ(png.width(), 6);
    EXPECT_EQ(png.height(), 5);
    EXPECT_EQ(png.bitcount(), 24);
    BITMAPINTERN bitmap = png.bmiform();
    EXPECT_TRUE(bitmap.getrgb(0, 0).has_rgb(255, 0, 0));
    IMAGESTRING_PNG again = bitmap.pngform();
    // Byte 25 of a PNG is the colour type and byte 24 the bit depth: 8 bytes of signature, 8 of
    // chunk length and type, then 4 each for width and height. Colour type 2 is plain truecolour.
    EXPECT_EQ(static_cast<unsigned char>(again.content()[25]), 2) << "truecolour without alpha";
    EXPECT_EQ(static_cast<unsigned char>(again.content()[24]), 8);
    // PNG is lossless, so the round trip is compared exactly, unlike the JPEG tests with their
    // tolerances.
    EXPECT_TRUE(again.bmiform().is_equal(bitmap));
}

TEST(Png, GreyAndPaletteVariants) {
    struct Case {
        const char* file;
        // The depth expected after decoding, which need not be that of the file: palette1.png is
        // reported with 1 bit, palette2.png with 8.
        int w, h, bits;
        PIXEL top_left, bottom_right;
    };
    const Case cases[] = {
        {"grey2.png", 9, 3, 8, PIXEL(255, 255, 255), PIXEL(0, 0, 0)},
        {"grey16.png", 5, 4, 8, PIXEL(255, 255, 255), PIXEL(0, 0, 0)},
        {"palette1.png", 10, 2, 1, PIXEL(0, 0, 0), PIXEL(255, 255, 255)},
        {"palette2.png", 10, 2, 8, PIXEL(255, 0, 0), PIXEL(0, 0, 255)},
        {"palette4i.png", 7, 3, 8, PIXEL(255, 0, 0), PIXEL(0, 0, 255)},
        {"interlaced.png", 9, 7, 24, PIXEL(255, 0, 0), PIXEL(0, 0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        IMAGESTRING_PNG png = IMAGESTRING_PNG::make_from_string(fixture::stored(c.file));
        EXPECT_EQ(png.width(), c.w);
        EXPECT_EQ(png.height(), c.h);
        EXPECT_EQ(png.bitcount(), c.bits);
        // The corners are read through the BMP form, so the test covers the conversion from each
        // decoded depth as well. item takes the row first, and two opposite corners reveal swapped
        // or mirrored axes.
        IMAGESTRING_BMP bmp = png.bmpform();
        EXPECT_EQ(bmp.item(0, 0), c.top_left) << bmp.item(0, 0).out();
        EXPECT_EQ(bmp.item(c.h - 1, c.w - 1), c.bottom_right) << bmp.item(c.h - 1, c.w - 1).out();
    }
}

TEST(DecodedBitmap, EqualityComparesRowBytes) {
    // The shape plays no part when the bytes agree: 1 x 8 has eight rows of 3 bytes padded to 4,
    // and 2 x 4 has four rows of 6 padded to 8, 32 bytes both times. In the next pair the sizes
    // are 36 and 24.
    EXPECT_TRUE(BITMAPINTERN::make_canvas(1, 8).is_equal(BITMAPINTERN::make_canvas(2, 4)));
    EXPECT_FALSE(BITMAPINTERN::make_canvas(3, 3).is_equal(BITMAPINTERN::make_canvas(3, 2)));
    BITMAPINTERN a = grey_bitmap(5, 2), b = grey_bitmap(5, 2);
    EXPECT_EQ(a.size_used_for_imagedata(), 16u) << "an 8-bit row of 5 pixels is 8 bytes";
    EXPECT_TRUE(a.is_equal(b));
    b.colour_table()[0] = {1, 2, 3};
    EXPECT_TRUE(a.is_equal(b)) << "colour tables are not compared";
    // Column 4 is the last real pixel of the row and held 255; the padding begins at column 5.
    b.row(1)[4] = 7;
    EXPECT_FALSE(a.is_equal(b));
    BITMAPINTERN empty;
    EXPECT_TRUE(empty.is_equal(BITMAPINTERN()));
}

TEST(ImageString, SaveNamesAndFailure) {
    TEMP_DIR dir;
    IMAGESTRING_JPG jpg = BITMAPINTERN::make_canvas(2, 2).jpgform();
    // The ending is added unless the name already has it in lower case, so portrait.JPG gets a
    // second one. The name ab is shorter than the ending itself, which a comparison from the back
    // of the name has to cope with.
    const std::pair<const char*, const char*> cases[] = {
        {"portrait.jpg", "portrait.jpg"}, {"portrait", "portrait.jpg"}, {"portrait.JPG", "portrait.JPG.jpg"}, {"ab", "ab.jpg"}};
    for (auto [given, written] : cases) {
        EXPECT_TRUE(jpg.save(dir.path() / given));
        EXPECT_EQ(fixture::read_file(dir.path() / written), jpg.content()) << given;
    }
    // Missing folders are not created, and the failure comes back as false rather than as an
    // exception.
    EXPECT_FALSE(jpg.save(dir.path() / "no" / "such" / "folder" / "x.jpg"));
    IMAGESTRING_PNG png = BITMAPINTERN::make_canvas(2, 2).pngform();
    EXPECT_TRUE(png.save(dir.path() / "p"));
    EXPECT_EQ(IMAGESTRING_PNG::make_from_file(dir.path() / "p.png").width(), 2);
    EXPECT_THROW(IMAGESTRING_PNG::make_from_file(dir.path() / "missing.png"), IMAGE_DATA_ERROR);
    // This relies on portrait.jpg having been written by the loop above. A file of the wrong
    // format is a data error, whereas the same mistake with a string in memory is a breach of
    // contract, as the next test shows.
    EXPECT_THROW(IMAGESTRING_PNG::make_from_file(dir.path() / "portrait.jpg"), IMAGE_DATA_ERROR);
}

TEST(ImageString, WrongSignatureBreaksTheContract) {
    // Both strings are sound pictures of the other format, so only the signature can be the reason
    // for the refusal.
    std::string png = BITMAPINTERN::make_canvas(2, 2).pngform().content();
    EXPECT_THROW(IMAGESTRING_JPG::make_from_string(png), CONTRACT_VIOLATION);
    EXPECT_THROW(IMAGESTRING_PNG::make_from_string(colour_jpeg(8, 8)), CONTRACT_VIOLATION);
    EXPECT_THROW(IMAGESTRING_PNG::make_from_string(""), CONTRACT_VIOLATION);
}

TEST(ImageString, EncodersRefuseWhatTheirFormatCannotHold) {
    BITMAPINTERN two_bits;
    // Four colours at 2 bits a pixel, 3 x 3: the BMP encoder refuses this depth, while the PNG
    // encoder takes it by widening.
    two_bits.setsize(4, 2, 3, 3);
    std::string out;
    EXPECT_FALSE(codec::encode_bmp_string(two_bits, out));
    EXPECT_FALSE(codec::encode_bmp_string(BITMAPINTERN(), out));
    EXPECT_FALSE(codec::encode_jpeg_string(BITMAPINTERN(), out));
    EXPECT_TRUE(codec::encode_png_string(two_bits, out)) << "widened to truecolour";
    // The codec functions report a picture they cannot write by returning false; the image string
    // class treats an empty bitmap as a broken precondition and throws.
    EXPECT_THROW(IMAGESTRING_BMP::make_from_bmi(BITMAPINTERN()), CONTRACT_VIOLATION);
}

// Damaged and hostile files: each is refused with a reason, never read past
// its end, never allowed to allocate a huge picture (the sanitizers watch).
TEST(HostileFiles, JpegRefused) {
    std::string good = colour_jpeg(40, 30);
    std::string huge = good;
    // The frame header of a baseline JPEG: two marker bytes, two of length, one of precision, then
    // the height at sof + 5 and the width at sof + 7, each big-endian.
    std::size_t sof = huge.find("\xFF\xC0");
    // An assertion that ends the test here, because the edits below would otherwise index from
    // npos.
    ASSERT_NE(sof, std::string::npos);
    // Copied before the sizes are overwritten, so this variant keeps its proper height and is
    // wrong in its width alone.
    std::string zero_width = huge;
    huge[sof + 5] = huge[sof + 6] = huge[sof + 7] = huge[sof + 8] = '\xFF';  // 65535 x 65535
    zero_width[sof + 7] = zero_width[sof + 8] = '\0';
    std::string scrambled = good;
    // Every seventh byte of the second half is overwritten, but the last two are spared: the end
    // marker stays in place, and the damage is not merely a file cut short.
    for (std::size_t k = good.size() / 2; k < good.size() - 2; k += 7) scrambled[k] = '\xFF';
    // The second case keeps the scan marker and its two length bytes and nothing after them; the
    // fourth lacks only the two-byte end marker.
    const std::pair<const char*, std::string> cases[] = {
        {"signature only", good.substr(0, 10)},
        {"cut after the headers", good.substr(0, good.find("\xFF\xDA") + 4)},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"cut before the end marker", good.substr(0, good.size() - 2)},
        {"65535 x 65535", huge},
        {"zero width", zero_width},
        {"scrambled entropy data", scrambled},
        {"four components", fixture::stored("cmyk.jpg")},
        {"not a JPEG", "BM but not a JPEG at all"},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // The bitmap starts with a picture in it, so finding it empty afterwards proves that a
        // failed decode clears what was there.
        BITMAPINTERN bitmap = BITMAPINTERN::make_canvas(1, 1);
        codec::OUTCOME done = codec::decode_jpeg_string(bytes, bitmap);
        EXPECT_FALSE(done.ok());
        EXPECT_FALSE(done.failure.empty());
        EXPECT_TRUE(bitmap.is_empty());
        // Bytes without the signature would break the contract of make_from_string and raise the
        // other exception, so only those that pass the signature test are expected to give a data
        // error.
        if (IMAGE_HELP::signature_test(bytes, IMAGE_HELP::jpg)) {
            EXPECT_THROW(IMAGESTRING_JPG::make_from_string(bytes), IMAGE_DATA_ERROR);
        }
    }
}

TEST(HostileFiles, PngRefused) {
    std::string good = BITMAPINTERN::make_canvas(20, 10).pngform().content();
    std::string bad_crc = good;
    // Exclusive or with a value other than zero changes the byte whatever it was, so the damage
    // cannot turn out to be none.
    bad_crc[good.size() / 2] ^= 0x55;
    // Cutting at 20 ends the file right after the width. Cutting 20 from the end removes the
    // 12-byte end chunk and 8 bytes of the chunk before it. The resized headers carry valid
    // checksums, so it is the size that must be refused: 30000 x 30000 is 900 million pixels.
    const std::pair<const char*, std::string> cases[] = {
        {"signature only", good.substr(0, 8)},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the data", good.substr(0, good.size() - 20)},
        {"damaged data", bad_crc},
        {"100000 x 100000", png_with_size(good, 100000, 100000)},
        {"30000 x 30000, little data", png_with_size(good, 30000, 30000)},
        {"zero height", png_with_size(good, 20, 0)},
        {"not a PNG", "BM"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        BITMAPINTERN bitmap;
        codec::OUTCOME done = codec::decode_png_string(bytes, bitmap);
        EXPECT_FALSE(done.ok());
        EXPECT_TRUE(bitmap.is_empty());
        if (IMAGE_HELP::signature_test(bytes, IMAGE_HELP::png)) {
            EXPECT_THROW(IMAGESTRING_PNG::make_from_string(bytes), IMAGE_DATA_ERROR);
        }
    }
}

// A 58-byte file whose text chunk claims 1.19 GB (kept in the fuzz corpus):
// refused from its chunk lengths, before any buffer for the chunk is made.
TEST(HostileFiles, PngChunkLongerThanTheFileRefusedAtOnce) {
    const std::string file =
        fixture::read_file(source_dir() / "fuzz" / "corpus" / "fuzz_png" / "text_chunk_1gb.png");
    // Checks the stored file itself first; a missing or altered one would make the refusal below
    // mean nothing.
    ASSERT_EQ(file.size(), 58u);
    // Read after the file is loaded and before decoding, so that only the two decoding attempts
    // count towards the growth.
    const long peak_before = peak_kilobytes();
    BITMAPINTERN bitmap;
    const codec::OUTCOME done = codec::decode_png_string(file, bitmap);
    EXPECT_EQ(done.failure, "PNG: chunk longer than the file");
    EXPECT_TRUE(bitmap.is_empty());
    EXPECT_THROW(IMAGESTRING_PNG::make_from_string(file), IMAGE_DATA_ERROR);
    // The limit is 64 MB in kilobytes, far above what refusing 58 bytes needs and far below the
    // length the chunk claims.
    EXPECT_LT(peak_kilobytes() - peak_before, 64 * 1024) << "no gigabyte was asked for";
}

// Chunks that do lie inside the file are no reason to refuse it, nor is a
// file whose chunks after the picture data are missing.
TEST(Png, TextChunksAndAMissingEndAreAccepted) {
    const std::string good = BITMAPINTERN::make_canvas(20, 10).pngform().content();
    // The signature has 8 bytes and the header chunk 25: 4 of length, 4 of type, 13 of data and 4
    // of checksum. Offset 33 is thus the first place where another chunk may go.
    constexpr std::size_t after_header = 8 + 25;
    const std::string with_text =
        good.substr(0, after_header) + png_chunk("tEXt", std::string("Comment\0", 8) + std::string(3000, 'a')) +
        good.substr(after_header);
    // The end chunk carries no data, so it is 12 bytes: length, type and checksum.
    const std::string without_end = good.substr(0, good.size() - 12);
    for (const std::string& bytes : {with_text, without_end}) {
        BITMAPINTERN bitmap;
        EXPECT_TRUE(codec::decode_png_string(bytes, bitmap).ok());
        EXPECT_EQ(bitmap.width(), 20);
        EXPECT_EQ(bitmap.height(), 10);
    }
}

TEST(HostileFiles, BmpRefused) {
    // Builds a small picture, lets the caller spoil it and only then turns it into bytes, so each
    // case differs from a readable file just by its change. Two pixels of 3 bytes are padded to 8
    // a row, which makes the 16 bytes of pixels.
    auto spec = [](auto change) {
        fixture::BMP b;
        b.width = 2;
        b.height = 2;
        b.pixels = std::string(16, '\x11');
        change(b);
        return b.bytes();
    };
    // Two rows of two indices, each padded to four bytes, using all four entries of the colour
    // table. It is a readable file as it stands, as the end of the test checks.
    auto palette8 = [](fixture::BMP& b) {
        b.bits = 8;
        b.colours_used = 4;
        b.palette = {0, 0x111111, 0x222222, 0x333333};
        b.pixels = fixture::bytes({0, 1, 0, 0, 2, 3, 0, 0});
    };
    // Only switches the compression on; the cases put their own run-length codes in place of the
    // plain pixels.
    auto rle8 = [&](fixture::BMP& b) {
        palette8(b);
        b.compression = 1;
    };
    // The headers take 14 + 40 = 54 bytes and four colours another 16, so an offset of 60 lands
    // inside the table. The smallest height has no positive counterpart in 32 bits. In the
    // run-length cases {3, 1} paints three pixels in a row of two, {0, 0} ends a row, {0, 2, 5, 0}
    // moves five columns right, and {0, 4, 1} announces four pixels but brings one.
    const std::pair<const char*, std::string> cases[] = {
        {"headers cut short", spec([](fixture::BMP&) {}).substr(0, 40)},
        {"pixels cut short", spec([](fixture::BMP& b) { b.pixels.resize(12); })},
        {"width 0", spec([](fixture::BMP& b) { b.width = 0; })},
        {"negative width", spec([](fixture::BMP& b) { b.width = -2; })},
        {"height 0", spec([](fixture::BMP& b) { b.height = 0; })},
        {"smallest height", spec([](fixture::BMP& b) { b.height = INT32_MIN; })},
        {"huge picture, little data", spec([](fixture::BMP& b) { b.width = b.height = 30000; })},
        {"side too long", spec([](fixture::BMP& b) { b.width = 40000; b.height = 1; })},
        {"16 bits", spec([](fixture::BMP& b) { b.bits = 16; })},
        {"32 bits", spec([](fixture::BMP& b) { b.bits = 32; })},
        {"2 bits", spec([](fixture::BMP& b) { b.bits = 2; })},
        {"bit fields", spec([](fixture::BMP& b) { b.compression = 3; })},
        {"RLE with 24 bits", spec([](fixture::BMP& b) { b.compression = 1; })},
        {"core header", spec([](fixture::BMP& b) { b.hsize = 12; })},
        {"header size beyond the file", spec([](fixture::BMP& b) { b.hsize = 4000; })},
        {"offset beyond the file", spec([](fixture::BMP& b) { b.offset = 5000; b.pixels.clear(); })},
        {"offset inside the header", spec([](fixture::BMP& b) { b.offset = 20; })},
        {"offset inside the colour table", spec([&](fixture::BMP& b) { palette8(b); b.offset = 60; })},
        {"more colours than 8 bits allow", spec([&](fixture::BMP& b) { palette8(b); b.colours_used = 300; })},
        {"more colours than 4 bits allow", spec([](fixture::BMP& b) { b.bits = 4; b.colours_used = 17; b.palette.assign(17, 0); })},
        {"colour table beyond the file", spec([](fixture::BMP& b) { b.bits = 8; b.pixels = "ab"; b.offset = 54; })},
        {"index beyond the colour table", spec([&](fixture::BMP& b) { palette8(b); b.pixels[4] = 9; })},
        {"RLE run beyond the row", spec([&](fixture::BMP& b) { rle8(b); b.pixels = fixture::bytes({3, 1, 0, 1}); })},
        {"RLE rows beyond the picture", spec([&](fixture::BMP& b) { rle8(b); b.pixels = fixture::bytes({0, 0, 0, 0, 2, 1}); })},
        {"RLE move beyond the picture", spec([&](fixture::BMP& b) { rle8(b); b.pixels = fixture::bytes({0, 2, 5, 0, 0, 1}); })},
        {"RLE pixels cut short", spec([&](fixture::BMP& b) { rle8(b); b.pixels = fixture::bytes({0, 4, 1}); })},
        {"RLE index beyond the table", spec([&](fixture::BMP& b) { rle8(b); b.pixels = fixture::bytes({2, 7, 0, 1}); })},
        {"RLE stored top-down", spec([&](fixture::BMP& b) { rle8(b); b.height = -2; b.pixels = fixture::bytes({0, 1}); })},
        {"not a BMP", "BA"},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        BITMAPINTERN bitmap = BITMAPINTERN::make_canvas(1, 1);
        codec::OUTCOME done = codec::decode_bmp_string(bytes, bitmap);
        EXPECT_FALSE(done.ok());
        EXPECT_TRUE(bitmap.is_empty());
        // As with the other formats, the class is only tried with bytes that bear its signature;
        // "BA" and the empty string go through the codec alone.
        if (IMAGE_HELP::signature_test(bytes, IMAGE_HELP::bmp)) {
            EXPECT_THROW(IMAGESTRING_BMP::make_from_bmpstring(bytes), IMAGE_DATA_ERROR);
        }
    }
    // The same files made sound are read.
    EXPECT_TRUE(codec::decode_bmp_string(spec([](fixture::BMP&) {}), *std::make_unique<BITMAPINTERN>()));
    // Shows that the palette picture is accepted without further changes, so the cases built on it
    // fail because of what they alter.
    EXPECT_TRUE(codec::decode_bmp_string(spec(palette8), *std::make_unique<BITMAPINTERN>()));
}
