// The lens fill on synthetic frame pictures: every row of both lens
// openings is painted in the new colour from rim pixel to rim pixel, and
// nothing else is; a lens that runs
// out of its rim takes the other lens's mirror image; the column
// searches and the snapping to the rim's inner edge; the fill on a
// toolkit buffer against the pixel-by-pixel fill on drawn frame photographs.
#include <gtest/gtest.h>

#include "frame_drawing.h"
#include "frame_test_support.h"
#include "settings/contract.h"

using namespace frame_test;


namespace {

const auto* const fox_environment = ::testing::AddGlobalTestEnvironment(
    new image_test::FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

const PIXEL tint(60, 90, 200);

struct FILLED {
    std::shared_ptr<TEST_FRAME_RECORD> record;
    std::shared_ptr<PROC_GLASSES> glasses;
};

FILLED filled(const FRAME_PICTURE& picture, int stored_width) {
    FILLED f;
    f.record = frame_record(picture, FRAME_PICTURE::width, FRAME_PICTURE::height);
    f.record->stored.bg_mingray = 128;
    f.record->stored.symmetry_axis = 100;
    f.record->stored.scheibenbreite_in_pixel = stored_width;
    f.glasses = std::dynamic_pointer_cast<PROC_GLASSES>(f.record->proc_image());
    f.glasses->locate_and_color_lens(tint);
    return f;
}

}  // namespace

TEST(LensFill, PaintsBothLensOpeningsFromRimToRim) {
    const FRAME_PICTURE picture;
    // Stored lens box widths: the real one, none (half the width is the cap).
    for (int stored_width : {74, 0}) {
        const FILLED f = filled(picture, stored_width);
        EXPECT_FALSE(f.glasses->has_error_occurred());
        EXPECT_EQ(f.glasses->lens_pixel(), tint);
        EXPECT_EQ(f.glasses->standard_deepness(), 4);
        int wrong = 0;
        for (int r = 0; r < FRAME_PICTURE::height; ++r) {
            for (int c = 0; c < FRAME_PICTURE::width; ++c) {
                // The rows of the openings, bounds included: each row runs
                // from the rim pixel on its left to the one on its right.
                const bool lens = picture.is_left_opening(r, c - 1) || picture.is_left_opening(r, c + 1) ||
                                  picture.is_right_opening(r, c - 1) || picture.is_right_opening(r, c + 1);
                const PIXEL expected = lens ? tint : picture(r, c);
                if (!(f.glasses->item(r, c) == expected)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "stored width " << stored_width;
    }
}

// A photograph that shows its lenses in a colour of their own, stored with
// the frame: a light tint (above the grey threshold) and a sunglass tint
// (below it, which would count as frame under the new colour), each in the
// one exact colour of the catalogue and with a camera's grain (up to 4
// levels off in each channel), as a lens keeps it whose repaint found no
// area. Either way the new colour replaces the lens from rim to rim, and
// nothing else.
TEST(LensFill, ANewColourReplacesTheLensThePhotographShows) {
    for (const PIXEL shown : {PIXEL(200, 190, 170), PIXEL(70, 84, 66)})
        for (const bool grainy : {false, true}) {
            const auto as_photographed = [&](int r, int c) {
                if (!grainy) return shown;
                const int grain = (r * 7 + c * 13) % 9 - 4;
                return PIXEL(shown.red() + grain, shown.green() - grain, shown.blue() + (grain + 4) % 3);
            };
            FRAME_PICTURE picture;
            auto record = frame_record(
                [&](int r, int c) {
                    return picture.is_left_opening(r, c) || picture.is_right_opening(r, c) ? as_photographed(r, c)
                                                                                          : picture(r, c);
                },
                FRAME_PICTURE::width, FRAME_PICTURE::height);
            record->stored.bg_mingray = 128;
            record->stored.symmetry_axis = 100;
            record->stored.scheibenbreite_in_pixel = 74;
            record->stored.set_lens_rgb(shown.red(), shown.green(), shown.blue());
            auto glasses = std::dynamic_pointer_cast<PROC_GLASSES>(record->proc_image());
            ASSERT_TRUE(glasses->is_lens_visible());
            glasses->locate_and_color_lens(tint);
            const std::string what = "lens grey " + std::to_string(shown.gray()) + (grainy ? ", grainy" : "");
            EXPECT_FALSE(glasses->has_error_occurred()) << what;
            EXPECT_EQ(glasses->lens_pixel(), tint);
            int wrong = 0;
            for (int r = 0; r < FRAME_PICTURE::height; ++r) {
                for (int c = 0; c < FRAME_PICTURE::width; ++c) {
                    // As the fill paints a lens row: from rim pixel to rim pixel.
                    const bool lens = picture.is_left_opening(r, c - 1) || picture.is_left_opening(r, c + 1) ||
                                      picture.is_right_opening(r, c - 1) || picture.is_right_opening(r, c + 1);
                    if (!glasses->item(r, c).has_same_rgb(lens ? tint : picture(r, c))) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0) << what;
        }
}

TEST(LensFill, ALensNarrowerThanTheCapIsRefusedAsSeed) {
    // A stored lens box of 40 columns caps the lens at 44: the 74-column
    // openings are never accepted, so nothing is painted.
    const FRAME_PICTURE picture;
    const FILLED f = filled(picture, 40);
    EXPECT_EQ(f.glasses->item(60, 50), paper);
    EXPECT_EQ(f.glasses->item(60, 150), paper);
    EXPECT_EQ(f.glasses->lens_pixel(), tint);
}

// A lens whose rim fades away below row 70 lets its fill run out of it: its
// rows are undone and it takes the other lens's rows mirrored about the
// axis (100), where they meet no frame; nothing below the lenses is
// painted (the fill that ran away carried the last rows' bounds on past the
// lens's bottom row, 86). Where both lenses run away, the error is reported.
TEST(LensFill, ARunawayLensTakesTheOtherLensMirrored) {
    for (const bool left_open : {true, false}) {
        FRAME_PICTURE picture;
        (left_open ? picture.open_below : picture.open_below_right) = true;
        const FILLED f = filled(picture, 74);
        const std::string which = left_open ? "left open" : "right open";
        EXPECT_FALSE(f.glasses->has_error_occurred()) << which;
        EXPECT_EQ(f.glasses->lens_pixel(), tint);
        for (const bool left : {true, false}) {
            // The columns of a lens's opening, and those of its rim.
            const int inner = left ? 30 : 170, rim = left ? FRAME_PICTURE::left_outer : FRAME_PICTURE::right_inner_end;
            for (const int r : {40, 60, 80, 86})
                EXPECT_EQ(f.glasses->item(r, inner), tint) << which << ", row " << r << (left ? " left" : " right");
            EXPECT_EQ(f.glasses->item(60, rim), FRAME_PICTURE()(60, rim)) << which << ": the rim stays";
            for (const int r : {88, 100})
                EXPECT_EQ(f.glasses->item(r, inner), picture(r, inner))
                    << which << ", row " << r << ": nothing below the lens";
        }
        // The open lens is as wide as its mirror image on a row the rim
        // no longer bounds.
        int open_row = 0, whole_row = 0;
        for (int c = 0; c < FRAME_PICTURE::width; ++c)
            if (f.glasses->item(80, c) == tint) ++((c < 100) == left_open ? open_row : whole_row);
        EXPECT_NEAR(open_row, whole_row, 2) << which;
    }
    FRAME_PICTURE both;
    both.open_below = both.open_below_right = true;
    EXPECT_TRUE(filled(both, 74).glasses->has_error_occurred());
}

TEST(LensFill, ColumnSearches) {
    const FRAME_PICTURE picture;
    auto record = frame_record(picture, FRAME_PICTURE::width, FRAME_PICTURE::height);
    record->stored.bg_mingray = 128;
    auto glasses = std::dynamic_pointer_cast<PROC_GLASSES>(record->proc_image());
    EXPECT_EQ(glasses->next_frame_col(4, 60, 50, -1), 17) << "inner side of the left rim";
    EXPECT_EQ(glasses->next_frame_col(4, 60, 50, 1), 92);
    EXPECT_EQ(glasses->next_glass_col(4, 60, 16, 1), 18);
    EXPECT_EQ(glasses->next_frame_col(0, 5, 50, 1), FRAME_PICTURE::width - 1) << "none: the last column visited";
    EXPECT_EQ(glasses->next_frame_col(0, -1, 50, 1), 49) << "outside the picture: one step back";
    EXPECT_EQ(glasses->n8_count_maybe_glass(60, 17), 3);
    EXPECT_EQ(glasses->n8_count_maybe_glass(0, 0), 8);
    EXPECT_THROW(glasses->next_frame_col(1, 60, 50, 2), CONTRACT_VIOLATION);
    EXPECT_THROW(glasses->next_glass_col(-1, 60, 50, 1), CONTRACT_VIOLATION);
    EXPECT_THROW(glasses->n8_count_maybe_glass(60, FRAME_PICTURE::width), CONTRACT_VIOLATION);
}

TEST(LensFill, SnapToTheGreyClosestToTheThreshold) {
    // Row 0 greys by column; threshold 100.
    struct CASE {
        std::vector<int> greys;
        int column, distance, expected;
    };
    for (const CASE& c : {
             CASE{{0, 90, 0, 90, 0, 0, 0, 0}, 2, 5, 3},       // a tie goes to the right
             CASE{{0, 95, 0, 90, 0, 0, 0, 0}, 2, 5, 1},       // the left one strictly closer
             CASE{{0, 0, 0, 0, 0, 0, 0, 99}, 2, 5, 7},        // as far as the distance reaches
             CASE{{0, 0, 0, 0, 0, 0, 0, 99}, 2, 4, 2},        // not beyond it
             CASE{{100, 0, 0, 0, 0, 0, 0, 100}, 2, 5, 0},     // the nearer one of two equal ones
         }) {
        auto record = frame_record(
            [&](int, int col) {
                const int g = c.greys[static_cast<std::size_t>(col)];
                return PIXEL(g, g, g);
            },
            static_cast<int>(c.greys.size()), 1);
        record->stored.bg_mingray = 100;
        auto glasses = std::dynamic_pointer_cast<PROC_GLASSES>(record->proc_image());
        EXPECT_EQ(glasses->colpos_of_min_intdiff(0, c.column, c.distance), c.expected) << c.expected;
    }
}

TEST(LensFill, TheToolkitBufferPathPaintsAsThePixelByPixelPath) {
    // Drawn frame photographs of several shapes, filled once on a toolkit
    // image (run writes and neighbour counts straight on its buffer) and
    // once on a plain image (every pixel through put and item): the same
    // pixels, the same error. Most styles get a painted lens (a rimless
    // one may not), so that the comparison covers painted rows.
    int painted = 0;
    for (int index = 0; index < 6; ++index) {
        frame_drawing::FRAME_STYLE style = frame_drawing::random_style(1, index);
        style.width = 500;
        style.height = 230;
        style.lens_half_width /= 2;
        style.lens_half_height /= 2;
        style.rim_thickness /= 2;
        style.lens_drop /= 2;
        style.corner_lift /= 2;
        style.dark_background = false;
        const frame_drawing::FRAME_PHOTO photo = frame_drawing::draw(style);
        const auto fill = [&](std::shared_ptr<IMAGE_PROCESSABLE> image) {
            image->make_from_rawdata(photo.rgb, photo.width, photo.height);
            auto record = TEST_FRAME_RECORD::make(std::move(image));
            record->stored.bg_mingray = photo.lower_threshold;
            record->stored.symmetry_axis = photo.truth.symmetry_axis;
            record->stored.scheibenbreite_in_pixel = photo.truth.lens_box_width();
            const auto glasses = glasses_of(*record);
            glasses->locate_and_color_lens(tint);
            return std::pair{glasses->pix_string(), glasses->has_error_occurred()};
        };
        const auto fast = fill(std::make_shared<IMAGE_IN_FOX>());
        const auto plain = fill(std::make_shared<image_test::RAW_IMAGE>());
        if (fast.first != photo.rgb) ++painted;
        EXPECT_TRUE(fast.first == plain.first) << "style " << index;
        EXPECT_EQ(fast.second, plain.second) << "style " << index;
    }
    EXPECT_GE(painted, 4);
}
