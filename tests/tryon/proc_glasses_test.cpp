// The frame analysis image: set-up from the stored values, the pixel classes
// with and without a lens colour, the threshold keys, the background
// cleaning, the real-size scale, the measures that follow the transforms,
// and the lens opacity of the class with a visible lens.
#include <gtest/gtest.h>

#include "frame_test_support.h"
#include "settings/contract.h"

using namespace frame_test;


namespace {

// Initialising this namespace-scope pointer runs the registration before any test starts.
// GoogleTest takes ownership of the environment object, so nothing here may delete it. The
// pictures used below need the application object that the environment sets up.
const auto* const fox_environment = ::testing::AddGlobalTestEnvironment(
    new image_test::FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

// Builds a record around a picture of one colour, w columns by h rows, so that a result seen in a
// test comes from the stored values or from calls on the analysis and not from picture content.
std::shared_ptr<TEST_FRAME_RECORD> plain_record(int w = 40, int h = 30) {
    // The colour function receives row and column but ignores both, which keeps the picture
    // uniform.
    return frame_record([](int, int) { return paper; }, w, h);
}

}  // namespace

// A stored grey of 0 reads as "not set" and becomes 255, while 1 is the smallest value taken as it
// stands.
TEST(ProcGlassesSetUp, StoredGreyLevelsGiveTheThresholds) {
    struct CASE {
        int maxgray, mingray, upper, lower;
    };
    // The last row shows that the two levels are resolved independently: a stored upper grey of
    // 180 stays 180 although the lower one is unset and becomes 255. The second row does the same
    // the other way round.
    for (const CASE& c : {CASE{0, 0, 255, 255}, CASE{0, 1, 255, 1}, CASE{200, 128, 200, 128}, CASE{180, 0, 180, 255}}) {
        auto record = plain_record();
        record->stored.bg_maxgray = c.maxgray;
        record->stored.bg_mingray = c.mingray;
        auto glasses = glasses_of(*record);
        EXPECT_EQ(glasses->background_upper_threshold(), c.upper) << c.maxgray;
        EXPECT_EQ(glasses->background_lower_threshold(), c.lower) << c.mingray;
        EXPECT_EQ(glasses->image()->bg_threshold(), c.lower) << "the wrapped image tests with the same threshold";
        // The middle threshold stays 0 whatever the two stored levels are.
        EXPECT_EQ(glasses->background_med_threshold(), 0);
    }
}

// The stored measures all fit a picture of 40 by 30, so they must arrive unchanged. The lens
// colour decides the class: with one stored, the record hands out the analysis with a visible
// lens, which the cast below relies on.
TEST(ProcGlassesSetUp, SharesTheRecordsImageAndLoadsMeasuresAndLensColour) {
    auto record = plain_record(40, 30);
    record->stored.symmetry_axis = 20;
    record->stored.upper_edge = 7;
    record->stored.scheibenbreite_in_pixel = 15;
    record->stored.scheibenhoehe_in_pixel = 12;
    record->stored.bg_dark = true;
    record->stored.set_lens_rgb(10, 80, 20);
    auto proc = record->proc_image();
    auto glasses = std::dynamic_pointer_cast<PROC_GLASSES_WITH_LENS>(proc);
    ASSERT_NE(glasses, nullptr);
    // Compares the pointers, not the pixels: an equal copy would fail here.
    EXPECT_EQ(glasses->image(), record->server_image());
    EXPECT_EQ(glasses->ext_glasses(), record.get());
    EXPECT_EQ(glasses->symmetry_axis(), 20);
    EXPECT_EQ(glasses->upper_edge(), 7);
    EXPECT_EQ(glasses->scheibenbreite_in_pixel(), 15);
    EXPECT_EQ(glasses->scheibenhoehe_in_pixel(), 12);
    EXPECT_TRUE(glasses->is_bg_darker_than_fg());
    EXPECT_EQ(glasses->lens_pixel(), PIXEL(10, 80, 20));
    // The test stores nothing for these four measures, and their sum is expected to stay 0 after
    // set-up.
    EXPECT_EQ(glasses->lower_edge() + glasses->left_edge() + glasses->right_edge() + glasses->local_thickness(), 0);

    // Writes through the analysis and reads the same place through the record, so a private copy
    // made during set-up would show.
    glasses->put(PIXEL(1, 2, 3), 4, 5);
    EXPECT_EQ(record->server_image()->item(4, 5), PIXEL(1, 2, 3)) << "one picture for record and analysis";
}

// Each case starts from a record with six sound values and spoils one. Set-up must neither throw
// nor drop the other five: it raises the error flag and treats the spoilt value as unset.
TEST(ProcGlassesSetUp, StoredValuesOutsideThePictureOrTheGreyRangeCountAsUnsetAndAreReported) {
    struct CASE {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*damage)(B_ZUSATZINFO&);
    };
    // The picture is 10 by 10, so columns and rows run from 0 to 9. An axis of 10 or an upper edge
    // of 12 therefore lies outside, and a lens box 11 wide cannot fit.
    const CASE cases[] = {
        {"axis one beyond the last column", [](B_ZUSATZINFO& z) { z.symmetry_axis = 10; }},
        {"negative axis", [](B_ZUSATZINFO& z) { z.symmetry_axis = -1; }},
        {"upper edge below the picture", [](B_ZUSATZINFO& z) { z.upper_edge = 12; }},
        {"lens width wider than the picture", [](B_ZUSATZINFO& z) { z.scheibenbreite_in_pixel = 11; }},
        {"lens height taller than the picture", [](B_ZUSATZINFO& z) { z.scheibenhoehe_in_pixel = 400; }},
        {"lower grey above 255", [](B_ZUSATZINFO& z) { z.bg_mingray = 300; }},
        {"negative upper grey", [](B_ZUSATZINFO& z) { z.bg_maxgray = -4; }},
    };
    for (const CASE& c : cases) {
        auto record = TEST_FRAME_RECORD::make(image_test::fox_image(10, 10, [](int, int) { return paper; }));
        record->stored.symmetry_axis = 5;
        record->stored.upper_edge = 3;
        record->stored.scheibenbreite_in_pixel = 4;
        record->stored.scheibenhoehe_in_pixel = 2;
        record->stored.bg_mingray = 100;
        record->stored.bg_maxgray = 200;
        // The damage comes after the sound values and before the analysis is made, since set-up is
        // where the stored values are read and checked.
        c.damage(record->stored);
        std::shared_ptr<PROC_GLASSES> glasses;
        // Bad stored data is no contract violation. It is reported through the error flag, and the
        // analysis stays usable.
        ASSERT_NO_THROW(glasses = glasses_of(*record)) << c.what;
        EXPECT_TRUE(glasses->has_error_occurred()) << c.what;
        const B_ZUSATZINFO& z = record->stored;
        // The expectation is derived from the record after the damage. A value that still equals
        // its sound setting must have been loaded; a changed one falls back to its unset value, 0
        // for measures and 255 for thresholds. With the axis spoilt to 10, the axis reads 0 while
        // the lens width still reads 4.
        EXPECT_EQ(glasses->symmetry_axis(), z.symmetry_axis == 5 ? 5 : 0) << c.what;
        EXPECT_EQ(glasses->upper_edge(), z.upper_edge == 3 ? 3 : 0) << c.what;
        EXPECT_EQ(glasses->scheibenbreite_in_pixel(), z.scheibenbreite_in_pixel == 4 ? 4 : 0) << c.what;
        EXPECT_EQ(glasses->scheibenhoehe_in_pixel(), z.scheibenhoehe_in_pixel == 2 ? 2 : 0) << c.what;
        EXPECT_EQ(glasses->background_lower_threshold(), z.bg_mingray == 100 ? 100 : 255) << c.what;
        EXPECT_EQ(glasses->background_upper_threshold(), z.bg_maxgray == 200 ? 200 : 255) << c.what;
    }
    // The largest values that still fit raise no error. A position must stay below the picture's
    // width, so 9 is its limit, but a lens box may be as wide as the picture, so 10 passes where
    // 11 was reported.
    auto sound = TEST_FRAME_RECORD::make(image_test::fox_image(10, 10, [](int, int) { return paper; }));
    sound->stored.symmetry_axis = 9;  // the last column
    sound->stored.scheibenbreite_in_pixel = 10;
    EXPECT_FALSE(glasses_of(*sound)->has_error_occurred());
}

// The record supplies a valid picture and no stored values, so the refusal cannot be blamed on a
// missing image.
TEST(ProcGlassesSetUp, RefusesARecordWithoutStoredValues) {
    class IMAGE_ONLY : public EXT_IMAGE {
    public:
        std::shared_ptr<IMAGE_PROCESSABLE> image = image_test::fox_image(4, 4, [](int, int) { return paper; });

    protected:
        // Keeps the picture owned by the record and hands out a shared pointer to it.
        std::shared_ptr<IMAGE_PROCESSABLE> held_server_image() override { return image; }
    } image_only;
    PROC_GLASSES glasses;
    EXPECT_THROW(glasses.make_with_ext_info(image_only), CONTRACT_VIOLATION);
}

// Tests the pixel classes of an analysis whose record has no lens colour, first without one and
// then with one set by hand. Frame and "maybe glass" must be exact opposites in both states.
TEST(ProcGlassesClasses, FrameAndMaybeGlassWithAndWithoutLensColour) {
    auto record = plain_record();
    record->stored.bg_mingray = 100;
    auto glasses = glasses_of(*record);
    // The first half of the loop means nothing if the record already carries a lens, so the test
    // stops here in that case.
    ASSERT_FALSE(glasses->is_lens_visible());
    struct CASE {
        PIXEL p;
        bool frame_without_lens, frame_with_lens;
    };
    const PIXEL lens(40, 40, 40);
    // The threshold comparison is strict: grey 100 at threshold 100 is not frame, while (99, 99,
    // 100) just below it is. The lens colour must match exactly: (40, 40, 40) leaves the frame
    // class once it is the lens, but (40, 40, 41) stays in it.
    for (const CASE& c : {CASE{PIXEL(99, 99, 100), true, true}, CASE{PIXEL(100, 100, 100), false, false},
                          CASE{lens, true, false}, CASE{PIXEL(40, 40, 41), true, true}}) {
        // The analysis is shared by all rounds and the previous one left a lens colour behind.
        // Without this reset the checks for "no lens" would run with a lens from the second round
        // on.
        glasses->reset_lens_pixel();
        EXPECT_EQ(glasses->is_frame(c.p), c.frame_without_lens) << c.p.red();
        EXPECT_EQ(glasses->is_maybe_glass(c.p), !c.frame_without_lens);
        EXPECT_EQ(glasses->is_glass(c.p), !c.frame_without_lens) << "without lens colour glass is background";
        glasses->put_new_lens_all_sectors_method2(lens);  // a uniform picture: nothing found, colour set
        EXPECT_EQ(glasses->is_frame(c.p), c.frame_with_lens) << c.p.red();
        EXPECT_EQ(glasses->is_maybe_glass(c.p), !c.frame_with_lens);
        EXPECT_EQ(glasses->n8_count(5, 5), 0) << "neighbour counts use the frame class";
    }
}

// Adding the three answers catches both kinds of mistake: 0 would be a gap between the classes and
// 2 an overlap. The pixel (40, 41, 40) misses the lens colour by one step of green and must fall
// back to a single other class.
TEST(ProcGlassesWithLens, ClassesAreDisjointAndLensPixelsAreNeitherFrameNorBackground) {
    auto record = plain_record();
    record->stored.bg_mingray = 100;
    record->stored.set_lens_rgb(40, 40, 40);
    auto glasses = glasses_of(*record);
    for (const PIXEL& p : {PIXEL(40, 40, 40), PIXEL(40, 41, 40), PIXEL(200, 200, 200), PIXEL(10, 10, 10)}) {
        const int classes = int(glasses->is_frame(p)) + int(glasses->is_glass(p)) + int(glasses->is_background(p));
        EXPECT_EQ(classes, 1) << p.red() << ',' << p.green();
    }
    // The stored lens colour carries no opacity of 200, so this pixel matches only if the
    // comparison leaves alpha out.
    PIXEL with_alpha(40, 40, 40);
    with_alpha.put_alpha(200);
    EXPECT_TRUE(glasses->is_glass(with_alpha)) << "alpha is ignored";
    EXPECT_FALSE(glasses->is_frame(PIXEL(40, 40, 40)));
}

// The key handler adds a step to the threshold and holds the result between 1 and 255: 250 + 25 =
// 275 becomes 255, and 10 - 25 = -15 becomes 1. Stored as 0, the level would read as unset, thus
// 255, at the next set-up.
TEST(ProcGlassesThresholds, KeysClampAndHandTheGreyLevelsToTheRecord) {
    struct CASE {
        int start, delta, expected;
    };
    // Not below 1: a stored 0 means "not set".
    for (const CASE& c :
         {CASE{250, 25, 255}, CASE{10, -25, 1}, CASE{1, -5, 1}, CASE{128, 5, 133}, CASE{128, -5, 123}}) {
        auto record = plain_record();
        record->stored.bg_mingray = c.start;
        record->stored.bg_maxgray = 240;
        auto glasses = glasses_of(*record);
        glasses->change_background_lower_threshold(c.delta);
        EXPECT_EQ(glasses->background_lower_threshold(), c.expected);
        EXPECT_EQ(glasses->image()->bg_threshold(), c.expected);
        // One key press must reach the record exactly once, with the levels in the order lower,
        // middle, upper.
        ASSERT_EQ(record->grays.size(), 1U);
        EXPECT_EQ(record->grays[0], (std::vector<int>{c.expected, 0, 240}));
    }
    auto record = plain_record();
    auto glasses = glasses_of(*record);
    // Unlike the keys, the setters do not clamp: a value outside 0 to 255 is a contract violation.
    EXPECT_THROW(glasses->set_background_lower_threshold(256), CONTRACT_VIOLATION);
    EXPECT_THROW(glasses->set_background_upper_threshold(-1), CONTRACT_VIOLATION);
}

// The lens band has grey 113, above the threshold of 100, so by brightness alone it would be
// flattened with the background. It survives because its colour is the stored lens colour.
TEST(ProcGlassesBackground, ThresholdBackgroundFlattensTheBackgroundAndSparesFrameAndLens) {
    const auto colour = [](int r, int c) {
        if (c < 10) return PIXEL(20, 20, 20);       // frame
        if (c < 20) return PIXEL(90, 160, 90);      // lens colour, grey 113
        return PIXEL(200 + r % 20, 210, 220);       // background
    };
    auto record = frame_record(colour, 30, 10);
    record->stored.bg_mingray = 100;
    record->stored.set_lens_rgb(90, 160, 90);
    auto glasses = glasses_of(*record);
    glasses->threshold_background(1.0);
    // The samples lie in the middle of the three bands of ten columns. Frame and lens keep their
    // colours, and the background pixel (203, 210, 220) becomes the threshold grey, 100 in all
    // channels.
    EXPECT_EQ(glasses->item(3, 5), PIXEL(20, 20, 20));
    EXPECT_EQ(glasses->item(3, 15), PIXEL(90, 160, 90));
    EXPECT_EQ(glasses->item(3, 25), PIXEL(100, 100, 100));

    // A lower threshold of 0 can be set, but flattening with it is refused. The same goes for a
    // grey level of 256 handed directly to the cleaning.
    auto unset = plain_record();
    auto zero = glasses_of(*unset);
    zero->set_background_lower_threshold(0);
    EXPECT_THROW(zero->threshold_background(1.0), CONTRACT_VIOLATION);
    EXPECT_THROW(glasses->clean_background(0, 256, 0, 1.0), CONTRACT_VIOLATION);
}

// After the background is flattened, specks of grain past the threshold (a
// pixel, two side by side) take its grey; the frame, the lens and a lone
// pixel of the lens's colour (darker than the threshold) stay.
TEST(ProcGlassesBackground, GrainSpecksTakeTheBackgroundsGrey) {
    // The lens has the same mean grey, 60, as the specks below, and both are darker than the
    // threshold. Brightness cannot tell them apart, so the lone lens pixel at row 5, column 23 can
    // be spared only by its colour.
    const PIXEL lens(40, 60, 80);
    const auto colour = [&](int r, int c) {
        if (c < 10) return PIXEL(20, 20, 20);  // frame
        if (c < 20 || (r == 5 && c == 23)) return lens;
        // The pixel in row 3 stands alone, and those in rows 6 and 7 touch at a corner.
        if ((r == 3 && c == 25) || (r == 6 && c == 27) || (r == 7 && c == 28)) return PIXEL(60, 60, 60);
        return PIXEL(200 + r % 20, 210, 220);  // background
    };
    auto record = frame_record(colour, 30, 10);
    record->stored.bg_mingray = 100;
    record->stored.set_lens_rgb(lens.red(), lens.green(), lens.blue());
    auto glasses = glasses_of(*record);
    // Flattening must come first: it leaves the specks, which are darker than 100, and gives their
    // surroundings the grey they are then expected to take.
    glasses->threshold_background(1.0);
    glasses->clear_grain_specks();
    for (const auto& [r, c] : {std::pair{3, 25}, std::pair{6, 27}, std::pair{7, 28}})
        EXPECT_EQ(glasses->item(r, c), PIXEL(100, 100, 100)) << r << "," << c;
    EXPECT_EQ(glasses->item(3, 5), PIXEL(20, 20, 20));
    EXPECT_EQ(glasses->item(3, 15), lens);
    EXPECT_EQ(glasses->item(5, 23), lens);
}

// The height wins when both sizes are known: 120 pixels / 40 mm = 3, although the width would give
// 200 / 50 = 4. The width serves when the height is 0, and with neither known the scale is 0 and
// not a division by zero.
TEST(ProcGlassesScale, FromLensHeightElseFromLensWidth) {
    struct CASE {
        double height_mm, width_mm, expected;
    };
    for (const CASE& c : {CASE{0.0, 50.0, 4.0}, CASE{40.0, 50.0, 3.0}, CASE{0.0, 0.0, 0.0}}) {
        // The picture is made large enough for a lens box of 200 by 120, since measures that do
        // not fit would count as unset.
        auto record = plain_record(300, 200);
        record->stored.scheibenbreite_in_pixel = 200;
        record->stored.scheibenhoehe_in_pixel = 120;
        record->lens_height_mm = c.height_mm;
        record->lens_width_mm = c.width_mm;
        EXPECT_DOUBLE_EQ(glasses_of(*record)->scale_in_pixels_per_mm(), c.expected);
    }
}

// The steps build on one another, because each transform starts from the measures the previous one
// left.
TEST(ProcGlassesMeasures, FollowScalingAndShifting) {
    auto record = plain_record(400, 100);
    record->stored.symmetry_axis = 201;
    record->stored.scheibenbreite_in_pixel = 399;
    record->stored.upper_edge = 41;
    record->stored.scheibenhoehe_in_pixel = 60;
    auto glasses = glasses_of(*record);
    glasses->scale_pixel_measures(1.0, 1.0);
    EXPECT_EQ(glasses->scheibenbreite_in_pixel(), 399);
    // The setter accepts 400, the full width of the picture. The next scaling pulls it back to
    // 399, even with a factor of 1.
    glasses->set_scheibenbreite_in_pixel(400);
    glasses->scale_pixel_measures(1.0, 1.0);
    EXPECT_EQ(glasses->scheibenbreite_in_pixel(), 399) << "held below the width by the scaling";

    // Scaling the picture scales its measures too, with halves rounded up: 41 becomes 20.5 and
    // then 21. The lens width is rounded first and limited afterwards, against the new width of
    // 200.
    glasses->scale(0.5);
    EXPECT_EQ(glasses->width(), 200);
    EXPECT_EQ(glasses->symmetry_axis(), 101) << "nearest(100.5)";
    EXPECT_EQ(glasses->upper_edge(), 21);
    EXPECT_EQ(glasses->scheibenbreite_in_pixel(), 199) << "nearest(199.5) = 200, held at width - 1";
    EXPECT_EQ(glasses->scheibenhoehe_in_pixel(), 30);

    // An axis of 5 is smaller than the shift of 10, so it would land at -5 and must be held at 0.
    // The upper edge moves from 21 to 24.
    glasses->set_symmetry(5);
    glasses->move(-10, 3);  // the picture shifted left: measures shift by dx = 10, dy = -3
    EXPECT_EQ(glasses->symmetry_axis(), 0);
    EXPECT_EQ(glasses->upper_edge(), 24);
    EXPECT_EQ(glasses->scheibenbreite_in_pixel(), 199) << "box sizes are not shifted";
    EXPECT_THROW(glasses->scale_pixel_measures(0.0, 1.0), CONTRACT_VIOLATION);
}

// The rows follow 290 minus the grey, held at 240 at most: grey 60 gives 230 and 254 gives 36,
// while 0 and 50 both reach the limit. A lighter lens is thus less opaque.
TEST(ProcGlassesWithLens, LensOpacityFromTheLensGrey) {
    for (auto [grey, alpha] : std::vector<std::pair<int, int>>{
             {0, 240}, {50, 240}, {60, 230}, {100, 190}, {150, 140}, {200, 90}, {254, 36}}) {
        EXPECT_EQ(PROC_GLASSES_WITH_LENS::lens_alpha_from(PIXEL(grey, grey, grey)), alpha) << grey;
    }
}

// An opacity of 0 in the lens colour means none was chosen, and the reduction derives one from the
// grey. A chosen opacity is kept: grey 40 alone would give 240, but with 128 preset the result is
// 128.
TEST(ProcGlassesWithLens, ReductionGivesTheLensColourItsOpacity) {
    struct CASE {
        int grey, preset_alpha, expected_alpha;
    };
    for (const CASE& c : {CASE{40, 0, 240}, CASE{200, 0, 90}, CASE{40, 128, 128}}) {
        const PIXEL lens(c.grey, c.grey, c.grey);
        // Squares of 4 by 4 pixels alternate between lens and near-black frame, so both classes
        // occur all over the picture and survive a reduction to half size.
        auto record = frame_record(
            [&](int r, int col) { return (r / 4 + col / 4) % 2 ? lens : PIXEL(10, 10, 10); }, 40, 40);
        // With the threshold at 230, even the lens of grey 200 is darker than the background
        // level.
        record->stored.bg_mingray = 230;
        record->stored.set_lens_rgb(c.grey, c.grey, c.grey);
        auto glasses = std::dynamic_pointer_cast<PROC_GLASSES_WITH_LENS>(record->proc_image());
        ASSERT_NE(glasses, nullptr);
        if (c.preset_alpha != 0) {
            PIXEL preset = lens;
            preset.put_alpha(c.preset_alpha);
            glasses->put_new_lens_all_sectors_method2(preset);
        }
        glasses->reduce_with_alpha(0.5);
        EXPECT_EQ(glasses->lens_pixel().alpha(), c.expected_alpha) << c.grey;
        EXPECT_EQ(glasses->width(), 20);
        EXPECT_TRUE(glasses->has_external_alpha());
    }
    // A factor of 1.0 would not make the picture smaller and is refused.
    auto record = plain_record();
    record->stored.set_lens_rgb(40, 40, 40);
    auto glasses = glasses_of(*record);
    EXPECT_THROW(glasses->reduce_with_alpha(1.0), CONTRACT_VIOLATION);
}

// A photograph on a dark background is worked on as its negative: the lens
// colour turns with the pixels, so lens pixels stay lens pixels, and the
// opacity still follows the lens colour the photograph shows.
TEST(ProcGlassesPolarity, TheLensColourTurnsWithThePixels) {
    // Each channel is taken from 255, so 40, 90, 200 becomes 215, 165, 55. White stands for "no
    // lens" and must stay white. Black would turn into that white and so lose the lens, hence 254.
    struct CASE {
        PIXEL colour, inverted;
    };
    const CASE cases[] = {{PIXEL(40, 90, 200), PIXEL(215, 165, 55)},
                          {PIXEL(255, 255, 255), PIXEL(255, 255, 255)},  // no lens stays no lens
                          {PIXEL(0, 0, 0), PIXEL(254, 254, 254)}};        // black never reads as "none"
    for (const CASE& c : cases) {
        PIXEL with_alpha = c.colour;
        with_alpha.put_alpha(77);
        const PIXEL inverted = PROC_GLASSES::inverted_lens_colour(with_alpha);
        EXPECT_TRUE(inverted.has_same_rgb(c.inverted)) << c.colour.gray();
        EXPECT_EQ(inverted.alpha(), 77) << "alpha kept";
    }

    const PIXEL lens(40, 90, 200);
    // The upper ten rows are lens, so the pixel at (0, 0) used below is a lens pixel.
    auto record = frame_record([&](int r, int) { return r < 10 ? lens : PIXEL(240, 240, 240); }, 20, 20);
    record->stored.bg_mingray = 100;
    record->stored.bg_dark = true;
    record->stored.set_lens_rgb(lens.red(), lens.green(), lens.blue());
    auto glasses = std::dynamic_pointer_cast<PROC_GLASSES_WITH_LENS>(record->proc_image());
    ASSERT_NE(glasses, nullptr);
    // Taken before the turn for comparison: the inverted colour has a different grey and would
    // give another opacity.
    const int shown_alpha = glasses->lens_alpha();
    // The record says the background is dark, so this call inverts the picture. Pixels and lens
    // colour must turn together, or the exact colour match would no longer find the lens.
    glasses->bring_into_polarity();
    ASSERT_TRUE(glasses->is_negative());
    EXPECT_TRUE(glasses->lens_pixel().has_same_rgb(lens.complement()));
    EXPECT_TRUE(glasses->is_glass(glasses->item(0, 0))) << "the inverted lens pixels are lens";
    EXPECT_TRUE(glasses->shown_lens_pixel().has_same_rgb(lens));
    // A colour given as the photograph shows it is converted to the polarity worked in: 255 - 200
    // = 55 and 255 - 40 = 215.
    EXPECT_TRUE(glasses->in_present_polarity(PIXEL(200, 40, 40)).has_same_rgb(PIXEL(55, 215, 215)));
    EXPECT_EQ(glasses->lens_alpha(), shown_alpha) << "the opacity of the lens the photograph shows";
    // Inverting a second time must restore both the pixels and the lens colour exactly.
    glasses->negative();
    EXPECT_TRUE(glasses->lens_pixel().has_same_rgb(lens));
    EXPECT_TRUE(glasses->item(0, 0).has_same_rgb(lens));
}
