// Pupil localisation on synthetic portraits (dark irises on a lighter face
// at known places, clicked a little off their centres; eyes whose edges
// mislead the search) and on a real photograph with hand-marked pupils.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "portrait_test_support.h"
#include "settings/contract.h"
#include "support/temp_dir.h"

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


// ---------------------------------------------------------------- doubtful evidence
//
// Scenes where an edge that is no iris rim (the end of the white of the eye,
// a closed lid, a spectacle rim) pairs with an iris rim or with another
// false edge. Searched without the evidence checks, each of these scenes
// moves several of the clicks below further from the centre than they were.

namespace {

PIXEL grey(int g) { return PIXEL(g, g, g); }

int from_left_iris(int r, int c) { return (r - row) * (r - row) + (c - left_column) * (c - left_column); }

// An open eye: the iris shows only in the opening, a band of white over
// darker skin (the lids cover the rest of it).
PIXEL iris_on_band_of_white(int r, int c) {
    if (std::abs(r - row) <= 7) {
        if (from_left_iris(r, c) <= 4 * 4) return grey(15);
        if (from_left_iris(r, c) <= radius * radius) return grey(90);
        if (std::abs(c - left_column) <= 22) return grey(235);
    }
    return grey(120);
}

// A closed eye: the lid margin as a dark slit curved like a lid, its middle
// at the eye's centre.
PIXEL closed_eye(int r, int c) {
    const int dc = c - left_column;
    const int margin_row = row - 6 * dc * dc / (14 * 14);
    return std::abs(dc) <= 14 && std::abs(r - margin_row) <= 1 ? grey(40) : grey(190);
}

// An open eye with a dark spectacle rim a few pixels beside the iris.
PIXEL iris_beside_frame_rim(int r, int c) {
    if (from_left_iris(r, c) <= 4 * 4) return grey(15);
    if (from_left_iris(r, c) <= radius * radius) return grey(90);
    const int dc = c - left_column;
    return dc >= 19 && dc <= 23 && std::abs(r - row) <= 16 ? grey(30) : grey(200);
}

}  // namespace

TEST(PupilLocalisation, DoubtfulEvidenceNeverMovesAClickFurtherFromTheEye) {
    struct SCENE {
        const char* name;
        COLOUR_AT colour;
        bool has_iris;
    };
    const SCENE scenes[] = {{"iris on a band of white", iris_on_band_of_white, true},
                            {"closed eye", closed_eye, false},
                            {"iris beside a frame rim", iris_beside_frame_rim, true}};
    for (const SCENE& scene : scenes) {
        auto p = portrait(420, 320, scene.colour);
        for (int dc = -8; dc <= 8; dc += 2) {
            for (int dr = -6; dr <= 6; dr += 3) {
                place(*p, {left_column + dc, row + dr, right_column, row});
                p->localise_pupil(1);
                const int ec = p->eye_x().item(1) - left_column;
                const int er = p->eye_y().item(1) - row;
                EXPECT_LE(ec * ec + er * er, dc * dc + dr * dr)
                    << scene.name << ": click " << dc << "," << dr << " ended at " << ec << "," << er;
                if (!scene.has_iris) {
                    EXPECT_EQ(ec, dc) << scene.name << ": the click stands";
                    EXPECT_EQ(er, dr) << scene.name << ": the click stands";
                }
            }
        }
        if (scene.has_iris) {
            // Sound evidence still moves the eye.
            place(*p, {left_column - 4, row, right_column, row});
            p->localise_pupil(1);
            EXPECT_LE(std::abs(p->eye_x().item(1) - left_column), 1) << scene.name;
            EXPECT_LE(std::abs(p->eye_y().item(1) - row), 1) << scene.name;
        }
    }
}

// ---------------------------------------------------------------- a real portrait
//
// The astronaut photograph of scikit-image's sample data (Eileen Collins,
// NASA; no known copyright restrictions, public domain), as Debian's
// python3-skimage package ships it (scripts/fetch-astronaut.sh): 512 × 512
// pixels, the eyes about 43 pixels apart.

namespace {

struct MARKED_PUPIL {
    double column;
    double row;
};

// Marked by hand on enlarged crops: the middle of the visible iris, which
// is also where the pupil is darkest.
constexpr MARKED_PUPIL astronaut_pupils[] = {{203, 100}, {246, 103}};

}  // namespace

TEST(PupilLocalisation, OnARealPortraitNoClickNearTheIrisEndsFurtherFromThePupil) {
    // At the photograph's own size and enlarged as far as a portrait's eyes
    // are usually apart. The toolkit enlarges by repeating pixels, so the
    // centre of pixel x goes to (x + 1/2) s - 1/2.
    for (const double s : {1.0, 2.0, 2.5, 3.0}) {
        auto p = std::make_shared<PROC_PORTRAIT>();
        ASSERT_TRUE(p->make_special_from_file(source_dir() / "tests/tryon/fixtures/skimage_astronaut.png", IMAGE_IN_FOX()));
        p->scale(s);
        MARKED_PUPIL pupil[2];
        int at[2][2];
        for (int n = 0; n < 2; ++n) {
            pupil[n] = {(astronaut_pupils[n].column + 0.5) * s - 0.5, (astronaut_pupils[n].row + 0.5) * s - 0.5};
            at[n][0] = static_cast<int>(std::lround(pupil[n].column));
            at[n][1] = static_cast<int>(std::lround(pupil[n].row));
        }
        const double eyes_apart = std::hypot(pupil[1].column - pupil[0].column, pupil[1].row - pupil[0].row);

        // Clicks on the marked centre and on rings of up to the iris's radius
        // (6/65 of the eye distance) around it.
        int moved = 0;
        double before = 0;
        double after = 0;
        for (int k = 1; k <= 2; ++k) {
            const MARKED_PUPIL& m = pupil[k - 1];
            for (const double ring : {0.0, 0.03, 0.06, 0.09}) {
                for (int direction = 0; direction < (ring == 0 ? 1 : 8); ++direction) {
                    const double angle = direction * std::acos(-1.0) / 4;
                    const int x = static_cast<int>(std::lround(m.column + ring * eyes_apart * std::cos(angle)));
                    const int y = static_cast<int>(std::lround(m.row + ring * eyes_apart * std::sin(angle)));
                    place(*p, {at[0][0], at[0][1], at[1][0], at[1][1]});
                    p->eye_x().put(x, k);
                    p->eye_y().put(y, k);
                    p->localise_pupil(k);
                    const int ex = p->eye_x().item(k);
                    const int ey = p->eye_y().item(k);
                    const double start = std::hypot(x - m.column, y - m.row);
                    const double end = std::hypot(ex - m.column, ey - m.row);
                    EXPECT_LE(end, start + 1e-9) << "scale " << s << " eye " << k << ": click " << x << "," << y
                                                 << " ended at " << ex << "," << ey;
                    if (ex != x || ey != y) ++moved;
                    before += start;
                    after += end;
                }
            }
        }
        EXPECT_GT(moved, 0) << "scale " << s << ": sound evidence moves some clicks";
        EXPECT_LT(after, before) << "scale " << s;
    }
}
