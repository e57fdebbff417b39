/*
 * Checks the arithmetic that carries a picture's reference points through crop, move, mirroring,
 * scaling and rotation, on worked values. The expectations call free functions with a point and
 * the sizes involved, so the tests share no state and may run in any order. Shifting and scaling
 * pull a result back to the picture's edge, whereas rotation may leave it outside. The last test
 * covers the index bounds of HOTSPOT_ARRAY.
 */
#include "imaging/reference_points.h"

#include <gtest/gtest.h>

#include <numbers>

#include "settings/contract.h"

using reference_points::POINT;

TEST(ReferencePoints, RoundingIsHalfAwayFromZeroAndClampHoldsInside) {
    EXPECT_EQ(reference_points::rounded(2.5), 3);
    EXPECT_EQ(reference_points::rounded(1.5), 2);
    EXPECT_EQ(reference_points::rounded(-0.5), -1);
    EXPECT_EQ(reference_points::rounded(2.49), 2);
    EXPECT_EQ(reference_points::clamp(120, 99), 99);
    EXPECT_EQ(reference_points::clamp(-3, 99), 0);
    // The lower limit wins: an upper bound of -1, the last index of an empty side, still gives 0.
    EXPECT_EQ(reference_points::clamp(5, -1), 0);
}

struct POINT_CASE {
    const char* what;
    POINT before;
    POINT after;
};

TEST(ReferencePoints, CropOf200By100To100By50AtColumn10Row20) {
    // The rectangle's corner is subtracted first, then the result is held in 0..99 and 0..49:
    // (150, 90) becomes (140, 70) and ends at (99, 49).
    const POINT_CASE cases[] = {
        {"inside", {15, 25}, {5, 5}},
        {"above and left of the rectangle", {5, 10}, {0, 0}},
        {"below and right of the rectangle", {150, 90}, {99, 49}},
    };
    for (const auto& k : cases) EXPECT_EQ(reference_points::shifted(k.before, 10, 20, 100, 50), k.after) << k.what;
}

TEST(ReferencePoints, MoveFiveColumnsRightHoldsThePointInside) {
    // A move by (dx, dy) shifts the points by (−dx, −dy) backwards.
    EXPECT_EQ(reference_points::shifted({10, 10}, -5, 0, 200, 100), (POINT{15, 10}));
    // 197 + 5 = 202 lies beyond the last of 200 columns, so the point stops at 199.
    EXPECT_EQ(reference_points::shifted({197, 10}, -5, 0, 200, 100), (POINT{199, 10}));
}

TEST(ReferencePoints, MirrorExchangesColumnsAndKeepsRows) {
    EXPECT_EQ(reference_points::mirrored({0, 7}, 200), (POINT{199, 7}));
    EXPECT_EQ(reference_points::mirrored({199, 7}, 200), (POINT{0, 7}));
    // The new column is width - 1 - column: 199 - 50 = 149.
    EXPECT_EQ(reference_points::mirrored({50, 7}, 200), (POINT{149, 7}));
}

TEST(ReferencePoints, ScaleByTheFactorsRoundsHalvesUpAndClamps) {
    // 3 x 0.5 = 1.5 rounds to 2 and 5 x 0.5 = 2.5 to 3.
    EXPECT_EQ(reference_points::scaled({3, 5}, 0.5, 0.5, 100, 50), (POINT{2, 3}));
    EXPECT_EQ(reference_points::scaled({200, 100}, 0.5, 0.5, 100, 50), (POINT{99, 49}));
    EXPECT_EQ(reference_points::scaled({40, 10}, 1.0, 1.0, 200, 100), (POINT{40, 10}));
    EXPECT_EQ(reference_points::scaled({40, 10}, 2.0, 0.5, 400, 50), (POINT{80, 5}));
    EXPECT_THROW(reference_points::scaled({1, 1}, 0.0, 1.0, 10, 10), CONTRACT_VIOLATION);
}

TEST(ReferencePoints, QuarterTurnOfASquareTurnsClockwiseOnTheScreen) {
    const double quarter = std::numbers::pi / 2;
    // (49, 49) is the centre of a 100 × 100 picture.
    EXPECT_EQ(reference_points::rotated({59, 49}, 100, 100, 100, 100, quarter), (POINT{49, 59}))
        << "right of the centre goes below it";
    // The offset from the centre goes from (0, -10) to (10, 0); rows grow downwards, so a positive
    // angle turns clockwise.
    EXPECT_EQ(reference_points::rotated({49, 39}, 100, 100, 100, 100, quarter), (POINT{59, 49}))
        << "above the centre goes right of it";
    EXPECT_EQ(reference_points::rotated({49, 49}, 100, 100, 100, 100, quarter), (POINT{49, 49}));
    EXPECT_EQ(reference_points::rotated({49, 39}, 100, 100, 100, 100, -quarter), (POINT{39, 49}));
}

TEST(ReferencePoints, RotationByZeroKeepsPointsAndFollowsTheCanvasCentre) {
    EXPECT_EQ(reference_points::rotated({3, 97}, 100, 100, 100, 100, 0.0), (POINT{3, 97}));
    // A larger canvas moves the centre (49, 24) of 100 × 50 to (59, 34) of 120 × 70.
    EXPECT_EQ(reference_points::rotated({3, 7}, 100, 50, 120, 70, 0.0), (POINT{13, 17}));
    // Not clamped: a corner may land outside the canvas.
    EXPECT_EQ(reference_points::rotated({0, 0}, 100, 50, 80, 30, 0.0), (POINT{-10, -10}));
}

TEST(ReferencePoints, HotspotArrayKeepsItsUsersLowerIndex) {
    HOTSPOT_ARRAY eyes(1, {120, 180});
    EXPECT_EQ(eyes.lower(), 1);
    EXPECT_EQ(eyes.upper(), 2);
    EXPECT_EQ(eyes.item(2), 180);
    eyes.put(181, 2);
    EXPECT_EQ(eyes.item(2), 181);
    EXPECT_THROW(eyes.item(0), CONTRACT_VIOLATION);
    EXPECT_THROW(eyes.put(1, 3), CONTRACT_VIOLATION);
    // upper is lower + count - 1, which puts an empty array's upper index just below its lower
    // one.
    EXPECT_EQ(HOTSPOT_ARRAY(0, {}).upper(), -1);
}
