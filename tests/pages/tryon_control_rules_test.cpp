// The rules of the try-on page's controls at their boundaries: frame
// pictures by transmission time and fitted on a copy, the frame data text,
// the lens rules, the name of a saved try-on picture and the photo button's
// line break.
#include <gtest/gtest.h>

#include "../imaging/image_test_support.h"
#include "pages/tryon_control_rules.h"
#include "settings/text_encoding.h"

using RULES = TRYON_CONTROL_RULES;

namespace {

// Initialising this constant registers the environment as a side effect, before main starts the
// tests. GoogleTest owns the object and deletes it, so the pointer kept here must not be deleted.
const auto* const fox_environment = ::testing::AddGlobalTestEnvironment(
    new image_test::FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

// The outlet is left at its default, which the "outlet empty" row below relies on. The price
// carries its own trailing space: the expected texts show no other separator between it and the
// stock note.
RULES::FRAME_INFO sample_frame() {
    RULES::FRAME_INFO info;
    info.collection = "Sola";
    info.prod_id = "4711-C2";
    info.lens_width = 52;
    info.lens_height = 40;
    info.bridge = 18;
    info.temple = 140;
    info.unit = "mm";
    info.price = "EUR 89.00 ";
    info.stock_first = true;
    info.stock = 3;
    info.shop = "a";
    return info;
}

}  // namespace

// ---- frame panel

TEST(FramePanelRules, PicturesNeedLessThanTenSeconds) {
    // Negative times count as fast too; the limit itself is excluded, so 9 passes and 10 does not.
    EXPECT_TRUE(RULES::is_fast_transmission(-1));
    EXPECT_TRUE(RULES::is_fast_transmission(0));
    EXPECT_TRUE(RULES::is_fast_transmission(9));
    EXPECT_FALSE(RULES::is_fast_transmission(10));
    EXPECT_FALSE(RULES::is_fast_transmission(11));
}

// The factor is the smaller of the two side ratios, so the picture touches the box on one side and
// stays within it on the other. For 100 x 50 in 300 x 112 the ratios are 3 and 2.24, giving 2.24.
// A side of 0 is divided as if it were 1: 30 x 0 gives 10 and 112, so 10.
TEST(FramePanelRules, FitFactorKeepsAspectAndCountsThinSidesAsOne) {
    struct CASE {
        int w, h, box_w, box_h;
        double factor;
    };
    for (const CASE& c : {CASE{100, 50, 300, 112, 2.24}, CASE{600, 100, 300, 112, 0.5}, CASE{0, 50, 300, 112, 2.24},
                          CASE{1, 1, 300, 112, 112.0}, CASE{30, 0, 300, 112, 10.0}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_DOUBLE_EQ(RULES::fit_factor(c.w, c.h, c.box_w, c.box_h), c.factor);
    }
}

TEST(FramePanelRules, SmallPictureIsEnlargedToTouchTheBoxOnACopy) {
    const auto picture = image_test::fox_image(30, 10, image_test::pattern);
    // The pixels are recorded before the fit because an in-place scaling would change the caller's
    // picture, which the size checks on the result alone would not reveal.
    const std::string before = picture->pix_string();
    const auto fitted = RULES::fitted_copy(*picture, 300, 112);
    ASSERT_NE(fitted, nullptr);
    // The ratios are 300 / 30 = 10 and 112 / 10 = 11.2. The width limits, so the height becomes
    // 100 and not 112.
    EXPECT_EQ(fitted->width(), 300);
    EXPECT_EQ(fitted->height(), 100);
    EXPECT_NE(fitted.get(), picture.get());
    EXPECT_EQ(picture->width(), 30);
    EXPECT_EQ(picture->pix_string(), before);
}

TEST(FramePanelRules, LargePictureShrinksToTheBoxHeight) {
    const auto picture = image_test::fox_image(200, 224, image_test::pattern);
    const auto fitted = RULES::fitted_copy(*picture, 300, 112);
    ASSERT_NE(fitted, nullptr);
    // Here the height limits: 112 / 224 = 0.5 is below 300 / 200 = 1.5, and 200 x 0.5 = 100.
    EXPECT_EQ(fitted->width(), 100);
    EXPECT_EQ(fitted->height(), 112);
}

TEST(FramePanelRules, RepeatedFitsLeaveTheSharedPictureAsItWas) {
    const auto picture = image_test::fox_image(40, 20, image_test::pattern);
    const std::string before = picture->pix_string();
    for (int k = 0; k < 10; ++k) {
        // Alternating box widths make the fit enlarge (factor 5.6) and shrink (factor 0.5) in
        // turn. If the source were scaled, its pixels would degrade from round to round.
        const auto fitted = RULES::fitted_copy(*picture, k % 2 == 0 ? 300 : 20, 112);
        ASSERT_NE(fitted, nullptr);
    }
    EXPECT_EQ(picture->width(), 40);
    EXPECT_EQ(picture->height(), 20);
    EXPECT_EQ(picture->pix_string(), before);
}

TEST(FramePanelRules, NoPictureWithoutAreaOrBeforeLayout) {
    const auto picture = image_test::fox_image(40, 20, image_test::pattern);
    // A box side of zero yields null, so callers have to test the result before using it. The same
    // holds for an empty picture, although fit_factor would still give a factor for it by counting
    // its sides as 1.
    EXPECT_EQ(RULES::fitted_copy(*picture, 0, 112), nullptr);
    EXPECT_EQ(RULES::fitted_copy(*picture, 300, 0), nullptr);
    const IMAGE_IN_FOX empty;
    EXPECT_EQ(RULES::fitted_copy(empty, 300, 112), nullptr);
}

TEST(FramePanelRules, AThinPictureKeepsOnePixelAcross) {
    const auto picture = image_test::fox_image(400, 1, image_test::pattern);
    const auto fitted = RULES::fitted_copy(*picture, 10, 112);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->width(), 10);
    // The factor is 10 / 400 = 0.025, which would leave the height far below one pixel; it is held
    // at 1 so that the copy still has an area.
    EXPECT_EQ(fitted->height(), 1);
}

TEST(FrameInfoText, ComposedPieceByPiece) {
    EXPECT_EQ(RULES::frame_info_text(sample_frame()),
              "Sola\n\nModell:4711-C2\nScheibenmaß: 52x40mm\nStegweite: 18mm\nBügellänge: 140mm\n\nEUR 89.00 vorrätig !");
}

TEST(FrameInfoText, TableOfSettingsAndValues) {
    struct CASE {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(RULES::FRAME_INFO&);
        const char* ending;
    };
    // The stock note needs both stock_first and a stock above zero. Then an empty outlet, or one
    // equal to the shop, gives the in-stock wording; another outlet gives the shop's name, or
    // nothing if the shop is empty. The comparison is case-sensitive. A missing price drops its
    // text but keeps the blank line before it.
    const CASE cases[] = {
        {"outlet empty", [](RULES::FRAME_INFO&) {}, "\n\nEUR 89.00 vorrätig !"},
        {"outlet equal", [](RULES::FRAME_INFO& i) { i.outlet = "a"; }, "\n\nEUR 89.00 vorrätig !"},
        {"outlet other case", [](RULES::FRAME_INFO& i) { i.outlet = "A"; }, "\n\nEUR 89.00 Laden: a"},
        {"other outlet, no shop", [](RULES::FRAME_INFO& i) { i.outlet = "A", i.shop = ""; }, "\n\nEUR 89.00 "},
        {"stock 0", [](RULES::FRAME_INFO& i) { i.stock = 0; }, "\n\nEUR 89.00 "},
        {"stock first off", [](RULES::FRAME_INFO& i) { i.stock_first = false; }, "\n\nEUR 89.00 "},
        {"price off", [](RULES::FRAME_INFO& i) { i.price.reset(); }, "140mm\n\nvorrätig !"},
        {"price and stock off",
         [](RULES::FRAME_INFO& i) {
             i.price.reset();
             i.stock_first = false;
         },
         "140mm\n\n"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sample for each row keeps one row's change from leaking into the next.
        RULES::FRAME_INFO info = sample_frame();
        c.change(info);
        const std::string text = RULES::frame_info_text(info);
        const std::string ending = c.ending;
        // Without this stop a text shorter than the ending would make the unsigned subtraction
        // below wrap round, and substr would throw instead of reporting a plain mismatch.
        ASSERT_GE(text.size(), ending.size());
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    }
}

TEST(FrameInfoText, UnitGluedOnAndZeroMeasuresNotSpecified) {
    RULES::FRAME_INFO info = sample_frame();
    info.unit = "cm";
    // A zero measure prints as kA with the unit still attached, so a zero height gives 52xkAcm
    // while the width beside it stays a number.
    info.lens_height = 0;
    info.temple = 0;
    info.price.reset();
    info.stock_first = false;
    EXPECT_EQ(RULES::frame_info_text(info),
              "Sola\n\nModell:4711-C2\nScheibenmaß: 52xkAcm\nStegweite: 18cm\nBügellänge: kAcm\n\n");
}

// ---- lens controls

TEST(LensRules, SliderZeroAndOneGiveAlphaOne) {
    // Zero is raised to 1; from 1 upwards the slider value is the alpha.
    EXPECT_EQ(RULES::lens_alpha(0), 1);
    EXPECT_EQ(RULES::lens_alpha(1), 1);
    EXPECT_EQ(RULES::lens_alpha(2), 2);
    EXPECT_EQ(RULES::lens_alpha(255), 255);
}

TEST(LensRules, FullPutOnWithoutAStoredLensColour) {
    struct CASE {
        const char* what;
        RULES::TINT_CHANGE change;
        bool full;
    };
    // A light tint at a low alpha on a confirmed lens re-tints in place.
    const RULES::TINT_CHANGE light{false, 0, 200, true, 200, 200, 80, false};
    // Starting from a copy of the light case, a row alters one field, so an expected true can be
    // put down to that field alone.
    auto with = [&](auto change) {
        RULES::TINT_CHANGE c = light;
        change(c);
        return c;
    };
    // Any single condition is enough: alpha above 130, a previous or new grey below 150, an
    // unconfirmed lens or a named colour. The pairs 130/131 and 150/149 pin the exact edges.
    const CASE cases[] = {
        {"light", light, false},
        {"alpha 130", with([](auto& c) { c.alpha = 130; }), false},
        {"alpha 131", with([](auto& c) { c.alpha = 131; }), true},
        {"new grey 150", with([](auto& c) { c.new_grey = 150; }), false},
        {"new grey 149", with([](auto& c) { c.new_grey = 149; }), true},
        {"previous grey 149", with([](auto& c) { c.previous_grey = 149; }), true},
        {"unconfirmed lens", with([](auto& c) { c.active_confirmed = false; }), true},
        {"named colour", with([](auto& c) { c.from_combo = true; }), true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RULES::needs_full_put_on(c.change), c.full);
    }
}

TEST(LensRules, WithAStoredLensColourOnlyItsGreyAgainstTheThresholdDecides) {
    // Dark greys, alpha 250, an unconfirmed lens and a named colour would each force a full put-on
    // if no colour were stored. With one stored they are ignored: grey 100 against threshold 100
    // does not force it, 101 does.
    RULES::TINT_CHANGE dark_named{true, 100, 100, false, 10, 10, 250, true};
    EXPECT_FALSE(RULES::needs_full_put_on(dark_named));
    dark_named.stored_grey = 101;
    EXPECT_TRUE(RULES::needs_full_put_on(dark_named));
}

TEST(LensRules, QuickSlideBelowADistanceOfFifty) {
    struct CASE {
        bool stored;
        int stored_grey, threshold, last, value;
        bool quick;
    };
    // The distance counts in both directions: from 80, the values 129 and 31 are 49 away and
    // quick, 130 and 30 are 50 away and not. A stored grey below the threshold makes even a jump
    // of 175 quick. At equality the distance decides again, so 120 is quick and 255 is not.
    for (const CASE& c : {CASE{false, 0, 0, 80, 129, true}, CASE{false, 0, 0, 80, 130, false},
                          CASE{false, 0, 0, 80, 31, true}, CASE{false, 0, 0, 80, 30, false},
                          CASE{true, 99, 100, 80, 255, true}, CASE{true, 100, 100, 80, 255, false},
                          CASE{true, 100, 100, 80, 120, true}}) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.stored_grey << " " << c.last << " " << c.value);
        EXPECT_EQ(RULES::is_quick_slide(c.stored, c.stored_grey, c.threshold, c.last, c.value), c.quick);
    }
}

TEST(LensRules, BrightListFromGrey150AndBlackTextFromGrey128) {
    EXPECT_TRUE(RULES::is_bright_lens(150));
    EXPECT_FALSE(RULES::is_bright_lens(149));
    // The argument is a background grey and the result the text colour: black from 128 upwards,
    // white below.
    EXPECT_EQ(RULES::button_text_pixel(128).gray(), 0);
    EXPECT_EQ(RULES::button_text_pixel(127).gray(), 255);
}

// ---- saved try-on picture

TEST(PrintFileName, TableOfNames) {
    struct CASE {
        const char* surname;
        int hour, minute, second, ms;
        const char* prod_id;
        const char* name;
    };
    // A surname takes precedence over the time. Without one the time is written on a 12-hour
    // clock, where hours 0 and 12 both become 12 and differ by AM and PM; minutes and seconds are
    // padded to two digits, hour and milliseconds are not. Dots, blanks, slashes and tabs each
    // become one underscore, so no path separator survives in these names, while a colon stays.
    // The hyphen before the product id is written even when the id is empty.
    for (const CASE& c : {
             CASE{"Dr. Meier", 9, 0, 0, 0, "4711-C2", "Dr__Meier-4711-C2.jpg"},
             CASE{"van der Berg", 9, 0, 0, 0, "-05", "van_der_Berg--05.jpg"},
             CASE{"", 14, 5, 9, 500, "4711-C2", "2_05_09_500_PM-4711-C2.jpg"},
             CASE{"", 0, 0, 7, 5, "4711-C2", "12_00_07_5_AM-4711-C2.jpg"},
             CASE{"", 12, 30, 0, 0, "", "12_30_00_0_PM-.jpg"},
             CASE{"Meier", 9, 0, 0, 0, "", "Meier-.jpg"},
             CASE{"a/../b", 9, 0, 0, 0, "1-2", "a____b-1-2.jpg"},
             CASE{"Ko:ch\tx", 9, 0, 0, 0, "../x", "Ko:ch_x-___x.jpg"},
         }) {
        SCOPED_TRACE(c.surname);
        EXPECT_EQ(RULES::print_file_name(c.surname, c.hour, c.minute, c.second, c.ms, c.prod_id), c.name);
    }
}

TEST(PrintFileName, FurtherPrintsOfANameAreNumberedBeforeTheExtension) {
    struct CASE {
        int number;
        const char* name;
    };
    // Number 1 adds no suffix, so a first print has the same name as a call without a number.
    for (const CASE& c : {CASE{1, "Dr__Meier-4711-C2.jpg"}, CASE{2, "Dr__Meier-4711-C2_2.jpg"},
                          CASE{17, "Dr__Meier-4711-C2_17.jpg"}}) {
        EXPECT_EQ(RULES::print_file_name("Dr. Meier", 9, 0, 0, 0, "4711-C2", c.number), c.name);
    }
    EXPECT_EQ(RULES::print_file_name("", 12, 30, 0, 0, "", 3), "12_30_00_0_PM-_3.jpg");
    std::string surname(300, 'x');
    const std::string name = RULES::print_file_name(surname, 9, 0, 0, 0, "4711-C2", 2);
    // Plain ASCII can be cut at any byte, so the shortened name fills the limit exactly.
    EXPECT_EQ(name.size(), RULES::max_file_name_bytes);
    EXPECT_EQ(name.substr(name.size() - 14), "-4711-C2_2.jpg") << "the base gives way, the number stays";
}

TEST(PrintFileName, OverLongNameIsCutInTheBaseOnACharacterBoundary) {
    std::string surname;
    for (int k = 0; k < 200; ++k) surname += "ä";  // 400 bytes
    const std::string name = RULES::print_file_name(surname, 9, 0, 0, 0, "4711-C2");
    EXPECT_LE(name.size(), RULES::max_file_name_bytes);
    EXPECT_TRUE(text::is_valid_utf8(name));
    // The twelve bytes of product id and extension are kept whole; only the surname is shortened.
    // It keeps 242 bytes, and one more two-byte letter would bring the name to 256.
    EXPECT_EQ(name.substr(name.size() - 12), "-4711-C2.jpg");
    EXPECT_EQ(name.size(), 254u);  // 121 umlauts fit beside the tail, a 122nd would not
}

// ---- photo button

TEST(PhotoButtonText, BrokenInTwoFromFontThirteenInA230PixelColumn) {
    const std::string text = "Neues Foto mit Brille";
    EXPECT_EQ(RULES::photo_button_text(text, 230, 12), text);
    const std::string two_lines = RULES::photo_button_text(text, 230, 13);
    // Just the presence of a break is checked, not the place where it falls.
    EXPECT_NE(two_lines.find('\n'), std::string::npos);
    // A column width of zero leaves the text whole, even at a font size that breaks it at 230.
    EXPECT_EQ(RULES::photo_button_text(text, 0, 13), text);
}
