// The drawn frame photographs: the same seed gives the same picture, a
// series shows every kind of frame the catalogue needs, and the system's
// frame analysis finds in the compressed picture the measures the drawing
// put there, with the drawing's thresholds or with thresholds of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../tryon/frame_test_support.h"
#include "database/mysql_db.h"
#include "frame_drawing.h"
#include "imaging/image_help.h"
#include "tryon/records/ext_glasses.h"
#include "tryon/analysis/frame_measures.h"

using namespace frame_drawing;

namespace {

const auto* const fox_environment = ::testing::AddGlobalTestEnvironment(
    new image_test::FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

// The picture decoded from the bytes the catalogue stores and hands out.
std::shared_ptr<IMAGE_IN_FOX> decoded(const FRAME_PHOTO& photo) {
    auto image = std::make_shared<IMAGE_IN_FOX>();
    EXPECT_TRUE(image->set_to_external(stored_bytes(photo)));
    return image;
}

}  // namespace

TEST(FrameDrawing, TheSameSeedGivesTheSamePicture) {
    const FRAME_PHOTO once = draw(random_style(7, 3));
    const FRAME_PHOTO again = draw(random_style(7, 3));
    EXPECT_EQ(once.rgb, again.rgb);
    EXPECT_EQ(once.truth.upper_edge, again.truth.upper_edge);
    EXPECT_EQ(jpeg_bytes(once.rgb, once.width, once.height), jpeg_bytes(again.rgb, again.width, again.height));
    EXPECT_NE(draw(random_style(8, 3)).rgb, once.rgb);
}

TEST(FrameDrawing, ASeriesShowsEveryKindOfFrame) {
    std::set<SHAPE> shapes;
    std::set<RIM> rims;
    bool dark = false, tinted = false, tortoise = false;
    for (int i = 0; i < 30; ++i) {
        const FRAME_STYLE style = random_style(1, i);
        shapes.insert(style.shape);
        rims.insert(style.rim);
        dark = dark || style.dark_background;
        tinted = tinted || style.tint.has_value();
        tortoise = tortoise || style.tortoise;
        EXPECT_GE(style.width, 800);
        EXPECT_LE(style.width, 1200);
        EXPECT_EQ(style.width % 2, 0);
    }
    EXPECT_EQ(shapes.size(), 5u);
    EXPECT_EQ(rims.size(), 3u);
    EXPECT_TRUE(dark);
    EXPECT_TRUE(tinted);
    EXPECT_TRUE(tortoise);
}

TEST(FrameDrawing, TheFrameSitsWhereTheAnalysisLooks) {
    for (int i = 0; i < 5; ++i) {
        const FRAME_PHOTO photo = draw(random_style(2, i));
        const FRAME_TRUTH& truth = photo.truth;
        EXPECT_EQ(truth.symmetry_axis, photo.width / 2) << i;
        EXPECT_EQ(truth.left_edge + truth.right_edge, photo.width - 1) << i << ": mirror-symmetric";
        EXPECT_LE(truth.opening_left, photo.width / 4);
        EXPECT_GE(truth.opening_right, photo.width / 4);
        EXPECT_LE(truth.opening_top, photo.height / 2);
        EXPECT_GE(truth.opening_bottom, photo.height / 2);
        EXPECT_LT(truth.upper_edge, truth.opening_top);
        EXPECT_GT(truth.left_edge, 0);
        // Frame below the threshold, background and lenses above it.
        EXPECT_LT(photo.lower_threshold, photo.background_median);
        EXPECT_LE(photo.background_median, photo.background_upper);
    }
}

// A tinted lens is one exact colour, which only the lens openings show and
// which lies below the frame's grey threshold; a lossless photograph keeps
// it (PNG), while clear lenses go into JPEG.
TEST(FrameDrawing, ATintedLensIsOneExactColourThatItsPhotographKeeps) {
    int tinted = 0, clear = 0;
    for (int i = 0; i < 30; ++i) {
        const FRAME_STYLE style = random_style(1, i);
        if (!style.tint && clear == 2) continue;
        const FRAME_PHOTO photo = draw(style);
        EXPECT_EQ(photo.lens_colour.has_value(), style.tint.has_value()) << i;
        if (!photo.lens_colour) {
            EXPECT_EQ(storage_format(photo), IMAGE_HELP::jpg) << i;
            ++clear;
            continue;
        }
        ++tinted;
        EXPECT_EQ(storage_format(photo), IMAGE_HELP::png) << i;
        EXPECT_EQ(decoded(photo)->pix_string(), photo.rgb) << i;
        const PIXEL lens = *photo.lens_colour;
        EXPECT_LT(lens.gray(), photo.lower_threshold) << i;
        const FRAME_TRUTH& truth = photo.truth;
        int inside = 0, outside = 0;
        for (int r = 0; r < photo.height; ++r) {
            for (int c = 0; c < photo.width; ++c) {
                const std::size_t at = (static_cast<std::size_t>(r) * photo.width + c) * 3;
                if (!lens.has_rgb(static_cast<unsigned char>(photo.rgb[at]), static_cast<unsigned char>(photo.rgb[at + 1]),
                                  static_cast<unsigned char>(photo.rgb[at + 2])))
                    continue;
                const int left_column = std::min(c, photo.width - 1 - c);  // mirrored into the left lens
                const bool in_opening = r >= truth.opening_top && r <= truth.opening_bottom &&
                                        left_column >= truth.opening_left && left_column <= truth.opening_right;
                ++(in_opening ? inside : outside);
            }
        }
        EXPECT_EQ(outside, 0) << i;
        // Both openings, all but their anti-aliased edges (an ellipse fills
        // 0.79 of its box).
        const int box = (truth.opening_right - truth.opening_left + 1) * (truth.opening_bottom - truth.opening_top + 1);
        EXPECT_GT(inside, 2 * box * 3 / 4) << i;
    }
    EXPECT_GE(tinted, 2);
}

TEST(FrameDrawing, TheAnalysisFindsWhatWasDrawn) {
    for (int i = 0; i < 15; ++i) {
        const FRAME_PHOTO photo = draw(random_style(1, i));
        auto record = frame_test::TEST_FRAME_RECORD::make(decoded(photo));
        record->stored.bg_mingray = photo.lower_threshold;
        record->stored.bg_dark = photo.style.dark_background;
        if (const std::optional<PIXEL>& lens = photo.lens_colour)
            record->stored.set_lens_rgb(lens->red(), lens->green(), lens->blue());
        record->overwrite = false;
        auto glasses = frame_test::glasses_of(*record);
        ASSERT_TRUE(frame_analysis::measure_box(*glasses, photo.rim_thickness)) << i;
        const FRAME_TRUTH& truth = photo.truth;
        const B_ZUSATZINFO& stored = record->stored;
        EXPECT_NEAR(stored.symmetry_axis, truth.symmetry_axis, 2) << i;
        EXPECT_NEAR(stored.upper_edge, truth.upper_edge, 2) << i;
        EXPECT_NEAR(stored.scheibenbreite_in_pixel, truth.lens_box_width(), 2) << i;
        EXPECT_NEAR(stored.scheibenhoehe_in_pixel, truth.lens_box_height(), 2) << i;
        // The tallest lens column ends on the opening's lowest row.
        ASSERT_TRUE(frame_analysis::measure_frame(*glasses, photo.rim_thickness)) << i;
        EXPECT_NEAR(stored.base_row, truth.opening_bottom, 2) << i;
    }
}

// A photograph without stored values, as a shop's own catalogue may hold
// it: the program's own analysis finds the polarity, the thresholds and the
// measures the drawing put there, on light and dark backgrounds, with and
// without tinted lenses, for every shape and rim.
TEST(FrameDrawing, TheProgramMeasuresAPhotographWithoutValues) {
    MYSQL_DB db;
    bool dark = false, tinted = false, rimless = false;
    for (int i = 0; i < 40; ++i) {
        const FRAME_PHOTO photo = draw(random_style(3, i));
        auto record = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());
        record->produkt().set_id(1);
        record->produkt().scheibenbreite = 50;
        record->modell().set_bild_string(
            std::make_shared<const std::string>(jpeg_bytes(photo.rgb, photo.width, photo.height)));
        ASSERT_EQ(frame_analysis::complete_values(*record), frame_analysis::COMPLETION::measured) << i;
        const B_ZUSATZINFO& stored = record->zusatzinfo();
        const FRAME_TRUTH& truth = photo.truth;
        EXPECT_EQ(stored.bg_dark, photo.style.dark_background) << i;
        EXPECT_NEAR(stored.symmetry_axis, truth.symmetry_axis, 2) << i;
        EXPECT_NEAR(stored.upper_edge, truth.upper_edge, 3) << i;
        EXPECT_NEAR(stored.scheibenbreite_in_pixel, truth.lens_box_width(), 4) << i;
        EXPECT_NEAR(stored.scheibenhoehe_in_pixel, truth.lens_box_height(), 4) << i;
        EXPECT_FALSE(record->cached_glasses()) << "the record's own pictures stay as they were";
        EXPECT_TRUE(record->modell().bild_string()) << "the bytes stay with the record";
        EXPECT_EQ(frame_analysis::complete_values(*record), frame_analysis::COMPLETION::stored) << "measured once";
        dark = dark || photo.style.dark_background;
        tinted = tinted || photo.style.tint.has_value();
        rimless = rimless || photo.style.rim == RIM::none;
    }
    EXPECT_TRUE(dark && tinted && rimless);
}

// The same photographs as a shop may hold them, 240 to 400 pixels wide:
// thin metal rims and rimless lenses blur into the backdrop there. Each is
// measured at its size (the lens box in step with the picture) or refused;
// a frame is never laid on at a size no measure gave.
TEST(FrameDrawing, ASmallPhotographIsMeasuredAtItsSizeOrRefused) {
    MYSQL_DB db;
    int measured = 0, refused = 0;
    for (int i = 0; i < 30; ++i) {
        const FRAME_PHOTO photo = draw(random_style(1, i));
        for (const int small_width : {240, 320, 400}) {
            int small_height = 0;
            const std::string rgb = reduced_rgb(photo.rgb, photo.width, photo.height, small_width, small_height);
            auto record = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());
            record->produkt().set_id(1);
            record->produkt().scheibenbreite = 50;
            record->modell().set_bild_string(
                std::make_shared<const std::string>(jpeg_bytes(rgb, small_width, small_height)));
            if (frame_analysis::complete_values(*record) == frame_analysis::COMPLETION::unusable) {
                ++refused;
                continue;
            }
            ++measured;
            const double share = static_cast<double>(small_width) / photo.width;
            const double drawn = photo.truth.lens_box_width() * share;
            EXPECT_NEAR(record->zusatzinfo().scheibenbreite_in_pixel, drawn, std::max(2.0, 0.05 * drawn))
                << i << " at " << small_width;
        }
    }
    EXPECT_GT(measured, 3 * refused) << "most are measured";
}

TEST(FrameDrawing, APictureWithoutAFrameIsNotMeasured) {
    MYSQL_DB db;
    struct CASE {
        const char* what;
        int width, height;
        image_test::COLOUR_AT colour;
    };
    const CASE cases[] = {
        {"white", 400, 200, [](int, int) { return PIXEL(250, 250, 250); }},
        {"black", 400, 200, [](int, int) { return PIXEL(10, 10, 10); }},
        {"a few dark specks", 400, 200, [](int r, int c) { return r == 100 && c % 100 == 0 ? PIXEL(0, 0, 0) : PIXEL(245, 245, 245); }},
        {"too small", 6, 6, [](int r, int) { return r < 3 ? PIXEL(0, 0, 0) : PIXEL(255, 255, 255); }},
    };
    for (const CASE& c : cases) {
        const auto picture = image_test::fox_image(c.width, c.height, c.colour);
        EXPECT_FALSE(frame_analysis::background_greys(*picture)) << c.what;
        auto record = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());
        record->produkt().set_id(1);
        record->modell().set_bild_string(std::make_shared<const std::string>(picture->to_string(IMAGE_HELP::bmp)));
        EXPECT_EQ(frame_analysis::complete_values(*record), frame_analysis::COMPLETION::unusable) << c.what;
        EXPECT_EQ(record->zusatzinfo().bg_mingray, 0) << c.what;
    }
    // Damaged bytes decode to the white placeholder.
    auto record = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());
    record->produkt().set_id(1);
    record->modell().set_bild_string(std::make_shared<const std::string>("\xff\xd8\xff not a picture"));
    EXPECT_EQ(frame_analysis::complete_values(*record), frame_analysis::COMPLETION::unusable);
}
