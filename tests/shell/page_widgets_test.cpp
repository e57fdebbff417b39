// The page base's plain utilities: the text of a measure, the successor
// test of message-id lists and the centring offsets.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "shell/page.h"

namespace {

// One row of the table: the measure, the number of decimals allowed at most, and the text
// expected.
struct MEASURE_CASE {
    float value;
    int decimals;
    const char* text;
};

class RealOutTest : public testing::TestWithParam<MEASURE_CASE> {};

TEST_P(RealOutTest, HalvesAwayFromZeroWithoutTrailingZeros) {
    const MEASURE_CASE& c = GetParam();
    EXPECT_EQ(PAGE::real_out(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

INSTANTIATE_TEST_SUITE_P(Measures, RealOutTest,
                         testing::Values(MEASURE_CASE{0.0F, 1, "kA"}, MEASURE_CASE{-0.0F, 0, "kA"},
                                         MEASURE_CASE{52.0F, 1, "52"}, MEASURE_CASE{52.43F, 1, "52.4"},
                                         MEASURE_CASE{52.45F, 0, "52"}, MEASURE_CASE{0.04F, 1, "0"},
                                         MEASURE_CASE{-0.04F, 1, "0"}, MEASURE_CASE{-2.25F, 1, "-2.3"},
                                         MEASURE_CASE{2.25F, 1, "2.3"}, MEASURE_CASE{0.5F, 0, "1"},
                                         MEASURE_CASE{-0.5F, 0, "-1"}, MEASURE_CASE{64.75F, 2, "64.75"},
                                         MEASURE_CASE{1250.0F, 0, "1250"}, MEASURE_CASE{3.1F, 2, "3.1"}));

TEST(RealOut, LocaleFree) {
    // A decimal comma in the process locale does not reach the text.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the text it points to.
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(PAGE::real_out(52.43F, 1), "52.4");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// Each number must be exactly one more than the one before. Lists without a pair to compare, and a
// null list, pass.
TEST(AreSuccessors, Table) {
    const std::vector<int> three_to_five{3, 4, 5}, gap{3, 5}, single{7}, empty{}, falling{5, 4}, repeated{2, 2};
    EXPECT_TRUE(PAGE::are_successors(nullptr));
    EXPECT_TRUE(PAGE::are_successors(&three_to_five));
    EXPECT_FALSE(PAGE::are_successors(&gap));
    EXPECT_TRUE(PAGE::are_successors(&single));
    EXPECT_TRUE(PAGE::are_successors(&empty));
    EXPECT_FALSE(PAGE::are_successors(&falling));
    EXPECT_FALSE(PAGE::are_successors(&repeated));
}

// The offset is (outer - inner) / 2 in integer division: 100 - 103 = -3 gives -1, not -2.
TEST(CentredOffset, OddPixelGoesRightAndTruncatesTowardZero) {
    EXPECT_EQ(PAGE::centred_offset(101, 100), 0);
    EXPECT_EQ(PAGE::centred_offset(100, 103), -1);
    EXPECT_EQ(PAGE::centred_offset(100, 104), -2);
    EXPECT_EQ(PAGE::centred_offset(120, 100), 10);
    EXPECT_EQ(PAGE::centred_offset(100, 100), 0);
}

// FOX separates the filters of a file dialog by line ends, so a single line offers the three
// formats together.
TEST(PortraitPatterns, OneFilterForJpegPngAndBmp) {
    EXPECT_EQ(PAGE::portrait_patterns(), "Bilddateien (*.jpg,*.jpeg,*.png,*.bmp)\n");
}

}  // namespace
