// A shop's own frame photographs without analysis values, measured by the
// program: on white, mid-grey (both sides of 128), black and gradient
// backdrops, with clear, light, dark and fading tints, small and large,
// touching the picture's top or cut at its sides, thin metal frames with
// nose pads on pad arms seen through the lenses, and as a camera delivers
// them (grain, a studio light's reflection, the frame's soft shadow). Each
// is measured as it was drawn (polarity, symmetry axis, upper edge, lens
// box, a tinted lens's colour, rim thickness and frame colour); a small one
// is refused only for a reason the test names; the product's sizes are
// never changed by the measuring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "fitting_test_support.h"
#include "shop_frame_photos.h"
#include "tryon/analysis/frame_measures.h"
#include "tryon/fittings/fitting_virtual.h"

using namespace shop_frame_photos;

namespace {

struct CASE {
    std::string what;
    SHOP_FRAME frame;
};

SHOP_FRAME on(PIXEL backdrop, PIXEL rim) {
    SHOP_FRAME f;
    f.background = backdrop;
    f.rim_colour = rim;
    return f;
}

SHOP_FRAME tinted(PIXEL tint, double dark, bool fades = false) {
    SHOP_FRAME f;
    f.tint = tint;
    f.tint_dark = dark;
    f.tint_fades = fades;
    return f;
}

// The photograph as a camera delivers it: with grain, as JPEG of quality 90.
SHOP_FRAME taken(SHOP_FRAME f, double grain) {
    f.grain_sigma = grain;
    f.jpeg_quality = 90;
    return f;
}

// A studio light's reflection across the lenses, rising to the right by
// `rise` rows a column.
SHOP_FRAME reflected(SHOP_FRAME f, double share, double rise) {
    f.reflection = share;
    f.reflection_rise = rise;
    return f;
}

SHOP_FRAME sized(int width, int height, PIXEL backdrop = PIXEL(244, 244, 242), PIXEL rim = PIXEL(22, 22, 24)) {
    SHOP_FRAME f = on(backdrop, rim);
    f.width = width;
    f.height = height;
    return f;
}

const PIXEL black_rim(18, 18, 20), white_rim(248, 248, 246), silver_rim(196, 198, 204);

std::vector<CASE> shop_photos() {
    std::vector<CASE> cases = {
        {"white backdrop, black frame", SHOP_FRAME{}},
        {"grey 60, black frame", on(PIXEL(60, 60, 60), PIXEL(8, 8, 10))},
        {"grey 100, black frame", on(PIXEL(100, 100, 100), black_rim)},
        {"grey 125, black frame", on(PIXEL(125, 125, 124), black_rim)},
        {"grey 130, white frame", on(PIXEL(130, 130, 130), white_rim)},
        {"grey 140, silver frame", on(PIXEL(140, 140, 142), silver_rim)},
        {"grey 200, white frame", on(PIXEL(200, 200, 200), white_rim)},
        {"black backdrop, white frame", on(PIXEL(14, 14, 14), white_rim)},
        {"light tint", tinted(PIXEL(150, 100, 40), 0.25)},
        {"45 % tint", tinted(PIXEL(60, 80, 50), 0.45)},
        {"60 % tint", tinted(PIXEL(40, 40, 40), 0.60)},
        {"85 % sunglasses", tinted(PIXEL(0, 0, 0), 0.85)},
        {"80 % brown sunglasses", tinted(PIXEL(40, 25, 10), 0.80)},
        {"fading tint", tinted(PIXEL(10, 10, 10), 0.85, true)},
        {"small 240 px", sized(240, 112)},
        {"small 240 px, black backdrop", sized(240, 112, PIXEL(12, 12, 12), white_rim)},
        {"small 320 px", sized(320, 150)},
        {"small 400 px on grey 110", sized(400, 186, PIXEL(110, 110, 110), black_rim)},
    };
    for (const int width : {240, 320}) {
        SHOP_FRAME thin = sized(width, width * 46 / 100);
        thin.rim_thickness = 1.5;
        cases.push_back({"small, thin metal rim", thin});
        thin.background = PIXEL(16, 16, 16);
        thin.rim_colour = silver_rim;
        cases.push_back({"small, thin silver rim on black", thin});
    }
    const SHOP_FRAME forty = tinted(PIXEL(60, 80, 50), 0.40), sunglasses = tinted(PIXEL(0, 0, 0), 0.85);
    cases.push_back({"40 % tint, grain 2", taken(forty, 2)});
    cases.push_back({"40 % tint, grain 4", taken(forty, 4)});
    cases.push_back({"40 % tint, grain 6", taken(forty, 6)});
    cases.push_back({"85 % sunglasses, grain 2", taken(sunglasses, 2)});
    cases.push_back({"85 % sunglasses, grain 4", taken(sunglasses, 4)});
    cases.push_back({"85 % sunglasses, grain 6", taken(sunglasses, 6)});
    cases.push_back({"gradient tint, grain 4", taken(tinted(PIXEL(10, 10, 10), 0.85, true), 4)});
    cases.push_back({"gradient brown tint, grain 6", taken(tinted(PIXEL(60, 35, 15), 0.75, true), 6)});
    cases.push_back({"85 % sunglasses, diagonal reflection, grain 6", taken(reflected(sunglasses, 0.3, 0.6), 6)});
    cases.push_back({"85 % sunglasses, horizontal reflection, grain 2", taken(reflected(sunglasses, 0.3, 0.0), 2)});
    cases.push_back({"40 % tint, diagonal reflection, grain 4", taken(reflected(forty, 0.3, -0.5), 4)});
    SHOP_FRAME brown = taken(reflected(tinted(PIXEL(40, 25, 10), 0.80), 0.25, -0.4), 6);
    brown.shadow = 0.06;
    cases.push_back({"80 % brown sunglasses, reflection, soft shadow, grain 6", brown});
    // Sunglass lenses darker than their gold rim.
    SHOP_FRAME gold_sunglasses = taken(reflected(sunglasses, 0.3, 0.5), 3);
    gold_sunglasses.rim_colour = PIXEL(190, 150, 60);
    cases.push_back({"85 % sunglasses in a gold rim, reflection, grain 3", gold_sunglasses});
    gold_sunglasses.width = 500;
    gold_sunglasses.height = 230;
    cases.push_back({"85 % sunglasses in a gold rim, reflection, grain 3, 500 px", gold_sunglasses});
    SHOP_FRAME gradient;
    gradient.background = PIXEL(196, 196, 196);
    gradient.background_end = PIXEL(246, 246, 246);
    cases.push_back({"gradient backdrop", gradient});
    SHOP_FRAME top;
    top.touches_top = true;
    top.height = 300;
    cases.push_back({"rim touching the top", top});
    SHOP_FRAME cut;
    cut.cut_at_sides = true;
    cut.frame_shift = 40;
    cases.push_back({"temples cut at both sides, frame right of the middle", cut});
    cut.frame_shift = -30;
    cut.background = PIXEL(90, 90, 90);
    cut.rim_colour = black_rim;
    cases.push_back({"temples cut at both sides on grey 90, frame left of the middle", cut});
    for (const auto& [what, metal] : metal_frames_with_pads()) cases.push_back({what, metal});
    // Thin metal frames with nose pads in small photographs, rims of a
    // pixel or two.
    using SHAPE = SHOP_FRAME::SHAPE;
    const auto small_metal = [](SHAPE shape, const PIXEL& metal, double rim, int width, PIXEL backdrop) {
        SHOP_FRAME f = thin_metal(shape, metal, rim);
        f.width = width;
        f.height = width * 46 / 100;
        f.background = backdrop;
        return f;
    };
    const PIXEL white(244, 244, 242), mid_grey(128, 128, 128), black(12, 12, 12);
    cases.push_back({"small 240 px, cat-eye gunmetal, 1.2 px", small_metal(SHAPE::cat_eye, gunmetal, 1.2, 240, white)});
    cases.push_back(
        {"small 280 px, oval gunmetal, 1.5 px, on mid-grey", small_metal(SHAPE::oval, gunmetal, 1.5, 280, mid_grey)});
    cases.push_back({"small 320 px, round gold, 1.5 px", small_metal(SHAPE::round, gold, 1.5, 320, white)});
    cases.push_back(
        {"small 400 px, teardrop silver, 2 px, on black", small_metal(SHAPE::teardrop, silver, 2.0, 400, black)});
    // Light rims that stand out from the backdrop around them: on a light
    // gradient running down the picture, and gold on grey, whose grey at
    // its shaded lower rim is the backdrop's while its blue and red channels
    // stand out.
    SHOP_FRAME downward = taken(thin_metal(SHAPE::teardrop, gold, 2.0), 2);
    downward.background = PIXEL(250, 250, 250);
    downward.background_end = PIXEL(196, 196, 196);
    downward.gradient_downward = true;
    cases.push_back({"teardrop gold, 2 px, on a light gradient downward", downward});
    for (const int grey : {125, 150}) {
        SHOP_FRAME on_grey = taken(thin_metal(SHAPE::round, gold, 2.0), 2);
        on_grey.background = PIXEL(grey, grey, grey);
        cases.push_back({"round gold, 2 px, on grey " + std::to_string(grey), on_grey});
    }
    return cases;
}

int channel_difference(const PIXEL& a, const PIXEL& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

}  // namespace

TEST(ShopFramePhotos, TheDrawingSaysWhatItDrew) {
    SHOP_FRAME f;
    f.tint = PIXEL(0, 0, 0);
    f.tint_dark = 0.5;
    const SHOP_PHOTO photo = draw(f);
    const DRAWN& d = photo.drawn;
    EXPECT_FALSE(photo.jpeg.empty());
    EXPECT_EQ(d.symmetry_axis, 500);
    EXPECT_NEAR(d.lens_box_width(), 324, 2);
    EXPECT_LT(d.upper_edge, d.opening_top);
    ASSERT_TRUE(d.lens_colour);
    EXPECT_EQ(d.lens_colour->red(), 122);
    const auto at = [&](int r, int c) {
        const std::size_t i = (static_cast<std::size_t>(r) * photo.width + c) * 3;
        return PIXEL(static_cast<unsigned char>(photo.rgb[i]), static_cast<unsigned char>(photo.rgb[i + 1]),
                     static_cast<unsigned char>(photo.rgb[i + 2]));
    };
    const int middle_row = (d.opening_top + d.opening_bottom) / 2;
    EXPECT_LE(channel_difference(at(middle_row, (d.opening_left + d.opening_right) / 2), *d.lens_colour), 2);
    EXPECT_LE(channel_difference(at(middle_row, d.opening_left - 4), f.rim_colour), 2);
    SHOP_FRAME top;
    top.touches_top = true;
    top.height = 300;
    EXPECT_EQ(draw(top).drawn.upper_edge, 0);
    EXPECT_FALSE(why_it_may_be_refused(photo)) << "a rim that closes the lens gives a measure";

    // A thin metal frame: its pad arm crosses the lens's middle row about
    // 20 pixels inside the inner rim, in the rim's metal, with the pad
    // below; the opening on that row runs from rim to rim.
    const SHOP_PHOTO metal = draw(thin_metal(SHOP_FRAME::SHAPE::round, gunmetal, 3.0));
    const DRAWN& m = metal.drawn;
    const auto metal_at = [&](int r, int c) {
        const std::size_t i = (static_cast<std::size_t>(r) * metal.width + c) * 3;
        return PIXEL(static_cast<unsigned char>(metal.rgb[i]), static_cast<unsigned char>(metal.rgb[i + 1]),
                     static_cast<unsigned char>(metal.rgb[i + 2]));
    };
    ASSERT_GE(m.pad_arm_left, 0);
    EXPECT_NEAR(m.row_opening_right - m.pad_arm_right, 20, 3);
    EXPECT_LT(metal_at(m.lens_row, (m.pad_arm_left + m.pad_arm_right) / 2).gray(), 140);
    EXPECT_GT(metal_at(m.lens_row, m.pad_arm_right + 4).gray(), 230) << "clear lens beyond the arm";
    EXPECT_GT(m.pad_top, m.lens_row);
    EXPECT_GT(m.pad_left, m.pad_arm_left - 20);
    EXPECT_LT(m.pad_right, m.row_opening_right);
    EXPECT_EQ(m.lens_box_width(), m.row_opening_right - m.row_opening_left + 4) << "widest on its middle row";

    // A rim a fraction of a pixel thin leaves the lens open.
    SHOP_FRAME faint = sized(240, 110, PIXEL(244, 244, 242), silver_rim);
    faint.rim_thickness = 0.3;
    EXPECT_TRUE(why_it_may_be_refused(draw(faint)));
}

// The drawing's scale gives the sizes a catalogue row states (lens box
// width and height, the bridge between the boxes); a backdrop may run
// light to dark downward; an even reflection lifts the lens's middle by its
// whole share; plastic rims of any shape are as thick as asked; and the
// drawing says how close the rim comes to the backdrop around it.
TEST(ShopFramePhotos, TheDrawingStatesTheTrueSizesAndTheRimsContrast) {
    SHOP_FRAME f = plastic(SHOP_FRAME::SHAPE::cat_eye, PIXEL(96, 58, 34), 12.0);
    f.pixels_per_mm = 6.0;
    f.background = PIXEL(100, 100, 100);
    f.reflection = 0.85;
    f.reflection_even = true;
    const SHOP_PHOTO photo = draw(f);
    const DRAWN& d = photo.drawn;
    EXPECT_EQ(photo.sizes.lens_width_mm, std::lround(d.lens_box_width() / 6.0));
    EXPECT_EQ(photo.sizes.lens_height_mm, std::lround(d.lens_box_height() / 6.0));
    const double middles_apart = 2 * d.symmetry_axis - (d.opening_left + d.opening_right + 1);
    EXPECT_NEAR(photo.sizes.lens_width_mm + photo.sizes.bridge_mm, middles_apart / 6.0, 1.0)
        << "the lens boxes' middles a lens width and a bridge apart";
    EXPECT_NEAR(d.rim_thickness, 12.0, 1e-9);
    const auto at = [&](int r, int c) {
        const std::size_t i = (static_cast<std::size_t>(r) * photo.width + c) * 3;
        return PIXEL(static_cast<unsigned char>(photo.rgb[i]), static_cast<unsigned char>(photo.rgb[i + 1]),
                     static_cast<unsigned char>(photo.rgb[i + 2]));
    };
    const int middle = (d.row_opening_left + d.row_opening_right) / 2;
    EXPECT_NEAR(at(d.lens_row, middle).gray(), 100 + 0.85 * 155, 3) << "the band at its whole share";
    EXPECT_NEAR(at(d.lens_row - 30, middle).gray(), 100, 3) << "the lens above the band";
    EXPECT_GT(d.rim_contrast, 25);

    SHOP_FRAME gradient = thin_metal(SHOP_FRAME::SHAPE::oval, silver, 2.0);
    gradient.background = PIXEL(250, 250, 250);
    gradient.background_end = PIXEL(196, 196, 196);
    gradient.gradient_downward = true;
    EXPECT_EQ(backdrop_at(gradient, 10, 0).gray(), 250);
    EXPECT_EQ(backdrop_at(gradient, 10, gradient.height).gray(), 196);
    EXPECT_NEAR(backdrop_at(gradient, 900, gradient.height / 2.0).gray(), 223, 1);
    gradient.background = PIXEL(190, 190, 190);
    gradient.background_end.reset();
    EXPECT_LE(draw(gradient).drawn.rim_contrast, 12) << "silver on grey 190";
    gradient.background = PIXEL(125, 125, 125);
    gradient.rim_colour = gold;
    EXPECT_GT(draw(gradient).drawn.rim_contrast, 25) << "gold on grey 125";
}

// Every photograph through the program's own measuring, as the try-on runs
// it before the first merge of a frame without values. Only a photograph
// whose rim the JPEG leaves open (a thin rim lost in a small picture) may
// be refused; every other one, of whatever size, is measured.
TEST(ShopFramePhotos, AreMeasuredAsDrawn) {
    MYSQL_DB db;
    for (const CASE& c : shop_photos()) {
        SCOPED_TRACE(c.what);
        const SHOP_PHOTO photo = draw(c.frame);
        const DRAWN& d = photo.drawn;
        auto record = record_without_values(db, photo);
        const frame_analysis::COMPLETION completion = frame_analysis::complete_values(*record);
        // The product's sizes are what the customer buys: never measured.
        EXPECT_EQ(record->produkt().scheibenbreite, 50);
        EXPECT_EQ(record->produkt().scheibenhoehe, 0);
        if (completion == frame_analysis::COMPLETION::unusable) {
            const std::optional<std::string> reason = why_it_may_be_refused(photo);
            EXPECT_TRUE(reason) << "refused, although its rim closes the lens";
            if (reason) std::cout << c.what << ": refused, as " << *reason << '\n';
            continue;
        }
        EXPECT_EQ(completion, frame_analysis::COMPLETION::measured);
        if (completion != frame_analysis::COMPLETION::measured) continue;
        const B_ZUSATZINFO& stored = record->zusatzinfo();
        const double w = photo.width;
        EXPECT_EQ(stored.bg_dark, !d.frame_darker) << "polarity";
        EXPECT_NEAR(stored.symmetry_axis, d.symmetry_axis, std::max(2.0, w / 200));
        EXPECT_NEAR(stored.upper_edge, d.upper_edge, std::max(2.0, w / 250));
        // The lens box gives the size on the face: within a few per cent.
        EXPECT_NEAR(stored.scheibenbreite_in_pixel, d.lens_box_width(), std::max(2.0, 0.03 * d.lens_box_width()));
        if (stored.scheibenhoehe_in_pixel > 0) {
            EXPECT_NEAR(stored.scheibenhoehe_in_pixel, d.lens_box_height(), std::max(2.0, 0.05 * d.lens_box_height()));
        }
        if (d.lens_colour) {
            EXPECT_TRUE(record->is_there_lens_pixel()) << "a tinted lens keeps its colour";
            if (record->is_there_lens_pixel()) {
                EXPECT_LE(channel_difference(record->lens_pixel(), *d.lens_colour), c.frame.tint_fades ? 40 : 10);
            }
        } else {
            EXPECT_FALSE(record->is_there_lens_pixel()) << "a clear lens has no lens colour";
        }
        // The rim and the frame's colour, measured too.
        EXPECT_NEAR(stored.thickness, d.rim_thickness, std::max(1.5, 0.3 * d.rim_thickness));
        // A rim of a pixel or two shows blended with the backdrop.
        EXPECT_NEAR(stored.fg_gray90, c.frame.rim_colour.gray(), d.rim_thickness < 4 ? 60 : 25);
        EXPECT_TRUE(stored.color && !stored.color->empty()) << "a colour name";
        EXPECT_EQ(frame_analysis::complete_values(*record), frame_analysis::COMPLETION::stored) << "measured once";
    }
}

// A frame measured on a maker who records no frame heights: the lens
// height and the bridge stated in the catalogue stay, in memory and so on
// every page and in the booking.
TEST(ShopFramePhotos, MeasuringNeverChangesTheProductsSizes) {
    MYSQL_DB db;
    for (const bool records_heights : {false, true}) {
        const SHOP_PHOTO photo = draw(SHOP_FRAME{});
        ASSERT_EQ(photo.sizes.lens_width_mm, 50);
        // A height and a bridge a millimetre or two off the drawn ones, as
        // a maker's rounding leaves them: a measure written back would show.
        const CATALOGUE_SIZES stated{50, photo.sizes.lens_height_mm + 2, photo.sizes.bridge_mm + 1};
        auto record = record_without_values(db, photo, 31, stated);
        record->hersteller().erfasst_gestell_hoehe = records_heights;
        ASSERT_EQ(frame_analysis::complete_values(*record), frame_analysis::COMPLETION::measured);
        EXPECT_EQ(record->produkt().scheibenhoehe, stated.lens_height_mm);
        EXPECT_EQ(record->produkt().scheibenbreite, 50);
        EXPECT_EQ(record->produkt().stegweite, stated.bridge_mm);
    }
}

// A frame measured without stored values goes on only where what was
// measured agrees with the lens height and the bridge its row states; a
// row whose sizes do not fit its photograph is refused as such, and keeps
// no measured value.
TEST(ShopFramePhotos, AMeasureThatDisagreesWithTheCatalogueIsNotKept) {
    MYSQL_DB db;
    const SHOP_PHOTO photo = draw(thin_metal(SHOP_FRAME::SHAPE::teardrop, gold, 3.0));
    const CATALOGUE_SIZES sizes = photo.sizes;
    ASSERT_GT(sizes.lens_height_mm, 20);
    ASSERT_GT(sizes.bridge_mm, 8);
    struct ROW {
        const char* what;
        int lens_height_mm, bridge_mm;
        frame_analysis::COMPLETION expected;
    };
    const ROW rows[] = {
        {"true sizes", sizes.lens_height_mm, sizes.bridge_mm, frame_analysis::COMPLETION::measured},
        {"lens height a fifth too low", sizes.lens_height_mm * 4 / 5, sizes.bridge_mm,
         frame_analysis::COMPLETION::disagrees},
        {"lens height a fifth too high", sizes.lens_height_mm * 6 / 5, 0, frame_analysis::COMPLETION::disagrees},
        {"bridge 12 mm too wide", 0, sizes.bridge_mm + 12, frame_analysis::COMPLETION::disagrees},
        {"only the lens width stated", 0, 0, frame_analysis::COMPLETION::measured},
    };
    for (const ROW& row : rows) {
        SCOPED_TRACE(row.what);
        auto record = record_without_values(db, photo, 31, {sizes.lens_width_mm, row.lens_height_mm, row.bridge_mm});
        EXPECT_EQ(frame_analysis::complete_values(*record), row.expected);
        if (row.expected != frame_analysis::COMPLETION::disagrees) continue;
        EXPECT_EQ(record->zusatzinfo().bg_mingray, 0);
        EXPECT_EQ(record->zusatzinfo().scheibenbreite_in_pixel, 0);
        EXPECT_EQ(record->produkt().scheibenhoehe, row.lens_height_mm) << "the catalogue's sizes stay";
        // The try-on refuses it, and for that reason.
        auto tried = record_without_values(db, photo, 31, {sizes.lens_width_mm, row.lens_height_mm, row.bridge_mm});
        const auto fitting = FITTING_VIRTUAL::make(tried);
        fitting->set_background(fitting_test::portrait_record(600, 400, portrait_test::EYES{235, 200, 365, 200}));
        fitting->analyse_and_merge(true);
        EXPECT_TRUE(fitting->is_photo_unusable());
        EXPECT_TRUE(fitting->is_photo_at_odds_with_catalogue());
        EXPECT_FALSE(fitting->cover()) << "nothing painted";
    }
}

// A photograph in which nothing stands out from its backdrop is refused,
// whatever its grey.
TEST(ShopFramePhotos, OnlyAPictureWithoutAFrameIsRefused) {
    MYSQL_DB db;
    for (const int grey : {20, 90, 128, 170, 245}) {
        SHOP_FRAME f = on(PIXEL(grey, grey, grey), PIXEL(grey, grey, grey));
        const SHOP_PHOTO photo = draw(f);
        auto record = record_without_values(db, photo);
        EXPECT_EQ(frame_analysis::complete_values(*record), frame_analysis::COMPLETION::unusable) << grey;
    }
}

// A tinted lens the program measured shows on the face as the catalogue's
// tinted lenses do: partly opaque at both pupils, more of the eye through a
// light lens than through a dark one.
TEST(ShopFramePhotos, AMeasuredTintShowsOnTheFaceThroughItsLens) {
    MYSQL_DB db;
    const portrait_test::EYES eyes{235, 200, 365, 200};
    std::vector<int> skin_shown;
    for (const double dark : {0.45, 0.85}) {
        SCOPED_TRACE(dark);
        const SHOP_PHOTO photo = draw(tinted(PIXEL(0, 0, 0), dark));
        const auto fitting = FITTING_VIRTUAL::make(record_without_values(db, photo));
        fitting->set_background(fitting_test::portrait_record(600, 400, eyes));
        const auto put_on = [&](bool keep_original_lens) {
            fitting->restore_bg();
            fitting->analyse_and_merge(keep_original_lens);
            fitting->move_to(fitting->ref_point_x(), fitting->ref_point_y());
            return fitting->merged_image();
        };
        const auto merged = put_on(true);
        ASSERT_FALSE(fitting->is_photo_unusable());
        const PIXEL lens = fitting->ext_glasses().lens_pixel();
        for (const auto& [x, y] : {std::pair{eyes.x1, eyes.y1}, std::pair{eyes.x2, eyes.y2}}) {
            const PIXEL at_pupil = merged->item(y, x);
            EXPECT_GT(channel_difference(at_pupil, fitting_test::skin), 20) << "the tint shows";
            // Not an opaque block: the skin shows through.
            EXPECT_LT(at_pupil.gray(), fitting_test::skin.gray());
            EXPECT_GT(at_pupil.gray(), lens.gray() + 3);
        }
        skin_shown.push_back(merged->item(eyes.y1, eyes.x1).gray());
    }
    ASSERT_EQ(skin_shown.size(), 2u);
    EXPECT_GT(skin_shown[0], skin_shown[1] + 15) << "more of the eye through the lighter lens";
}

// Light tints (5 to 15 %) photographed with grain and the frame's soft
// shadow on the backdrop: the threshold stays below the shadow, so that it
// is background; a lens kept as tinted has its colour below the threshold
// or, a coloured tint told from the backdrop by its colour, shows on the
// face all the same; one taken as clear lies well above the threshold, and
// a 15 % grey lens is a tint.
TEST(ShopFramePhotos, LightTintsLeaveTheThresholdBelowTheShadow) {
    MYSQL_DB db;
    for (const PIXEL& colour : {PIXEL(0, 0, 0), PIXEL(150, 100, 40)})
        for (const double dark : {0.05, 0.10, 0.15}) {
            SCOPED_TRACE(std::to_string(colour.red()) + " at " + std::to_string(dark));
            SHOP_FRAME f = taken(tinted(colour, dark), 4);
            f.shadow = 0.06;
            const SHOP_PHOTO photo = draw(f);
            f.shadow = 0;
            const SHOP_PHOTO unshaded = draw(f);
            auto record = record_without_values(db, photo);
            ASSERT_EQ(frame_analysis::complete_values(*record), frame_analysis::COMPLETION::measured);
            const int threshold = record->zusatzinfo().bg_mingray;
            // The backdrop's pixels the shadow darkened, at their darkest.
            int darkest_shadow = 255;
            for (std::size_t i = 0; i + 2 < photo.rgb.size(); i += 3) {
                const auto grey = [&](const std::string& rgb) {
                    return (static_cast<unsigned char>(rgb[i]) + static_cast<unsigned char>(rgb[i + 1]) +
                            static_cast<unsigned char>(rgb[i + 2])) / 3;
                };
                if (grey(unshaded.rgb) >= 236 && grey(unshaded.rgb) - grey(photo.rgb) > 4)
                    darkest_shadow = std::min(darkest_shadow, grey(photo.rgb));
            }
            ASSERT_LT(darkest_shadow, 236) << "the drawing shows a shadow";
            EXPECT_LE(threshold, darkest_shadow) << "the shadow is background";
            const PIXEL drawn = *photo.drawn.lens_colour;
            if (record->is_there_lens_pixel()) {
                EXPECT_LE(channel_difference(record->lens_pixel(), drawn), 10);
                if (record->lens_pixel().gray() >= threshold) {
                    EXPECT_GT(colour.gray(), 0) << "only a coloured tint lies above the threshold";
                    const portrait_test::EYES eyes{235, 200, 365, 200};
                    const auto fitting = FITTING_VIRTUAL::make(record);
                    fitting->set_background(fitting_test::portrait_record(600, 400, eyes));
                    fitting->analyse_and_merge(true);
                    ASSERT_FALSE(fitting->is_photo_unusable());
                    fitting->move_to(fitting->ref_point_x(), fitting->ref_point_y());
                    for (const auto& [x, y] : {std::pair{eyes.x1, eyes.y1}, std::pair{eyes.x2, eyes.y2}})
                        EXPECT_GT(channel_difference(fitting->merged_image()->item(y, x), fitting_test::skin), 4)
                            << "the tint shows at the pupil";
                }
            } else {
                EXPECT_GT(drawn.gray(), threshold + 12) << "a clear lens well above the threshold";
            }
            if (colour.gray() == 0 && dark > 0.1) {
                EXPECT_TRUE(record->is_there_lens_pixel()) << "a 15 % grey lens is tinted";
            }
        }
}

// A backdrop lit from above (250 at the top to 196 at the bottom) is made
// even by the light's share, so that what lies on it keeps its colour
// across the frame: an 82 % sunglass lens, which shows the backdrop through
// it, stays within a few levels from its top to its bottom, and a navy rim
// keeps its red and green at the top, where the backdrop is lightest (a
// shift by the backdrop's difference took the lens's top 20 levels darker
// than its bottom and the rim's red and green to black).
TEST(ShopFramePhotos, AGradientBackdropIsEvenedOutKeepingTheFramesColours) {
    SHOP_FRAME f = plastic(SHOP_FRAME::SHAPE::round, PIXEL(30, 40, 90), 10.0);
    f.background = PIXEL(250, 250, 250);
    f.background_end = PIXEL(196, 196, 196);
    f.gradient_downward = true;
    f.tint = PIXEL(0, 0, 0);
    f.tint_dark = 0.82;
    f.jpeg_quality = 92;
    const SHOP_PHOTO photo = draw(f);
    MYSQL_DB db;
    const std::shared_ptr<PROC_GLASSES> glasses = record_without_values(db, photo)->proc_glasses();
    const std::optional<frame_analysis::BACKGROUND_GREYS> greys = frame_analysis::background_greys(*glasses);
    ASSERT_TRUE(greys);
    ASSERT_FALSE(greys->dark_background);
    ASSERT_TRUE(frame_analysis::even_out_backdrop(*glasses, false));
    const DRAWN& d = photo.drawn;
    // Each channel's mean over a patch of 9 × 9 pixels.
    const auto mean_at = [&](int row, int column) {
        int sum[3] = {0, 0, 0};
        for (int r = row - 4; r <= row + 4; ++r)
            for (int c = column - 4; c <= column + 4; ++c) {
                const PIXEL p = glasses->item(r, c);
                sum[0] += p.red();
                sum[1] += p.green();
                sum[2] += p.blue();
            }
        return PIXEL(sum[0] / 81, sum[1] / 81, sum[2] / 81);
    };
    const int middle = (d.opening_left + d.opening_right) / 2;
    const int tenth = (d.opening_bottom - d.opening_top) / 10;
    const PIXEL top = mean_at(d.opening_top + tenth, middle), bottom = mean_at(d.opening_bottom - tenth, middle);
    EXPECT_LE(channel_difference(top, bottom), 6) << "the lens at its top " << top.gray() << ", bottom " << bottom.gray();
    const PIXEL rim = mean_at(d.opening_top - 5, middle);
    EXPECT_GT(rim.blue(), rim.red() + 30) << "navy";
    EXPECT_GE(rim.red(), 15) << "its red kept";
}
