// The virtual try-on: the real-size merge, painting in place and restoring,
// the working copy that leaves the list record alone, and the lens tint,
// absorption and reflection rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "fitting_test_support.h"
#include "settings/contract.h"
#include "tryon/fittings/fitting_virtual.h"

using fitting_test::frame_record;
using fitting_test::portrait_record;

namespace {

PIXEL rgba(int r, int g, int b, int a) {
    PIXEL p;
    p.put_rgba(r, g, b, a);
    return p;
}

// The bytes of a photograph of FRAME_PICTURE's frame: its rim and backdrop
// in the colours given, the openings in `lens` where `tinted` holds, else
// in the backdrop's colour.
std::shared_ptr<const std::string> photograph(const PIXEL& rim, const PIXEL& backdrop, const PIXEL& lens,
                                              const std::function<bool(int r, int c)>& tinted) {
    const frame_test::FRAME_PICTURE drawn;
    return std::make_shared<const std::string>(portrait_test::bmp_of(
        frame_test::FRAME_PICTURE::width, frame_test::FRAME_PICTURE::height, [&](int r, int c) {
            if (drawn.is_left_opening(r, c) || drawn.is_right_opening(r, c)) return tinted(r, c) ? lens : backdrop;
            return drawn(r, c).has_same_rgb(frame_test::rim) ? rim : backdrop;
        }));
}

bool everywhere(int, int) { return true; }

class VirtualTryOn : public ::testing::Test {
protected:
    MYSQL_DB db;
    std::shared_ptr<EXT_GLASSES> frame = frame_record(db);
    std::shared_ptr<FITTING_VIRTUAL> fitting = FITTING_VIRTUAL::make(frame);

    // Merges onto the portrait and moves the frame onto the eyes' centre.
    void merge_onto(const std::shared_ptr<EXT_PORTRAIT>& portrait, bool keep_original_lens = true) {
        fitting->set_background(portrait);
        fitting->analyse_and_merge(keep_original_lens);
        fitting->move_to(fitting->ref_point_x(), fitting->ref_point_y());
    }
};

}  // namespace

TEST(VirtualTryOnFactor, FromTheTwoScalesElseByWidthElseOneHalf) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct CASE {
        double frame_scale, portrait_scale;
        int portrait_width, frame_width;
        double expected;
    };
    const CASE cases[] = {
        {4.0, 2.0, 600, 200, 0.5},
        {2.0, 3.0, 600, 200, 1.5},
        {0.0, 2.0, 900, 300, 2.0},  // 2.7 held to 2.0
        {0.0, 2.0, 900, 1000, 0.81},
        {0.0, 2.0, 1000, 900, 1.0},
        {0.0, 2.0, 900, 0, 2.0},  // no width counts as 1
        {4.0, 0.0, 600, 200, 0.5},
        {4.0, nan, 600, 200, 0.5},
        {0.0, 2.0, 0, 200, 0.5},
    };
    for (const CASE& c : cases)
        EXPECT_DOUBLE_EQ(
            FITTING_VIRTUAL::frame_to_portrait_factor(c.frame_scale, c.portrait_scale, c.portrait_width, c.frame_width),
            c.expected)
            << c.frame_scale << ' ' << c.portrait_scale << ' ' << c.portrait_width << ' ' << c.frame_width;
}

// A frame at 4 px/mm (outer width 170 px) on portraits whose eyes are 130 px
// apart at 65 mm (2 px/mm, factor 0.5) or 260 px apart (4 px/mm, factor 1,
// the enlarge-then-reduce path). The bridge sits on the eyes' centre, the
// upper edge a fifth of the eye distance above the eyes, and a tilted eye
// line tilts the frame the same way.
TEST_F(VirtualTryOn, RealSizeOnTheEyes) {
    struct CASE {
        portrait_test::EYES eyes;
        double factor;
        int tilt;  // sign of the eye line's slope (rows grow downwards)
    };
    const CASE cases[] = {
        {{135, 150, 265, 150}, 0.5, 0},
        {{137, 134, 263, 166}, 0.5, 1},   // 126 across, 32 down: still 130 apart
        {{137, 166, 263, 134}, 0.5, -1},
        {{170, 200, 430, 200}, 1.0, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.factor);
        SCOPED_TRACE(c.tilt);
        const auto portrait = portrait_record(600, 400, c.eyes);
        merge_onto(portrait);
        EXPECT_DOUBLE_EQ(fitting->scale(), c.factor < 1 ? c.factor : 1 / 1.1);
        EXPECT_FALSE(fitting->is_original());
        const IMAGE_PROCESSABLE& merged = *fitting->merged_image();
        EXPECT_EQ(&merged, portrait->proc_portrait().get()) << "painted in place";
        const fitting_test::PAINTED box = fitting_test::painted_box(merged);
        const int centre_x = (c.eyes.x1 + c.eyes.x2) / 2;
        const int centre_y = (c.eyes.y1 + c.eyes.y2) / 2;
        const int eye_distance = portrait->proc_portrait()->eye_distance_in_pixel();
        if (c.tilt == 0) {
            EXPECT_NEAR((box.left + box.right) / 2.0, centre_x, 1.5) << "bridge on the eyes' centre";
            // The enlargement's extra resampling softens one more pixel a side.
            EXPECT_NEAR(box.width(), 170 * c.factor, c.factor < 1 ? 2 : 3);
            EXPECT_NEAR(box.top, centre_y - 0.2 * eye_distance, 2) << "upper edge";
        } else {
            const int left_top = fitting_test::PAINTED::top_in(merged, box.left, box.left + 10);
            const int right_top = fitting_test::PAINTED::top_in(merged, box.right - 10, box.right);
            EXPECT_EQ((right_top > left_top) - (right_top < left_top), c.tilt) << left_top << ' ' << right_top;
            // Turned about the bridge, which lies below the frame's middle:
            // the box's middle moves off the eyes' centre by a few pixels.
            EXPECT_NEAR((box.left + box.right) / 2.0, centre_x, 4);
        }
        fitting->restore_bg();
        EXPECT_EQ(fitting_test::painted_box(merged).right, -1) << "restored";
    }
}

TEST_F(VirtualTryOn, RestoreGivesTheBarePortraitBackAfterEverything) {
    const auto portrait = portrait_record(400, 300, {135, 150, 265, 150});
    const std::string bare = portrait->proc_portrait()->pix_string();
    fitting->set_new_lens_color(PIXEL(80, 120, 160));
    fitting->set_lens_alpha(150);
    merge_onto(portrait, false);
    ASSERT_TRUE(fitting->is_active_lens_visible());
    fitting->move_to(fitting->ref_point_x() + 7, fitting->ref_point_y() - 4);
    fitting->set_new_lens_color(rgba(200, 40, 40, 90));
    fitting->exchange_lens_color();
    auto texture = image_test::fox_image(12, 8, image_test::pattern);
    const std::string texture_pixels = texture->pix_string();
    fitting->replace_lens_color_by(*texture);
    EXPECT_EQ(texture->width(), 12) << "the shared texture is never scaled";
    EXPECT_EQ(texture->pix_string(), texture_pixels);
    EXPECT_NE(portrait->proc_portrait()->pix_string(), bare);
    fitting->move_to(fitting->ref_point_x() - 5, fitting->ref_point_y() + 3);
    fitting->restore_bg();
    EXPECT_TRUE(fitting->is_original());
    EXPECT_EQ(portrait->proc_portrait()->pix_string(), bare);

    // Painted again and merged anew (the page restores first), then restored.
    fitting->paint_composite();
    EXPECT_THROW(fitting->paint_composite(), CONTRACT_VIOLATION);
    fitting->restore_bg();
    merge_onto(portrait, true);
    fitting->restore_bg();
    EXPECT_EQ(portrait->proc_portrait()->pix_string(), bare);
}

TEST_F(VirtualTryOn, TheListRecordIsLeftAsItWas) {
    const auto analysis = frame->proc_glasses();
    const std::string photo = frame->server_image()->pix_string();
    const int threshold = analysis->background_lower_threshold();
    fitting->set_new_lens_color(rgba(80, 120, 160, 150));
    merge_onto(portrait_record(400, 300, {135, 150, 265, 150}), false);
    EXPECT_EQ(frame->cached_glasses(), analysis);
    EXPECT_EQ(frame->server_image()->pix_string(), photo);
    EXPECT_EQ(analysis->pix_string(), photo);
    EXPECT_EQ(analysis->background_lower_threshold(), threshold);
    EXPECT_FALSE(analysis->exist_hotspots());
    EXPECT_TRUE(frame->modell().bild_string()) << "the bytes stay with the record";
}

// The photograph is decoded for the first merge only: a later merge, with
// the frame's own lens or a new one, paints what the first painted; a
// photograph the record has taken since is the one laid on.
TEST_F(VirtualTryOn, LaterMergesPaintAsTheFirstAndFollowANewPhotograph) {
    const auto portrait = portrait_record(400, 300, {135, 150, 265, 150});
    for (const bool keep_original_lens : {true, false}) {
        fitting = FITTING_VIRTUAL::make(frame);
        fitting->set_new_lens_color(rgba(80, 120, 160, 150));
        merge_onto(portrait, keep_original_lens);
        const std::string first = portrait->proc_portrait()->pix_string();
        fitting->restore_bg();
        merge_onto(portrait, keep_original_lens);
        EXPECT_EQ(portrait->proc_portrait()->pix_string(), first) << keep_original_lens;
        fitting->restore_bg();
    }
    fitting_test::show_no_frame(*frame, true);
    merge_onto(portrait);
    EXPECT_TRUE(fitting->is_photo_unusable());
    EXPECT_EQ(fitting->cover(), nullptr);
}

// A try-on given a new photograph of its frame (the model's photograph
// replaced, the stored values kept) paints it as a fresh try-on does, also
// when the new photograph has the old one's size: the lens areas found on
// the old photograph are not painted into the new one.
TEST_F(VirtualTryOn, AReusedTryOnPaintsANewPhotographOfTheSameSizeAsAFreshOne) {
    const PIXEL own(60, 90, 120);
    struct CASE {
        const char* what;
        std::function<bool(int r, int c)> tinted;
    };
    const CASE cases[] = {
        {"clear lenses", [](int, int) { return false; }},
        {"lenses tinted in their upper half", [](int r, int) { return r < 60; }},
    };
    frame->zusatzinfo().set_lens_rgb(own.red(), own.green(), own.blue());
    const auto portrait = portrait_record(400, 300, {135, 150, 265, 150});
    const auto pixels = [&] { return portrait->proc_portrait()->pix_string(); };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        frame->modell().set_bild_string(photograph(frame_test::rim, frame_test::paper, own, everywhere));
        fitting = FITTING_VIRTUAL::make(frame);
        merge_onto(portrait);
        const std::string old_photograph = pixels();
        fitting->restore_bg();
        frame->modell().set_bild_string(photograph(frame_test::rim, frame_test::paper, own, c.tinted));
        merge_onto(portrait);
        const std::string reused = pixels();
        fitting->restore_bg();
        fitting = FITTING_VIRTUAL::make(frame);
        merge_onto(portrait);
        EXPECT_FALSE(pixels() == old_photograph) << "the new photograph differs on the face";
        EXPECT_TRUE(pixels() == reused) << "the reused try-on paints as a fresh one";
        fitting->restore_bg();
    }
}

// A frame's own lens is kept as lens in either polarity. One whose colour
// lies at or above the stored threshold would be cut away as background:
// a light tint on white (the threshold lies between rim and lens), or a
// dark lens in a light rim on black, which the negative the merge works on
// turns light. Each shows at both lens centres on the face, as a dark tint
// below the threshold does; clear lenses show the skin.
TEST_F(VirtualTryOn, AFramesOwnLensShowsOnEitherSideOfTheThreshold) {
    struct CASE {
        const char* what;
        PIXEL rim, backdrop, lens;
        bool dark_backdrop;
        bool tinted;
    };
    const PIXEL black(0, 0, 0);
    const CASE cases[] = {
        {"dark tint on white, below the threshold", frame_test::rim, frame_test::paper, PIXEL(60, 90, 120), false,
         true},
        {"light tint on white, above the threshold", frame_test::rim, frame_test::paper, PIXEL(150, 190, 210), false,
         true},
        {"dark lens in a light rim on black", PIXEL(225, 225, 225), black, PIXEL(40, 40, 60), true, true},
        {"clear lenses on white", frame_test::rim, frame_test::paper, frame_test::paper, false, false},
    };
    const auto portrait = portrait_record(400, 300, {135, 150, 265, 150});
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        frame->zusatzinfo().bg_dark = c.dark_backdrop;
        const PIXEL stored = c.tinted ? c.lens : black;  // black: no lens colour
        frame->zusatzinfo().set_lens_rgb(stored.red(), stored.green(), stored.blue());
        frame->modell().set_bild_string(photograph(c.rim, c.backdrop, c.lens, everywhere));
        fitting = FITTING_VIRTUAL::make(frame);
        merge_onto(portrait);
        const IMAGE_PROCESSABLE& merged = *fitting->merged_image();
        const fitting_test::PAINTED box = fitting_test::painted_box(merged);
        ASSERT_GT(box.width(), 60) << "the frame is on the face";
        // The lens centres (columns 54.5 and 144.5, row 59.5 of the
        // photograph's frame, columns 15..184, rows 30..89) on the face.
        const int row = box.top + (box.bottom - box.top) / 2;
        for (const double column : {54.5, 144.5}) {
            const int x = box.left + static_cast<int>(std::lround((column - 15) / 169 * (box.width() - 1)));
            const PIXEL at = merged.item(row, x);
            EXPECT_EQ(!at.has_same_rgb(fitting_test::skin), c.tinted)
                << "column " << column << ": " << at.red() << ',' << at.green() << ',' << at.blue();
        }
        fitting->restore_bg();
    }
}

TEST_F(VirtualTryOn, AnotherPortraitIsRestoredBeforeTheCoverIsDropped) {
    const auto first = portrait_record(400, 300, {135, 150, 265, 150});
    const std::string bare = first->proc_portrait()->pix_string();
    merge_onto(first);
    fitting->set_background(first);
    EXPECT_FALSE(fitting->is_original()) << "the same portrait keeps the painted state";
    fitting->set_background(portrait_record(400, 300, {135, 150, 265, 150}));
    EXPECT_EQ(first->proc_portrait()->pix_string(), bare);
    EXPECT_EQ(fitting->cover(), nullptr);
}

TEST_F(VirtualTryOn, LensAbsorptionAndTintRules) {
    struct ALPHA {
        PIXEL lens;
        int expected;
    };
    const ALPHA alphas[] = {{PIXEL(255, 255, 255), 35}, {PIXEL(60, 60, 60), 230}, {PIXEL(50, 50, 50), 240},
                            {PIXEL(51, 51, 51), 239}, {PIXEL(0, 0, 0), 240}, {PIXEL(10, 100, 40), 240}};
    for (const ALPHA& a : alphas) EXPECT_EQ(FITTING_VIRTUAL::lens_alpha_from(a.lens), a.expected) << a.lens.gray();

    struct GREY {
        int grey, expected;
    };
    for (const GREY g : {GREY{100, 102}, GREY{252, 254}, GREY{253, 255}, GREY{255, 255}, GREY{0, 2}})
        EXPECT_EQ(FITTING_VIRTUAL::lens_background_grey(PIXEL(g.grey, g.grey, g.grey)), g.expected) << g.grey;

    EXPECT_NEAR(*FITTING_VIRTUAL::texture_enlargement(300, 0.9, 100), 270.0 / 201, 1e-12);
    EXPECT_FALSE(FITTING_VIRTUAL::texture_enlargement(300, 0.6, 100));
    EXPECT_FALSE(FITTING_VIRTUAL::texture_enlargement(200, 1.0, 100)) << "exactly half is enough";

    // No stored lens colour: white, not visible, the lowest absorption.
    EXPECT_TRUE(fitting->original_lens_pix().has_same_rgb(PIXEL(255, 255, 255)));
    EXPECT_FALSE(fitting->was_original_lens_visible());
    EXPECT_FALSE(static_cast<const FITTING&>(*fitting).is_lens_visible());
    EXPECT_EQ(fitting->original_lens_alpha(), 35);
    EXPECT_FALSE(fitting->is_active_lens_visible());
    EXPECT_FALSE(fitting->is_lens_confirmed());

    fitting->set_lens_alpha(0);
    fitting->set_lens_alpha(255);
    EXPECT_EQ(fitting->new_lens_pix().alpha(), 255);
    EXPECT_THROW(fitting->set_lens_alpha(256), CONTRACT_VIOLATION);
    EXPECT_THROW(fitting->set_lens_alpha(-1), CONTRACT_VIOLATION);
    EXPECT_THROW(fitting->exchange_lens_color(), CONTRACT_VIOLATION) << "not painted";

    // A merge with a new colour shows it; an exchange in place does not
    // change what the last merge showed.
    fitting->set_new_lens_color(rgba(90, 90, 90, 120));
    merge_onto(portrait_record(400, 300, {135, 150, 265, 150}), false);
    EXPECT_TRUE(fitting->is_active_lens_visible());
    EXPECT_TRUE(fitting->is_lens_confirmed());
    EXPECT_FALSE(fitting->is_lens_visible()) << "the frame has no lens of its own";
    EXPECT_EQ(fitting->lens_alpha(), 35 + 255 - 90);
    fitting->set_new_lens_color(rgba(255, 255, 255, 120));
    fitting->exchange_lens_color();
    EXPECT_TRUE(fitting->active_lens_pix().pixel().has_same_rgb(PIXEL(90, 90, 90)));

    // Keeping the frame's own lens shows white: no reflection then.
    merge_onto(fitting->ext_portrait(), true);
    EXPECT_FALSE(fitting->is_active_lens_visible());
    EXPECT_THROW(fitting->replace_lens_color_by(*image_test::fox_image(4, 4, image_test::pattern)), CONTRACT_VIOLATION);
}

// The tint laid in place and the reflection stay with the painted frame: a
// move away and back and a repaint after restore_bg show the lenses as they
// were; a new merge shows them as merged. What the lenses show is told.
TEST_F(VirtualTryOn, TintAndReflectionComeBackAfterAMoveAndARepaint) {
    const auto portrait = portrait_record(400, 300, {135, 150, 265, 150});
    const auto pixels = [&] { return portrait->proc_portrait()->pix_string(); };
    fitting->set_new_lens_color(rgba(80, 120, 160, 150));
    merge_onto(portrait, false);
    ASSERT_EQ(fitting->chosen_lens_pix(), rgba(80, 120, 160, 150)) << "filled in by the merge";
    const std::string merged = pixels();
    fitting->set_new_lens_color(rgba(200, 40, 40, 90));
    fitting->exchange_lens_color();
    EXPECT_EQ(fitting->chosen_lens_pix(), rgba(200, 40, 40, 90));
    EXPECT_FALSE(fitting->is_reflection_shown());
    fitting->replace_lens_color_by(*image_test::fox_image(12, 8, image_test::pattern));
    EXPECT_TRUE(fitting->is_reflection_shown());
    const std::string seen = pixels();
    ASSERT_NE(seen, merged);
    const int x = fitting->ref_point_x();
    const int y = fitting->ref_point_y();
    fitting->move_to(x + 9, y - 4);
    fitting->move_to(x, y);
    EXPECT_TRUE(pixels() == seen) << "moved away and back";
    fitting->restore_bg();
    fitting->paint_composite();
    EXPECT_TRUE(pixels() == seen) << "taken off and painted again";
    // A tint in place replaces the reflection, for good.
    fitting->exchange_lens_color();
    EXPECT_FALSE(fitting->is_reflection_shown());
    const std::string tinted = pixels();
    fitting->move_to(x + 9, y - 4);
    fitting->move_to(x, y);
    EXPECT_TRUE(pixels() == tinted);
    // A merge keeping the frame's own lens shows none of it.
    merge_onto(portrait, true);
    EXPECT_EQ(fitting->chosen_lens_pix(), std::nullopt);
    EXPECT_FALSE(fitting->is_reflection_shown());
    // A slot's copy starts as merged.
    fitting->set_new_lens_color(rgba(200, 40, 40, 90));
    fitting->exchange_lens_color();
    const auto slot = std::dynamic_pointer_cast<FITTING_VIRTUAL>(fitting->clone_nocover());
    EXPECT_EQ(slot->chosen_lens_pix(), std::nullopt);
}

// The threshold keys move the frame's lower threshold in its record (in
// memory): below the rim's grey the frame paints nothing, and the page puts
// it on again after every key. That is a cut that leaves nothing, not a
// photograph that shows no frame: neither the try-on on the face nor a new
// one from the list is refused, and the frame comes back whole when the
// threshold is raised again. A blank photograph with stored values is still
// refused.
TEST_F(VirtualTryOn, AThresholdThatCutsNothingRefusesNoPhotograph) {
    const auto portrait = portrait_record(400, 300, {135, 150, 265, 150});
    const std::string bare = portrait->proc_portrait()->pix_string();
    const auto listed = FITTING_VIRTUAL::make(frame);
    fitting = std::dynamic_pointer_cast<FITTING_VIRTUAL>(listed->clone_nocover());
    merge_onto(portrait);
    const std::string on_the_face = portrait->proc_portrait()->pix_string();
    ASSERT_NE(on_the_face, bare);
    // As the keys do it: through the record's analysis, overwriting.
    const auto move_threshold = [&](int delta) {
        frame->set_overwrite(true);
        frame->proc_glasses()->change_background_lower_threshold(delta);
        frame->set_overwrite(false);
    };
    // 128 down to 28, below the rim's grey of 30.
    for (int press = 1; press <= 4; ++press) {
        move_threshold(-25);
        fitting->restore_bg();
        merge_onto(portrait);
    }
    ASSERT_EQ(frame->zusatzinfo().bg_mingray, 28);
    EXPECT_FALSE(fitting->is_photo_unusable());
    EXPECT_TRUE(fitting->is_cut_to_nothing());
    EXPECT_FALSE(std::dynamic_pointer_cast<FITTING_VIRTUAL>(fitting->clone_nocover())->is_cut_to_nothing())
        << "a slot's copy is not merged yet";
    EXPECT_EQ(fitting->cover(), nullptr);
    EXPECT_TRUE(portrait->proc_portrait()->pix_string() == bare) << "nothing left of the frame to paint";
    const auto again = std::dynamic_pointer_cast<FITTING_VIRTUAL>(listed->clone_nocover());
    again->set_background(portrait);
    again->analyse_and_merge(true);
    EXPECT_FALSE(again->is_photo_unusable()) << "a new try-on from the list";
    for (int press = 1; press <= 4; ++press) {
        move_threshold(25);
        fitting->restore_bg();
        merge_onto(portrait);
    }
    EXPECT_FALSE(fitting->is_photo_unusable());
    EXPECT_FALSE(fitting->is_cut_to_nothing());
    EXPECT_TRUE(portrait->proc_portrait()->pix_string() == on_the_face) << "back as it was";

    fitting->restore_bg();
    fitting_test::show_no_frame(*frame, true);
    const auto blank = FITTING_VIRTUAL::make(frame);
    blank->set_background(portrait);
    blank->analyse_and_merge(true);
    EXPECT_TRUE(blank->is_photo_unusable());
    EXPECT_TRUE(portrait->proc_portrait()->pix_string() == bare);
}

TEST_F(VirtualTryOn, IdentityCopiesAndSubtitle) {
    EXPECT_THROW(FITTING_VIRTUAL::make(frame_record(db, 0)), CONTRACT_VIOLATION);
    EXPECT_THROW(FITTING_VIRTUAL::make(nullptr), CONTRACT_VIOLATION);
    const auto other_object = FITTING_VIRTUAL::make(frame_record(db, 7));
    EXPECT_TRUE(fitting->is_equal(*other_object));
    EXPECT_FALSE(fitting->is_equal(*FITTING_VIRTUAL::make(frame_record(db, 8))));

    merge_onto(portrait_record(400, 300, {135, 150, 265, 150}));
    const auto slot = std::dynamic_pointer_cast<FITTING_VIRTUAL>(fitting->clone_nocover());
    EXPECT_EQ(slot->cover(), nullptr);
    EXPECT_NE(fitting->cover(), nullptr);
    EXPECT_EQ(&slot->ext_glasses(), &fitting->ext_glasses());
    EXPECT_TRUE(slot->is_equal(*fitting));

    // The whole copy owns its frame record: freeing it leaves this one's.
    const auto photo = frame->server_image();
    const auto whole = std::dynamic_pointer_cast<FITTING_VIRTUAL>(fitting->copy());
    EXPECT_NE(&whole->ext_glasses(), &fitting->ext_glasses());
    EXPECT_EQ(whole->cover(), fitting->cover());
    ASSERT_NE(whole->image(), nullptr);
    whole->delete_images();
    EXPECT_EQ(frame->server_image(), photo);
    EXPECT_GT(photo->pixel_count(), 0);
}

TEST_F(VirtualTryOn, SubtitleCountsCharactersNotBytes) {
    struct CASE {
        const char* collection;
        const char* maker;
        int lens_width;
        const char* expected;
    };
    const CASE cases[] = {
        {"Aurelia", "ZZ", 52, "Aurelia 52"},
        {"", "Brillenwerk", 48, "Brillenwerk 48"},
        {nullptr, "Brillenwerk", 48, "Brillenwerk 48"},
        {"Kollektion Größe 2026 X", "", 5, "Kollektion Größe 2026 X ..."},  // 25 characters
        {"Kollektion Größe 2026", "", 52, "Kollektion Größe 2026 52"},     // 24, not cut
        {"Ähnlichkeitsübersichtsmodell", "", 52, "Ähnlichkeitsübersichtsmo..."},
    };
    for (const CASE& c : cases) {
        frame->kollektion().kurzname = c.collection ? std::optional<std::string>(c.collection) : std::nullopt;
        frame->hersteller().kurzname = c.maker;
        frame->produkt().scheibenbreite = c.lens_width;
        EXPECT_EQ(fitting->subtitle(), c.expected);
    }
}

// Photographs of every size from 1 to 9 pixels a side and a few larger
// ones (plain paper, ink all over, a dark ring, a pair of rings, a chequer,
// specks), with no stored values, a stored lower threshold alone, and the
// values of a full-size frame that do not fit the picture: each is laid on
// (a frame painted) or refused (nothing painted, the photograph unusable),
// with its own lens and with a new tint; never a broken contract.
TEST(VirtualTryOnPhotographs, OfEverySizeAreLaidOnOrRefused) {
    MYSQL_DB db;
    const PIXEL paper(250, 250, 250), ink(30, 30, 30);
    struct LOOK {
        const char* name;
        // Whether pixel (r, c) of a w x h photograph is ink.
        std::function<bool(int r, int c, int w, int h)> is_ink;
    };
    const LOOK looks[] = {
        {"paper", [](int, int, int, int) { return false; }},
        {"ink", [](int, int, int, int) { return true; }},
        {"ring", [](int r, int c, int w, int h) { return r == 0 || c == 0 || r == h - 1 || c == w - 1; }},
        {"two rings",
         [](int r, int c, int w, int h) {
             const int half = w / 2;
             return r == 0 || r == h - 1 || c == 0 || c == half - 1 || c == half || c == w - 1;
         }},
        {"chequer", [](int r, int c, int, int) { return (r + c) % 2 == 1; }},
        {"specks", [](int r, int c, int, int) { return (7 * r + 13 * c) % 5 == 0; }},
    };
    enum class VALUES { none, threshold, full };
    const char* const value_names[] = {"no values", "threshold only", "full values"};
    const int sides[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 40};
    const auto portrait = portrait_record(200, 150, {70, 75, 130, 75});
    const std::string bare = portrait->proc_portrait()->pix_string();
    int laid_on = 0, refused = 0;
    for (const int w : sides)
        for (const int h : sides)
            for (const LOOK& look : looks)
                for (const VALUES values : {VALUES::none, VALUES::threshold, VALUES::full})
                    for (const bool own_lens : {true, false}) {
                        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " " + look.name + ", " +
                                     value_names[static_cast<int>(values)] + (own_lens ? ", own lens" : ", tint"));
                        auto record = frame_record(db);
                        record->zusatzinfo() = B_ZUSATZINFO{};
                        if (values == VALUES::threshold) record->zusatzinfo().bg_mingray = 128;
                        if (values == VALUES::full) frame_test::put_stored_values(record->zusatzinfo());
                        record->modell().set_bild_string(std::make_shared<const std::string>(portrait_test::bmp_of(
                            w, h, [&](int r, int c) { return look.is_ink(r, c, w, h) ? ink : paper; })));
                        const auto fitting = FITTING_VIRTUAL::make(record);
                        fitting->set_new_lens_color(rgba(80, 120, 160, 150));
                        fitting->set_background(portrait);
                        try {
                            fitting->analyse_and_merge(own_lens);
                            if (fitting->is_photo_unusable()) {
                                EXPECT_EQ(fitting->cover(), nullptr);
                                EXPECT_TRUE(portrait->proc_portrait()->pix_string() == bare) << "nothing painted";
                                ++refused;
                            } else {
                                ASSERT_NE(fitting->cover(), nullptr);
                                fitting->move_to(fitting->ref_point_x(), fitting->ref_point_y());
                                fitting->restore_bg();
                                ++laid_on;
                            }
                        } catch (const CONTRACT_VIOLATION& broken) {
                            ADD_FAILURE() << broken.what();
                        }
                    }
    // Both answers occur: neither laying on nor refusing is taken for the other.
    EXPECT_GT(laid_on, 100);
    EXPECT_GT(refused, 100);
}
