// Fills and colour edits: the pixel kernels of the toolkit-backed image give
// the same pixels as the per-pixel bodies; the bodies' own rules.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "image_test_support.h"
#include "settings/contract.h"

using namespace image_test;

namespace {

// Compares two routes to the same edits: the overrides of the toolkit-backed image and the
// per-pixel bodies of its base class, run on equal random pictures at several thresholds. The
// later tests fix the rules by hand on small pictures: what counts as background, which rectangles
// and colours are accepted, how inversion and its flag behave, and where lines stop. A pixel is
// background when its grey reaches the threshold, and foreground below it.
const auto* const fox_environment =
    ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

const PIXEL lens(90, 140, 200);
const PIXEL white(255, 255, 255);

// Random colours, with pure white, the lens colour and the threshold's
// boundary greys sprinkled in so that every test meets its edge.
std::string random_picture(int w, int h, unsigned seed) {
    // A fixed seed gives the same picture on every run, so a failing case can be repeated.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> kind(0, 9);
    return rgb_of(w, h, [&](int, int) {
        switch (kind(random)) {
            case 0:
                return white;
            case 1:
                return lens;
            case 2:
                return PIXEL(127, 128, 129);  // grey 128
            case 3:
                // Grey 127 lies just below the threshold 128 and the previous colour exactly on
                // it, so the two must fall on different sides: foreground here, background there.
                return PIXEL(127, 127, 127);
            default:
                return PIXEL(byte(random), byte(random), byte(random));
        }
    });
}

std::shared_ptr<IMAGE_IN_FOX> fox_from(const std::string& rgb, int w, int h, int threshold) {
    auto image = std::make_shared<IMAGE_IN_FOX>();
    image->make_from_rawdata(rgb, w, h);
    image->set_bg_threshold(threshold);
    return image;
}

using EDIT = std::function<void(IMAGE_PROCESSABLE&, bool by_kernel)>;

}  // namespace

TEST(Fills, KernelsGiveThePixelsOfThePerPixelBodies) {
    struct CASE {
        const char* what;
        EDIT edit;
    };
    // With k true the call is virtual and reaches the override. The qualified name with k false
    // switches virtual dispatch off, so the base body runs on an object of the same class.
    const CASE cases[] = {
        {"uniform_background",
         [](IMAGE_PROCESSABLE& i, bool k) {
             k ? i.uniform_background(0, 255, 0) : i.IMAGE_PROCESSABLE::uniform_background(0, 255, 0);
         }},
        {"uniform_background_with_exception",
         [](IMAGE_PROCESSABLE& i, bool k) {
             k ? i.uniform_background_with_exception(3, 2, 1, lens)
               : i.IMAGE_PROCESSABLE::uniform_background_with_exception(3, 2, 1, lens);
         }},
        {"uniform_complement inside",
         [](IMAGE_PROCESSABLE& i, bool k) {
             // The coordinates are first row, first column, last row, last column, both ends
             // included: rows 3 to 10 and columns 4 to 20 keep their colours.
             k ? i.uniform_complement(9, 8, 7, 3, 4, 10, 20)
               : i.IMAGE_PROCESSABLE::uniform_complement(9, 8, 7, 3, 4, 10, 20);
         }},
        {"uniform_complement reaching outside",
         [](IMAGE_PROCESSABLE& i, bool k) {
             // Clipped to the 33 by 17 picture, this leaves rows 0 to 16 and columns 10 to 32, so
             // only columns 0 to 9 are painted.
             k ? i.uniform_complement(9, 8, 7, -5, 10, 40, 90)
               : i.IMAGE_PROCESSABLE::uniform_complement(9, 8, 7, -5, 10, 40, 90);
         }},
        {"uniform_complement wholly outside",
         [](IMAGE_PROCESSABLE& i, bool k) {
             // No pixel of the picture lies inside this rectangle, so the whole picture is
             // painted.
             k ? i.uniform_complement(9, 8, 7, 50, 50, 60, 60)
               : i.IMAGE_PROCESSABLE::uniform_complement(9, 8, 7, 50, 50, 60, 60);
         }},
        {"negative", [](IMAGE_PROCESSABLE& i, bool k) { k ? i.negative() : i.IMAGE_PROCESSABLE::negative(); }},
    };
    const int w = 33;
    const int h = 17;
    for (unsigned seed : {1U, 2U}) {
        const std::string rgb = random_picture(w, h, seed);
        // 0 makes everything background, 255 leaves only pure white as background, and 128
        // separates the two boundary greys.
        for (int threshold : {0, 128, 255}) {
            for (const CASE& k : cases) {
                SCOPED_TRACE(std::string(k.what) + " threshold " + std::to_string(threshold));
                // Both images are built afresh for each case because the edits change them in
                // place.
                auto by_kernel = fox_from(rgb, w, h, threshold);
                auto per_pixel = fox_from(rgb, w, h, threshold);
                k.edit(*by_kernel, true);
                k.edit(*per_pixel, false);
                EXPECT_EQ(by_kernel->pix_string(), per_pixel->pix_string());
                EXPECT_EQ(by_kernel->is_negative(), per_pixel->is_negative());
            }
        }
    }
}

TEST(Fills, TheThresholdDecidesWhatIsBackground) {
    const std::string rgb = random_picture(20, 10, 7);
    auto all = fox_from(rgb, 20, 10, 0);
    all->uniform_background(1, 2, 3);
    EXPECT_EQ(all->count_pixels_like(PIXEL(1, 2, 3)), 200) << "with threshold 0 nothing is foreground";

    auto whites = fox_from(rgb, 20, 10, 255);
    const int pure_white = whites->count_pixels_like(white);
    // Without any white pixel the comparison of counts below could pass with nothing painted.
    ASSERT_GT(pure_white, 0);
    whites->uniform_background(1, 2, 3);
    EXPECT_EQ(whites->count_pixels_like(PIXEL(1, 2, 3)), pure_white) << "with 255 only pure white is background";
    EXPECT_EQ(whites->count_pixels_like(white), 0);
}

TEST(Fills, TheExceptionColourIsSparedWhateverItsAlpha) {
    RAW_IMAGE image(4, 1, [](int, int c) { return c == 0 ? lens : white; });
    // The lens colour has channels from 90 to 200, so its grey is above 30 and it counts as
    // background. Only the exception keeps it from being painted.
    image.set_bg_threshold(30);
    PIXEL opaque_lens = lens;
    opaque_lens.put_alpha(255);
    image.uniform_background_with_exception(0, 0, 0, opaque_lens);
    EXPECT_EQ(image.item(0, 0), lens);
    EXPECT_EQ(image.item(0, 1), PIXEL(0, 0, 0));
    // Channels run from 0 to 255, so 256 breaks the precondition.
    EXPECT_THROW(image.uniform_background_with_exception(0, 256, 0, lens), CONTRACT_VIOLATION);
}

TEST(Fills, ComplementPaintsEverythingOutsideTheRectangle) {
    auto image = fox_image(6, 5, pattern);
    const std::string before = image->pix_string();
    // Last row 4 and last column 5 are included, which covers all 5 rows and 6 columns and leaves
    // nothing to paint.
    image->uniform_complement(0, 0, 0, 0, 0, 4, 5);
    EXPECT_EQ(image->pix_string(), before) << "the rectangle is the whole picture";
    // Equal corners are allowed and enclose the single pixel in row 2, column 3: 6 * 5 - 1 = 29
    // pixels are painted.
    image->uniform_complement(1, 1, 1, 2, 3, 2, 3);
    EXPECT_EQ(image->count_pixels_like(PIXEL(1, 1, 1)), 29) << "every pixel but one";
    EXPECT_THROW(image->uniform_complement(0, 0, 0, 0, 3, 4, 2), CONTRACT_VIOLATION) << "ordered_col_values";
    EXPECT_THROW(image->uniform_complement(0, 0, 0, 3, 0, 2, 5), CONTRACT_VIOLATION) << "ordered_row_values";
    EXPECT_THROW(image->uniform_background(-1, 0, 0), CONTRACT_VIOLATION) << "rgb_values";
}

TEST(Fills, InversionTogglesTheFlagAndTwiceRestores) {
    auto image = fox_image(7, 4, pattern);
    image->set_bg_threshold(128);
    const std::string before = image->pix_string();
    image->negative();
    EXPECT_TRUE(image->is_negative());
    EXPECT_EQ(image->item(1, 2), fox_image(7, 4, pattern)->item(1, 2).complement());
    image->negative();
    EXPECT_FALSE(image->is_negative());
    EXPECT_EQ(image->pix_string(), before);

    RAW_IMAGE none(5, 3, pattern);  // threshold 0: nothing is foreground
    // The argument false restricts inversion to the foreground. The flag turns on even though no
    // pixel changes.
    none.negative_incl(false);
    EXPECT_EQ(none.pix_string(), RAW_IMAGE(5, 3, pattern).pix_string());
    EXPECT_TRUE(none.is_negative());

    // Only the foreground, each pixel tested before its own inversion.
    RAW_IMAGE half(2, 1, [](int, int c) { return c == 0 ? PIXEL(10, 10, 10) : PIXEL(200, 200, 200); });
    // The first pixel is foreground, as 10 < 100, and becomes 255 - 10 = 245; the second, at 200,
    // is background and stays. Since 245 is itself background, a second run would not restore it,
    // unlike the full inversion above.
    half.set_bg_threshold(100);
    half.negative_incl(false);
    EXPECT_EQ(half.item(0, 0), PIXEL(245, 245, 245));
    EXPECT_EQ(half.item(0, 1), PIXEL(200, 200, 200));
}

TEST(Fills, LinesInvertFromTheStartAndStopAtTheBorder) {
    const int w = 8;
    const RAW_IMAGE original(w, 5, pattern);
    const auto inverted = [&](int r, int c) { return original.item(r, c).complement(); };
    RAW_IMAGE image(w, 5, pattern);

    // Starts at column 6 of 8 and asks for 5 pixels to the right. Only columns 6 and 7 exist, so
    // the line is cut at the border and does not wrap into the next row.
    image.put_line_horizontal(1, w - 2, 5);
    EXPECT_EQ(image.item(1, w - 2), inverted(1, w - 2));
    EXPECT_EQ(image.item(1, w - 1), inverted(1, w - 1));
    EXPECT_EQ(image.item(1, w - 3), original.item(1, w - 3));
    image.put_line_horizontal(1, w - 2, 5);
    EXPECT_EQ(image.pix_string(), original.pix_string()) << "the same line twice restores";

    // A negative length runs left and includes the start: columns 4, 3 and 2.
    image.put_line_horizontal(2, 4, -3);
    for (int c : {4, 3, 2}) EXPECT_EQ(image.item(2, c), inverted(2, c)) << c;
    EXPECT_EQ(image.item(2, 1), original.item(2, 1));
    EXPECT_EQ(image.item(2, 5), original.item(2, 5));

    image.put_line_vertical(0, 6, 0);
    EXPECT_EQ(image.item(0, 6), original.item(0, 6)) << "n = 0 draws nothing";
    // Runs upwards from row 4 and stops at row 0, after 5 of the 9 pixels asked for.
    image.put_line_vertical(4, 6, -9);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(image.item(r, 6), inverted(r, 6)) << r;
    // The length may overshoot, but the start must lie in the picture; its rows end at 4.
    EXPECT_THROW(image.put_line_vertical(5, 0, 1), CONTRACT_VIOLATION);
}

TEST(Fills, HsiFillsAndColourReplacement) {
    RAW_IMAGE image(6, 4, pattern);
    PIXEL red;
    // The expected colour comes from the same conversion as the fill, so the test does not depend
    // on how that conversion rounds.
    red.put_hsi(0.0, 1.0, 1.0 / 3);
    // Rows 1 to 2 and columns 1 to 3, both ends included, give 2 * 3 = 6 pixels.
    image.put_hsi_rectangle(0.0, 1.0, 1.0 / 3, 1, 1, 2, 3);
    EXPECT_EQ(image.count_pixels_like(red), 6);
    image.put_hsi(0.0, 1.0, 1.0 / 3, 0, 0);
    EXPECT_EQ(image.item(0, 0), red);
    // Here a rectangle of a single row is refused, although the complement accepts equal corners.
    EXPECT_THROW(image.put_hsi_rectangle(0.0, 1.0, 0.5, 1, 1, 1, 3), CONTRACT_VIOLATION) << "row_indeices";
    EXPECT_THROW(image.put_hsi_rectangle(0.0, 1.0, 0.5, 1, 1, 2, 6), CONTRACT_VIOLATION) << "column_indices";

    const std::string before = image.pix_string();
    image.replace_color(red, red);
    EXPECT_EQ(image.pix_string(), before);
    // Replacement compares alpha as well as the three channels, whereas the exception colour of
    // the background fill ignores it.
    PIXEL opaque_red = red;
    opaque_red.put_alpha(255);
    image.replace_color(opaque_red, white);
    EXPECT_EQ(image.pix_string(), before) << "pixels read with alpha 0 never equal an opaque colour";
    image.replace_color(red, white);
    EXPECT_EQ(image.count_pixels_like(red), 0);
}
