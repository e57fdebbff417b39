// The processable image's data model and pixel access, on the
// toolkit-backed image that every image is at run time: loading each format,
// pixel and alpha access, the open border, the foreground test, copies and
// saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "image_test_support.h"
#include "settings/contract.h"
#include "support/temp_dir.h"

using namespace image_test;

namespace {

// Being a namespace-scope object, this pointer has its initialiser run before main, so the
// environment is registered before GoogleTest starts the tests. GoogleTest takes ownership of the
// environment, so nothing here may delete it. With DISPLAY::none the tests run without a display
// server.
const auto* const fox_environment =
    ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

// Runs f and expects a broken contract whose text ends with the tag.
template <typename F>
void expect_contract(F&& f, const std::string& tag) {
    // ADD_FAILURE records the failure and does not throw, so a call that returns normally is
    // reported without entering the handler. An exception of another type is not caught here and
    // fails the test in GoogleTest itself. The length is compared before the tail, because with a
    // text shorter than the tag the unsigned subtraction would wrap and compare would throw.
    try {
        f();
        ADD_FAILURE() << "no contract violation, expected " << tag;
    } catch (const CONTRACT_VIOLATION& e) {
        const std::string what = e.what();
        EXPECT_TRUE(what.size() >= tag.size() && what.compare(what.size() - tag.size(), tag.size(), tag) == 0)
            << what << " does not end with " << tag;
    }
}

// The size is asserted before the bytes because pictures of different shape can have equally long
// strings, as 2 × 6 and 3 × 4 do. A failed ASSERT leaves just this helper, so the calling test
// goes on.
void expect_same_pixels(const IMAGE_PROCESSABLE& image, int w, int h, const COLOUR_AT& colour) {
    ASSERT_EQ(image.width(), w);
    ASSERT_EQ(image.height(), h);
    EXPECT_EQ(image.pix_string(), rgb_of(w, h, colour));
}

// Binary mode keeps line-end bytes as they are in picture files. A file that cannot be opened
// gives an empty string, which then fails the comparison with the expected bytes.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ImageInFoxLoading, EachFormatGivesSizeAlphaFlagAndPixels) {
    const auto source = fox_image(7, 5, pattern);
    struct CASE {
        int format;
        bool has_alpha;
        int bitcount;
    };
    // Codes 1, 2 and 3 stand for JPEG, PNG and BMP, as the extensions in SaveNames show. Of the
    // three, PNG alone is expected to report alpha and 32 bits; the row length below stays the
    // same for all of them.
    for (const CASE& k : {CASE{3, false, 24}, CASE{2, true, 32}, CASE{1, false, 24}}) {
        SCOPED_TRACE(k.format);
        IMAGE_IN_FOX image;
        ASSERT_TRUE(image.make(source->to_string(k.format)));
        EXPECT_EQ(image.width(), 7);
        EXPECT_EQ(image.height(), 5);
        EXPECT_EQ(image.has_alpha(), k.has_alpha);
        EXPECT_EQ(image.bitcount(), k.bitcount);
        EXPECT_EQ(image.rowlength(), 4 * 7);  // the toolkit keeps four bytes a pixel in every case
        // The upper values are the last valid zero-based indexes: 7 × 5 pixels end at 34, 5 rows
        // at 4 and 7 columns at 6.
        EXPECT_EQ(image.upper(), 34);
        EXPECT_EQ(image.upper_row(), 4);
        EXPECT_EQ(image.upper_column(), 6);
        // JPEG is lossy, so its exact bytes cannot be compared; the next test checks its colours
        // within a tolerance.
        if (k.format != 1) {
            EXPECT_EQ(image.pix_string(), source->pix_string());
        }
    }
}

// The colour edge lies at row 8, on a JPEG block boundary, and the probes in rows 2 and 12 keep
// clear of it. What remains is the small loss of coding a flat colour, for which 8 steps per
// channel are allowed.
TEST(ImageInFoxLoading, JpegKeepsFlatColoursClose) {
    const auto source = fox_image(16, 16, [](int r, int) { return r < 8 ? PIXEL(200, 30, 30) : PIXEL(20, 20, 220); });
    IMAGE_IN_FOX image;
    ASSERT_TRUE(image.make(source->to_string(1)));
    for (const auto& [r, c, want] : {std::tuple{2, 3, PIXEL(200, 30, 30)}, std::tuple{12, 12, PIXEL(20, 20, 220)}}) {
        const PIXEL got = image.item(r, c);
        EXPECT_NEAR(got.red(), want.red(), 8);
        EXPECT_NEAR(got.green(), want.green(), 8);
        EXPECT_NEAR(got.blue(), want.blue(), 8);
    }
}

TEST(ImageInFoxLoading, PngWithTransparencyLoadsItsColoursAndSavesWithoutAlpha) {
    const std::string png = rgba_png(5, 4, pattern, 90);
    ASSERT_FALSE(png.empty());
    IMAGE_IN_FOX image;
    ASSERT_TRUE(image.make(png));
    EXPECT_TRUE(image.has_alpha());
    // The colours must come back as they were stored, not blended with a background by their alpha
    // of 90.
    expect_same_pixels(image, 5, 4, pattern);
    EXPECT_FALSE(image.has_external_alpha());  // the picture's own alpha is not the alpha plane

    // Each round trip checks the signature of the written bytes before loading them again, so a
    // wrong format is told apart from wrong pixels.
    for (const int format : {1, 2, 3}) {
        SCOPED_TRACE(format);
        const std::string bytes = image.to_string(format);
        EXPECT_TRUE(IMAGE_HELP::signature_test(bytes, format));
        IMAGE_IN_FOX again;
        ASSERT_TRUE(again.make(bytes));
        if (format != 1) expect_same_pixels(again, 5, 4, pattern);
    }
    // Colour type 2 (truecolour without alpha) in the header of the written PNG.
    EXPECT_EQ(image.to_string(2).at(25), 2);
    // A 24-bit BMP: bit count at byte 28.
    EXPECT_EQ(image.to_string(3).at(28), 24);
}

TEST(ImageInFoxPixels, PutWritesColourOnlyAndLeavesTheFourthByte) {
    IMAGE_IN_FOX image;
    ASSERT_TRUE(image.make(rgba_png(3, 2, pattern, 77)));
    MUTABLE_PIXEL_VIEW buffer = image.buffer_view();
    // The fourth byte is set by hand, so the check after put does not depend on what loading left
    // there. The view is taken before put and read after it, so it must refer to the image's own
    // pixels and not to a copy.
    buffer.pixel(1, 2)[3] = 77;
    PIXEL p(10, 20, 30);
    // An alpha that differs from both 0 and 77 shows up wherever it leaks, be it into the buffer
    // or into the pixel read back.
    p.put_alpha(200);
    image.put(p, 1, 2);
    const PIXEL back = image.item(1, 2);
    EXPECT_EQ(back, PIXEL(10, 20, 30));  // alpha reads 0
    EXPECT_EQ(buffer.pixel(1, 2)[3], 77);
    EXPECT_EQ(image.item(1, 1), pattern(1, 1));
}

TEST(ImageInFoxPixels, AccessOutsideIsRefused) {
    const auto image = fox_image(4, 3, pattern);
    // In a picture of 4 columns and 3 rows, row 3 is the first one past the end, and 256 is the
    // first value past a channel's range. The tags tell which rule refused the call. Reading alpha
    // without an alpha plane breaks a contract too, rather than giving a default.
    expect_contract([&] { image->item(3, 0); }, "is_row_index");
    expect_contract([&] { image->item(0, -1); }, "is_column_index");
    expect_contract([&] { image->put(PIXEL(), -1, 0); }, "is_row_index");
    expect_contract([&] { image->put_rgb(0, 0, 256, 0, 0); }, "is_rgb");
    expect_contract([&] { image->alpha_item(0, 0); }, "alpha_non_void");
}

TEST(ProcessableImage, OpenBorderReadsWhiteOutsideAndThePixelInside) {
    const auto image = fox_image(4, 3, pattern);
    const PIXEL white = IMAGE_PROCESSABLE::white();
    EXPECT_EQ(white, PIXEL(255, 255, 255));
    EXPECT_EQ(white.alpha(), 0);
    EXPECT_EQ(image->item_openb(-1, 0), white);
    EXPECT_EQ(image->item_openb(0, 4), white);
    EXPECT_EQ(image->item_openb(3, 0), white);
    EXPECT_EQ(image->item_upperleft(0, 0), white);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(image->item_left(r, 0), white);
    // The accessors are held as member pointers with the offset each must apply. Around (1, 1) all
    // eight neighbours lie inside the 4 × 3 picture, so a mixed-up offset reads another inner
    // pixel and not the white border.
    struct NEIGHBOUR {
        PIXEL (IMAGE_PROCESSABLE::*read)(int, int) const;
        int dr, dc;
    };
    for (const NEIGHBOUR& n : {NEIGHBOUR{&IMAGE_PROCESSABLE::item_upperleft, -1, -1},
                               NEIGHBOUR{&IMAGE_PROCESSABLE::item_upper, -1, 0},
                               NEIGHBOUR{&IMAGE_PROCESSABLE::item_upperright, -1, 1},
                               NEIGHBOUR{&IMAGE_PROCESSABLE::item_left, 0, -1},
                               NEIGHBOUR{&IMAGE_PROCESSABLE::item_right, 0, 1},
                               NEIGHBOUR{&IMAGE_PROCESSABLE::item_lowerleft, 1, -1},
                               NEIGHBOUR{&IMAGE_PROCESSABLE::item_lower, 1, 0},
                               NEIGHBOUR{&IMAGE_PROCESSABLE::item_lowerright, 1, 1}}) {
        EXPECT_EQ((image.get()->*n.read)(1, 1), pattern(1 + n.dr, 1 + n.dc));
    }
}

TEST(ProcessableImage, OneByNPicturesAreValid) {
    // In a picture one pixel wide or high, the last index in that direction is 0 and the neighbour
    // beyond it is already border.
    for (const auto& [w, h] : {std::pair{1, 5}, std::pair{5, 1}, std::pair{1, 1}}) {
        const auto image = fox_image(w, h, pattern);
        EXPECT_EQ(image->upper_column(), w - 1);
        EXPECT_EQ(image->upper_row(), h - 1);
        EXPECT_EQ(image->item(h - 1, w - 1), pattern(h - 1, w - 1));
        EXPECT_EQ(image->item_right(0, w - 1), IMAGE_PROCESSABLE::white());
        // BMP rows are padded to four bytes, so rows of 3 and 15 colour bytes are stored as 4 and
        // 16. Equal pixels after the round trip show that the padding is neither kept as colour
        // nor shifts later rows.
        IMAGE_IN_FOX again;
        ASSERT_TRUE(again.make(image->to_string(3)));
        EXPECT_EQ(again.pix_string(), image->pix_string());
    }
}

TEST(ProcessableImage, AlphaPlane) {
    const auto image = fox_image(3, 2, pattern);
    EXPECT_FALSE(image->has_external_alpha());
    // Outside the picture the with-alpha read is transparent white even without a plane.
    EXPECT_EQ(image->item_openb_with_alpha(-1, 0), IMAGE_PROCESSABLE::white());
    // A plane needs exactly one byte per pixel, 3 × 2 = 6 here. Strings of 5 and 7 bytes are
    // turned down without an exception, so a caller has to ask has_external_alpha to learn whether
    // the plane was taken.
    image->set_alpha(std::string(5, '\x10'));
    EXPECT_FALSE(image->has_external_alpha());
    image->set_alpha(std::string(7, '\x10'));
    EXPECT_FALSE(image->has_external_alpha());
    image->set_alpha(std::string(6, '\x10'));
    ASSERT_TRUE(image->has_external_alpha());
    image->put_alpha_external(200, 1, 2);
    EXPECT_EQ(image->alpha_item(1, 2), 200);
    // Pixel (1, 2) is at 1 × 3 + 2 = 5 in the row-by-row plane, and 200 is 0xc8. The byte for (0,
    // 0) must keep its 0x10, which is 16.
    EXPECT_EQ(image->alpha()[5], '\xc8');
    EXPECT_EQ(image->alpha_item(0, 0), 16);
    PIXEL expected = pattern(1, 2);
    expected.put_alpha(200);
    EXPECT_EQ(image->item_openb_with_alpha(1, 2), expected);
    // The three neighbour reads start from different pixels but all arrive at (1, 2), so they must
    // give the same colour and alpha.
    EXPECT_EQ(image->item_right_with_alpha(1, 1), expected);
    EXPECT_EQ(image->item_lower_with_alpha(0, 2), expected);
    EXPECT_EQ(image->item_lowerright_with_alpha(0, 1), expected);
    expect_contract([&] { image->put_alpha_external(256, 0, 0); }, "is_alpha");
}

TEST(ProcessableImage, ForegroundTestAndThreshold) {
    const auto image = fox_image(2, 2, pattern);
    // Foreground means a grey value strictly below the threshold. With the initial threshold of 0
    // even black is background, as no grey lies below 0.
    EXPECT_EQ(image->bg_threshold(), 0);
    EXPECT_FALSE(image->is_foreground(PIXEL(0, 0, 0)));
    image->set_bg_threshold(255);
    EXPECT_TRUE(image->is_foreground(PIXEL(255, 255, 253)));  // grey 254
    EXPECT_FALSE(image->is_foreground(PIXEL(255, 255, 255)));
    image->set_bg_threshold(100);
    // The channels average 99.67; rounding that up to 100 would turn this pixel into background,
    // so the fraction has to be dropped.
    EXPECT_TRUE(image->is_foreground(PIXEL(99, 100, 100)));   // grey 99
    EXPECT_FALSE(image->is_foreground(PIXEL(100, 100, 100)));
    expect_contract([&] { image->set_bg_threshold(256); }, "is_color");
    expect_contract([&] { image->set_bg_threshold(-1); }, "is_color");
}

TEST(ProcessableImage, ExcludedColourCountsAsSetWhenAnyFieldDiffersFromBlack) {
    IMAGE_IN_FOX image;
    EXPECT_FALSE(image.is_excluded_pix_set());
    // A default pixel is black with alpha 0 and doubles as the mark for "not set". Plain black can
    // therefore not be excluded as a colour, and setting it clears an earlier choice. One step in
    // alpha or in blue is enough to count as set.
    PIXEL only_alpha;
    only_alpha.put_alpha(1);
    image.set_excluded_pix(only_alpha);
    EXPECT_TRUE(image.is_excluded_pix_set());
    image.set_excluded_pix(PIXEL(0, 0, 1));
    EXPECT_TRUE(image.is_excluded_pix_set());
    image.set_excluded_pix(PIXEL());
    EXPECT_FALSE(image.is_excluded_pix_set());
}

TEST(ProcessableImage, CreationContracts) {
    IMAGE_IN_FOX image;
    expect_contract([&] { (void)image.make(""); }, "pix_exists");
    expect_contract([&] { (void)image.make("GIF89a\x01\x00\x01\x00"); }, "format_supported");
    // Raw data must hold three bytes per pixel, 12 for 2 × 2, so one byte less and one byte more
    // are both refused. For 0 × 2 the empty string has the matching length 0, which leaves the
    // size rule as the one that must refuse it.
    expect_contract([&] { image.make_from_rawdata(std::string(11, 'x'), 2, 2); }, "is_24bit_rgb_data");
    expect_contract([&] { image.make_from_rawdata(std::string(13, 'x'), 2, 2); }, "is_24bit_rgb_data");
    expect_contract([&] { image.make_from_rawdata("", 0, 2); }, "size_pos");
    EXPECT_EQ(image.content(), nullptr);  // nothing was loaded
}

TEST(ProcessableImage, MakeWhiteAndInternalForm) {
    IMAGE_IN_FOX image;
    image.make_white(4, 2);
    EXPECT_EQ(image.pix_string(), std::string(24, '\xff'));
    EXPECT_EQ(image.new_internal_string(255, 255, 255, 4, 2), std::string(24, '\xff'));
    EXPECT_EQ(image.new_internal_string(1, 2, 3, 2, 1), std::string("\x01\x02\x03\x01\x02\x03"));
    // The internal form is three bytes per pixel without row padding, 4 × 2 × 3 = 24. The 32 bytes
    // of a four-byte layout are not accepted.
    EXPECT_TRUE(image.has_internal_form(std::string(24, 'a'), 4, 2));
    EXPECT_FALSE(image.has_internal_form(std::string(32, 'a'), 4, 2));
}

TEST(ProcessableImage, MakeFromFileReadsTheWholeFile) {
    TEMP_DIR dir;
    const auto source = fox_image(6, 3, pattern);
    IMAGE_IN_FOX image;
    ASSERT_TRUE(image.make_from_file(dir.write("p.png", source->to_string(2))));
    EXPECT_EQ(image.pix_string(), source->pix_string());
    // An empty file is reported by the return value, whereas a missing one breaks a contract.
    // Callers have to check that the file exists before they load it.
    EXPECT_FALSE(image.make_from_file(dir.write("empty.png", "")));
    expect_contract([&] { (void)image.make_from_file(dir.path() / "missing.png"); }, "file_exists");
}

TEST(ProcessableImage, CloneHasEqualPixelsAndItsOwnContent) {
    const auto source = fox_image(5, 4, pattern);
    // Each attribute gets a value other than its default, so one that the clone forgets is
    // noticed. The alpha plane has the required 5 × 4 = 20 bytes.
    source->set_bg_threshold(77);
    source->set_alpha(std::string(20, '\x33'));
    source->set_negative(true);
    const std::shared_ptr<IMAGE_PROCESSABLE> copy = source->clone_image();
    auto* fox_copy = dynamic_cast<IMAGE_IN_FOX*>(copy.get());
    ASSERT_NE(fox_copy, nullptr);
    EXPECT_EQ(copy->pix_string(), source->pix_string());
    EXPECT_NE(fox_copy->content(), source->content());
    EXPECT_EQ(copy->bg_threshold(), 77);
    EXPECT_EQ(copy->alpha(), source->alpha());
    EXPECT_TRUE(copy->is_negative());
    // Writing to the clone and reading the source proves that the pixels are separate, which
    // different content pointers alone would not show.
    copy->put(PIXEL(1, 2, 3), 0, 0);
    EXPECT_EQ(source->item(0, 0), pattern(0, 0));

    // A prototype without content clones to another empty image, which then loads.
    IMAGE_IN_FOX prototype;
    const std::shared_ptr<IMAGE_PROCESSABLE> empty = prototype.clone_image();
    EXPECT_EQ(dynamic_cast<IMAGE_IN_FOX&>(*empty).content(), nullptr);
    ASSERT_TRUE(empty->set_to_external(source->to_string(2)));
    EXPECT_EQ(empty->pix_string(), source->pix_string());
}

TEST(ProcessableImage, CopyImageTakesAttributesAndAPictureOfItsOwn) {
    const auto source = fox_image(3, 3, pattern);
    source->set_bg_threshold(12);
    IMAGE_IN_FOX target;
    target.copy_image(*source);
    EXPECT_EQ(target.pix_string(), source->pix_string());
    EXPECT_EQ(target.bg_threshold(), 12);
    EXPECT_NE(target.content(), source->content());
    IMAGE_IN_FOX empty;
    // The target already holds a picture here, yet copying from an image without content is
    // refused rather than emptying the target.
    expect_contract([&] { target.copy_image(empty); }, "non_void");
}

TEST(ProcessableImage, SaveNames) {
    IMAGE_IN_FOX image;
    struct CASE {
        int format;
        const char* name;
        const char* written;
    };
    // The name is kept when it already ends in the format's own extension in either case;
    // otherwise the upper-case extension is appended. Only .jpg counts for JPEG, so portrait.jpeg
    // becomes portrait.jpeg.JPG. The names "ab" and "" are shorter than the extension and check
    // that the comparison does not reach before their start.
    for (const CASE& k : {CASE{1, "kunde.jpg", "kunde.jpg"}, CASE{1, "Kunde.JPG", "Kunde.JPG"},
                          CASE{1, "portrait", "portrait.JPG"}, CASE{1, "portrait.jpeg", "portrait.jpeg.JPG"},
                          CASE{3, "bild", "bild.BMP"}, CASE{2, "x.PNG", "x.PNG"}, CASE{1, "x.png", "x.png.JPG"},
                          CASE{2, "ab", "ab.PNG"}, CASE{2, "", ".PNG"}}) {
        EXPECT_EQ(image.save_name(k.format, k.name), k.written) << k.name;
    }
}

TEST(ProcessableImage, SaveWritesTheFileAndReportsFailure) {
    TEMP_DIR dir;
    const auto image = fox_image(4, 4, pattern);
    // The caller's name is not always the file's name: "bild" is written as bild.BMP, while x.png
    // keeps its small letters. Comparing with a fresh to_string relies on encoding the same
    // picture twice giving the same bytes.
    ASSERT_TRUE(image->save(3, (dir.path() / "bild").string()));
    EXPECT_EQ(read_file(dir.path() / "bild.BMP"), image->to_string(3));
    ASSERT_TRUE(image->save(2, (dir.path() / "x.png").string()));
    EXPECT_EQ(read_file(dir.path() / "x.png"), image->to_string(2));
    // Saving does not create missing folders; it returns false and breaks no contract.
    EXPECT_FALSE(image->save(1, (dir.path() / "no" / "such" / "folder.jpg").string()));
}
