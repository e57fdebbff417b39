// Neighbour counts, neighbourhood arrays, edge operators, wrap-around access
// and the two border filters of the processable image, run on the base
// class's own bodies (a plain RGB image) where the toolkit is not needed.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "settings/contract.h"

using namespace image_test;

namespace {

// Builds small pictures from functions of row and column and compares the results with numbers
// that can be counted by hand. Tests that separate foreground from background go through the
// picture helper, so the threshold is set before the call under test; the others construct the
// image directly. Positions outside the picture act as white background in the neighbourhood
// tests, while the torus access wraps around instead. The filters change the image in place, so
// those tests keep expected colours apart from it. The tests share just the constants below and
// the registered environment, which googletest owns and sets up before the first test.
const auto* const fox_environment =
    ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

// Three-argument pixels carry alpha 0, which matters wherever a comparison includes the alpha
// field.
const PIXEL black(0, 0, 0);
const PIXEL white(255, 255, 255);

// The returned function ignores the position; p is captured by value, so it outlives this call.
COLOUR_AT uniform(PIXEL p) {
    return [p](int, int) { return p; };
}

// A w x h picture with a threshold already chosen.
RAW_IMAGE picture(int w, int h, const COLOUR_AT& colour, int threshold) {
    // Sizes are given as width, then height, while the colour function receives row, then column.
    RAW_IMAGE image(w, h, colour);
    image.set_bg_threshold(threshold);
    return image;
}

}  // namespace

// Dark pixels are foreground here, so the expected number is simply how many neighbours lie
// inside: 3 at a corner, 5 along a side, 8 in the interior.
TEST(Neighbourhood, N8CountSeesOutsidePositionsAsBackground) {
    const RAW_IMAGE dark = picture(5, 4, uniform(black), 128);
    struct CASE {
        int r, c, expected;
    };
    const CASE cases[] = {{0, 0, 3}, {3, 4, 3}, {0, 2, 5}, {2, 0, 5}, {1, 1, 8}, {2, 3, 8}};
    for (const CASE& k : cases) EXPECT_EQ(dark.n8_count(k.r, k.c), k.expected) << k.r << "," << k.c;

    // White must stay background even at threshold 255, so a pixel as bright as the threshold is
    // not foreground.
    for (int threshold : {0, 128, 255}) {
        const RAW_IMAGE bright = picture(5, 4, uniform(white), threshold);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) EXPECT_EQ(bright.n8_count(r, c), 0);
    }
    // Neighbours may lie outside, but the centre may not: valid rows are 0..3 and valid columns
    // 0..4.
    EXPECT_THROW(dark.n8_count(-1, 0), CONTRACT_VIOLATION);
    EXPECT_THROW(dark.n8_count(0, 5), CONTRACT_VIOLATION);
}

TEST(Neighbourhood, CountsOfLikePixelsCompareAllFieldsOrOnlyTheColour) {
    const RAW_IMAGE dark = picture(5, 4, uniform(black), 128);
    // A corner has 8 - 3 = 5 outside positions. They match this white because both have alpha 0;
    // the opaque white below differs in alpha alone and matches none.
    EXPECT_EQ(dark.n8_count_like(white, 0, 0), 5) << "the outside positions are white with alpha 0";
    PIXEL opaque_white = white;
    opaque_white.put_alpha(255);
    EXPECT_EQ(dark.n8_count_like(opaque_white, 0, 0), 0);
    EXPECT_EQ(dark.n8_count_like(black, 0, 0), 3);

    // Each row of six columns holds two positions where r + c is divisible by 3, so three rows
    // give 6 matches. The stored pixels have alpha 0 and the searched one 255, which shows that
    // this count leaves alpha out.
    const RAW_IMAGE mixed(6, 3, [](int r, int c) { return (r + c) % 3 == 0 ? PIXEL(10, 20, 30) : PIXEL(1, 2, 3); });
    PIXEL opaque(10, 20, 30);
    opaque.put_alpha(255);
    EXPECT_EQ(mixed.count_pixels_like(opaque), 6) << "alpha is ignored";
    EXPECT_EQ(mixed.count_pixels_like(PIXEL(9, 9, 9)), 0);
}

TEST(Neighbourhood, N8ListsTheCentreAndItsNeighboursCounterClockwise) {
    const RAW_IMAGE image(6, 5, pattern);
    const std::vector<PIXEL> n = image.n8(2, 3);
    ASSERT_EQ(n.size(), 9U);
    // Index 0 is the centre. The walk then starts at the upper left, goes down the left column,
    // along the bottom, up the right column and ends directly above the centre. Callers that use
    // fixed indices depend on this order.
    const PIXEL expected[] = {image.item(2, 3), image.item(1, 2), image.item(2, 2), image.item(3, 2), image.item(3, 3),
                              image.item(3, 4), image.item(2, 4), image.item(1, 4), image.item(1, 3)};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(n[static_cast<std::size_t>(i)], expected[i]) << i;
    // Index 2 is the left neighbour, here (0, -1), which reads as white instead of failing.
    EXPECT_EQ(image.n8(0, 0)[2], white) << "left of the first column";
}

TEST(Neighbourhood, N8SymmborderKeepsTheNeighboursOfTheCentresClass) {
    // A black 4 x 4 square at rows and columns 2..5 of a white 8 x 8 picture.
    const RAW_IMAGE square = picture(
        8, 8, [](int r, int c) { return r >= 2 && r <= 5 && c >= 2 && c <= 5 ? black : white; }, 128);
    // A result exists only if some neighbour belongs to the other class; a centre amid its own
    // class gives no value, which is different from an empty list.
    EXPECT_FALSE(square.n8_symmborder(3, 3).has_value()) << "inside the square";
    EXPECT_FALSE(square.n8_symmborder(7, 0).has_value()) << "inside the background";
    // Of the neighbours of (2, 2), just (2, 3), (3, 2) and (3, 3) are black. With the centre in
    // front that makes four entries.
    const auto corner = square.n8_symmborder(2, 2);
    ASSERT_TRUE(corner.has_value());
    EXPECT_EQ(corner->size(), 4U) << "the corner pixel and its three foreground neighbours";
    EXPECT_EQ((*corner)[0], black);

    const RAW_IMAGE dark = picture(5, 4, uniform(black), 128);
    const auto image_corner = dark.n8_symmborder(0, 0);
    ASSERT_TRUE(image_corner.has_value());
    EXPECT_EQ(image_corner->size(), 4U) << "the five outside positions are background";

    const RAW_IMAGE lone = picture(
        5, 5, [](int r, int c) { return r == 2 && c == 2 ? black : white; }, 128);
    // A pixel without neighbours of its class still yields a list, holding the centre alone.
    const auto alone = lone.n8_symmborder(2, 2);
    ASSERT_TRUE(alone.has_value());
    EXPECT_EQ(alone->size(), 1U);
}

TEST(Neighbourhood, HomogeneityComparesTheCentreWithTheElementsAfterTheFirst) {
    // With no element after the first there is nothing to compare, and the result is 0.
    EXPECT_EQ(IMAGE_PROCESSABLE::homogeneity({PIXEL(40, 40, 40)}, 0), 0);
    // The largest difference counts: 200 - 90 = 110 beats 200 - 100 = 100.
    EXPECT_EQ(IMAGE_PROCESSABLE::homogeneity({PIXEL(200, 200, 200), PIXEL(90, 90, 90), PIXEL(100, 100, 100)}, 0), 110);
    // The first element is never compared, even as a centre's neighbour.
    EXPECT_EQ(IMAGE_PROCESSABLE::homogeneity({PIXEL(0, 0, 0), PIXEL(90, 90, 90), PIXEL(100, 100, 100)}, 2), 10);
    // The centre index must be below the list size, so an empty list has no valid index.
    EXPECT_THROW(IMAGE_PROCESSABLE::homogeneity({}, 0), CONTRACT_VIOLATION);
    EXPECT_THROW(IMAGE_PROCESSABLE::homogeneity({white, black}, 2), CONTRACT_VIOLATION);
}

TEST(Neighbourhood, EdgeOperatorsCompareTheHalvesOfTheWindow) {
    // A uniform window gives 0 because its opposite halves cancel.
    const RAW_IMAGE grey(6, 6, uniform(PIXEL(90, 90, 90)));
    EXPECT_EQ(grey.prewitt_row(2, 2), 0);
    EXPECT_EQ(grey.prewitt_col(2, 2), 0);
    EXPECT_EQ(grey.diagonal_1(2, 2), 0);
    EXPECT_EQ(grey.diagonal_2(2, 2), 0);

    const RAW_IMAGE dark(6, 6, uniform(black));
    // The result is signed: left minus right. At column 0 the left side sums to 3 * 255 = 765 and
    // the right to 0; at column 5 the sides swap and so does the sign. The column operator takes
    // below minus above.
    EXPECT_EQ(dark.prewitt_row(3, 0), 765) << "three white outside positions on the left";
    EXPECT_EQ(dark.prewitt_row(3, 5), -765);
    EXPECT_EQ(dark.prewitt_col(5, 3), 765) << "three white outside positions below";
    EXPECT_EQ(dark.diagonal_1(0, 0), 765) << "upper-left, upper and left lie outside";
    EXPECT_EQ(dark.diagonal_2(0, 5), 765) << "upper-right, upper and right lie outside";

    // Bright on the left, dark on the right.
    const RAW_IMAGE edge(6, 6, [](int, int c) { return c < 3 ? PIXEL(200, 200, 200) : PIXEL(20, 20, 20); });
    // Column 2 supplies the left half and column 4 the right, so the value is 600 - 60 = 540. The
    // centre column has no part in it.
    EXPECT_EQ(edge.prewitt_row(2, 3), 3 * 200 - 3 * 20) << "left column bright, right column dark";
}

TEST(Neighbourhood, ItemTorusWrapsAroundBothWays) {
    const RAW_IMAGE image(5, 4, pattern);
    // Rows wrap modulo 4 and columns modulo 5. A plain C++ remainder would be negative for
    // negative input; here row -9 must become 3, since -9 + 3 * 4 = 3.
    EXPECT_EQ(image.item_torus(4, 5), image.item(0, 0));
    EXPECT_EQ(image.item_torus(4 + 2, 1), image.item(2, 1));
    EXPECT_EQ(image.item_torus(1, 5 * 3 + 2), image.item(1, 2));
    EXPECT_EQ(image.item_torus(-1, -1), image.item(3, 4)) << "negative positions wrap to the far side";
    EXPECT_EQ(image.item_torus(-9, 2), image.item(3, 2));
    EXPECT_EQ(image.item_torus(3, 4), image.item(3, 4));
}

TEST(Neighbourhood, ForegroundCountCountsSolidPixels) {
    RAW_IMAGE dark = picture(2, 2, uniform(black), 128);
    // Without an alpha plane a pixel counts if all eight neighbours are foreground. In a 2 x 2
    // picture a pixel has at most three, so the count is 0 until alpha is set.
    EXPECT_EQ(dark.foreground_count(0, 0, 1, 1), 0) << "no pixel has eight foreground neighbours";
    dark.set_alpha(std::string(4, '\xff'));
    EXPECT_EQ(dark.foreground_count(0, 0, 1, 1), 4) << "with an alpha plane every opaque pixel counts";

    const RAW_IMAGE big = picture(6, 6, uniform(black), 128);
    // The arguments are top row, left column, bottom row and right column, with both ends
    // included; 5, 5 is therefore the last valid corner of this picture.
    EXPECT_EQ(big.foreground_count(0, 0, 5, 5), 16) << "the inner 4 x 4";
    EXPECT_THROW(big.foreground_count(0, 2, 5, 2), CONTRACT_VIOLATION) << "one column wide";
    EXPECT_THROW(big.foreground_count(0, 0, 6, 5), CONTRACT_VIOLATION) << "below the last row";
}

TEST(Neighbourhood, BorderFilterCleansLonePixelsAndKeepsUniformPictures) {
    RAW_IMAGE background = picture(6, 5, uniform(white), 128);
    background.composite_filter_on_border();
    // Compares the whole pixel buffer with a fresh white picture, so a change anywhere would show.
    EXPECT_EQ(background.pix_string(), RAW_IMAGE(6, 5, uniform(white)).pix_string());

    RAW_IMAGE lone = picture(
        7, 7, [](int r, int c) { return r == 3 && c == 3 ? PIXEL(10, 10, 10) : white; }, 128);
    // The dark centre has no foreground neighbour to take a colour from, so the median of its
    // surroundings replaces it.
    lone.composite_filter_on_border();
    EXPECT_EQ(lone.item(3, 3), white) << "the median of a white neighbourhood";
    EXPECT_EQ(lone.item(0, 0), white);

    // A dark bar whose pixels differ: the border pixels take the darkest of
    // their foreground neighbours, read from the unchanged picture.
    RAW_IMAGE bar = picture(
        8, 7, [](int r, int c) { return r >= 2 && r <= 4 ? PIXEL(30 + 10 * c, 30, 30) : white; }, 128);
    bar.composite_filter_on_border();
    // Red is 50, 60 and 70 in columns 2 to 4, so the darkest is 50. Filtering in row order on
    // already changed pixels would carry the 30 of column 0 along the row and give 30 here.
    EXPECT_EQ(bar.item(2, 3), PIXEL(50, 30, 30)) << "darkest of (2..3, 2..4) and itself";
    EXPECT_EQ(bar.item(3, 3), PIXEL(60, 30, 30)) << "not on a border";
    EXPECT_EQ(bar.item(0, 3), white) << "background with background neighbours";
}

TEST(Neighbourhood, MajorityFilterRecoloursPixelsSurroundedByTheColour) {
    const PIXEL rose(250, 200, 200);
    const PIXEL grey(180, 180, 180);
    // Threshold 100: neither colour is foreground.
    RAW_IMAGE image = picture(
        5, 5, [&](int r, int c) { return r == 2 && c == 2 ? grey : rose; }, 100);
    // All eight neighbours of the grey centre are rose and none is foreground, so it takes the
    // rose colour.
    image.majority_filter_on_single_color(rose);
    EXPECT_EQ(image.item(2, 2), rose);

    // Only four rose neighbours: the pixel keeps its colour.
    RAW_IMAGE half = picture(
        5, 5, [&](int, int c) { return c >= 2 ? grey : rose; }, 100);
    // The neighbours of (2, 2) are three rose pixels in column 1 and five grey ones in columns 2
    // and 3. The colour is saved first because the filter works in place.
    const PIXEL before = half.item(2, 2);
    half.majority_filter_on_single_color(rose);
    EXPECT_EQ(half.item(2, 2), before);

    // A foreground neighbour keeps a pixel from being recoloured (a 2 x 2
    // black block, whose pixels have foreground neighbours themselves).
    RAW_IMAGE guarded = picture(
        5, 5, [&](int r, int c) { return r == 2 && c == 2 ? grey : (r <= 1 && c <= 1 ? black : rose); }, 100);
    guarded.majority_filter_on_single_color(rose);
    // Seven of the eight neighbours are rose, yet the black one at (1, 1) blocks the change.
    EXPECT_EQ(guarded.item(2, 2), grey);
    EXPECT_EQ(guarded.item(1, 1), black);
}
