// Window statistics: the worked values of the weighted mean, the foreground
// mean with coverage, the window list and the list statistics.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "settings/contract.h"

using namespace image_test;

namespace {

const auto* const fox_environment =
    ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

PIXEL grey(int g) { return PIXEL(g, g, g); }

PIXEL with_alpha(PIXEL p, int a) {
    p.put_alpha(a);
    return p;
}

}  // namespace

TEST(WindowStatistics, WeightedMean) {
    const auto image = fox_image(6, 5, pattern);
    // A 1 x 1 window is the pixel itself, alpha 0.
    EXPECT_EQ(image->color_mean_nx(1, 1, 0, 2, 3), pattern(2, 3));
    // At the corner of a black picture five of nine positions are white:
    // (5 x 255 + 0 + 6 x 0) div 15 = 85.
    const auto black = fox_image(4, 4, [](int, int) { return PIXEL(0, 0, 0); });
    EXPECT_EQ(black->color_mean_nx(3, 3, 6, 0, 0), grey(85));
    // The centre counts weight + 1 times.
    const auto two = fox_image(3, 1, [](int, int c) { return c == 1 ? grey(100) : grey(10); });
    EXPECT_EQ(two->color_mean_nx(1, 3, 2, 0, 1), grey((10 + 100 + 10 + 2 * 100) / 5));
    EXPECT_THROW(image->color_mean_nx(0, 1, 0, 0, 0), CONTRACT_VIOLATION);
    EXPECT_THROW(image->color_mean_nx(1, 1, -1, 0, 0), CONTRACT_VIOLATION);
    EXPECT_THROW(image->color_mean_nx(1, 1, 0, 5, 0), CONTRACT_VIOLATION);
}

TEST(WindowStatistics, ForegroundMeanWithCoverageUsesTheFourByFourWindowOffsets) {
    // Dark pixels exactly on rows 1..4 and columns 1..4 of an 8 x 8 picture,
    // each with its own grey so that the mean tells which were counted.
    const auto image = fox_image(8, 8, [](int r, int c) {
        return (r >= 1 && r <= 4 && c >= 1 && c <= 4) ? grey(10 * r + c) : grey(250);
    });
    image->set_bg_threshold(200);
    // The 4 x 4 window at (3, 3) covers rows 1..4 and columns 1..4: all dark.
    const PIXEL all = image->color_mean_nx_alpha(4, 4, 3, 3, 100);
    EXPECT_EQ(all.alpha(), 255);
    EXPECT_EQ(all.red(), 440 / 16);  // the 16 greys 10r + c sum to 440
    // At (3, 5) it covers columns 3..6: half of it dark.
    EXPECT_EQ(image->color_mean_nx_alpha(4, 4, 3, 5, 100).alpha(), 127);
    // At (1, 1) rows and columns -1..2: the outside positions never count,
    // 4 dark of 16.
    EXPECT_EQ(image->color_mean_nx_alpha(4, 4, 1, 1, 100).alpha(), 63);
    // No foreground: grey bg_threshold with alpha 0, whatever t is.
    EXPECT_EQ(image->color_mean_nx_alpha(2, 2, 7, 7, 100), grey(200));
    EXPECT_EQ(image->color_mean_nx_alpha(2, 2, 7, 7, 1), grey(200));
    EXPECT_THROW(image->color_mean_nx_alpha(2, 2, 0, 0, 0), CONTRACT_VIOLATION);
    EXPECT_THROW(image->color_mean_nx_alpha(2, 2, 0, 0, 256), CONTRACT_VIOLATION);
}

TEST(WindowStatistics, WindowListRowByRow) {
    const auto image = fox_image(5, 5, pattern);
    const std::vector<PIXEL> list = image->nx(3, 3, 2, 2);
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[4], pattern(2, 2));
    EXPECT_EQ(list[0], pattern(1, 1));
    EXPECT_EQ(list[5], pattern(2, 3));
    // Even sides reach one further up and left: rows 0..1 and columns 1..2 at (1, 2).
    const std::vector<PIXEL> even = image->nx(2, 2, 1, 2);
    EXPECT_EQ(even, (std::vector<PIXEL>{pattern(0, 1), pattern(0, 2), pattern(1, 1), pattern(1, 2)}));
    // Outside positions are white.
    EXPECT_EQ(image->nx(3, 3, 0, 0)[0], IMAGE_PROCESSABLE::white());
    EXPECT_EQ(IMAGE_PROCESSABLE::color_mean({grey(10), grey(20), PIXEL(0, 3, 7)}), PIXEL(10, 11, 12));
}

TEST(WindowStatistics, ListStatistics) {
    // Median: sums 36, 54, 30 -> the third.
    EXPECT_EQ(IMAGE_PROCESSABLE::color_median({grey(10), grey(20), grey(12)}), grey(12));
    // No sum below 3 x 255 = 765: the first element.
    EXPECT_EQ(IMAGE_PROCESSABLE::color_median({grey(0), grey(255), grey(255)}), grey(0));
    // The median keeps its alpha.
    EXPECT_EQ(IMAGE_PROCESSABLE::color_median({with_alpha(grey(5), 9)}).alpha(), 9);

    const std::vector<PIXEL> greys{grey(0), grey(50), grey(200), grey(120)};
    EXPECT_EQ(IMAGE_PROCESSABLE::color_max(greys, 150), grey(120));
    EXPECT_EQ(IMAGE_PROCESSABLE::color_max(greys, 10), IMAGE_PROCESSABLE::white());
    EXPECT_EQ(IMAGE_PROCESSABLE::color_max(greys, 1), IMAGE_PROCESSABLE::white());
    EXPECT_EQ(IMAGE_PROCESSABLE::color_max(greys, 0), IMAGE_PROCESSABLE::white());

    EXPECT_EQ(IMAGE_PROCESSABLE::color_min({with_alpha(grey(7), 1), with_alpha(grey(7), 2)}).alpha(), 1);
    EXPECT_EQ(IMAGE_PROCESSABLE::color_min(greys), grey(0));

    EXPECT_THROW(IMAGE_PROCESSABLE::color_mean({}), CONTRACT_VIOLATION);
    EXPECT_THROW(IMAGE_PROCESSABLE::color_median({}), CONTRACT_VIOLATION);
    EXPECT_THROW(IMAGE_PROCESSABLE::color_max(greys, 256), CONTRACT_VIOLATION);
}
