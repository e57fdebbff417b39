// Pupil localisation on synthetic portraits: dark irises on a lighter face
// at known places, clicked a little off their centres.
#include <gtest/gtest.h>

#include <cstdlib>

#include "portrait_test_support.h"
#include "settings/contract.h"

using namespace image_test;
using namespace portrait_test;

namespace {

// Eyes 130 pixels apart give an expected iris diameter of 24.
constexpr int row = 150;
constexpr int left_column = 140;
constexpr int right_column = 270;
constexpr int radius = 12;

// A face of skin grey with two dark irises (and darker pupils).
PIXEL face(int r, int c) {
    for (int centre : {left_column, right_column}) {
        const int dr = r - row;
        const int dc = c - centre;
        const int d2 = dr * dr + dc * dc;
        if (d2 <= 4 * 4) return PIXEL(10, 10, 10);
        if (d2 <= radius * radius) return PIXEL(60, 45, 30);
    }
    return PIXEL(215, 180, 160);
}

PIXEL plain(int, int) { return PIXEL(215, 180, 160); }

}  // namespace

TEST(PupilLocalisation, AClickNearTheIrisMovesToItsCentre) {
    struct CASE {
        int k;
        int dc;
        int dr;
    };
    const CASE clicks[] = {{1, 0, 0}, {1, 3, -2}, {1, -4, 3}, {2, 2, 2}, {2, -3, -1}, {2, 5, 0}};
    for (const CASE& c : clicks) {
        auto p = portrait(420, 320, face);
        place(*p, {left_column, row, right_column, row});
        const int other = 3 - c.k;
        const int x = (c.k == 1 ? left_column : right_column);
        p->eye_x().put(x + c.dc, c.k);
        p->eye_y().put(row + c.dr, c.k);
        p->localise_pupil(c.k);
        EXPECT_LE(std::abs(p->eye_x().item(c.k) - x), 1) << "eye " << c.k << " click " << c.dc << "," << c.dr;
        EXPECT_LE(std::abs(p->eye_y().item(c.k) - row), 1) << "eye " << c.k << " click " << c.dc << "," << c.dr;
        EXPECT_EQ(p->eye_x().item(other), other == 1 ? left_column : right_column) << "the other eye stays";
        ASSERT_TRUE(p->iris_points_i().has_value());
        for (int n = 1; n <= 6; ++n) {
            EXPECT_TRUE(p->is_within_image(p->iris_points_i()->item(n), p->iris_points_j()->item(n)));
        }
    }
}

TEST(PupilLocalisation, WithoutAnIrisTheClickStands) {
    auto p = portrait(420, 320, plain);
    place(*p, {left_column, row, right_column, row});
    p->localise_pupil(1);
    EXPECT_EQ(p->eye_x().item(1), left_column);
    EXPECT_EQ(p->eye_y().item(1), row);
}

TEST(PupilLocalisation, TinyEyeDistancesNeverMoveTheEye) {
    auto p = portrait(60, 40, face);
    place(*p, {20, 20, 24, 21});
    ASSERT_EQ(p->iris_diameter_in_pixel(), 0);
    p->localise_pupil(2);
    EXPECT_EQ(p->eye_x().item(2), 24);
    EXPECT_EQ(p->eye_y().item(2), 21);
}

TEST(PupilLocalisation, EyesAtTheBordersStayInsideThePicture) {
    for (const EYES eyes : {EYES{1, 5, 131, 5}, EYES{0, 150, 130, 150}, EYES{289, 318, 419, 318}}) {
        auto p = portrait(420, 320, face);
        place(*p, eyes);
        for (int k = 1; k <= 2; ++k) {
            p->localise_pupil(k);
            EXPECT_TRUE(p->is_within_image(p->eye_y().item(k), p->eye_x().item(k)));
            for (int n = 1; n <= 6; ++n) {
                EXPECT_TRUE(p->is_within_image(p->iris_points_i()->item(n), p->iris_points_j()->item(n)));
            }
        }
    }
}

TEST(PupilLocalisation, TheBestFitRefusesACentreOneDiameterAway) {
    auto p = portrait(420, 320, plain);
    place(*p, {100, 100, 230, 100});  // D = 24
    // Six points on the circle of radius 12 around (row 100, column 124):
    // the best centre lies 24 columns from eye 1 and 23 from a click at 101.
    p->localise_pupil(1);  // makes the point arrays
    const int rows[] = {88, 100, 112, 88, 100, 112};
    const int cols[] = {124, 112, 124, 124, 136, 124};
    auto fill = [&] {
        for (int n = 1; n <= 6; ++n) {
            const_cast<HOTSPOT_ARRAY&>(*p->iris_points_i()).put(rows[n - 1], n);
            const_cast<HOTSPOT_ARRAY&>(*p->iris_points_j()).put(cols[n - 1], n);
        }
    };
    fill();
    p->put_eye_at_best_fit_to_iris_points(124, 1);
    EXPECT_EQ(p->eye_x().item(1), 100) << "exactly D away: refused";
    p->eye_x().put(101, 1);
    p->eye_x().put(231, 2);  // the same eye distance, so the same D
    p->put_eye_at_best_fit_to_iris_points(124, 1);
    EXPECT_EQ(p->eye_x().item(1), 124);
    EXPECT_EQ(p->eye_y().item(1), 100);
}

TEST(PupilLocalisation, ContractsOnEyeAndWindow) {
    auto p = portrait(100, 80, plain);
    place(*p, {30, 40, 70, 40});
    EXPECT_THROW(p->localise_pupil(0), CONTRACT_VIOLATION);
    EXPECT_THROW(p->localise_pupil(3), CONTRACT_VIOLATION);
    p->eye_y().put(80, 2);
    EXPECT_THROW(p->localise_pupil(2), CONTRACT_VIOLATION) << "eye_within_image";
    PROC_PORTRAIT fresh;
    EXPECT_THROW(fresh.determine_3points_on_iris_boundary(0, 0, 0, 1, 1), CONTRACT_VIOLATION) << "iris_points_exist";
    p->localise_pupil(1);
    EXPECT_THROW(p->determine_3points_on_iris_boundary(10, 5, 5, 4, 4), CONTRACT_VIOLATION) << "values_ordered";
    EXPECT_THROW(p->determine_3points_on_iris_boundary(10, 5, 5, 100, 100), CONTRACT_VIOLATION);
    EXPECT_THROW(p->put_eye_at_best_fit_to_iris_points(100, 1), CONTRACT_VIOLATION) << "is_start_col";
}
