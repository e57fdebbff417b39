// A tinted lens's colour row by row as photographed
// (frame_analysis::lens_shading): read over both lens areas, each row's
// median, so that a pad's arm seen through the lens and the grain leave it
// alone; the rows near the lens's top and bottom, mostly rim, take the
// nearest body row's colour; an even tint, or one that changes down the
// lens no more than a backdrop seen through it does, keeps one colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "imaging/image_test_support.h"
#include "tryon/analysis/frame_measures.h"

namespace {

const auto* const fox_environment = ::testing::AddGlobalTestEnvironment(
    new image_test::FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

constexpr int width = 60, height = 40;
// Each lens: rows 5..34, 20 pixels wide across its body (rows 8..31), 4
// at its top and bottom three rows, where it meets the rim.
constexpr int body_top = 8, body_bottom = 31;
constexpr int lens_left[2] = {5, 35};

bool in_lens(int r, int c) {
    for (const int left : lens_left) {
        const bool tip = r < body_top || r > body_bottom;
        const int first = tip ? left + 8 : left, last = tip ? left + 11 : left + 19;
        if (r >= 5 && r <= 34 && c >= first && c <= last) return true;
    }
    return false;
}

int channel_gap(const PIXEL& a, const PIXEL& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// A lens whose grey runs from top_grey at its body's first row to
// bottom_grey at its last, with grain, a dark pad arm seen through it and
// rim-dark tips.
struct LENS_PHOTO {
    int top_grey, bottom_grey;
    PIXEL shown_at(int r) const {
        const int row = std::clamp(r, body_top, body_bottom);
        const int g = top_grey + (bottom_grey - top_grey) * (row - body_top) / (body_bottom - body_top);
        return PIXEL(g + 10, g, g - 10);
    }
    PIXEL pixel(int r, int c) const {
        if (!in_lens(r, c)) return PIXEL(245, 245, 245);
        if (r < body_top || r > body_bottom) return PIXEL(20, 20, 20);
        const bool pad_arm =
            (c - lens_left[0] >= 2 && c - lens_left[0] <= 4) || (c - lens_left[1] >= 15 && c - lens_left[1] <= 17);
        if (pad_arm && r >= 10 && r <= 25) return PIXEL(30, 30, 30);
        const int grain = (r * 7 + c * 13) % 9 - 4;
        const PIXEL p = shown_at(r);
        return PIXEL(p.red() + grain, p.green() - grain, p.blue() + grain);
    }
};

frame_analysis::LENS_AREAS areas_of_both_lenses() {
    frame_analysis::LENS_AREAS areas;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (in_lens(r, c)) areas.lenses[c < width / 2 ? 0 : 1].push_back(r * width + c);
    return areas;
}

}  // namespace

TEST(LensShading, AGradientTintIsReadRowByRowWithoutPadArmsGrainOrRim) {
    const LENS_PHOTO gradient{40, 200};
    const auto photo = image_test::fox_image(width, height, [&](int r, int c) { return gradient.pixel(r, c); });
    const frame_analysis::LENS_SHADING shading = frame_analysis::lens_shading(*photo, areas_of_both_lenses());
    ASSERT_FALSE(shading.empty());
    EXPECT_EQ(shading.first_row, body_top);
    EXPECT_EQ(shading.last_row(), body_bottom);
    for (int r = body_top; r <= body_bottom; ++r) {
        SCOPED_TRACE(r);
        EXPECT_LE(channel_gap(shading.at(r), gradient.shown_at(r)), 8);
        if (r > body_top) {
            EXPECT_GE(shading.at(r).gray(), shading.at(r - 1).gray());
        }
    }
    // Held to the first and last row beyond them; between two rows, blended.
    EXPECT_EQ(shading.at(0), shading.at(body_top));
    EXPECT_EQ(shading.at(height), shading.at(body_bottom));
    const PIXEL between = shading.at(body_top + 10.5);
    EXPECT_GE(between.gray(), shading.at(body_top + 10).gray());
    EXPECT_LE(between.gray(), shading.at(body_top + 11).gray());
    // A tint a third dark at its top on mid-grey changes by some thirty
    // levels down the lens: a gradient too.
    const LENS_PHOTO faint{95, 125};
    const auto faint_photo = image_test::fox_image(width, height, [&](int r, int c) { return faint.pixel(r, c); });
    EXPECT_FALSE(frame_analysis::lens_shading(*faint_photo, areas_of_both_lenses()).empty());
}

TEST(LensShading, ALensThatKeepsItsTintDownItsHeightHasNone) {
    struct CASE {
        const char* what;
        LENS_PHOTO lens;
        bool both_areas;
    };
    const CASE cases[] = {
        {"an even tint", {90, 90}, true},
        // What the backdrop's evening out leaves of a light gradient
        // backdrop seen through the lens, with the studio light's falloff.
        {"an even tint on a light gradient backdrop", {90, 100}, true},
        {"a gradient found in one lens only", {40, 200}, false},
    };
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.what);
        const auto photo = image_test::fox_image(width, height, [&](int r, int c) { return k.lens.pixel(r, c); });
        frame_analysis::LENS_AREAS areas = areas_of_both_lenses();
        if (!k.both_areas) areas.lenses[1].clear();
        EXPECT_TRUE(frame_analysis::lens_shading(*photo, areas).empty());
    }
}
