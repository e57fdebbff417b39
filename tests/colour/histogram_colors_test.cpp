// The exact-colour histogram: one bin per distinct 24-bit colour, the
// background rule, negative images, the most frequent bin.
#include <gtest/gtest.h>

#include "colour/histogram.h"
#include "sampled_image_fixture.h"

namespace {

const PIXEL black(0, 0, 0);
const PIXEL white(255, 255, 255);
const PIXEL red(200, 10, 10);
const PIXEL blue(10, 10, 200);

// The using declaration makes table_size_for public here, whatever its access in the base, so the
// tests can call it without building a histogram.
struct SIZE_PROBE : HISTOGRAM_COLORS {
    using HISTOGRAM::table_size_for;
};

}  // namespace

TEST(HistogramColors, UniformRectangleGivesOneBinHoldingTheWholeSample) {
    FIXTURE_IMAGE image(10, 8, red);
    HISTOGRAM_COLORS h(8);
    // The bounds are upper row, left column, lower row, right column, and both ends are included:
    // rows 1 to 2 and columns 2 to 3 hold 4 pixels.
    h.make_rectangle(image, 1, 2, 2, 3);  // the smallest rectangle: 2 x 2
    EXPECT_EQ(h.count_sample(), 4);

    // Rows 0 to 7 and columns 0 to 9 cover the image, which is 10 wide and 8 high. The count is 80
    // and not 84, because make_rectangle starts a new sample.
    h.make_rectangle(image, 0, 0, 7, 9);
    EXPECT_EQ(h.count_sample(), 80);
    EXPECT_EQ(h.count_non_empty_bins(), 1);
    EXPECT_EQ(h.most_freq_val(), 80);
    EXPECT_EQ(h.freq(COLOR(red)), 80);
    EXPECT_EQ(h.count_sample_weighted(), 80);
    EXPECT_FLOAT_EQ(h.rel_freq(COLOR(red)), 1.0f);
    // This is the number of possible colours, 256 x 256 x 256, not of the stored bins.
    EXPECT_EQ(h.count_bins(), 16777216);

    h.make(image);
    EXPECT_EQ(h.count_sample(), image.pixel_count());
    // Unlike make and make_rectangle, take_sample keeps what was counted before: 80 + 4.
    h.take_sample(image, 0, 0, 1, 1);
    EXPECT_EQ(h.count_sample(), 84) << "sampling again adds";
}

TEST(HistogramColors, TableSizeFollowsTheDifferencesOfTheBounds) {
    EXPECT_EQ(SIZE_PROBE::table_size_for(0, 0, 1, 1), 8);
    // The differences are 99 and 199, one less than the rows and columns. A fiftieth of 99 x 199 =
    // 19701, rounded down, is 394; the 20000 pixels would give 400.
    EXPECT_EQ(SIZE_PROBE::table_size_for(0, 0, 99, 199), 394);
    // The product of these differences is 2^60, beyond a 32-bit int, and the result must still
    // come out as the cap of 2^24.
    EXPECT_EQ(SIZE_PROBE::table_size_for(0, 0, 1 << 30, 1 << 30), 16777216) << "no more bins than colours";
}

TEST(HistogramColors, UnknownColoursHaveFrequencyZeroAndAlphaIsNotPartOfTheKey) {
    FIXTURE_IMAGE image(4, 4, red);
    image.put(blue, 0, 0);
    HISTOGRAM_COLORS h(8);
    h.make(image);
    EXPECT_EQ(h.count_non_empty_bins(), 2);
    // A limit of 0 counts the two stored bins, not the millions of colours with frequency 0.
    EXPECT_EQ(h.count_bins_freq_geq(0), 2);
    EXPECT_EQ(h.count_bins_freq_geq(1), 2);
    EXPECT_EQ(h.count_bins_freq_geq(2), 1);

    EXPECT_EQ(h.freq(COLOR(PIXEL(1, 2, 3))), 0);
    // The lookup hands out a bin with count 0 without storing it, so asking for colours does not
    // change the histogram.
    auto unknown = h.bin(PIXEL(1, 2, 3));
    EXPECT_EQ(unknown->freq(), 0);
    EXPECT_EQ(h.count_non_empty_bins(), 2) << "an unknown colour's bin is not stored";
    EXPECT_TRUE(h.is_bin(*unknown));

    PIXEL translucent_red = red;
    translucent_red.put_alpha(9);
    EXPECT_EQ(h.bin(translucent_red), h.bin(red)) << "one bin for both";
    EXPECT_EQ(h.freq(COLOR(translucent_red)), 15);
}

TEST(HistogramColors, BackgroundWithoutAlphaPlaneNeedsAForegroundNeighbourhood) {
    FIXTURE_IMAGE image(10, 10, white);
    // Rows and columns 2 to 7 are dark. The square's outer ring touches white and is dropped,
    // which leaves rows and columns 3 to 6.
    image.fill_rect(black, 2, 2, 7, 7);  // a 6 x 6 dark square
    HISTOGRAM_COLORS h(8);
    h.set_ignore_background(true);
    h.make(image);
    EXPECT_EQ(h.count_sample(), 16) << "only the 4 x 4 inside of the square";
    EXPECT_EQ(h.freq(COLOR(white)), 0);

    FIXTURE_IMAGE dark(5, 5, black);
    h.make(dark);
    EXPECT_EQ(h.count_sample(), 9) << "outermost rows and columns never count";

    h.set_ignore_background(false);
    h.make(dark);
    EXPECT_EQ(h.count_sample(), 25);
}

TEST(HistogramColors, BackgroundWithAlphaPlaneCountsExactlyTheOpaquePixels) {
    FIXTURE_IMAGE image(3, 2, white);
    image.put(black, 0, 0);
    // The length is given because the plane contains a zero byte, which would end a plain C
    // string. Only 0xff counts as opaque: 0xfe is left out just like 0x00.
    image.set_alpha(std::string("\xff\x00\xfe\xff\xff\x01", 6));
    HISTOGRAM_COLORS h(8);
    h.set_ignore_background(true);
    h.make(image);
    EXPECT_EQ(h.count_sample(), 3) << "whatever their grey value";
    EXPECT_EQ(h.freq(COLOR(black)), 1);
    EXPECT_EQ(h.freq(COLOR(white)), 2);

    // Two bytes do not match the six pixels. Under the foreground rule both rows of this image are
    // outermost, so nothing counts.
    image.set_alpha(std::string(2, '\xff'));  // not width x height bytes: no usable plane
    h.make(image);
    EXPECT_EQ(h.count_sample(), 0) << "falls back to the foreground rule";
}

TEST(HistogramColors, NegativeImageCountsTheTrueColours) {
    FIXTURE_IMAGE image(6, 4, red);
    // Rows 0 to 1 and columns 0 to 2: 6 blue pixels, which leaves 18 red ones.
    image.fill_rect(blue, 0, 0, 1, 2);
    HISTOGRAM_COLORS before(8);
    before.make(image);
    image.negative();
    HISTOGRAM_COLORS after(8);
    after.make(image);
    EXPECT_EQ(after.count_non_empty_bins(), before.count_non_empty_bins());
    EXPECT_EQ(after.freq(COLOR(red)), before.freq(COLOR(red)));
    EXPECT_EQ(after.freq(COLOR(blue)), 6);
}

TEST(HistogramColors, MostFrequentBinFirstCountedAmongEqualsAndFollowsTheSample) {
    FIXTURE_IMAGE image(4, 2, red);
    // Blue fills the second row, so both colours have 4 pixels and red, met first in row order,
    // wins the tie.
    image.fill_rect(blue, 1, 0, 1, 3);
    HISTOGRAM_COLORS h(8);
    EXPECT_EQ(h.most_freq_item(), nullptr) << "nothing counted";
    EXPECT_EQ(h.most_freq_val(), 0);

    h.make(image);
    ASSERT_NE(h.most_freq_item(), nullptr);
    EXPECT_TRUE(h.most_freq_item()->pixel().has_same_rgb(red));
    EXPECT_EQ(h.stored_bins().front(), h.most_freq_item());

    FIXTURE_IMAGE all_blue(2, 2, blue);
    // Blue rises to 8 against 4 for red, so an answer kept from the earlier call would now be
    // wrong.
    h.take_sample(all_blue, 0, 0, 1, 1);
    EXPECT_TRUE(h.most_freq_item()->pixel().has_same_rgb(blue)) << "the remembered answer follows new samples";
    h.remake();
    EXPECT_EQ(h.count_sample(), 0);
    EXPECT_EQ(h.count_non_empty_bins(), 0);
    EXPECT_EQ(h.most_freq_item(), nullptr);
}

TEST(HistogramColors, Contracts) {
    FIXTURE_IMAGE image(5, 5);
    HISTOGRAM_COLORS h(8);
    EXPECT_THROW(HISTOGRAM_COLORS(0), CONTRACT_VIOLATION);
    EXPECT_THROW(h.make_rectangle(image, 2, 0, 2, 4), CONTRACT_VIOLATION) << "a single row";
    EXPECT_THROW(h.make_rectangle(image, 0, 3, 4, 3), CONTRACT_VIOLATION) << "a single column";
    // The last valid row is 4, since the bounds are inclusive indices and not sizes.
    EXPECT_THROW(h.take_sample(image, 0, 0, 5, 4), CONTRACT_VIOLATION) << "outside the image";
    EXPECT_THROW(h.take_sample(image, -1, 0, 4, 4), CONTRACT_VIOLATION);
    // The calls above threw without counting anything, so there is no sample size to divide by.
    EXPECT_THROW(h.rel_freq(COLOR(PIXEL())), CONTRACT_VIOLATION) << "empty sample";
    EXPECT_THROW(h.count_bins_freq_geq(-1), CONTRACT_VIOLATION);
    EXPECT_THROW(h.set_sample_size(-1), CONTRACT_VIOLATION);
}
