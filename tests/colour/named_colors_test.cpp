#include <gtest/gtest.h>
#include "colour/histogram_named_colors.h"
TEST(NamedColors, Smoke) {
    HISTOGRAM_NAMED_COLORS t;
    EXPECT_EQ(t.last_index(), 178);
    EXPECT_EQ(t.dropped(), 15);
    EXPECT_EQ(t.colorspace_sqrdiameter(), 61886);
}
