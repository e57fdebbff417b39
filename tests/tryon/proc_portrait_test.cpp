// The portrait analysis: eye geometry, plausibility, the real-size scale and
// the crop around the eyes, with the eyes following the picture.
#include <gtest/gtest.h>

#include <fstream>

#include "portrait_test_support.h"
#include "settings/contract.h"
#include "support/temp_dir.h"

using namespace image_test;
using namespace portrait_test;

// An eye coordinate of 0 means "unset", so a fresh analysis has its two eyes at 0 and answers the
// position check with false and the scale with 0 instead of throwing.
TEST(ProcPortrait, ANewAnalysisHasTwoUnsetEyesAndNoScale) {
    auto p = portrait(40, 30);
    EXPECT_EQ(p->width(), 40);
    EXPECT_EQ(p->height(), 30);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(p->eye_x().item(k), 0);
        EXPECT_EQ(p->eye_y().item(k), 0);
    }
    EXPECT_FALSE(p->eye_positions_ok());
    EXPECT_EQ(p->scale_in_pixels_per_mm(), 0.0);
    EXPECT_FALSE(p->iris_points_i().has_value());
    // Constructing the object creates no eyes; making it from a picture does. Asking earlier is a
    // contract violation.
    PROC_PORTRAIT unmade;
    EXPECT_THROW(unmade.eye_x(), CONTRACT_VIOLATION) << "no eyes before the second creation step";
    // There must be two coordinates in both arrays, so three columns with two rows are refused.
    EXPECT_THROW(p->set_eyes(std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>{1, 2, 3}),
                             std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>{1, 2})),
                 CONTRACT_VIOLATION);
}

// The expected face height is 2.8 times the eye distance, 364 for 130 pixels, and the picture must
// be taller than 95 % of that, 345.8.
TEST(ProcPortrait, EyeGeometryOfALevelEyeLine) {
    auto p = portrait(500, 346);
    place(*p, {200, 300, 330, 300});
    EXPECT_EQ(p->dx(), 130);
    EXPECT_EQ(p->dy(), 0);
    EXPECT_EQ(p->eye_distance_in_pixel(), 130);
    EXPECT_EQ(p->eyes_center_x(), 265);
    EXPECT_EQ(p->eyes_center_y(), 300);
    EXPECT_DOUBLE_EQ(p->angle_eye_line(), 0.0);
    EXPECT_EQ(p->face_height_in_pixel_expected(), 364);
    EXPECT_TRUE(p->are_eye_positions_plausible()) << "346 > 345.8";
    // One row less is enough to fail, with the same eyes.
    auto lower = portrait(500, 345);
    place(*lower, {200, 300, 330, 300});
    EXPECT_FALSE(lower->are_eye_positions_plausible());

    // Pixels alone give no scale. It becomes 130 / 65 = 2 once the distance in millimetres is
    // known, and a distance of 0 is refused.
    EXPECT_EQ(p->scale_in_pixels_per_mm(), 0.0);
    p->set_apparent_eye_distance_in_mm(65.0);
    EXPECT_DOUBLE_EQ(p->scale_in_pixels_per_mm(), 2.0);
    EXPECT_THROW(p->set_apparent_eye_distance_in_mm(0.0), CONTRACT_VIOLATION);
}

// The row centre 12.5 is the telling case: rounding halves to the nearest even number would give
// 12.
TEST(ProcPortrait, CentresRoundHalvesAwayFromZero) {
    auto p = portrait(50, 50);
    place(*p, {10, 11, 13, 14});
    EXPECT_EQ(p->eyes_center_x(), 12);  // 11.5
    EXPECT_EQ(p->eyes_center_y(), 13);  // 12.5
    EXPECT_EQ(p->eye_distance_in_pixel(), 4);  // √18 = 4.24
}

// The angle is rounded to whole degrees before the test, and 15 is already too much. The distances
// here are about 103 pixels and need some 276 rows at most, so a height of 300 leaves the tilt to
// decide.
TEST(ProcPortrait, TheTiltLimitIsFifteenWholeDegrees) {
    struct CASE {
        EYES eyes;
        bool plausible;
    };
    const CASE cases[] = {
        {{100, 100, 200, 125}, true},   // 14.04 degrees
        {{100, 100, 200, 126}, false},  // 14.57 degrees rounds to 15
        {{200, 125, 100, 100}, true},   // numbered the other way round
        {{100, 100, 200, 75}, true},    // tilted the other way
        {{100, 100, 200, 73}, false},
    };
    for (const CASE& c : cases) {
        auto p = portrait(300, 300);
        place(*p, c.eyes);
        EXPECT_EQ(p->are_eye_positions_plausible(), c.plausible) << c.eyes.x2 << ", " << c.eyes.y2;
    }
}

// With both eyes in one column the slope would divide by zero, so a fixed angle is returned. The
// picture is tall enough for this distance, which leaves the angle as the reason for the refusal.
TEST(ProcPortrait, AVerticalEyeLineHasTheRightAngleAndIsImplausible) {
    auto p = portrait(100, 400);
    place(*p, {50, 200, 50, 100});
    EXPECT_DOUBLE_EQ(p->angle_eye_line(), PROC_PORTRAIT::vertical_angle);
    EXPECT_FALSE(p->are_eye_positions_plausible());
}

// The room needed on either side, d, is half the eye distance. In the first five cases the eyes
// are 100 apart, so d is 50, and being exactly d from a border is enough.
TEST(ProcPortrait, EyesNeedRoomForAFrameOnBothSides) {
    struct CASE {
        EYES eyes;
        bool ok;
    };
    const CASE cases[] = {
        {{100, 50, 200, 50}, true},
        {{40, 50, 140, 50}, false},   // d = 50 > 40
        {{50, 50, 150, 50}, true},    // exactly d from the border
        {{200, 50, 300, 50}, true},   // exactly d from the right border
        {{210, 50, 310, 50}, false},  // 350 − 310 = 40 < 50
        {{100, 0, 200, 50}, false},   // an eye row unset
        {{0, 50, 200, 50}, false},
    };
    for (const CASE& c : cases) {
        auto p = portrait(350, 100);
        place(*p, c.eyes);
        EXPECT_EQ(p->eye_positions_ok(), c.ok) << c.eyes.x1 << " " << c.eyes.x2;
    }
}

// The crop is centred on column 100 and shrinks evenly until it fits. Below row 440 there are 360
// rows, giving 720 in all and a top row of 80, so the eyes move from row 400 to 320.
TEST(ProcPortrait, CropAroundEyesHeldByTheLeftAndBottomBorders) {
    auto p = portrait(600, 800);
    // Taken before the crop, from the place that should become the new top left corner.
    const PIXEL corner = p->item(80, 0);
    place(*p, {50, 400, 150, 400});
    p->crop_to_center(600, 800);
    // Centre row 440; the left border gives 200 columns, the bottom 720 rows.
    EXPECT_EQ(p->width(), 200);
    EXPECT_EQ(p->height(), 720);
    EXPECT_EQ(p->item(0, 0), corner);
    EXPECT_EQ(p->eye_x().item(1), 50);
    EXPECT_EQ(p->eye_y().item(1), 320);
    EXPECT_EQ(p->eye_x().item(2), 150);
}

// The centre column is 250, with 150 columns left to the right border, so 301 is cut to 300. The
// crop starts at column 100, which moves the eyes to 100 and 200. A centre row of 45 leaves 90
// rows.
TEST(ProcPortrait, CropOfOddWidthNeverPassesTheRightBorder) {
    auto p = portrait(400, 300);
    const PIXEL corner = p->item(0, 100);
    place(*p, {200, 100, 300, 100});
    // |dx| is not below the eyes' row, so the centre row is 45 % of 100.
    p->crop_to_center(301, 100);
    EXPECT_EQ(p->width(), 300);
    EXPECT_EQ(p->height(), 90);
    EXPECT_EQ(p->item(0, 0), corner);
    EXPECT_EQ(p->eye_x().item(1), 100);
    EXPECT_EQ(p->eye_x().item(2), 200);
}

// A centre on the border leaves no columns, and the crop is then skipped instead of producing an
// empty picture.
TEST(ProcPortrait, AnEmptyCropChangesNothingAndASizeMustBePositive) {
    auto p = portrait(60, 40);
    p->crop_to_center(30, 30);  // eyes unset: centre column 0
    EXPECT_EQ(p->width(), 60);
    EXPECT_EQ(p->height(), 40);
    EXPECT_THROW(p->crop_to_center(0, 10), CONTRACT_VIOLATION);
    EXPECT_THROW(p->crop_to_center(10, -1), CONTRACT_VIOLATION);
}

// Columns and rows of the eyes are halved with the picture.
TEST(ProcPortrait, EyesFollowScalingAndACloneHasItsOwn) {
    auto p = portrait(200, 100);
    place(*p, {60, 40, 140, 40});
    p->scale(0.5);
    EXPECT_EQ(p->width(), 100);
    EXPECT_EQ(p->eye_x().item(1), 30);
    EXPECT_EQ(p->eye_x().item(2), 70);
    EXPECT_EQ(p->eye_y().item(2), 20);

    // The clone is changed in both its eyes and its pixels. Either change showing up in the
    // original would mean shared data.
    auto twin = std::dynamic_pointer_cast<PROC_PORTRAIT>(p->clone_image());
    ASSERT_NE(twin, nullptr);
    twin->eye_x().put(5, 1);
    twin->put(PIXEL(1, 2, 3), 0, 0);
    EXPECT_EQ(p->eye_x().item(1), 30);
    EXPECT_NE(p->item(0, 0), PIXEL(1, 2, 3));
}

// Loading from a file also creates the two unset eyes. A file that does not exist is a contract
// violation and not a false result.
TEST(ProcPortrait, MadeFromAFile) {
    TEMP_DIR dir;
    const std::filesystem::path file = dir.path() / "portrait.bmp";
    dir.write("portrait.bmp", bmp_of(30, 20, pattern));
    PROC_PORTRAIT p;
    EXPECT_TRUE(p.make_special_from_file(file, IMAGE_IN_FOX()));
    EXPECT_EQ(p.width(), 30);
    EXPECT_EQ(p.eye_x().item(2), 0);
    PROC_PORTRAIT missing;
    EXPECT_THROW((void)missing.make_special_from_file(dir.path() / "none.bmp", IMAGE_IN_FOX()), CONTRACT_VIOLATION);
}
