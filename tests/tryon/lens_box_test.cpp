// The lens box measured from the pixels on the synthetic frame picture: the
// walk from the lens centre to the rims, the height column by column with
// its base point, and what goes to the record; the failures the walks report.
#include <gtest/gtest.h>

#include "frame_test_support.h"
#include "settings/contract.h"
#include "tryon/analysis/frame_measures.h"

using namespace frame_test;

namespace {

const auto* const fox_environment = ::testing::AddGlobalTestEnvironment(
    new image_test::FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

std::shared_ptr<TEST_FRAME_RECORD> picture_record(const image_test::COLOUR_AT& colour) {
    return frame_record(colour, FRAME_PICTURE::width, FRAME_PICTURE::height);
}

}  // namespace

TEST(LensBox, FromTheCentreToTheRims) {
    for (int n : {1, 3}) {
        auto record = picture_record(FRAME_PICTURE());
        auto glasses = analysed(*record);
        glasses->compute_box_measures(n);
        EXPECT_FALSE(glasses->has_error_occurred());
        // Rim columns 17 and 92, walks ending one beyond on the left (16)
        // and one beyond on the right (93); rim rows 32 and 87.
        EXPECT_EQ(glasses->side_x_of_glass(60, 50, -1, n), 16);
        EXPECT_EQ(glasses->side_x_of_glass(60, 50, 1, n), 93);
        EXPECT_EQ(glasses->side_y_of_glass(60, 50, -1, n), 32);
        EXPECT_EQ(glasses->side_y_of_glass(60, 50, 1, n), 87);
        EXPECT_EQ(glasses->scheibenbreite_in_pixel(), 77);
        EXPECT_EQ(glasses->scheibenhoehe_in_pixel(), 55);
        EXPECT_EQ(record->stored.scheibenbreite_in_pixel, 77);
        EXPECT_EQ(record->stored.scheibenhoehe_in_pixel, 55);
    }
}

TEST(LensBox, ADarkLensWithoutLensColourIsNoGlass) {
    FRAME_PICTURE picture;
    auto record = picture_record([&](int r, int c) { return picture.is_left_opening(r, c) ? rim : picture(r, c); });
    auto glasses = analysed(*record);
    glasses->compute_box_measures(1);
    EXPECT_TRUE(glasses->has_error_occurred());
    EXPECT_EQ(glasses->scheibenbreite_in_pixel(), 0);
    EXPECT_EQ(record->stored.scheibenbreite_in_pixel, 0);
}

TEST(LensBox, DustAndTheBorder) {
    FRAME_PICTURE picture;
    // A speck of one dark pixel at (60, 30) inside the left lens, and a pair
    // of two side by side at (60, 40..41).
    auto record = picture_record([&](int r, int c) {
        if (r == 60 && (c == 30 || c == 40 || c == 41)) return rim;
        return picture(r, c);
    });
    auto glasses = analysed(*record);
    EXPECT_EQ(glasses->side_x_of_glass(60, 50, -1, 3), 16) << "n = 3 walks over specks narrower than 3";
    // The pair stops the walk at n = 1; the boundary followed in the rows
    // above and below from there reaches the rim.
    EXPECT_EQ(glasses->side_x_of_glass(60, 35, 1, 1), 92);
    EXPECT_EQ(glasses->side_x_of_glass(60, 33, -1, 1), 16) << "a lone speck does not";
    // No rim towards the border: the lens is open to the picture's edge.
    EXPECT_EQ(glasses->side_x_of_glass(5, 50, -1, 1), 0);
    EXPECT_EQ(glasses->n8_count_nonglass(60, 31), 1);
    EXPECT_THROW(glasses->side_x_of_glass(30, 15, 1, 1), CONTRACT_VIOLATION) << "the start must be glass";
    EXPECT_THROW(glasses->x_on_curve(60, 50, 2, 1), CONTRACT_VIOLATION);
}

TEST(LensBox, HeightFromTheTallestColumn) {
    struct CASE {
        int held, expected;
    };
    for (const CASE& c : {CASE{0, 56}, CASE{55, 55}, CASE{51, 51}, CASE{50, 56}}) {
        auto record = picture_record(FRAME_PICTURE());
        record->stored.scheibenhoehe_in_pixel = c.held;
        auto glasses = analysed(*record);
        glasses->compute_noisy_scale_vertical(3);
        EXPECT_EQ(glasses->symmetry_axis(), 100);
        EXPECT_EQ(glasses->lower_edge(), 89);
        EXPECT_EQ(glasses->scheibenhoehe_in_pixel(), c.expected) << c.held;
        // The lens bottom is row 86 in every lens column; the leftmost wins.
        EXPECT_EQ(glasses->base_point(), (std::pair<int, int>{86, 18}));
        EXPECT_EQ(record->stored.base_row, 86);
        EXPECT_EQ(record->stored.base_column, 18);
        EXPECT_EQ(record->stored.scheibenhoehe_in_pixel, c.expected);
    }
}

TEST(LensBox, NoLowerEdgeMeasuresNoColumn) {
    auto record = frame_record([](int r, int c) { return r == 1 && (c == 3 || c == 60) ? rim : paper; }, 64, 40);
    auto glasses = analysed(*record);
    glasses->compute_noisy_scale_vertical(2);
    EXPECT_EQ(glasses->lower_edge(), 0);
    EXPECT_EQ(glasses->base_point(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(glasses->scheibenhoehe_in_pixel(), 0);
}

TEST(LensBox, AgreesWithTheCatalogueAsTheBoxingSystemRelatesTheSizes) {
    // An opening 100 pixels wide and 60 high; the axis puts the middles of
    // the two openings 136 pixels apart: lens width 50 mm, height 30, bridge 18.
    const frame_analysis::LENS_OPENING opening{50, 149, 20, 79};
    const double axis = 168.0;
    struct CASE {
        frame_analysis::STATED_SIZES stated;
        bool agrees;
    };
    const CASE cases[] = {
        {{50, 30, 18, 1}, true},
        {{50, 0, 0, 1}, true},     // nothing but the width stated: nothing to compare
        {{50, 32, 0, 1}, true},    // within a tenth
        {{50, 25, 18, 1}, false},  // too flat a lens for the stated height
        {{50, 40, 18, 1}, false},  // too tall
        {{50, 0, 30, 1}, false},   // the lenses lie too close for the stated bridge
        {{50, 0, 6, 1}, false},    // too far apart
        {{50, 34, 0, 1}, false},   // 12 % off in millimetres ...
        {{50, 34, 0, 10}, true},   // ... is within what whole centimetres round off
        {{0, 30, 18, 1}, true},    // no lens width: no scale to check
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stated.lens_width << " x " << c.stated.lens_height << " bridge "
                                        << c.stated.bridge << " unit " << c.stated.unit);
        EXPECT_EQ(frame_analysis::agrees_with_catalogue(opening, axis, c.stated), c.agrees);
    }
    EXPECT_FALSE(frame_analysis::agrees_with_catalogue({}, axis, {50, 0, 0, 1})) << "an opening the walks did not close";
}
