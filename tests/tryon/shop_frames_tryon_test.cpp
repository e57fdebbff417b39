// A shop's own frame photographs put on a face, with the analysis values
// stored in the catalogue and with values the program measures itself: on
// mid-grey backdrops both sides of 128, with light to sunglass-dark tinted
// lenses, small, touching the photograph's top, cut at the sides, thin
// metal frames with nose pads on pad arms seen through the lenses, and as a
// shop's camera delivers them (grain, a gradient tint, a studio light's
// reflection across the lenses, the frame's soft shadow). Each sits on the
// eyes at the size the catalogue states, centred, with nothing of its
// backdrop on the face and its lenses even; a tinted lens shows its own
// tint at both pupils, and a chosen tint (black included, and every colour
// of the colour list on a black backdrop) changes both lenses, around the
// pads too, and nothing else. A gradient tint shows as photographed, and
// the absorption slider keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "colour/histogram_named_colors.h"
#include "fitting_test_support.h"
#include "shop_frame_photos.h"
#include "shop_tryon_support.h"
#include "tryon/fittings/fitting_virtual.h"

using namespace shop_frame_photos;
using namespace shop_tryon;

namespace {

// A grey as the analysis works on it: the negative's for a frame lighter
// than its backdrop.
int working_grey(const DRAWN& d, const PIXEL& p) { return d.frame_darker ? p.gray() : 255 - p.gray(); }

// The analysis values the drawing gives, stored in the record: thresholds
// between rim, lens and backdrop, polarity, axis, upper edge and lens box.
void put_values(EXT_GLASSES& record, const SHOP_PHOTO& photo) {
    const DRAWN& d = photo.drawn;
    const int rim = working_grey(d, photo.frame.rim_colour), backdrop = working_grey(d, photo.frame.background);
    int lower = (rim + backdrop) / 2;
    // A lens darker than the backdrop lies below the threshold too (one on
    // the backdrop's other side is told by its colour alone).
    if (d.lens_colour && working_grey(d, *d.lens_colour) < backdrop)
        lower = std::max(lower, (working_grey(d, *d.lens_colour) + backdrop) / 2);
    record.set_bg_is_dark(!d.frame_darker);
    record.set_gray(lower, backdrop, std::min(backdrop + 6, 255));
    B_ZUSATZINFO& stored = record.zusatzinfo();
    stored.symmetry_axis = d.symmetry_axis;
    stored.upper_edge = d.upper_edge;
    stored.scheibenbreite_in_pixel = d.lens_box_width();
    stored.scheibenhoehe_in_pixel = d.lens_box_height();
}

// A photograph as a camera delivers it: with grain.
bool as_taken(const SHOP_FRAME& f) { return f.grain_sigma > 0; }

// The catalogue's record of the photograph with its analysis values. A
// tinted lens is kept as the catalogue keeps it: one exact colour in every
// lens pixel, which no other pixel has, in a picture stored without loss;
// or, for a photograph as the camera delivered it, its JPEG as it is with
// the lens's colour stored beside it.
std::shared_ptr<EXT_GLASSES> record_with_values(MYSQL_DB& db, const SHOP_PHOTO& photo) {
    auto record = record_without_values(db, photo);
    const DRAWN& d = photo.drawn;
    if (d.lens_colour && as_taken(photo.frame))
        record->set_lens_rgb(d.lens_colour->red(), d.lens_colour->green(), d.lens_colour->blue());
    if (d.lens_colour && !as_taken(photo.frame)) {
        const PIXEL lens = *d.lens_colour;
        const auto in_opening = [&](int r, int c) {
            const int mirrored = 2 * d.symmetry_axis - 1 - c;
            const auto inside = [&](int x) { return x >= d.opening_left && x <= d.opening_right; };
            return r >= d.opening_top && r <= d.opening_bottom && (inside(c) || inside(mirrored));
        };
        const std::string bytes = portrait_test::bmp_of(photo.width, photo.height, [&](int r, int c) {
            const PIXEL p = photo_pixel(photo, r, c);
            if (in_opening(r, c) && channel_difference(p, lens) <= 4) return lens;
            if (p.has_same_rgb(lens)) return PIXEL(p.red(), p.green(), p.blue() < 255 ? p.blue() + 1 : 254);
            return p;
        });
        record->modell().set_bild_string(std::make_shared<const std::string>(bytes));
        record->set_lens_rgb(lens.red(), lens.green(), lens.blue());
    }
    put_values(*record, photo);
    return record;
}


// A photograph and what it shows, by name.
using CASE = std::pair<const char*, SHOP_FRAME>;

std::vector<CASE> shop_photos() {
    std::vector<CASE> cases;
    SHOP_FRAME f;
    cases.push_back({"white backdrop", f});
    f.background = PIXEL(104, 104, 104);
    f.rim_colour = PIXEL(16, 16, 18);
    cases.push_back({"grey 104, black frame", f});
    f.background = PIXEL(150, 150, 152);
    f.rim_colour = PIXEL(240, 240, 238);
    cases.push_back({"grey 150, white frame", f});
    f.background = PIXEL(12, 12, 12);
    f.rim_colour = PIXEL(236, 236, 236);
    cases.push_back({"black backdrop, white frame", f});
    const auto tinted = [](const char* what, PIXEL tint, double dark) {
        SHOP_FRAME lens;
        lens.tint = tint;
        lens.tint_dark = dark;
        return CASE{what, lens};
    };
    cases.push_back(tinted("light tint", PIXEL(150, 100, 40), 0.25));
    cases.push_back(tinted("45 % tint", PIXEL(60, 80, 50), 0.45));
    cases.push_back(tinted("60 % tint", PIXEL(40, 40, 40), 0.60));
    cases.push_back(tinted("85 % sunglasses", PIXEL(0, 0, 0), 0.85));
    CASE on_black = tinted("60 % tint, white frame on black", PIXEL(60, 80, 50), 0.60);
    on_black.second.background = PIXEL(12, 12, 12);
    on_black.second.rim_colour = PIXEL(236, 236, 236);
    cases.push_back(on_black);
    // As a shop's camera delivers them: grain (JPEG of quality 90), a
    // gradient tint, a studio light's reflection across the lenses, the
    // frame's soft shadow on the backdrop.
    const auto taken = [](CASE c, double grain) {
        c.second.grain_sigma = grain;
        c.second.jpeg_quality = 90;
        return c;
    };
    cases.push_back(taken(tinted("40 % tint, grain 2", PIXEL(60, 80, 50), 0.40), 2));
    cases.push_back(taken(tinted("40 % tint, grain 4", PIXEL(60, 80, 50), 0.40), 4));
    cases.push_back(taken(tinted("40 % tint, grain 6", PIXEL(60, 80, 50), 0.40), 6));
    cases.push_back(taken(tinted("85 % sunglasses, grain 2", PIXEL(0, 0, 0), 0.85), 2));
    cases.push_back(taken(tinted("85 % sunglasses, grain 4", PIXEL(0, 0, 0), 0.85), 4));
    cases.push_back(taken(tinted("85 % sunglasses, grain 6", PIXEL(0, 0, 0), 0.85), 6));
    CASE gradient = taken(tinted("gradient tint, grain 4", PIXEL(10, 10, 10), 0.85), 4);
    gradient.second.tint_fades = true;
    cases.push_back(gradient);
    CASE streak = taken(tinted("85 % sunglasses, diagonal reflection, grain 6", PIXEL(0, 0, 0), 0.85), 6);
    streak.second.reflection = 0.3;
    streak.second.reflection_rise = 0.6;
    cases.push_back(streak);
    streak = taken(tinted("40 % tint, horizontal reflection, grain 4", PIXEL(60, 80, 50), 0.40), 4);
    streak.second.reflection = 0.3;
    cases.push_back(streak);
    CASE brown = taken(tinted("80 % brown sunglasses, reflection, shadow, grain 6", PIXEL(40, 25, 10), 0.80), 6);
    brown.second.reflection = 0.25;
    brown.second.reflection_rise = -0.4;
    brown.second.shadow = 0.06;
    cases.push_back(brown);
    CASE gold_sunglasses = taken(tinted("85 % sunglasses in a gold rim, reflection, grain 3", PIXEL(0, 0, 0), 0.85), 3);
    gold_sunglasses.second.rim_colour = PIXEL(190, 150, 60);
    gold_sunglasses.second.reflection = 0.3;
    gold_sunglasses.second.reflection_rise = 0.5;
    cases.push_back(gold_sunglasses);
    // A small photograph, and frames at the photograph's edges: the rim at
    // its top, the temples cut at both sides with the frame off its middle.
    const auto shaped = [](const char* what, int width, int height, bool touches_top, int cut_shift, int backdrop) {
        SHOP_FRAME frame;
        frame.width = width;
        frame.height = height;
        frame.touches_top = touches_top;
        frame.cut_at_sides = cut_shift != 0;
        frame.frame_shift = cut_shift;
        if (backdrop < 128) frame.background = PIXEL(backdrop, backdrop, backdrop);
        return CASE{what, frame};
    };
    cases.push_back(shaped("small 400 px", 400, 186, false, 0, 244));
    cases.push_back(shaped("rim touching the top", 1000, 300, true, 0, 244));
    cases.push_back(shaped("temples cut at both sides", 1000, 460, false, 40, 244));
    cases.push_back(shaped("temples cut at both sides on grey 90, far left", 1000, 460, false, -70, 90));
    for (const auto& metal : metal_frames_with_pads()) cases.push_back(metal);
    SHOP_FRAME small_metal = thin_metal(SHOP_FRAME::SHAPE::oval, silver, 1.5);
    small_metal.width = 400;
    small_metal.height = 184;
    small_metal.background = PIXEL(12, 12, 12);
    cases.push_back({"small 400 px, oval silver, 1.5 px, on black", small_metal});
    return cases;
}


// Everything one put-on of the photograph must show; with values measured
// by the program, a photograph whose rim the JPEG leaves open (a thin rim
// lost in a small picture) may be refused.
void expect_laid_on_right(const SHOP_PHOTO& photo, const std::shared_ptr<EXT_GLASSES>& record, bool measured) {
    const DRAWN& d = photo.drawn;
    const ON_FACE face = on_face(photo);
    TRY_ON tryon(record);
    const PICTURE own = tryon.put_on(true);
    if (measured && tryon.fitting->is_photo_unusable()) {
        const std::optional<std::string> reason = why_it_may_be_refused(photo);
        ASSERT_TRUE(reason) << "refused, although its rim closes the lens";
        std::cout << "refused, as " << *reason << '\n';
        return;
    }
    ASSERT_FALSE(tryon.fitting->is_photo_unusable());

    // The rim around both eyes (a thin metal rim, blurred by the JPEG and
    // reduced to a pixel or so, shows faintly at the face's size).
    const auto changed = [&](int r, int col) { return channel_difference(at(own, r, col), fitting_test::skin) > 4; };
    for (const int eye_x : {eyes.x1, eyes.x2}) {
        const auto any = [&](int from, int to, bool along_row) {
            for (int k = from; k <= to; ++k)
                if (along_row ? changed(eyes.y1, k) : changed(k, eye_x)) return true;
            return false;
        };
        EXPECT_TRUE(any(eye_x - 90, eye_x - 5, true) && any(eye_x + 5, eye_x + 90, true)) << "rim left and right of " << eye_x;
        EXPECT_TRUE(any(eyes.y1 - 70, eyes.y1 - 5, false) && any(eyes.y1 + 5, eyes.y1 + 70, false))
            << "rim above and below " << eye_x;
    }

    // At the size the catalogue states, centred on the eyes, and nothing of
    // the backdrop anywhere else.
    const fitting_test::PAINTED drawn = extent_of(photo);
    const int first_column = drawn.left, last_column = drawn.right, bottom = drawn.bottom;
    const int margin = 3 + static_cast<int>(0.03 * (last_column - first_column) * face.e);
    const CHANGES frame = changes(plain_face(), own, 30, [&](int r, int col) {
        return face.within(r, col, drawn.top, bottom, first_column, last_column, margin);
    });
    EXPECT_EQ(frame.outside, 0) << "no backdrop on the face";
    const fitting_test::PAINTED box = fitting_test::painted_box(*tryon.fitting->merged_image());
    const double drawn_width = (last_column - first_column + 1) * face.e;
    EXPECT_NEAR(box.width(), drawn_width, 0.04 * drawn_width) << "at its stated size";
    const double frame_middle = (face.x(first_column) + face.x(last_column)) / 2.0;
    EXPECT_NEAR((box.left + box.right) / 2.0, frame_middle, 3 + 0.01 * drawn_width) << "centred";

    // A tinted lens shows its own tint at both pupils, and on a light
    // backdrop the eye through it. (Photographed on black, a lens looks as
    // dark as it lets the black through: its colour tells nothing of how
    // much of the eye it shows.)
    if (d.lens_colour) {
        for (const int eye_x : {eyes.x1, eyes.x2}) {
            const PIXEL pupil = at(own, eyes.y1, eye_x);
            EXPECT_GT(channel_difference(pupil, fitting_test::skin), 8) << "tinted at " << eye_x;
            if (d.frame_darker) {
                EXPECT_GT(channel_difference(pupil, *d.lens_colour), 4) << "not opaque at " << eye_x;
            }
        }
    }

    // Both lenses even, the tint's or the face's colour through them: no
    // speck of grain, no reflection, no part of the lens taken for frame;
    // a gradient tint even along each row, and darker above as photographed.
    const bool fading = photo.frame.tint_fades;
    for (const LENS_MIDDLE& middle : lens_middles(face, photo)) {
        const SPECKS found = specks(own, middle, fading);
        EXPECT_EQ(found.count, 0) << "specks in the lens at column " << middle.left << ", e.g. at " << found.row << ","
                                  << found.column;
        if (fading) {
            EXPECT_GE(darker_above(own, middle), 15) << "the gradient as photographed";
        }
    }
    // The absorption slider on the frame's own gradient tint shows more of
    // it, its gradient kept.
    if (fading && tryon.fitting->is_active_lens_visible()) {
        PIXEL stronger = tryon.fitting->original_lens_pix();
        stronger.put_alpha(240);
        tryon.fitting->set_new_lens_color(stronger);
        tryon.fitting->exchange_lens_color();
        const PICTURE absorbing = picture_of(*tryon.fitting->merged_image());
        for (const LENS_MIDDLE& middle : lens_middles(face, photo)) {
            EXPECT_EQ(specks(absorbing, middle, true).count, 0) << "even along the rows at " << middle.left;
            EXPECT_GT(darker_above(absorbing, middle), darker_above(own, middle)) << "more of the gradient";
        }
    }

    const auto in_lens = [&](int r, int col) { return face.in_lens(r, col, margin); };
    const double opening = (d.opening_right - d.opening_left) * (d.opening_bottom - d.opening_top) * face.e * face.e;
    // The frame's own lens takes another colour in place, and a reflection,
    // in the lenses only.
    if (d.lens_colour && tryon.fitting->is_active_lens_visible()) {
        PIXEL red(200, 30, 30);
        red.put_alpha(160);
        tryon.fitting->set_new_lens_color(red);
        tryon.fitting->exchange_lens_color();
        const PICTURE exchanged = picture_of(*tryon.fitting->merged_image());
        const CHANGES recoloured = changes(own, exchanged, 20, tint_place(own, in_lens));
        EXPECT_EQ(recoloured.outside, 0) << "another colour on the lenses only";
        EXPECT_GT(recoloured.count, opening) << "both lenses in another colour";
        const auto texture = image_test::fox_image(24, 24, [](int r, int col) {
            return (r + col) % 8 < 3 ? PIXEL(230, 230, 230) : PIXEL(255, 255, 255);
        });
        tryon.fitting->replace_lens_color_by(*texture);
        const CHANGES shine = changes(exchanged, picture_of(*tryon.fitting->merged_image()), 0, in_lens);
        EXPECT_EQ(shine.outside, 0) << "the reflection in the lenses only";
        EXPECT_GT(shine.count, opening / 10) << "the reflection shows";
    }

    // A chosen tint changes the lenses and nothing else.
    for (const PIXEL& colour : {PIXEL(0, 0, 0), PIXEL(40, 90, 200)}) {
        SCOPED_TRACE(colour.blue());
        const PICTURE tinted = tryon.tinted(colour);
        EXPECT_FALSE(tryon.fitting->has_error_occurred()) << "both lenses filled";
        const CHANGES lens = changes(own, tinted, 20, tint_place(own, in_lens));
        EXPECT_EQ(lens.outside, 0) << "the tint on the lenses only";
        // A tint close to the frame's own dark lens changes it little.
        if (d.lens_colour && channel_difference(colour, *d.lens_colour) < 60) continue;
        EXPECT_GT(lens.count, opening) << "both lenses tinted";
        for (const int eye_x : {eyes.x1, eyes.x2})
            EXPECT_GT(channel_difference(at(tinted, eyes.y1, eye_x), at(own, eyes.y1, eye_x)), 20) << eye_x;
        // Around the nose pads too: the lens between a pad arm and the
        // inner rim takes the tint.
        if (d.pad_arm_right < 0) continue;
        const int between = (d.pad_arm_right + 1 + d.row_opening_right) / 2;
        for (const int column : {between, 2 * d.symmetry_axis - 1 - between}) {
            const int r = face.y(d.lens_row), c = face.x(column);
            EXPECT_GT(channel_difference(at(tinted, r, c), at(own, r, c)), 20) << "beside the pad arm at " << c;
        }
    }
}

}  // namespace

TEST(ShopFramesOnAFace, SitAtTheirSizeAndTakeEveryTintOnTheLensesOnly) {
    MYSQL_DB db;
    for (const auto& [what, frame] : shop_photos()) {
        const SHOP_PHOTO photo = draw(frame);
        {
            SCOPED_TRACE(std::string(what) + ", stored values");
            expect_laid_on_right(photo, record_with_values(db, photo), false);
        }
        {
            SCOPED_TRACE(std::string(what) + ", measured values");
            expect_laid_on_right(photo, record_without_values(db, photo), true);
        }
    }
}

// A frame photographed on black is worked on as its negative, where the
// complement of a dark tint is a colour the backdrop's own pixels have.
// Every colour fills both lenses and nothing else: on a white frame with
// the catalogue's values, and on a thin teardrop gold frame with nose pads
// measured by the program.
TEST(ShopFramesOnAFace, EveryColourOfTheListTintsOnlyTheLensesOfAFrameOnBlack) {
    MYSQL_DB db;
    SHOP_FRAME white;
    white.width = 600;
    white.height = 276;
    white.background = PIXEL(2, 2, 2);
    white.rim_colour = PIXEL(236, 236, 236);
    SHOP_FRAME teardrop = thin_metal(SHOP_FRAME::SHAPE::teardrop, gold, 2.0);
    teardrop.width = 600;
    teardrop.height = 276;
    teardrop.background = PIXEL(12, 12, 12);
    const HISTOGRAM_NAMED_COLORS colours;
    for (const auto& [what, frame, stored] : {std::tuple{"white frame, stored values", white, true},
                                              std::tuple{"thin teardrop gold, measured", teardrop, false}}) {
        SCOPED_TRACE(what);
        const SHOP_PHOTO photo = draw(frame);
        const ON_FACE face = on_face(photo);
        TRY_ON tryon(stored ? record_with_values(db, photo) : record_without_values(db, photo));
        const PICTURE own = tryon.put_on(true);
        ASSERT_FALSE(tryon.fitting->is_photo_unusable());
        int tried = 0;
        for (int k = 1; k <= colours.last_index() && colours.item(k); ++k) {
            const PIXEL colour = colours.item(k)->pixel();
            // White keeps the frame's own lens.
            if (colour.has_rgb(255, 255, 255)) continue;
            const PICTURE tinted = tryon.tinted(colour);
            EXPECT_FALSE(tryon.fitting->has_error_occurred()) << "both lenses filled in " << colours.item(k)->name();
            const CHANGES lens =
                changes(own, tinted, 20, tint_place(own, [&](int r, int c) { return face.in_lens(r, c, 4); }));
            EXPECT_EQ(lens.outside, 0) << colours.item(k)->name();
            // A colour far from the skin shows at both pupils.
            if (channel_difference(colour, fitting_test::skin) > 80) {
                for (const int eye_x : {eyes.x1, eyes.x2})
                    EXPECT_GT(channel_difference(at(tinted, eyes.y1, eye_x), at(own, eyes.y1, eye_x)), 20)
                        << colours.item(k)->name() << " at " << eye_x;
            }
            ++tried;
        }
        EXPECT_GT(tried, 150);
    }
}

// A blank photograph is refused with its stored values as without them:
// nothing on the face.
TEST(ShopFramesOnAFace, ABlankPhotographIsRefusedWithStoredValuesToo) {
    MYSQL_DB db;
    SHOP_FRAME f;
    f.rim_colour = f.background;
    const SHOP_PHOTO photo = draw(f);
    SHOP_FRAME drawn;
    const SHOP_PHOTO with_frame = draw(drawn);
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored);
        auto record = record_without_values(db, photo);
        if (stored) {
            // The values of a real frame, as after the photograph was replaced.
            put_values(*record, with_frame);
        }
        TRY_ON tryon(record);
        const PICTURE face = tryon.put_on(true);
        EXPECT_TRUE(tryon.fitting->is_photo_unusable());
        EXPECT_EQ(changes(plain_face(), face, 0, [](int, int) { return false; }).count, 0);
    }
}

// Light tints (5 to 15 %) photographed with a camera's grain and the
// frame's soft shadow on the backdrop, measured by the program: the lenses
// show no specks, and the shadow stays off the face (where the same
// photograph without the shadow leaves the face plain, so does this one).
TEST(ShopFramesOnAFace, LightTintsShowNoSpecksAndLeaveTheShadowOffTheFace) {
    MYSQL_DB db;
    for (const PIXEL& colour : {PIXEL(0, 0, 0), PIXEL(150, 100, 40)})
        for (const double dark : {0.05, 0.10, 0.15}) {
            SCOPED_TRACE(std::to_string(colour.red()) + " at " + std::to_string(dark));
            SHOP_FRAME f;
            f.tint = colour;
            f.tint_dark = dark;
            f.grain_sigma = 2;
            f.jpeg_quality = 90;
            const SHOP_PHOTO without_shadow = draw(f);
            f.shadow = 0.06;
            const SHOP_PHOTO photo = draw(f);
            TRY_ON reference(record_without_values(db, without_shadow));
            const PICTURE plain = reference.put_on(true);
            TRY_ON tryon(record_without_values(db, photo));
            const PICTURE own = tryon.put_on(true);
            ASSERT_FALSE(tryon.fitting->is_photo_unusable());
            for (const LENS_MIDDLE& middle : lens_middles(on_face(photo), photo)) {
                EXPECT_EQ(specks(own, middle).count, 0) << "specks in the lens at column " << middle.left;
            }
            // Pixels beside the rim may blend with the shadow a little
            // differently: only those away from it count.
            const auto plain_around = [&](int r, int c) {
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if (!at(plain, r + dr, c + dc).has_same_rgb(fitting_test::skin)) return false;
                return true;
            };
            int shadow = 0;
            for (int r = 1; r < face_height - 1; ++r)
                for (int c = 1; c < face_width - 1; ++c)
                    if (plain_around(r, c) && channel_difference(at(own, r, c), fitting_test::skin) > 12) ++shadow;
            EXPECT_EQ(shadow, 0) << "the shadow on the face";
        }
}

// Tinted lenses as a camera delivers them, with grain (sigma 3 and 6): an
// 85 % grey lens and 10 to 50 % tints, in rims that are hard to tell from
// the lens (a gunmetal rim of about the grey lens's colour, a polished dark
// rim lighter above the lens than beside it, a thin gunmetal teardrop, a
// thin polished frame with nose pads). Kept as photographed, each lens shows
// one even tint over the eye, without specks of grain, at both pupils; the
// absorption slider and "spiegelnd" act on both lenses; a chosen
// half-transparent red fills both lenses whole: their middles show the red
// over the face and nothing else.
TEST(ShopFramesOnAFace, GrainyTintsShowEvenlyAndTakeAChosenTintInBothLenses) {
    MYSQL_DB db;
    using SHAPE = SHOP_FRAME::SHAPE;
    SHOP_FRAME own_colour_rim;
    own_colour_rim.rim_colour = gunmetal;
    SHOP_FRAME polished_dark_rim;
    polished_dark_rim.rim_colour = PIXEL(40, 40, 44);
    polished_dark_rim.shiny = true;
    SHOP_FRAME polished_dark_round = polished_dark_rim;
    polished_dark_round.shape = SHAPE::round;
    SHOP_FRAME thin_teardrop = thin_metal(SHAPE::teardrop, gunmetal);
    thin_teardrop.shiny = false;
    thin_teardrop.nose_pads = false;
    const SHOP_FRAME thin_round_with_pads = thin_metal(SHAPE::round, gunmetal);
    const PIXEL grey(44, 44, 44), green(60, 80, 50), brown(150, 100, 40), blue(60, 60, 160);
    // Each photograph with the values the catalogue stores, with those the
    // program measures, or both: the program takes a 10 % tint for a clear
    // lens, and does not measure a rim of the lens's own colour in every
    // grain; a thin teardrop of the lens's colour is tried with the values
    // the program measures alone.
    enum class VALUES { stored, measured, both };
    struct CASE {
        const char* what;
        SHOP_FRAME frame;
        PIXEL tint;
        double dark, grain;
        VALUES values;
    };
    const CASE cases[] = {
        {"85 % grey in a gunmetal rim of its colour", own_colour_rim, grey, 0.85, 3, VALUES::stored},
        {"85 % grey in a gunmetal rim of its colour", own_colour_rim, grey, 0.85, 6, VALUES::both},
        {"85 % grey in a polished dark rim", polished_dark_rim, grey, 0.85, 3, VALUES::stored},
        {"85 % grey in a polished dark round rim", polished_dark_round, grey, 0.85, 6, VALUES::both},
        {"85 % grey in a thin gunmetal teardrop", thin_teardrop, grey, 0.85, 3, VALUES::measured},
        {"85 % grey in a thin gunmetal teardrop", thin_teardrop, grey, 0.85, 6, VALUES::measured},
        {"85 % grey in a thin polished round with pads", thin_round_with_pads, grey, 0.85, 3, VALUES::both},
        {"85 % grey in a thin polished round with pads", thin_round_with_pads, grey, 0.85, 6, VALUES::both},
        {"10 % green in a gunmetal rim", own_colour_rim, green, 0.10, 6, VALUES::stored},
        {"10 % green in a thin polished round with pads", thin_round_with_pads, green, 0.10, 3, VALUES::stored},
        {"30 % brown in a polished dark rim", polished_dark_rim, brown, 0.30, 6, VALUES::both},
        {"30 % brown in a thin gunmetal teardrop", thin_teardrop, brown, 0.30, 3, VALUES::both},
        {"50 % blue in a thin gunmetal teardrop", thin_teardrop, blue, 0.50, 6, VALUES::both},
        {"50 % blue in a gunmetal rim", own_colour_rim, blue, 0.50, 3, VALUES::both},
    };
    PIXEL red(200, 30, 30);
    red.put_alpha(128);
    const PIXEL red_on_face = red.alpha_composite(fitting_test::skin);
    // How many pixels of a lens's middle lie off the colour.
    const auto off = [](const PICTURE& face, const LENS_MIDDLE& middle, const PIXEL& colour) {
        int count = 0;
        for (int r = middle.top; r <= middle.bottom; ++r)
            for (int c = middle.left; c <= middle.right; ++c)
                count += middle.counts(r, c) && channel_difference(at(face, r, c), colour) > 12;
        return count;
    };
    const auto expect_even_tints = [&](const SHOP_PHOTO& photo, const std::shared_ptr<EXT_GLASSES>& record) {
        const std::vector<LENS_MIDDLE> middles = lens_middles(on_face(photo), photo);
        TRY_ON tryon(record);
        const PICTURE own = tryon.put_on(true);
        ASSERT_FALSE(tryon.fitting->is_photo_unusable());
        ASSERT_TRUE(tryon.fitting->is_active_lens_visible()) << "the lens's own tint";
        // The lens's own tint, translucent over the face, even over both
        // eyes: every pixel of a lens's middle as the pupil shows it.
        const PIXEL pupil = at(own, eyes.y1, eyes.x1);
        EXPECT_GT(channel_difference(pupil, fitting_test::skin), 8) << "tinted";
        EXPECT_GT(channel_difference(pupil, *photo.drawn.lens_colour), 4) << "not opaque";
        for (const LENS_MIDDLE& middle : middles) EXPECT_EQ(off(own, middle, pupil), 0) << "specks at " << middle.left;
        // The absorption slider moves the lens's own tint far from its
        // absorption, evenly in both lenses; "spiegelnd" lays a reflection
        // into both.
        PIXEL absorbing = tryon.fitting->original_lens_pix();
        absorbing.put_alpha(tryon.fitting->original_lens_alpha() < 128 ? 220 : 40);
        tryon.fitting->set_new_lens_color(absorbing);
        tryon.fitting->exchange_lens_color();
        const PICTURE absorbed = picture_of(*tryon.fitting->merged_image());
        const PIXEL absorbed_pupil = at(absorbed, eyes.y1, eyes.x1);
        EXPECT_GT(channel_difference(absorbed_pupil, pupil), 8) << "the absorption changed";
        for (const LENS_MIDDLE& middle : middles)
            EXPECT_EQ(off(absorbed, middle, absorbed_pupil), 0) << "absorption at " << middle.left;
        tryon.fitting->replace_lens_color_by(*image_test::fox_image(
            24, 24, [](int r, int col) { return (r + col) % 8 < 3 ? PIXEL(230, 230, 230) : PIXEL(255, 255, 255); }));
        const PICTURE mirrored = picture_of(*tryon.fitting->merged_image());
        for (const LENS_MIDDLE& middle : middles) {
            int shining = 0;
            for (int r = middle.top; r <= middle.bottom; ++r)
                for (int c = middle.left; c <= middle.right; ++c)
                    shining += middle.counts(r, c) && channel_difference(at(mirrored, r, c), at(absorbed, r, c)) > 2;
            EXPECT_GT(shining, 0) << "a reflection at " << middle.left;
        }
        // A chosen half-transparent red in both lenses, whole.
        const PICTURE tinted = tryon.tinted(PIXEL(200, 30, 30), 128);
        EXPECT_FALSE(tryon.fitting->has_error_occurred()) << "both lenses filled";
        for (const LENS_MIDDLE& middle : middles)
            EXPECT_EQ(off(tinted, middle, red_on_face), 0) << "the red missing at " << middle.left;
    };
    for (const CASE& k : cases) {
        SHOP_FRAME f = k.frame;
        f.tint = k.tint;
        f.tint_dark = k.dark;
        f.grain_sigma = k.grain;
        f.jpeg_quality = 90;
        const SHOP_PHOTO photo = draw(f);
        const std::string what = std::string(k.what) + ", grain " + std::to_string(static_cast<int>(k.grain));
        if (k.values != VALUES::measured) {
            SCOPED_TRACE(what + ", stored values");
            expect_even_tints(photo, record_with_values(db, photo));
        }
        if (k.values != VALUES::stored) {
            SCOPED_TRACE(what + ", measured values");
            expect_even_tints(photo, record_without_values(db, photo));
        }
    }
}

// A catalogue row that holds a lower threshold and nothing else, as the
// threshold keys store it: lenses that show the backdrop are clear, on a
// light and on a dark backdrop; no lens colour is stored and the lens
// controls show no tint of the frame's own.
TEST(ShopFramesOnAFace, AClearLensWithAStoredThresholdAloneStaysClear) {
    MYSQL_DB db;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        SHOP_FRAME f;
        if (dark) {
            f.background = PIXEL(12, 12, 12);
            f.rim_colour = PIXEL(236, 236, 236);
        }
        const SHOP_PHOTO photo = draw(f);
        auto record = record_without_values(db, photo);
        record->set_bg_is_dark(dark);
        record->set_gray(150, 0, 255);
        TRY_ON tryon(record);
        const PICTURE own = tryon.put_on(true);
        ASSERT_FALSE(tryon.fitting->is_photo_unusable());
        EXPECT_FALSE(record->is_there_lens_pixel()) << "no lens colour stored";
        EXPECT_FALSE(tryon.fitting->is_lens_visible()) << "no tint of its own in the lens controls";
        EXPECT_EQ(record->zusatzinfo().bg_mingray, 150) << "the stored threshold kept";
        for (const int eye_x : {eyes.x1, eyes.x2}) {
            EXPECT_TRUE(at(own, eyes.y1, eye_x).has_same_rgb(fitting_test::skin)) << "clear at " << eye_x;
        }
    }
}

namespace {

// Whether the face shows anything outside the lenses lighter than the
// frame and the skin it is laid on: a backdrop or the frame's shadow taken
// for frame. The count of such pixels, with one of them.
SPECKS lighter_than_the_frame(const PICTURE& face, const SHOP_PHOTO& photo, const ON_FACE& on) {
    const int brightest = std::max(photo.frame.rim_colour.gray(), fitting_test::skin.gray()) + 12;
    SPECKS found;
    for (int r = 0; r < face_height; ++r)
        for (int c = 0; c < face_width; ++c) {
            if (on.in_lens(r, c, 2) || at(face, r, c).gray() <= brightest) continue;
            if (found.count++ == 0) {
                found.row = r;
                found.column = c;
            }
        }
    return found;
}

}  // namespace

// Thin light rims on mid-grey and on a light gradient running down the
// photograph, and frames with their soft shadow on white and on grey,
// measured by the program as a shop's camera delivers them. Each is laid
// on at its size, centred, with nothing lighter than the frame outside the
// lenses (no backdrop, no shadow), with its own lens and with a chosen
// tint: a rim that stands out from the backdrop around it by 25 levels or
// more all the way round, in grey or in one colour channel. Only a rim
// that comes within a dozen levels of its backdrop somewhere may be
// refused. (A polished rim is lighter at its top and darker at its bottom:
// gold's grey runs from 159 to 125, its blue from 104 to 71, silver's grey
// from 197 to 161.)
TEST(ShopFramesOnAFace, LightRimsOnGreyAndGradientsAndShadowsAreLaidOnClean) {
    MYSQL_DB db;
    using SHAPE = SHOP_FRAME::SHAPE;
    const auto taken = [](SHOP_FRAME f, int grey, double shadow = 0.0) {
        f.background = PIXEL(grey, grey, grey);
        f.grain_sigma = 2;
        f.jpeg_quality = 90;
        f.shadow = shadow;
        return f;
    };
    const auto downward = [](SHOP_FRAME f) {
        f.background = PIXEL(250, 250, 250);
        f.background_end = PIXEL(196, 196, 196);
        f.gradient_downward = true;
        return f;
    };
    SHOP_FRAME tinted_shadow = taken(SHOP_FRAME{}, 244, 0.3);
    tinted_shadow.tint = PIXEL(150, 100, 40);
    tinted_shadow.tint_dark = 0.25;
    struct LIGHT_RIM {
        const char* what;
        SHOP_FRAME frame;
        bool may_be_refused;
    };
    const std::vector<LIGHT_RIM> cases = {
        {"teardrop gold, 2 px, on a light gradient downward", downward(taken(thin_metal(SHAPE::teardrop, gold, 2.0), 0)),
         false},
        {"oval silver, 2 px, on a light gradient downward", downward(taken(thin_metal(SHAPE::oval, silver, 2.0), 0)),
         false},
        {"round gold, 2 px, on grey 125 (its grey alone meets the backdrop's)",
         taken(thin_metal(SHAPE::round, gold, 2.0), 125), false},
        {"cat-eye gold, 2 px, on grey 125", taken(thin_metal(SHAPE::cat_eye, gold, 2.0), 125), false},
        {"round gold, 2 px, on grey 90", taken(thin_metal(SHAPE::round, gold, 2.0), 90), false},
        {"oval gold, 2 px, on grey 150 (lighter at the top, darker below)", taken(thin_metal(SHAPE::oval, gold, 2.0), 150),
         false},
        {"round silver, 2 px, on grey 125", taken(thin_metal(SHAPE::round, silver, 2.0), 125), false},
        {"oval silver, 2 px, on grey 150 (its lower rim 11 levels off)", taken(thin_metal(SHAPE::oval, silver, 2.0), 150),
         true},
        {"teardrop silver, 2 px, on grey 90", taken(thin_metal(SHAPE::teardrop, silver, 2.0), 90), false},
        {"round gold, 3 px, soft shadow on white", taken(thin_metal(SHAPE::round, gold, 3.0), 244, 0.6), false},
        {"plain frame, light tint, soft shadow on white", tinted_shadow, false},
        {"cat-eye gunmetal, 3 px, soft shadow on grey 150", taken(thin_metal(SHAPE::cat_eye, gunmetal, 3.0), 150, 0.6),
         false},
    };
    for (const LIGHT_RIM& c : cases) {
        SCOPED_TRACE(c.what);
        const SHOP_PHOTO photo = draw(c.frame);
        const auto record = record_without_values(db, photo);
        TRY_ON tryon(record);
        const ON_FACE face = on_face(photo);
        for (const bool own : {true, false}) {
            const PICTURE painted = own ? tryon.put_on(true) : tryon.tinted(PIXEL(40, 90, 200));
            if (tryon.fitting->is_photo_unusable()) break;
            const SPECKS light = lighter_than_the_frame(painted, photo, face);
            EXPECT_EQ(light.count, 0) << "lighter than the frame outside the lenses, e.g. at " << light.row << ","
                                      << light.column << (own ? " (own lens)" : " (chosen tint)");
        }
        if (tryon.fitting->is_photo_unusable()) {
            EXPECT_TRUE(c.may_be_refused) << "refused, although its rim stands out all the way round";
            continue;
        }
        expect_laid_on_right(photo, record, false);
    }
}
