// Growable pixel arrays: growth steps, indices kept, default slots, the cap.
#include <gtest/gtest.h>

#include <vector>

#include "colour/pixel_array.h"

namespace {

// Red alone differs for the numbers used in these tests, so a pixel that lands on a wrong index
// shows up in the comparison.
PIXEL numbered(int k) {
    PIXEL p(k % 256, (k / 256) % 256, 7);
    p.put_alpha(k % 200);
    return p;
}

}  // namespace

TEST(PixelArray, AppendingGrowsByHalfTheCountAtLeastFiveSlots) {
    PIXEL_ARRAY a(1, 0);
    EXPECT_EQ(a.count(), 0);
    // Pairs of pixel number and the capacity right after it. A full array of n pixels gains the
    // larger of 5 and n/2 slots: 11 gains 5 and makes 16, 16 gains 8 and makes 24. The first pixel
    // in an empty array gets just one slot.
    std::vector<std::pair<int, int>> expected = {{1, 1},   {2, 6},   {7, 11},  {12, 16},
                                                 {17, 24}, {25, 36}, {37, 54}, {55, 81}};
    std::size_t next = 0;
    for (int k = 1; k <= 81; ++k) {
        a.force(numbered(k), a.upper() + 1);
        if (next < expected.size() && expected[next].first == k) {
            EXPECT_EQ(a.capacity(), expected[next].second) << "after pixel " << k;
            ++next;
        }
    }
    EXPECT_EQ(a.lower(), 1);
    EXPECT_EQ(a.upper(), 81);
    for (int k = 1; k <= 81; ++k) ASSERT_EQ(a.item(k), numbered(k)) << "pixel " << k;
}

TEST(PixelArray, ForcingBelowLowerKeepsEveryPixelAtItsIndex) {
    PIXEL_ARRAY a(1, 5);
    for (int k = 1; k <= 5; ++k) a.put(numbered(k), k);
    // The range now runs from -2 to 5. The skipped indices -1 and 0 must read as default pixels,
    // and 1 to 5 keep their pixels although their place in the storage moves.
    a.force(numbered(99), -2);
    EXPECT_EQ(a.lower(), -2);
    EXPECT_EQ(a.upper(), 5);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(a.item(k), numbered(k));
    EXPECT_EQ(a.item(-1), PIXEL());
    EXPECT_EQ(a.item(0), PIXEL());
    EXPECT_EQ(a.item(-2), numbered(99));

    // Room left in the storage: the pixels shift within it.
    PIXEL_ARRAY b(1, 0);
    for (int k = 1; k <= 2; ++k) b.force(numbered(k), k);  // storage of 6 for 2 pixels
    b.force(numbered(50), -1);
    EXPECT_EQ(b.capacity(), 6);
    EXPECT_EQ(b.item(-1), numbered(50));
    EXPECT_EQ(b.item(0), PIXEL());
    EXPECT_EQ(b.item(1), numbered(1));
    EXPECT_EQ(b.item(2), numbered(2));
    // Five pixels now sit in the 6 slots; appending after the shift shows that the upper end moved
    // along with the pixels.
    b.force(numbered(51), 3);
    EXPECT_EQ(b.item(3), numbered(51));
}

TEST(PixelArray, AFarJumpGetsExactlyTheSizeItNeeds) {
    PIXEL_ARRAY a(1, 5);
    // Growing 5 pixels by the usual step would give 10 slots, too few for indices 1 to 100, so the
    // needed size wins.
    a.force(numbered(1), 100);
    EXPECT_EQ(a.upper(), 100);
    EXPECT_EQ(a.capacity(), 100);
    for (int k = 6; k < 100; ++k) ASSERT_EQ(a.item(k), PIXEL());
}

TEST(PixelArray, HoldsCopies) {
    PIXEL_ARRAY a(1, 0);
    PIXEL p(1, 2, 3);
    a.force(p, 1);
    p.put_red(200);
    EXPECT_TRUE(a.item(1).has_rgb(1, 2, 3));
    PIXEL q = a.item(1);
    q.put_green(100);
    EXPECT_TRUE(a.item(1).has_rgb(1, 2, 3));
}

TEST(PixelArray, ContractsAndTheCapOnWildIndices) {
    // An upper end one below the lower one, as in (1, 0), makes an empty array; two below is
    // refused.
    EXPECT_THROW(PIXEL_ARRAY(3, 1), CONTRACT_VIOLATION);
    PIXEL_ARRAY a(1, 3);
    EXPECT_THROW(a.item(0), CONTRACT_VIOLATION);
    EXPECT_THROW(a.put(PIXEL(), 4), CONTRACT_VIOLATION);
    EXPECT_THROW(a.auto_resize(5, 4), CONTRACT_VIOLATION);

    // From lower index 1 this asks for 2147483647 pixels, a count that still fits an int, so a
    // check for overflow alone would let it through. The lowest int below would need more than an
    // int can count.
    EXPECT_THROW(a.force(PIXEL(), 2147483647), CONTRACT_VIOLATION);
    EXPECT_THROW(a.force(PIXEL(), -2147483647 - 1), CONTRACT_VIOLATION);
    EXPECT_EQ(a.lower(), 1) << "a refused index changes nothing";
    EXPECT_EQ(a.upper(), 3);
    EXPECT_EQ(a.capacity(), 3);
}
