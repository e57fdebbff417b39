// The symmetry axis and the edges found from the pixels: on the synthetic
// frame picture the known rim box, and the single-pixel cases that show the
// thickness rules and the rows the edge searches never look at.
#include <gtest/gtest.h>

#include <set>

#include "frame_test_support.h"
#include "settings/contract.h"

using namespace frame_test;

namespace {

// Registered during static initialisation, so the environment is in place before the first test
// runs; GoogleTest takes ownership of the object, and the pointer is kept only to give the call a
// place at namespace scope.
const auto* const fox_environment = ::testing::AddGlobalTestEnvironment(
    new image_test::FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

// A white picture with dark single pixels at the given (row, column) places.
image_test::COLOUR_AT dots(std::set<std::pair<int, int>> places) {
    // The set is captured by value because the returned function outlives the parameter. Places
    // are looked up as (row, column), the reverse of the width-then-height order used for the
    // records.
    return [places](int r, int c) { return places.count({r, c}) ? rim : paper; };
}

}  // namespace

TEST(FrameEdges, FindTheRimBoxOfTheFramePicture) {
    // The box must not depend on n; only local_thickness does. It follows n up to the rim's 3
    // pixels, so 1 gives 1, 3 gives 3 and 6 is cut down to 3.
    for (int n : {1, 3, 6}) {
        auto record = frame_record(FRAME_PICTURE(), FRAME_PICTURE::width, FRAME_PICTURE::height);
        auto glasses = analysed(*record);
        glasses->compute_geometry(n);
        EXPECT_EQ(glasses->left_edge(), 15) << n;
        EXPECT_EQ(glasses->right_edge(), 184);
        // The middle of 15 and 184 is 99.5, and the half goes to the right.
        EXPECT_EQ(glasses->symmetry_axis(), 100);
        EXPECT_EQ(glasses->upper_edge(), 30);
        EXPECT_EQ(glasses->lower_edge(), 89);
        EXPECT_EQ(glasses->local_thickness(), n == 6 ? 3 : n) << "the rim is 3 pixels thick";
        EXPECT_EQ(record->stored.symmetry_axis, 100) << "axis and upper edge go to the record";
        EXPECT_EQ(record->stored.upper_edge, 30);
        EXPECT_FALSE(glasses->has_error_occurred());
        EXPECT_TRUE(glasses->is_geometry_analyzed());
    }
}

TEST(FrameEdges, TheFrameBoxLimitsTheBackgroundCleaning) {
    FRAME_PICTURE picture;
    auto record = frame_record(
        [&](int r, int c) { return r == 5 && c == 5 ? rim : picture(r, c); }, FRAME_PICTURE::width,
        FRAME_PICTURE::height);
    auto glasses = analysed(*record);
    glasses->compute_geometry(3);
    // An ASSERT, because the painting checks below depend on this box: (5, 5) lies above row 30
    // and left of column 15, while (30, 15) is the box's own corner.
    ASSERT_EQ(glasses->left_edge(), 15) << "a lone speck in the corner is no edge at n = 3";
    glasses->threshold_background(1.0);
    EXPECT_EQ(glasses->item(5, 5), PIXEL(128, 128, 128)) << "outside the box every pixel is painted";
    EXPECT_EQ(glasses->item(30, 15), rim) << "the rim inside the box stays";
}

TEST(FrameEdges, AWhitePictureChangesNothing) {
    auto record = frame_record(dots({}), 60, 40);
    // Stored before the analysis so that there is something to keep: with no edge found, axis and
    // upper edge stay at the record's values, while the other three edges read 0.
    record->stored.symmetry_axis = 30;
    record->stored.upper_edge = 12;
    auto glasses = analysed(*record);
    glasses->compute_geometry(2);
    EXPECT_EQ(glasses->symmetry_axis(), 30);
    EXPECT_EQ(glasses->upper_edge(), 12);
    EXPECT_EQ(glasses->left_edge() + glasses->right_edge() + glasses->lower_edge(), 0);
    EXPECT_EQ(record->stored.symmetry_axis, 30);

    auto no_axis = frame_record(dots({}), 60, 40);
    auto unanalysed = analysed(*no_axis);
    EXPECT_THROW(unanalysed->compute_geometry(2), CONTRACT_VIOLATION) << "no axis for the upper edge";
}

TEST(FrameEdges, SinglePixelsAndTheRowsNeverSearched) {
    struct CASE {
        std::set<std::pair<int, int>> places;
        int n, left, right;
    };
    for (const CASE& c : {
             // n is not a plain minimum: the same lone pixel that is refused at n = 1 is accepted
             // at n = 2.
             CASE{{{5, 7}}, 1, 0, 0},                  // alone: no edge at n = 1
             CASE{{{5, 7}}, 2, 7, 7},                  // a single pixel is enough at n = 2
             CASE{{{5, 7}, {6, 8}}, 1, 7, 8},          // with a neighbour it counts at n = 1
             CASE{{{0, 7}, {39, 9}}, 2, 0, 0},         // first and last row are never tested
             CASE{{{5, 7}, {9, 20}, {9, 21}}, 3, 20, 21},  // n = 3 asks for two side by side
         }) {
        auto record = frame_record(dots(c.places), 60, 40);
        auto glasses = analysed(*record);
        glasses->compute_left_edge(c.n);
        glasses->compute_right_edge(c.n);
        // n together with the number of places is different for each case, so the message
        // identifies the one that failed.
        EXPECT_EQ(glasses->left_edge(), c.left) << c.n << ' ' << c.places.size();
        EXPECT_EQ(glasses->right_edge(), c.right) << c.n << ' ' << c.places.size();
    }
}

TEST(FrameEdges, TheAxisLiesInTheMiddleWithAHalfGoingRight) {
    // The left pixel is at column 100: (100 + 301) / 2 = 200.5 becomes 201, and (100 + 300) / 2 is
    // exactly 200.
    for (auto [right, axis] : std::vector<std::pair<int, int>>{{301, 201}, {300, 200}}) {
        auto record = frame_record(dots({{5, 100}, {5, right}}), 400, 20);
        auto glasses = analysed(*record);
        // With n = 2 the single pixels count as edges; no edge search has to be called first.
        glasses->compute_symmetry(2);
        EXPECT_EQ(glasses->symmetry_axis(), axis);
        EXPECT_EQ(record->stored.symmetry_axis, axis);
    }
}

TEST(FrameEdges, RimPointsAndBands) {
    auto record = frame_record(FRAME_PICTURE(), FRAME_PICTURE::width, FRAME_PICTURE::height);
    auto glasses = analysed(*record);
    // The axis is set by hand since compute_geometry is not run here.
    glasses->set_symmetry(100);
    EXPECT_EQ(glasses->upper_point(3, 57), 30);
    EXPECT_EQ(glasses->upper_point(4, 57), 30) << "three frame pixels below the row: the rim thickness";
    EXPECT_EQ(glasses->upper_point(5, 57), 119) << "four are asked: none found";
    EXPECT_EQ(glasses->lower_point(3, 57), 89);
    // A search without a result answers 0 here but 119 in upper_point, so callers cannot test both
    // for the same value.
    EXPECT_EQ(glasses->lower_point(1, 10), 0);
    EXPECT_TRUE(glasses->are_pixels_in_rows(30, 89));
    // Row 30 has rim pixels, but row 29 above it has none, and one such row fails the whole band.
    EXPECT_FALSE(glasses->are_pixels_in_rows(29, 30));
    EXPECT_TRUE(glasses->are_pixels_in_rows(200, 300)) << "a band outside the picture";
    EXPECT_THROW(glasses->are_pixels_in_rows(5, 4), CONTRACT_VIOLATION);
    EXPECT_THROW(glasses->upper_point(3, 0), CONTRACT_VIOLATION);
    // Rows count from 0, so the height itself is already one past the last valid row.
    EXPECT_THROW(glasses->set_lower_edge(FRAME_PICTURE::height), CONTRACT_VIOLATION);
    EXPECT_THROW(glasses->set_frame_count(glasses->pixel_count() + 1), CONTRACT_VIOLATION);
}
