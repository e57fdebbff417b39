// Painting a cover into the portrait: the composite values, the softened
// border with its window size and white outside the picture, the lens tint
// over the saved portrait, a lens shaded as photographed, and the reflection
// with its pseudo-random shift.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "cover_test_support.h"
#include "imaging/image_test_support.h"
#include "support/broken_contract.h"
#include "tryon/overlay/partial_cover.h"

using namespace image_test;
using cover_test::source_of;

namespace {

const auto* const fox_environment =
    ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

PIXEL rgba(int r, int g, int b, int a) {
    PIXEL p(r, g, b);
    p.put_alpha(a);
    return p;
}

PIXEL grey(int v) { return PIXEL(v, v, v); }

std::shared_ptr<IMAGE_IN_FOX> plain(int w, int h, PIXEL colour) {
    return fox_image(w, h, [=](int, int) { return colour; });
}

}  // namespace

TEST(OverlayPainting, TheForegroundIsCompositedOverThePortraitByItsAlpha) {
    struct CASE {
        PIXEL fg;
        int under;
        PIXEL expected;
    };
    const CASE cases[] = {
        {rgba(0, 0, 0, 128), 200, grey(99)},
        {rgba(0, 0, 0, 255), 200, grey(0)},
        {rgba(0, 0, 0, 254), 200, grey(0)},
        {rgba(255, 0, 100, 1), 50, PIXEL(50, 49, 50)},
    };
    for (const CASE& k : cases) {
        auto portrait = plain(3, 3, grey(k.under));
        PARTIAL_COVER cover(portrait);
        cover.set_scale(1.0);
        cover.set({k.fg}, {1}, {1}, {}, {});
        cover.paint();
        EXPECT_EQ(portrait->item(1, 1), k.expected);
        EXPECT_EQ(portrait->item(0, 0), grey(k.under));
        EXPECT_FALSE(cover.is_original());
        EXPECT_EQ(cover.count_fgpixels_like(k.fg), 1);
        EXPECT_EQ(cover.count_fgpixels_like(rgba(k.fg.red(), k.fg.green(), k.fg.blue(), 7)), 0);
        cover.restore();
        EXPECT_EQ(portrait->item(1, 1), grey(k.under));
    }
}

TEST(OverlayPainting, TheBorderWindowGrowsWithTheForegroundWidth) {
    // One border pixel in the middle of a portrait of distinct colours; the
    // expected value is the weighted window mean of the painted portrait.
    struct CASE {
        int fg_width;
        int n;
    };
    for (const CASE& k : {CASE{1, 2}, CASE{299, 2}, CASE{300, 3}, CASE{399, 3}, CASE{1050, 10}}) {
        SCOPED_TRACE(k.fg_width);
        auto portrait = fox_image(30, 30, pattern);
        PARTIAL_COVER cover(portrait);
        cover.set_foreground_source(source_of(k.fg_width, 1, pattern, [](int, int) { return 0; }, PIXEL()));
        cover.set_scale(1.0);
        cover.set({rgba(9, 9, 9, 255)}, {15}, {15}, {15}, {15});
        cover.paint();
        int red = 2 * k.n * 9;
        for (int r = 15 - k.n / 2; r <= 15 + (k.n - 1) / 2; ++r)
            for (int c = 15 - k.n / 2; c <= 15 + (k.n - 1) / 2; ++c) red += (r == 15 && c == 15) ? 9 : pattern(r, c).red();
        EXPECT_EQ(portrait->item(15, 15).red(), red / (2 * k.n + k.n * k.n));
    }
}

TEST(OverlayPainting, TheBorderAveragesWithWhiteOutsideAndReadsEveryMeanBeforeWriting) {
    auto portrait = plain(4, 3, grey(100));
    PARTIAL_COVER cover(portrait);
    cover.set_scale(1.0);
    // (0, 0) and its right neighbour (0, 1) are both border pixels.
    cover.set({rgba(10, 10, 10, 255), rgba(40, 40, 40, 255)}, {0, 1}, {0, 0}, {0, 1}, {0, 0});
    cover.paint();
    // n = 2, centre weight 4: (0, 0) sees three white positions and itself;
    // (0, 1) sees two white ones, the painted (0, 0) (10, not its mean) and itself.
    EXPECT_EQ(portrait->item(0, 0), grey((3 * 255 + 10 + 4 * 10) / 8));
    EXPECT_EQ(portrait->item(0, 1), grey((2 * 255 + 10 + 40 + 4 * 40) / 8));
    EXPECT_EQ(portrait->item(1, 1), grey(100));
}

TEST(OverlayPainting, AForegroundWithoutBorderIsPaintedWithoutSmoothing) {
    auto portrait = fox_image(8, 8, pattern);
    PARTIAL_COVER cover(portrait);
    cover.set_scale(1.0);
    cover.set({rgba(0, 0, 0, 255), rgba(250, 250, 250, 255)}, {3, 4}, {3, 3}, {}, {});
    cover.paint();
    EXPECT_EQ(portrait->item(3, 3), grey(0));
    EXPECT_EQ(portrait->item(3, 4), grey(250));
}

namespace {

// A painted 6 x 2 frame on a 10 x 6 portrait at offset (2, 2): row 0 opaque
// frame (5, 5, 5), row 1 lens pixels of the lens colour with the lens alpha.
// The portrait behind the lens is the given grey.
struct LENS_SCENE {
    static constexpr int lens_alpha = 60;
    const PIXEL lens = rgba(180, 200, 220, lens_alpha);
    std::shared_ptr<IMAGE_IN_FOX> portrait;
    std::shared_ptr<IMAGE_IN_FOX> frame;
    std::unique_ptr<PARTIAL_COVER> cover;

    explicit LENS_SCENE(int behind, double scale = 1.0) {
        portrait = plain(10, 6, grey(behind));
        frame = source_of(
            6, 2, [&](int r, int) { return r == 0 ? PIXEL(5, 5, 5) : lens; },
            [&](int r, int) { return r == 0 ? 255 : lens_alpha; }, lens);
        cover = std::make_unique<PARTIAL_COVER>(portrait);
        cover->set_foreground_source(frame);
        cover->set_scale(scale);
        cover->set_by_foreground_source();
        cover->paint();
        cover->move_to(2, 2);
    }
    PIXEL lens_at(int c) const { return portrait->item(3, 2 + c); }
};

}  // namespace

TEST(OverlayPainting, TheLensTintIsLaidOverTheSavedPortraitAndDoesNotAddUp) {
    LENS_SCENE scene(150);
    EXPECT_TRUE(scene.cover->xborder()->empty());  // the lens pixels are no border
    EXPECT_EQ(scene.lens_at(0), scene.lens.alpha_composite(grey(150)));
    EXPECT_EQ(scene.cover->last_replacement_pixel(), scene.lens);
    const PIXEL frame_pixel = scene.portrait->item(2, 2);

    struct CASE {
        PIXEL tint;
        PIXEL expected;
    };
    for (const CASE& k : {CASE{rgba(0, 90, 0, 0), grey(150)}, CASE{rgba(0, 90, 0, 255), PIXEL(0, 90, 0)},
                          CASE{rgba(0, 90, 0, 100), PIXEL(91, 126, 91)}}) {
        for (int times = 0; times < 2; ++times) scene.cover->paint_replace_color(k.tint);
        EXPECT_EQ(scene.cover->last_replacement_pixel(), k.tint);
        for (int c = 0; c < 6; ++c) EXPECT_EQ(scene.lens_at(c), k.expected);
        EXPECT_EQ(scene.portrait->item(2, 2), frame_pixel);
        EXPECT_EQ(scene.portrait->item(1, 2), grey(150));
    }
    // A move repaints with the source's lens colour.
    scene.cover->move_to(3, 2);
    EXPECT_EQ(scene.cover->last_replacement_pixel(), scene.lens);
    EXPECT_EQ(scene.portrait->item(3, 3), scene.lens.alpha_composite(grey(150)));
    scene.cover->restore();
    EXPECT_EQ(scene.portrait->pix_string(), plain(10, 6, grey(150))->pix_string());
}

TEST(OverlayPainting, ALensShadedAsPhotographedKeepsItsShadesUnderItsOwnColourOnly) {
    // The lens row shades from dark to light, one shade a column; the
    // frame row's entries are not used.
    LENS_SCENE scene(150);
    const auto shade = [](int c) { return PIXEL(40 * c, 30 + 40 * c, 60 + 30 * c); };
    std::vector<PIXEL> shades(12, PIXEL(1, 2, 3));
    for (int c = 0; c < 6; ++c) shades[6 + static_cast<std::size_t>(c)] = shade(c);
    const PIXEL frame_pixel = scene.portrait->item(2, 2);
    scene.cover->paint_lens_shades(shades);
    EXPECT_TRUE(scene.cover->has_lens_shades());
    const auto shows = [&](int c, int alpha, int behind = 150) {
        return rgba(shade(c).red(), shade(c).green(), shade(c).blue(), alpha).alpha_composite(grey(behind));
    };
    for (int c = 0; c < 6; ++c) EXPECT_EQ(scene.lens_at(c), shows(c, LENS_SCENE::lens_alpha));
    EXPECT_EQ(scene.portrait->item(2, 2), frame_pixel);

    // The absorption slider gives the lens's own colour another alpha: the
    // shades stay, with that alpha; a chosen tint fills the lens evenly,
    // and the own colour brings the shades back.
    struct CASE {
        PIXEL tint;
        bool shaded;
    };
    for (const CASE& k : {CASE{rgba(180, 200, 220, 200), true}, CASE{rgba(200, 30, 30, 128), false},
                          CASE{rgba(180, 200, 220, 0), true}, CASE{rgba(180, 200, 220, 60), true}}) {
        scene.cover->paint_replace_color(k.tint);
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(scene.lens_at(c), k.shaded ? shows(c, k.tint.alpha()) : k.tint.alpha_composite(grey(150)));
    }
    // "spiegelnd": the shades go over the reflection as the lens colour would.
    scene.cover->paint_inserted_image(*plain(7, 3, grey(200)));
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(scene.lens_at(c),
                  rgba(shade(c).red(), shade(c).green(), shade(c).blue(), LENS_SCENE::lens_alpha)
                      .alpha_composite(rgba(200, 200, 200, 200).alpha_composite(grey(150))));
    // A move paints the shades again; a new foreground drops them.
    scene.cover->move_to(3, 2);
    EXPECT_EQ(scene.portrait->item(3, 3), shows(0, LENS_SCENE::lens_alpha));
    scene.cover->set_by_foreground_source();
    EXPECT_FALSE(scene.cover->has_lens_shades());
}

TEST(OverlayPainting, AReflectionShowsByTheTexelsGreyWeakenedOverADarkPortrait) {
    struct CASE {
        int behind;
        int texel;
        int alpha;
    };
    for (const CASE& k : {CASE{150, 200, 200}, CASE{101, 200, 200}, CASE{100, 200, 200}, CASE{40, 200, 80},
                          CASE{40, 100, 0}}) {
        SCOPED_TRACE(k.behind);
        LENS_SCENE scene(k.behind);
        scene.cover->paint_replace_color(rgba(0, 0, 0, 0));  // no tint: the reflection alone shows
        scene.cover->paint_inserted_image(*plain(7, 3, grey(k.texel)));
        const int expected = (k.alpha * k.texel + (255 - k.alpha) * k.behind) / 255;
        for (int c = 0; c < 6; ++c) EXPECT_EQ(scene.lens_at(c), grey(expected));
        EXPECT_EQ(scene.cover->last_replacement_pixel(), rgba(0, 0, 0, 0));
    }
    // The tint goes over the reflection.
    LENS_SCENE tinted(150);
    const PIXEL tint = rgba(0, 0, 250, 128);
    tinted.cover->paint_replace_color(tint);
    tinted.cover->paint_inserted_image(*plain(7, 3, grey(200)));
    EXPECT_EQ(tinted.lens_at(0), tint.alpha_composite(rgba(200, 200, 200, 200).alpha_composite(grey(150))));
    EXPECT_EQ(tinted.cover->last_replacement_pixel(), tint);
}

TEST(OverlayPainting, TheReflectionIsShiftedByTheCoversOwnSequenceAndHalvedRightOfTheMiddle) {
    constexpr std::int64_t first = 2074941799;
    constexpr std::int64_t second = 16807 * first % 2147483647;
    constexpr std::int64_t third = 16807 * second % 2147483647;
    // A texture of 5 x 3, white but for two texels: grey 120 at (row 1,
    // column 2) and grey 60 at (row 2, column 4). Scale 1 and source width 6
    // put the middle at column 3; the lens pixels are in row 1 of the frame.
    const auto texel_at = [](std::int64_t r, std::int64_t c) {
        if (r == 1 && c == 2) return 120;
        if (r == 2 && c == 4) return 60;
        return 255;
    };
    auto texture = fox_image(5, 3, [&](int r, int c) { return grey(texel_at(r, c)); });
    const auto expected_at = [&](std::int64_t shift, int x) {
        const int y = 1;
        const bool left = x < 3;
        const std::int64_t row = left ? y : 2 * y;
        const std::int64_t column = left ? shift + x : shift + 2 * (x - 3);
        const int v = texel_at(row % 3, column % 5);
        return v == 255 ? grey(200) : rgba(v, v, v, v).alpha_composite(grey(200));
    };
    LENS_SCENE scene(200);
    EXPECT_EQ(scene.cover->reflection_offset(), first);
    for (std::int64_t shift : {first, second}) {
        scene.cover->paint_replace_color(rgba(0, 0, 0, 0));
        scene.cover->paint_inserted_image(*texture);
        for (int x = 0; x < 6; ++x) EXPECT_EQ(scene.lens_at(x), expected_at(shift, x)) << "shift " << shift << " x " << x;
    }
    // An all-white texture changes nothing but still moves the sequence on.
    scene.cover->paint_replace_color(rgba(0, 0, 0, 0));
    const std::string before = scene.portrait->pix_string();
    EXPECT_EQ(scene.cover->reflection_offset(), third);
    scene.cover->paint_inserted_image(*plain(4, 4, grey(255)));
    EXPECT_EQ(scene.portrait->pix_string(), before);
    EXPECT_EQ(scene.cover->reflection_offset(), 16807 * third % 2147483647);
}

TEST(OverlayPainting, BrokenContracts) {
    auto portrait = plain(4, 4, grey(100));
    auto texture = plain(2, 2, grey(10));
    struct CASE {
        std::function<void()> call;
        const char* expected;
    };
    const CASE cases[] = {
        {[&] {
             PARTIAL_COVER cover(portrait);
             cover.set({PIXEL()}, {0}, {0}, {}, {});
             cover.paint();
         },
         "PARTIAL_COVER.paint: scale_set"},
        {[&] {
             PARTIAL_COVER cover(portrait);
             cover.set_scale(1.0);
             cover.paint();
         },
         "PARTIAL_COVER.paint: border_def"},
        {[&] {
             PARTIAL_COVER cover(portrait);
             cover.set_scale(1.0);
             cover.set({rgba(1, 1, 1, 255)}, {0}, {0}, {}, {});
             cover.paint();
             cover.paint();
         },
         "PARTIAL_COVER.paint: is_original"},
        {[&] { LENS_SCENE(100).cover->smoothen_border(); }, "nothing broken"},
        {[&] {
             PARTIAL_COVER cover(portrait);
             cover.set_scale(1.0);
             cover.set({rgba(1, 1, 1, 255)}, {0}, {0}, {0, 1}, {0});
             cover.smoothen_border();
         },
         "PARTIAL_COVER.smoothen_border: border_def"},
        {[&] { PARTIAL_COVER(portrait).paint_replace_color(PIXEL()); },
         "PARTIAL_COVER.paint_replace_color: is_not_original"},
        {[&] {
             PARTIAL_COVER cover(portrait);
             cover.set_scale(1.0);
             cover.set({rgba(1, 1, 1, 255)}, {0}, {0}, {}, {});
             cover.paint();
             cover.paint_replace_color(PIXEL());
         },
         "PARTIAL_COVER.paint_replace_color: foreground_source_exists"},
        {[&] { PARTIAL_COVER(portrait).paint_inserted_image(*texture); },
         "PARTIAL_COVER.paint_inserted_image: is_not_original"},
        {[&] { LENS_SCENE(100).cover->paint_inserted_image(IMAGE_IN_FOX()); },
         "PARTIAL_COVER.paint_inserted_image: inserted_image_exists"},
        {[&] { LENS_SCENE(100).cover->paint_lens_shades(std::vector<PIXEL>(11)); },
         "PARTIAL_COVER.paint_lens_shades: one_per_pixel"},
        {[&] {
             PARTIAL_COVER cover(portrait);
             cover.set({rgba(1, 1, 1, 255)}, {0}, {0}, {}, {});
             cover.paint_lens_shades({PIXEL()});
         },
         "PARTIAL_COVER.paint_lens_shades: foreground_source_exists"},
    };
    for (const CASE& k : cases) EXPECT_EQ(broken_contract(k.call), k.expected);
}
