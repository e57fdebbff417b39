// Placing a foreground into a background in place: which source pixels make
// up the foreground and its border, the range of offsets, moving, and taking
// the foreground off again so that the background is exactly as before,
// also where the foreground reaches outside the background.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cover_test_support.h"
#include "imaging/image_test_support.h"
#include "support/broken_contract.h"
#include "imaging/proc_image.h"
#include "tryon/overlay/partial_cover.h"

using namespace image_test;

namespace {

// googletest takes ownership of the registered environment and sets it up before the first test
// runs. The variable itself is not read again; it exists so that the registration happens during
// static initialisation.
const auto* const fox_environment =
    ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

// Colour and alpha together mark a lens pixel. The alpha lies strictly between 0 and 255, so a
// lens pixel would count as border like other semi-transparent pixels if the cover did not exclude
// this exact pair.
const PIXEL lens_colour(200, 220, 240);
constexpr int lens_alpha = 90;

// The pixel is taken by value, so the shared constant lens_colour keeps its own alpha.
PIXEL with_alpha(PIXEL p, int a) {
    p.put_alpha(a);
    return p;
}

// A frame-like source of w x h whose excluded colour is the lens colour
// with the lens alpha.
std::shared_ptr<IMAGE_IN_FOX> source(int w, int h, const COLOUR_AT& colour, const cover_test::ALPHA_AT& alpha) {
    // The excluded colour carries the lens alpha too, because the cover compares all four values
    // when it separates lens from border.
    return cover_test::source_of(w, h, colour, alpha, with_alpha(lens_colour, lens_alpha));
}

// A cover on a w x h portrait, filled from the source, scale 1.
std::unique_ptr<PARTIAL_COVER> cover_on(const std::shared_ptr<IMAGE_PROCESSABLE>& portrait,
                                        const std::shared_ptr<IMAGE_PROCESSABLE>& fg) {
    // The source must be set before set_by_foreground_source, which refuses to run without one,
    // and paint later needs the scale. The helper stops before painting: the portrait is still
    // unchanged and the cover original, so each test decides when to paint.
    auto cover = std::make_unique<PARTIAL_COVER>(portrait);
    cover->set_foreground_source(fg);
    cover->set_scale(1.0);
    cover->set_by_foreground_source();
    return cover;
}

// A 4 x 3 frame: an opaque dark ring, semi-transparent corners, lens pixels
// (lens colour, lens alpha) inside.
std::shared_ptr<IMAGE_IN_FOX> small_frame() {
    // Of the 12 pixels, 4 corners have alpha 120 and form the border, 2 in the middle of row 1 are
    // lens pixels with alpha 90, and the other 6 are opaque. All are kept as foreground, since
    // none has alpha 0.
    return source(
        4, 3, [](int r, int c) { return (r == 1 && c > 0 && c < 3) ? lens_colour : PIXEL(10 + c, 20 + r, 30); },
        [](int r, int c) {
            if (r == 1 && c > 0 && c < 3) return lens_alpha;
            return ((r == 0 || r == 2) && (c == 0 || c == 3)) ? 120 : 255;
        });
}

}  // namespace

TEST(PartialCover, ANewCoverIsOriginalAndIgnoresMoveAndRestore) {
    auto portrait = fox_image(10, 8, pattern);
    const std::string before = portrait->pix_string();
    PARTIAL_COVER cover(portrait);
    EXPECT_TRUE(cover.is_original());
    // The cover paints in place: the merged image is the background object itself, not a copy.
    EXPECT_EQ(cover.merged_image(), cover.background());
    EXPECT_TRUE(cover.foreground().empty());
    EXPECT_FALSE(cover.xborder().has_value());
    EXPECT_FALSE(cover.is_foreground_source_set());
    EXPECT_FALSE(cover.is_scale_set());
    // Without a foreground there is nothing to place, so the offset stays (0, 0) instead of
    // becoming (5, 5), and restore has nothing to put back.
    cover.move_to(5, 5);
    cover.restore();
    EXPECT_EQ(cover.dx(), 0);
    EXPECT_EQ(cover.dy(), 0);
    EXPECT_EQ(portrait->pix_string(), before);
    EXPECT_EQ(broken_contract([] { PARTIAL_COVER none(nullptr); }), "COVER.make: bg_not_void");
}

TEST(PartialCover, TheForegroundIsEveryPixelWithAlphaAndTheBorderItsSemiTransparentNonLensPixels) {
    struct CASE {
        PIXEL colour;
        int alpha;
        bool kept;
        bool border;
    };
    const CASE cases[] = {
        {PIXEL(10, 10, 10), 255, true, false},          // opaque: never border
        {PIXEL(10, 10, 10), 254, true, true},           // semi-transparent frame
        {lens_colour, lens_alpha, true, false},         // the lens colour with the lens alpha
        {lens_colour, lens_alpha + 1, true, true},      // lens colour, other alpha
        {PIXEL(200, 220, 241), lens_alpha, true, true}, // other colour, lens alpha
        {lens_colour, 255, true, false},                // opaque lens colour
        {PIXEL(10, 10, 10), 0, false, false},           // not kept at all
    };
    // One column per case in a single row, so every y is 0 and a column number is also the index
    // of its case. Columns 0 to 5 are kept; 1, 3 and 4 are border.
    const int n = static_cast<int>(std::size(cases));
    auto fg = source(n, 1, [&](int, int c) { return cases[c].colour; }, [&](int, int c) { return cases[c].alpha; });
    auto cover = cover_on(fox_image(20, 10, pattern), fg);
    std::vector<int> kept_columns;
    std::vector<int> border_columns;
    for (int c = 0; c < n; ++c) {
        if (cases[c].kept) kept_columns.push_back(c);
        if (cases[c].border) border_columns.push_back(c);
    }
    EXPECT_EQ(cover->x(), kept_columns);
    EXPECT_EQ(cover->y(), std::vector<int>(kept_columns.size(), 0));
    EXPECT_EQ(*cover->xborder(), border_columns);
    EXPECT_EQ(*cover->yborder(), std::vector<int>(border_columns.size(), 0));
    // The foreground is stored in column order with the transparent pixels left out, so entry i
    // belongs to kept_columns[i]. The alpha is compared as well, because painting composites with
    // it.
    for (std::size_t i = 0; i < kept_columns.size(); ++i) {
        const CASE& k = cases[kept_columns[i]];
        EXPECT_EQ(cover->foreground()[i], with_alpha(k.colour, k.alpha)) << "column " << kept_columns[i];
    }
    // The width is that of the source, 7, not the 6 kept pixels: the transparent last column still
    // counts.
    EXPECT_EQ(cover->fg_width(), n);
    EXPECT_EQ(cover->fg_height(), 1);
    EXPECT_TRUE(cover->is_original());
}

TEST(PartialCover, TheRangeKeepsTheForegroundInsideAndAnEmptyForegroundPaintsNothing) {
    auto portrait = fox_image(10, 8, pattern);
    const std::string before = portrait->pix_string();
    // Pixels at columns 2..4 and rows 1..3 of a 6 x 5 source.
    auto fg = source(6, 5, pattern, [](int r, int c) { return (r >= 1 && r <= 3 && c >= 2 && c <= 4) ? 255 : 0; });
    auto cover = cover_on(portrait, fg);
    // The range follows the kept pixels, not the source's size. At offset -2 the leftmost kept
    // column 2 lands on portrait column 0; at 10 - 4 - 1 = 5 the rightmost, 4, lands on column 9.
    // The rows work alike: -1 puts row 1 at 0, and 4 puts row 3 at 7.
    EXPECT_EQ(cover->x_min(), -2);
    EXPECT_EQ(cover->x_max(), 10 - 4 - 1);
    EXPECT_EQ(cover->y_min(), -1);
    EXPECT_EQ(cover->y_max(), 8 - 3 - 1);

    auto empty = cover_on(portrait, source(6, 5, pattern, [](int, int) { return 0; }));
    EXPECT_TRUE(empty->foreground().empty());
    // With no kept pixel there is no extent to keep inside, and the range falls back to one less
    // than the portrait's size in both directions: 9 for width 10, 7 for height 8.
    EXPECT_EQ(empty->x_min(), -9);
    EXPECT_EQ(empty->x_max(), 9);
    EXPECT_EQ(empty->y_min(), -7);
    EXPECT_EQ(empty->y_max(), 7);
    // An empty foreground is still a defined one, so paint breaks no contract; it changes nothing,
    // and the cover goes on counting as original.
    empty->paint();
    EXPECT_TRUE(empty->is_original());
    EXPECT_EQ(portrait->pix_string(), before);
}

TEST(PartialCover, MovingAndRestoringLeaveThePortraitExactlyAsItWas) {
    auto portrait = fox_image(12, 9, pattern);
    const std::string before = portrait->pix_string();
    auto cover = cover_on(portrait, small_frame());
    cover->set_hotspot(1, 1);
    cover->paint();
    EXPECT_FALSE(cover->is_original());
    EXPECT_NE(portrait->pix_string(), before);
    struct TARGET {
        int tx, ty, dx, dy;
    };
    // Targets inside, then far outside on each side: the nearest allowed offset.
    for (const TARGET& t : {TARGET{5, 4, 4, 3}, TARGET{-50, -50, 0, 0}, TARGET{100, 100, 8, 6}, TARGET{7, 2, 6, 1}}) {
        // The hotspot (1, 1) is subtracted from the target before the offset is limited to 0..8
        // across and 0..6 down. (5, 4) gives (4, 3), while (100, 100) would give (99, 99) and is
        // cut to (8, 6).
        cover->move_to(t.tx, t.ty);
        EXPECT_EQ(cover->dx(), t.dx);
        EXPECT_EQ(cover->dy(), t.dy);
        EXPECT_FALSE(cover->is_original());
        // Outside the foreground the portrait is untouched.
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 12; ++c) {
                // The 4 x 3 frame covers columns dx to dx + 3 and rows dy to dy + 2. Comparing
                // everything else with the pattern also proves that the previous position was
                // restored before the frame was painted at the new one.
                if (r < t.dy || r > t.dy + 2 || c < t.dx || c > t.dx + 3) {
                    EXPECT_EQ(portrait->item(r, c), pattern(r, c));
                }
            }
        }
    }
    cover->restore();
    EXPECT_TRUE(cover->is_original());
    EXPECT_EQ(portrait->pix_string(), before);
    // A second restore on an original cover must change nothing.
    cover->restore();
    EXPECT_EQ(portrait->pix_string(), before);
}

TEST(PartialCover, AMoveToTheSameOffsetDoesNotRepaint) {
    auto portrait = fox_image(12, 9, pattern);
    auto cover = cover_on(portrait, small_frame());
    cover->paint();
    cover->move_to(4, 4);
    const PIXEL scribble(1, 2, 3);
    // Row 4, column 4 lies under the frame's top left corner at this offset. Taking the frame off
    // and painting it again would overwrite the scribble, so its survival shows that the second
    // move did neither.
    portrait->put(scribble, 4, 4);
    cover->move_to(4, 4);
    EXPECT_EQ(portrait->item(4, 4), scribble);
}

TEST(PartialCover, SettingANewForegroundTakesTheOldOneOffFirst) {
    auto portrait = fox_image(12, 9, pattern);
    const std::string before = portrait->pix_string();
    auto cover = cover_on(portrait, small_frame());
    cover->paint();
    cover->move_to(6, 5);
    cover->set({PIXEL(0, 0, 0)}, {1}, {2}, {}, {});
    EXPECT_TRUE(cover->is_original());
    EXPECT_EQ(portrait->pix_string(), before);
    // The pixels under the new foreground are saved at once, and from the restored portrait. At
    // offset (6, 5) the new pixel would sit at row 7, column 7, which the old frame had painted;
    // saving before taking that frame off would keep a frame pixel as if it were portrait.
    ASSERT_EQ(cover->saved().size(), 1u);
    EXPECT_EQ(cover->saved()[0], pattern(2 + cover->dy(), 1 + cover->dx()));
}

TEST(PartialCover, ForegroundPixelsOutsideTheBackgroundAreNeitherSavedPaintedNorRestored) {
    // A foreground wider and taller than the portrait: the range is empty and
    // the upper bound wins.
    auto portrait = fox_image(5, 4, pattern);
    const std::string before = portrait->pix_string();
    auto fg = source(8, 6, [](int, int) { return PIXEL(0, 0, 0); }, [](int, int) { return 255; });
    auto cover = cover_on(portrait, fg);
    // The lower bounds are 0 because column 0 and row 0 are kept, while the upper ones come out as
    // -3 and -2. No offset satisfies both.
    EXPECT_EQ(cover->x_max(), 5 - 7 - 1);
    EXPECT_EQ(cover->y_max(), 4 - 5 - 1);
    cover->paint();  // at (0, 0): the part inside the portrait
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(portrait->item(r, c), PIXEL(0, 0, 0));
    // The target (0, 0) is cut to the upper bounds (-3, -2). The foreground then spans columns -3
    // to 4 and rows -2 to 3, so the portrait is still covered completely, but by other foreground
    // pixels than before; 28 of the 48 lie outside.
    cover->move_to(0, 0);
    EXPECT_EQ(cover->dx(), -3);
    EXPECT_EQ(cover->dy(), -2);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(portrait->item(r, c), PIXEL(0, 0, 0));
    cover->restore();
    EXPECT_EQ(portrait->pix_string(), before);
}

TEST(PartialCover, BrokenContracts) {
    auto portrait = fox_image(6, 6, pattern);
    auto without_alpha = fox_image(3, 3, pattern);
    auto negative = small_frame();
    negative->set_negative(true);
    struct CASE {
        std::function<void()> call;
        const char* expected;
    };
    const CASE cases[] = {
        {[&] { PARTIAL_COVER(portrait).set_by_foreground_source(); },
         "PARTIAL_COVER.set_by_foreground_source: foreground_source_exists"},
        {[&] {
             PARTIAL_COVER cover(portrait);
             // The missing alpha plane is accepted here and reported by the next call, which needs
             // it to choose the foreground pixels. The negative image below behaves the same way.
             cover.set_foreground_source(without_alpha);
             cover.set_by_foreground_source();
         },
         "PARTIAL_COVER.set_by_foreground_source: alpha_computed"},
        {[&] {
             PARTIAL_COVER cover(portrait);
             cover.set_foreground_source(negative);
             cover.set_by_foreground_source();
         },
         "PARTIAL_COVER.set_by_foreground_source: fg_is_positive_image"},
        {[&] { PARTIAL_COVER(portrait).set_foreground_source(nullptr); },
         "PARTIAL_COVER.set_foreground_source: fg_non_void"},
        {[&] { PARTIAL_COVER(portrait).set({PIXEL()}, {0}, {}, {}, {}); }, "PARTIAL_COVER.set: valid_fg"},
        {[&] {
             auto cover = cover_on(portrait, small_frame());
             cover->paint();
             // Saving over a painted portrait would store frame pixels as the background, and a
             // later restore would then leave the frame in the picture.
             cover->save();
         },
         "PARTIAL_COVER.save: is_original"},
    };
    for (const CASE& k : cases) EXPECT_EQ(broken_contract(k.call), k.expected);
}

TEST(PartialCover, WorksOnImagesWithReferencePoints) {
    // At run time both images are images with reference points wrapping
    // toolkit images; the alpha plane and the lens colour reach the wrapped one.
    const IMAGE_IN_FOX prototype;
    auto portrait = std::make_shared<PROC_IMAGE>();
    ASSERT_TRUE(portrait->make_special(fox_image(12, 9, pattern)->to_string(IMAGE_HELP::bmp), prototype));
    const std::string before = portrait->pix_string();
    auto frame = small_frame();
    auto fg = std::make_shared<PROC_IMAGE>();
    ASSERT_TRUE(fg->make_special(frame->to_string(IMAGE_HELP::bmp), prototype));
    // The BMP text carries neither the alpha plane nor the lens colour, so both are handed over
    // separately, and before cover_on reads them to sort the pixels.
    fg->set_alpha(frame->alpha());
    fg->set_excluded_pix(frame->excluded_pix());
    auto cover = cover_on(portrait, fg);
    EXPECT_EQ(cover->foreground().size(), 12u);
    // Only the 4 corners: had the lens colour not arrived, the 2 lens pixels would be counted as
    // border and give 6.
    EXPECT_EQ(cover->xborder()->size(), 4u);
    cover->paint();
    cover->move_to(5, 5);
    // At offset (5, 5) this is frame row 1, column 1, a lens pixel. Being no border pixel, it is
    // not smoothed, so the plain composite over the portrait is exact.
    EXPECT_EQ(portrait->item(6, 6), frame->excluded_pix().alpha_composite(pattern(6, 6)));
    cover->restore();
    EXPECT_EQ(portrait->pix_string(), before);
}
