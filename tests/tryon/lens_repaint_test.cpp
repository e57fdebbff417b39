// The repaint of a frame's lenses in its stored lens colour before a put-on
// (frame_analysis::paint_lens_colour): each lens area, grown from a seed on
// either side of the symmetry axis, takes the exact colour. The growth
// judges colours with the grain averaged out (a pixel with its eight
// neighbours), so a lens's outermost pixels, whose average takes in the rim
// or the paper around it, keep their own colour. An area that runs onto its
// bounds (the picture's border or the axis) or grows beyond three lens
// boxes is left as it is; whatever an area encloses (a speck of grain, a
// larger spot) is painted with its lens. The picture is read and painted in
// place in its toolkit buffer; a picture without one gives the same pixels.
// A lens that a reflection band parts from rim to rim is painted whole; so
// is a clear lens whose band the negative turns dark.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "frame_test_support.h"
#include "tryon/analysis/frame_measures.h"

using namespace frame_test;

namespace {

const auto* const fox_environment = ::testing::AddGlobalTestEnvironment(
    new image_test::FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

// A light tint, above the grey threshold: the lens is never frame.
const PIXEL lens(150, 170, 190);

// The lens colour with the grain of a photograph: up to 4 levels off in
// each channel, neighbours up to 8 apart.
PIXEL grainy_lens(int r, int c, const PIXEL& colour = lens) {
    const int grain = (r * 7 + c * 13) % 9 - 4;
    return PIXEL(colour.red() + grain, colour.green() - grain, colour.blue() + (grain + 4) % 3);
}

struct AREA {
    int top, bottom, left, right;
    bool contains(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
    // Without its outermost pixels.
    AREA inside() const { return {top + 1, bottom - 1, left + 1, right - 1}; }
};

// The picture's pixels after the repaint, on a toolkit-backed image and on
// a plain one.
struct REPAINTED {
    std::string on_toolkit_buffer, on_plain_image;
};

// The picture repainted with the stored values: symmetry axis 100, upper
// edge row 1, the given lens box, the threshold (128) and the lens colour.
REPAINTED repainted(int w, int h, const image_test::COLOUR_AT& colour, int box_width, int box_height,
                    frame_analysis::LENS_AREAS* known = nullptr, int threshold = 128,
                    const PIXEL& stored_lens = lens) {
    const auto repaint = [&](std::shared_ptr<IMAGE_PROCESSABLE> image) {
        image->make_from_rawdata(image_test::rgb_of(w, h, colour), w, h);
        auto record = TEST_FRAME_RECORD::make(std::move(image));
        record->stored.bg_mingray = threshold;
        record->stored.symmetry_axis = 100;
        record->stored.upper_edge = 1;
        record->stored.scheibenbreite_in_pixel = box_width;
        record->stored.scheibenhoehe_in_pixel = box_height;
        record->stored.set_lens_rgb(stored_lens.red(), stored_lens.green(), stored_lens.blue());
        const auto glasses = glasses_of(*record);
        frame_analysis::paint_lens_colour(*glasses, known);
        return glasses->pix_string();
    };
    return {repaint(std::make_shared<IMAGE_IN_FOX>()), repaint(std::make_shared<image_test::RAW_IMAGE>())};
}

// How many pixels of the repainted picture differ from what is expected.
int wrong_pixels(const std::string& rgb, int w, int h, const image_test::COLOUR_AT& expected) {
    const std::string want = image_test::rgb_of(w, h, expected);
    if (rgb.size() != want.size()) return w * h;
    int wrong = 0;
    for (std::size_t i = 0; i < want.size(); i += 3)
        if (rgb.compare(i, 3, want, i, 3) != 0) ++wrong;
    return wrong;
}

}  // namespace

TEST(LensRepaint, BothLensesOfAFrameTakeTheStoredColourAndNothingElseChanges) {
    const FRAME_PICTURE frame;
    const auto photographed = [&](int r, int c) {
        return frame.is_left_opening(r, c) || frame.is_right_opening(r, c) ? grainy_lens(r, c) : frame(r, c);
    };
    const REPAINTED result = repainted(FRAME_PICTURE::width, FRAME_PICTURE::height, photographed, 80, 60);
    // The openings but their pixels next to the rim.
    const auto inside_opening = [&](int r, int c) {
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if (!frame.is_left_opening(r + dr, c + dc) && !frame.is_right_opening(r + dr, c + dc)) return false;
        return true;
    };
    const auto expected = [&](int r, int c) { return inside_opening(r, c) ? lens : photographed(r, c); };
    EXPECT_EQ(wrong_pixels(result.on_toolkit_buffer, FRAME_PICTURE::width, FRAME_PICTURE::height, expected), 0);
    EXPECT_TRUE(result.on_plain_image == result.on_toolkit_buffer);
}

// One grainy lens area on white paper, 200 x 120 with the axis at column
// 100: the growth's bounds are the picture's border and the axis column. On
// the border the average is taken over the pixels in the picture.
TEST(LensRepaint, AnAreaThatRunsOntoItsBoundsIsLeftAsItIs) {
    constexpr int w = 200, h = 120;
    struct CASE {
        AREA area;
        bool painted;
    } cases[] = {
        {{2, 60, 1, 99}, true},      // one pixel inside the left border and the axis
        {{0, 60, 10, 90}, false},    // the top row
        {{60, 119, 10, 90}, false},  // the bottom row
        {{60, 118, 10, 90}, true},
        {{20, 60, 0, 90}, false},     // the left border
        {{20, 60, 10, 101}, false},   // across the axis, from the left
        {{20, 60, 101, 198}, true},   // the right lens, one pixel inside
        {{20, 60, 99, 190}, false},   // across the axis, from the right
        {{20, 60, 110, 199}, false},  // the right border
    };
    for (const CASE& k : cases) {
        const auto photographed = [&](int r, int c) { return k.area.contains(r, c) ? grainy_lens(r, c) : paper; };
        const REPAINTED result = repainted(w, h, photographed, 90, 50);
        const auto expected = [&](int r, int c) {
            return k.painted && k.area.inside().contains(r, c) ? lens : photographed(r, c);
        };
        const std::string what = std::to_string(k.area.top) + ".." + std::to_string(k.area.bottom) + " x " +
                                 std::to_string(k.area.left) + ".." + std::to_string(k.area.right);
        EXPECT_EQ(wrong_pixels(result.on_toolkit_buffer, w, h, expected), 0) << what;
        EXPECT_TRUE(result.on_plain_image == result.on_toolkit_buffer) << what;
    }
}

// The growth may take three lens boxes at most: a 61 x 61 lens (3481
// pixels without its outermost) is painted with a 40 x 40 box (4800) and
// left with a 30 x 30 one (2700).
TEST(LensRepaint, AnAreaBeyondThreeLensBoxesIsLeftAsItIs) {
    constexpr int w = 200, h = 120;
    const AREA area{20, 80, 20, 80};
    const auto photographed = [&](int r, int c) { return area.contains(r, c) ? grainy_lens(r, c) : paper; };
    for (const int box : {40, 30}) {
        const REPAINTED result = repainted(w, h, photographed, box, box);
        const auto expected = [&](int r, int c) {
            return box == 40 && area.inside().contains(r, c) ? lens : photographed(r, c);
        };
        EXPECT_EQ(wrong_pixels(result.on_toolkit_buffer, w, h, expected), 0) << box;
        EXPECT_TRUE(result.on_plain_image == result.on_toolkit_buffer) << box;
    }
}

// What the lens encloses, however the growth went round it, is painted with
// the lens: a single pixel, a spot of 2 x 2 and one of 6 x 6 pixels of
// paper, and a dark speck.
TEST(LensRepaint, WhatALensEnclosesIsPaintedWithIt) {
    constexpr int w = 200, h = 120;
    const AREA area{20, 80, 20, 80}, spot{50, 51, 60, 61}, larger{30, 35, 60, 65};
    const auto photographed = [&](int r, int c) {
        if (!area.contains(r, c) || spot.contains(r, c) || larger.contains(r, c) || (r == 40 && c == 40)) return paper;
        if (r == 65 && c == 35) return PIXEL(20, 20, 20);
        return grainy_lens(r, c);
    };
    const REPAINTED result = repainted(w, h, photographed, 90, 50);
    const auto expected = [&](int r, int c) { return area.inside().contains(r, c) ? lens : photographed(r, c); };
    EXPECT_EQ(wrong_pixels(result.on_toolkit_buffer, w, h, expected), 0);
    EXPECT_TRUE(result.on_plain_image == result.on_toolkit_buffer);
}

// The areas found can be kept for the next preparation of the photograph:
// with the same values they paint what a new search paints; with other
// values (a smaller lens box) they are looked for again.
TEST(LensRepaint, KeptAreasServeOnlyTheValuesTheyWereFoundFor) {
    constexpr int w = 200, h = 120;
    const AREA area{20, 80, 20, 80};
    const auto photographed = [&](int r, int c) { return area.contains(r, c) ? grainy_lens(r, c) : paper; };
    frame_analysis::LENS_AREAS known;
    const REPAINTED first = repainted(w, h, photographed, 40, 40, &known);
    ASSERT_TRUE(known.found_for.has_value());
    EXPECT_EQ(known.lenses[0].size(), static_cast<std::size_t>(59 * 59));
    const REPAINTED again = repainted(w, h, photographed, 40, 40, &known);
    EXPECT_TRUE(again.on_toolkit_buffer == first.on_toolkit_buffer);
    EXPECT_TRUE(again.on_plain_image == first.on_plain_image);
    // Three 30 x 30 boxes are fewer pixels than the lens: left as it is.
    const REPAINTED smaller_box = repainted(w, h, photographed, 30, 30, &known);
    EXPECT_EQ(wrong_pixels(smaller_box.on_toolkit_buffer, w, h, photographed), 0);
    EXPECT_TRUE(known.lenses[0].empty());
}

// A dark lens in a rim lighter than the threshold just above the lens (a
// polished metal rim about a sunglass lens, the threshold raised above the
// lens so that it counts as frame): the rim above the lens is read from
// outside, where a walk in from the picture's top meets it, not from the
// first pixel darker than the threshold (inside the lens). Both lenses take
// the stored colour from rim to rim.
TEST(LensRepaint, ADarkLensInARimLighterThanTheThresholdIsRepainted) {
    constexpr int w = 200, h = 120;
    const PIXEL dark_lens(74, 74, 74), rim(120, 122, 128), backdrop(244, 244, 242);
    const AREA left{20, 80, 20, 80}, right{20, 80, 119, 179};
    const auto around = [](const AREA& a) { return AREA{a.top - 4, a.bottom + 4, a.left - 4, a.right + 4}; };
    const auto photographed = [&](int r, int c) {
        if (left.contains(r, c) || right.contains(r, c)) return grainy_lens(r, c, dark_lens);
        if (around(left).contains(r, c) || around(right).contains(r, c)) return rim;
        return backdrop;
    };
    const REPAINTED result = repainted(w, h, photographed, 61, 61, nullptr, dark_lens.gray() + 1, dark_lens);
    const auto expected = [&](int r, int c) {
        return left.inside().contains(r, c) || right.inside().contains(r, c) ? dark_lens : photographed(r, c);
    };
    EXPECT_EQ(wrong_pixels(result.on_toolkit_buffer, w, h, expected), 0);
    EXPECT_TRUE(result.on_plain_image == result.on_toolkit_buffer);
}

// A reflection band across both lenses from rim to rim parts each in two,
// neither part as large as half the lens box: the lens is everything its
// rim encloses, painted whole with the band, whether the band is lighter
// than the threshold (on a light backdrop) or darker (as the negative of a
// photograph on a dark backdrop turns it), or a soft band whose light
// middle lies more than a few rows from the lens, behind edges of frame
// grey (where a soft band over a dark lens passes the threshold). Nothing
// outside the openings changes.
TEST(LensRepaint, ALensPartedByAReflectionBandIsPaintedWholeWithTheBand) {
    const FRAME_PICTURE frame;
    const PIXEL light(238, 240, 236), dark(40, 42, 38), frame_grey(100, 100, 100);
    struct CASE {
        PIXEL band;
        int soft_edge;
    } cases[] = {{light, 0}, {dark, 0}, {light, 3}};
    for (const CASE& k : cases) {
        const PIXEL& band = k.band;
        const auto photographed = [&](int r, int c) {
            if (!frame.is_left_opening(r, c) && !frame.is_right_opening(r, c)) return frame(r, c);
            if (r >= 55 && r <= 64) return band;
            return r >= 55 - k.soft_edge && r <= 64 + k.soft_edge ? frame_grey : grainy_lens(r, c);
        };
        const REPAINTED result = repainted(FRAME_PICTURE::width, FRAME_PICTURE::height, photographed, 80, 60);
        const auto expected = [&](int r, int c) {
            return frame.is_left_opening(r, c) || frame.is_right_opening(r, c) ? lens : photographed(r, c);
        };
        EXPECT_EQ(wrong_pixels(result.on_toolkit_buffer, FRAME_PICTURE::width, FRAME_PICTURE::height, expected), 0)
            << "band grey " << band.gray() << ", soft edge " << k.soft_edge;
        EXPECT_TRUE(result.on_plain_image == result.on_toolkit_buffer) << "band grey " << band.gray();
    }
}

// Clear lenses (no stored lens colour) are left as photographed, but for a
// clear lens that a band parts from rim to rim on a photograph worked on as
// its negative, where the band turns dark: it is painted whole in the
// colour its parts show, so that no bar is kept as frame across the eyes.
// The rim, the bridge and an opening above the lens (between a brow bar and
// the rim, too narrow to be a lens's part) stay as they are. A thin rim
// that the grain breaks (gaps of a pixel or two) still encloses its lens; a
// lens open to the backdrop through a wide gap is no lens parted by a band.
TEST(LensRepaint, AClearLensPartedByADarkBandIsPaintedWholeInItsClearColour) {
    const FRAME_PICTURE frame;
    const PIXEL clear_lens(255, 255, 255), band(40, 42, 38);
    const auto with_brow_bar = [&](int r, int c) {
        // A bar of rim above the left lens, closed at both ends.
        const bool bar = r >= 20 && r <= 30 && c >= 30 && c <= 60 && (r <= 22 || c <= 32 || c >= 58);
        return bar ? PIXEL(rim) : frame(r, c);
    };
    // The band's rows, and its columns in each lens (counted from the
    // lens's side of the picture: column % 100); the gaps across each
    // lower rim, as wide as given, every twelve columns from its column 30.
    struct CASE {
        const char* what;
        int first_row, last_row, first_column, last_column;
        bool painted;
        int gap = 0;
    } cases[] = {
        {"no band", 0, -1, 0, -1, false},
        {"a band from rim to rim", 55, 64, 0, 99, true},
        {"a band that ends before the rims", 55, 64, 25, 80, false},
        {"a band from rim to rim, the lower rim broken by one-pixel gaps", 55, 64, 0, 99, true, 1},
        {"a band from rim to rim, the lower rim broken by two-pixel gaps", 55, 64, 0, 99, true, 2},
        {"a band from rim to rim, the lower rim open by eight pixels", 55, 64, 0, 99, false, 8},
    };
    for (const CASE& k : cases) {
        const auto photographed = [&](int r, int c) {
            const bool opening = frame.is_left_opening(r, c) || frame.is_right_opening(r, c);
            const bool lower_rim = r > FRAME_PICTURE::bottom - FRAME_PICTURE::thickness && r <= FRAME_PICTURE::bottom;
            const bool gap = lower_rim && c % 100 >= 30 && c % 100 < 80 && (c % 100 - 30) % 12 < k.gap;
            if (gap) return PIXEL(paper);
            if (!opening) return with_brow_bar(r, c);
            const bool in_band =
                r >= k.first_row && r <= k.last_row && c % 100 >= k.first_column && c % 100 <= k.last_column;
            return in_band ? band : PIXEL(paper);
        };
        const REPAINTED result = repainted(FRAME_PICTURE::width, FRAME_PICTURE::height, photographed, 80, 60,
                                           nullptr, 128, clear_lens);
        const auto expected = [&](int r, int c) {
            const bool opening = frame.is_left_opening(r, c) || frame.is_right_opening(r, c);
            return k.painted && opening ? PIXEL(paper) : photographed(r, c);
        };
        EXPECT_EQ(wrong_pixels(result.on_toolkit_buffer, FRAME_PICTURE::width, FRAME_PICTURE::height, expected), 0)
            << k.what;
        EXPECT_TRUE(result.on_plain_image == result.on_toolkit_buffer) << k.what;
    }
}
