// The further set-ups of the frame analysis image (from bytes, from the
// thumbnail, with the archive photograph), the glass and background classes,
// the black and white backgrounds, and the grey levels and lens colour that
// go back to the record.
#include <gtest/gtest.h>

#include "frame_test_support.h"
#include "imaging/image_help.h"
#include "settings/contract.h"

using namespace frame_test;

namespace {

// Most tests wrap a one- or two-colour picture in a frame record, fill the record's stored values,
// and only then take its analysis image through glasses_of. They then load another picture, paint
// or set a value, and check pixels, thresholds or what reached the record. The environment is
// registered during static initialisation, before the test run starts, and googletest takes
// ownership of it.
const auto* const fox_environment = ::testing::AddGlobalTestEnvironment(
    new image_test::FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

std::string bmp_of(int w, int h, PIXEL colour) {
    return image_test::fox_image(w, h, [=](int, int) { return colour; })->to_string(IMAGE_HELP::bmp);
}

}  // namespace

// With no record behind the image, the upper threshold reads 255 and there is no lens colour.
TEST(FrameSetUps, FromBytesWithoutRecordOrLensColour) {
    const IMAGE_IN_FOX prototype;
    PROC_GLASSES glasses;
    ASSERT_TRUE(glasses.make_special(bmp_of(12, 8, PIXEL(1, 2, 3)), prototype));
    EXPECT_EQ(glasses.width(), 12);
    EXPECT_EQ(glasses.background_upper_threshold(), 255);
    EXPECT_FALSE(glasses.is_lens_visible());
    EXPECT_EQ(glasses.ext_glasses(), nullptr);
    // The bytes start with the BMP signature but no valid header follows, so loading must return
    // false rather than throw.
    PROC_GLASSES damaged;
    EXPECT_FALSE(damaged.make_special("BM broken", prototype));
}

TEST(FrameSetUps, FromTheThumbnailKeepsThresholdsAndMeasures) {
    auto record = frame_record([](int, int) { return paper; }, 40, 30);
    record->stored.bg_mingray = 90;
    record->stored.set_lens_rgb(10, 20, 30);
    auto glasses = glasses_of(*record);
    // The thumbnail differs from the 40 x 30 picture in size and colour, so width and pixel prove
    // the swap. The lens colour set above is dropped, while the lower threshold of 90 survives.
    record->thumbnail = bmp_of(16, 12, PIXEL(7, 7, 7));
    ASSERT_TRUE(glasses->make_with_bildchen(*record));
    EXPECT_EQ(glasses->width(), 16);
    EXPECT_EQ(glasses->item(3, 3), PIXEL(7, 7, 7));
    EXPECT_FALSE(glasses->is_lens_visible());
    EXPECT_EQ(glasses->background_lower_threshold(), 90);

    record->thumbnail.clear();
    EXPECT_FALSE(glasses->make_with_bildchen(*record)) << "no thumbnail: nothing loaded";
    EXPECT_EQ(glasses->width(), 16);
}

TEST(FrameSetUps, TheArchivePhotographReplacesOnlyAPictureOfTheSameSize) {
    auto record = frame_record([](int, int) { return paper; }, 40, 30);
    auto glasses = glasses_of(*record);
    // Only the width differs here, 20 against 40, and that is enough to refuse the archive
    // picture.
    record->archive = image_test::fox_image(20, 30, [](int, int) { return PIXEL(5, 5, 5); });
    EXPECT_FALSE(glasses->use_archive());
    EXPECT_EQ(glasses->item(0, 0), paper);
    record->archive = image_test::fox_image(40, 30, [](int, int) { return PIXEL(5, 5, 5); });
    EXPECT_TRUE(glasses->use_archive());
    // This compares pointers: the archive picture itself is taken over, not a copy.
    EXPECT_EQ(glasses->image(), record->archive);
    EXPECT_EQ(glasses->item(0, 0), PIXEL(5, 5, 5));
}

TEST(FrameClasses, GlassAndBackground) {
    auto record = frame_record([](int, int) { return paper; }, 10, 10);
    record->stored.bg_mingray = 200;
    auto glasses = glasses_of(*record);
    struct CASE {
        PIXEL p;
        bool glass, background;
    };
    // The lower threshold is inclusive: grey 200 is in both classes, 199 in neither.
    for (const CASE& c : {CASE{PIXEL(200, 200, 200), true, true}, CASE{PIXEL(199, 199, 199), false, false}}) {
        EXPECT_EQ(glasses->is_glass(c.p), c.glass);
        EXPECT_EQ(glasses->is_background(c.p), c.background);
    }
    // Once a lens colour is set, glass is decided by that colour, so bright paper stops being
    // glass but stays background. The alpha of 77 shows that transparency is ignored in the match.
    glasses->set_lens_pixel(PIXEL(10, 20, 30));
    PIXEL lens(10, 20, 30);
    lens.put_alpha(77);
    EXPECT_TRUE(glasses->is_glass(lens));
    EXPECT_FALSE(glasses->is_background(lens));
    EXPECT_FALSE(glasses->is_glass(paper));
    EXPECT_TRUE(glasses->is_background(paper));
}

TEST(FrameBackgrounds, BlackAndWhite) {
    const auto colour = [](int, int c) { return c < 5 ? PIXEL(20, 20, 20) : PIXEL(180, 180, 180); };
    auto record = frame_record(colour, 10, 4);
    record->stored.bg_mingray = 100;
    auto glasses = glasses_of(*record);
    glasses->white_background(1.0);
    EXPECT_EQ(glasses->item(1, 7), paper);
    // This runs on the whitened picture: column 7 went from 180 to 255 and now to 0, while grey
    // 20, below the threshold of 100, stays.
    glasses->black_background(1.0);
    EXPECT_EQ(glasses->item(1, 7), PIXEL(0, 0, 0));
    EXPECT_EQ(glasses->item(1, 2), PIXEL(20, 20, 20));

    auto untouched = frame_record(colour, 10, 4);
    auto at_255 = glasses_of(*untouched);
    at_255->white_background(1.0);
    EXPECT_EQ(at_255->item(1, 7), PIXEL(180, 180, 180)) << "at 255 nothing is painted";
}

TEST(FrameStoredValues, GreyLevelsAndLensColourGoToTheRecord) {
    auto record = frame_record([](int, int) { return paper; }, 10, 10);
    record->stored.bg_mingray = 60;
    record->stored.bg_maxgray = 230;
    auto glasses = glasses_of(*record);
    glasses->update_background_med_threshold(128);
    glasses->update_background_upper_threshold(220);
    EXPECT_EQ(glasses->background_med_threshold(), 128);
    // Each update sends all three levels, so the second entry still carries the 128 set by the
    // first. The size is asserted because the next lines index into the list.
    ASSERT_EQ(record->grays.size(), 2U);
    EXPECT_EQ(record->grays[0], (std::vector<int>{60, 128, 230}));
    EXPECT_EQ(record->grays[1], (std::vector<int>{60, 128, 220}));
    EXPECT_THROW(glasses->update_background_med_threshold(256), CONTRACT_VIOLATION);

    glasses->set_lens_pixel(PIXEL(90, 60, 30));
    EXPECT_EQ(record->stored.lens_pixel(), PIXEL(90, 60, 30));
    // The record's overwrite flag is on by default, which lets this second colour replace the
    // first.
    glasses->set_lens_pixel(PIXEL(0, 0, 0));
    EXPECT_FALSE(glasses->is_lens_visible()) << "black is read back as no lens colour";

    // Without a record there is nowhere to store the colour, so the call must throw.
    PROC_GLASSES lonely;
    EXPECT_THROW(lonely.set_lens_pixel(PIXEL(1, 1, 1)), CONTRACT_VIOLATION);
}
