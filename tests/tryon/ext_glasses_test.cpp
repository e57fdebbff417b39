// The frame record without a database: the guarded writers of the stored
// analysis values, the processing marks and the lens box tests, prices and
// the length unit, and the analysis image made on a picture given to the
// record.
#include <gtest/gtest.h>

#include <optional>

#include "../imaging/image_test_support.h"
#include "colour/color.h"
#include "database/mysql_db.h"
#include "settings/contract.h"
#include "tryon/analysis/proc_glasses_with_lens.h"
#include "tryon/records/ext_glasses.h"

namespace {

// Registered during static initialisation, ahead of the first test, and owned by googletest from
// then on.
const auto* const fox_environment = ::testing::AddGlobalTestEnvironment(
    new image_test::FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

// A record on a connection that is never opened: the writers work on the
// row objects only.
class ExtGlassesRecord : public ::testing::Test {
protected:
    // Members are initialised in this order, and it matters: the record needs the connection, and
    // z refers into the record. googletest builds a new fixture for each test, so every test
    // starts with unset values and overwriting off.
    MYSQL_DB db;
    std::shared_ptr<EXT_GLASSES> record = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());
    // Through this reference the tests set and read stored values directly, past the guarded
    // writers.
    B_ZUSATZINFO& z = record->zusatzinfo();

    std::vector<int> grays() const { return {z.bg_mingray, z.bg_medgray, z.bg_maxgray}; }
};

}  // namespace

TEST_F(ExtGlassesRecord, GreyLevelsAreGuardedOneByOne) {
    struct CASE {
        bool overwrite;
        std::vector<int> stored, given, expected;
    };
    // A level of 0 counts as unset. In the first case the stored 15 therefore stays, while the
    // zeros on either side take 10 and 30: the guard decides for each level, not for the three
    // together.
    const CASE cases[] = {
        {false, {0, 15, 0}, {10, 20, 30}, {10, 15, 30}},
        {true, {0, 15, 0}, {10, 20, 30}, {10, 20, 30}},
        {false, {5, 6, 7}, {10, 20, 30}, {5, 6, 7}},
        {false, {0, 0, 0}, {30, 200, 30}, {30, 200, 30}},  // the middle level is free
        // A lower level pushed above the upper one raises the upper to it.
        {true, {100, 0, 120}, {180, 0, 120}, {180, 0, 180}},
        {false, {0, 0, 0}, {40, 0, 30}, {40, 0, 40}},
        {true, {250, 0, 250}, {255, 0, 250}, {255, 0, 255}},
    };
    for (const CASE& c : cases) {
        z.bg_mingray = c.stored[0];
        z.bg_medgray = c.stored[1];
        z.bg_maxgray = c.stored[2];
        record->set_overwrite(c.overwrite);
        record->set_gray(c.given[0], c.given[1], c.given[2]);
        EXPECT_EQ(grays(), c.expected) << c.given[0] << ' ' << c.given[1] << ' ' << c.given[2];
    }
    // The lower and upper level must lie in 0 to 255. A value outside is a caller's error and
    // throws; it is not clipped.
    EXPECT_THROW(record->set_gray(-1, 0, 10), CONTRACT_VIOLATION);
    EXPECT_THROW(record->set_gray(0, 0, 256), CONTRACT_VIOLATION);
    EXPECT_THROW(record->set_gray(256, 0, 256), CONTRACT_VIOLATION);
}

TEST_F(ExtGlassesRecord, SingleValuesAreWrittenWhenUnsetOrWhileOverwriting) {
    struct CASE {
        const char* what;
        // The pointer leads to the stored field and the function to its writer, so one loop can
        // run the same steps on all five values. The lambdas capture nothing, which lets them
        // convert to plain function pointers.
        int* field;
        void (*write)(EXT_GLASSES&, int);
    };
    const CASE cases[] = {
        {"symmetry", &z.symmetry_axis, [](EXT_GLASSES& r, int v) { r.set_symmetry(v); }},
        {"upper edge", &z.upper_edge, [](EXT_GLASSES& r, int v) { r.set_upper_edge(v); }},
        {"lens width", &z.scheibenbreite_in_pixel, [](EXT_GLASSES& r, int v) { r.set_scale_horizontal(v); }},
        {"lens height", &z.scheibenhoehe_in_pixel, [](EXT_GLASSES& r, int v) { r.set_scale_vertical(v); }},
        {"frame grey", &z.fg_gray90, [](EXT_GLASSES& r, int v) { r.set_fg_gray90(v); }},
    };
    for (const CASE& c : cases) {
        struct STEP {
            int stored;
            bool overwrite;
            int expected;
        };
        // Only a stored value with overwriting off resists the new 120. A zero is filled in either
        // way.
        for (const STEP& s : {STEP{118, false, 118}, STEP{118, true, 120}, STEP{0, false, 120}, STEP{0, true, 120}}) {
            *c.field = s.stored;
            record->set_overwrite(s.overwrite);
            c.write(*record, 120);
            EXPECT_EQ(*c.field, s.expected) << c.what << " stored " << s.stored << " overwrite " << s.overwrite;
        }
    }
    EXPECT_THROW(record->set_symmetry(-1), CONTRACT_VIOLATION);
    EXPECT_THROW(record->set_upper_edge(-1), CONTRACT_VIOLATION);
    EXPECT_THROW(record->set_scale_horizontal(-1), CONTRACT_VIOLATION);
    EXPECT_THROW(record->set_scale_vertical(-1), CONTRACT_VIOLATION);
    EXPECT_THROW(record->set_thickness(-0.5), CONTRACT_VIOLATION);
}

TEST_F(ExtGlassesRecord, RealValuesKeepSixDigitsAndAGreyHueOfMinusOne) {
    // Six significant digits are kept, so 2.3456789 becomes 2.34568.
    record->set_thickness(2.3456789);
    EXPECT_FLOAT_EQ(z.thickness, 2.34568F);
    record->set_fg_hue(-1.0);
    EXPECT_EQ(z.fg_hue, -1.0F) << "a grey frame has no hue";
    // Overwriting is off, so this write is refused: -1 is a stored result for grey, not a sign
    // that the hue is missing.
    record->set_fg_hue(2.0);
    EXPECT_EQ(z.fg_hue, -1.0F) << "-1 is a set value";
}

TEST_F(ExtGlassesRecord, LensBoxDerivesTheProductsLensHeight) {
    B_PRODUKT& p = record->produkt();
    p.scheibenbreite = 50;
    // Set directly, so that the width writer finds a pixel height to work with. The product's
    // height is the pixel height times the product's width over the pixel width, with the fraction
    // dropped or rounded to 33 here.
    z.scheibenhoehe_in_pixel = 30;
    record->set_scale_horizontal(45);
    EXPECT_EQ(z.scheibenbreite_in_pixel, 45);
    EXPECT_EQ(p.scheibenhoehe, 33) << "30 x 50 / 45 = 33.3";

    // Height 30 is already stored, so 36 would be refused without overwriting.
    record->set_overwrite(true);
    record->set_scale_vertical(36);
    EXPECT_EQ(p.scheibenhoehe, 40) << "36 x 50 / 45";

    // The value 7 is one that none of the following calls would derive, so it shows whether the
    // product was touched.
    p.scheibenhoehe = 7;
    record->set_scale_horizontal(0);
    EXPECT_EQ(z.scheibenbreite_in_pixel, 0) << "written when allowed";
    EXPECT_EQ(p.scheibenhoehe, 7) << "no divisor: the product stays";
    record->set_scale_vertical(30);
    EXPECT_EQ(p.scheibenhoehe, 7) << "no stored lens width: the product stays";

    // With 30, 50 and 45 all present the height would come out as 33 again; the manufacturer's
    // flag alone prevents it, from both writers.
    record->hersteller().erfasst_gestell_hoehe = true;
    z.scheibenbreite_in_pixel = 45;
    record->set_scale_vertical(30);
    record->set_scale_horizontal(45);
    EXPECT_EQ(p.scheibenhoehe, 7) << "the manufacturer records frame heights itself";
}

TEST_F(ExtGlassesRecord, BasePointIsWrittenWhole) {
    // One stored coordinate is enough to block both. Filling only the empty row would give the
    // point (40, 12), which was never measured.
    z.base_column = 12;
    record->set_height_base(40, 50);
    EXPECT_EQ(z.base_row, 0);
    EXPECT_EQ(z.base_column, 12);
    z.base_column = 0;
    record->set_height_base(40, 50);
    EXPECT_EQ(z.base_row, 40);
    EXPECT_EQ(z.base_column, 50);
    record->set_overwrite(true);
    record->set_height_base(1, 2);
    EXPECT_EQ(z.base_row, 1);
    EXPECT_EQ(z.base_column, 2);
}

TEST_F(ExtGlassesRecord, ColourNameWithHueAndSaturation) {
    const COLOR red("rot", 200, 30, 30);
    record->set_color(&red);
    EXPECT_EQ(z.color, "rot");
    // Ends the test before an empty optional is dereferenced below.
    ASSERT_TRUE(z.fg_hue.has_value());
    EXPECT_FLOAT_EQ(*z.fg_hue, static_cast<float>(red.pixel().hue()));
    EXPECT_FLOAT_EQ(z.fg_saturation, static_cast<float>(red.pixel().saturation()));

    const COLOR grey("grau", 128, 128, 128);
    record->set_color(&grey);
    EXPECT_EQ(z.color, "rot") << "a stored name stays while not overwriting";
    record->set_overwrite(true);
    record->set_color(&grey);
    EXPECT_EQ(z.color, "grau");
    EXPECT_EQ(z.fg_hue, -1.0F) << "grey is stored with hue -1";
    EXPECT_EQ(z.fg_saturation, 0.0F);

    // Null clears the colour while overwriting is on: the name becomes absent, but the hue becomes
    // 0, neither absent nor the -1 of a grey frame.
    record->set_color(nullptr);
    EXPECT_EQ(z.color, std::nullopt);
    EXPECT_EQ(z.fg_hue, 0.0F);
    EXPECT_EQ(z.fg_saturation, 0.0F);

    record->set_overwrite(false);
    // An unset name has two forms, absent and empty, and the guard has to let a new colour through
    // in both.
    z.color = "";
    record->set_color(&red);
    EXPECT_EQ(z.color, "rot") << "an empty name counts as unset";
}

TEST_F(ExtGlassesRecord, LensColourAndDarkBackground) {
    // A channel above 255 leaves the lens unset without throwing, unlike a grey level out of range
    // in set_gray.
    record->set_lens_rgb(300, 0, 0);
    EXPECT_TRUE(z.is_trivial_lens());
    // Black is the unset state of the lens colour, so it cannot be stored as a real one.
    record->set_lens_rgb(0, 0, 0);
    EXPECT_FALSE(record->is_there_lens_pixel());
    EXPECT_EQ(record->lens_pixel(), PIXEL(255, 255, 255)) << "unset reads as white";
    record->set_lens_rgb(10, 80, 20);
    EXPECT_TRUE(record->is_there_lens_pixel());
    record->set_lens_rgb(90, 90, 90);
    EXPECT_EQ(record->lens_pixel(), PIXEL(10, 80, 20)) << "guarded";
    record->set_overwrite(true);
    record->set_lens_rgb(90, 90, 90);
    EXPECT_EQ(record->lens_pixel(), PIXEL(90, 90, 90));
    EXPECT_TRUE(record->is_excluded_pix_set());

    record->set_bg_is_dark(true);
    EXPECT_TRUE(record->is_bg_darker_than_fg());
    record->set_bg_is_dark(false);
    EXPECT_FALSE(record->is_bg_darker_than_fg());
}

TEST_F(ExtGlassesRecord, MarksAndLensBoxTests) {
    B_PRODUKT& p = record->produkt();
    record->set_preprocessing_mark_off();
    EXPECT_EQ(record->modell().marke, " ");
    EXPECT_FALSE(record->is_preprocessing_required());
    record->set_need_preprocessing();
    EXPECT_EQ(record->modell().marke, "P");
    EXPECT_TRUE(record->is_preprocessing_required());
    record->set_no_box_measures();
    EXPECT_EQ(record->modell().marke, "*");
    // Set directly on the row: this mark asks for a picture, not for preprocessing.
    record->modell().marke = "#";
    EXPECT_TRUE(record->is_image_required());

    struct CASE {
        int breite, hoehe, breite_px, hoehe_px;
        const char* mark;
        bool box, scale, done;
    };
    // The box needs a width or height of the product. The scale needs a pixel value for the same
    // dimension, so width 50 with only a pixel height of 28 has none. Done means no box at all, or
    // a scale and no P mark, as the third and fourth cases show.
    const CASE cases[] = {
        {0, 0, 0, 0, "P", false, false, true},  // no box measures: nothing to do
        {50, 0, 0, 0, " ", true, false, false},
        {50, 0, 45, 0, " ", true, true, true},
        {50, 0, 45, 0, "P", true, true, false},
        {0, 30, 0, 28, " ", true, true, true},
        {50, 0, 0, 28, " ", true, false, false},  // a height in pixels needs a height of the product
    };
    for (const CASE& c : cases) {
        p.scheibenbreite = c.breite;
        p.scheibenhoehe = c.hoehe;
        z.scheibenbreite_in_pixel = c.breite_px;
        z.scheibenhoehe_in_pixel = c.hoehe_px;
        record->modell().marke = c.mark;
        EXPECT_EQ(record->are_box_measures_set(), c.box) << c.breite << ' ' << c.hoehe;
        EXPECT_EQ(record->is_scale_set(), c.scale) << c.breite_px << ' ' << c.hoehe_px;
        EXPECT_EQ(record->is_scale_preprocessing_done(), c.done) << c.mark;
    }

    z.scheibenbreite_in_pixel = 45;
    z.bg_mingray = 100;
    z.symmetry_axis = 77;
    // The lens box and grey levels go, but the symmetry axis stays. The last case left the mark
    // blank, so the requirement seen afterwards comes from this call.
    record->reset_zusatzinfo();
    EXPECT_EQ(z.scheibenbreite_in_pixel, 0);
    EXPECT_EQ(z.bg_mingray, 0);
    EXPECT_EQ(z.symmetry_axis, 77);
    EXPECT_TRUE(record->is_preprocessing_required());
}

TEST_F(ExtGlassesRecord, Prices) {
    struct CASE {
        float produkt, modell;
        const char* text;
    };
    // The product's price goes first and the model's fills in for 0. Small amounts get two
    // decimals, large ones six significant digits, hence the exponent for 1234567. Without a
    // positive price the text is empty.
    for (const CASE& c : {CASE{0.0F, 119.5F, "119.50"}, CASE{89.0F, 119.5F, "89.00"}, CASE{129.9F, 0.0F, "129.90"},
                          CASE{129.95F, 0.0F, "129.95"}, CASE{1234567.0F, 0.0F, "1.23457e+06"},
                          CASE{0.0F, 0.0F, ""}, CASE{-5.0F, 0.0F, ""}}) {
        record->produkt().preis_euro = c.produkt;
        record->modell().preis_euro = c.modell;
        EXPECT_EQ(record->preis_ohne_symbol(), c.text) << c.produkt << ' ' << c.modell;
    }
    record->produkt().preis_euro = 0.0F;
    record->modell().preis_euro = 119.5F;
    EXPECT_EQ(record->preis_number(), 119.5F);

    struct APPROX {
        float price;
        double p1, p2;
        std::optional<std::string> text;
    };
    // Both percentages are applied in turn and the result goes up to the next ten: 100 x 1.16 x
    // 1.5 = 174 gives 180, and 1234567 x 1.1 = 1358023.7 gives 1358030, here without an exponent.
    // No price or a second percentage of 0 gives no text.
    for (const APPROX& c : {APPROX{100.0F, 16, 50, "180.00"}, APPROX{100.0F, 0, 100, "200.00"},
                            APPROX{100.0F, 16, 0, std::nullopt}, APPROX{0.0F, 16, 50, std::nullopt},
                            APPROX{1234567.0F, 0, 10, "1358030.00"}}) {
        record->produkt().preis_euro = c.price;
        record->modell().preis_euro = 0.0F;
        EXPECT_EQ(record->preis_approx(c.p1, c.p2), c.text) << c.price << ' ' << c.p1 << ' ' << c.p2;
    }
    EXPECT_THROW(record->preis_approx(-1, 10), CONTRACT_VIOLATION);
    EXPECT_THROW(record->preis_approx(16, -1), CONTRACT_VIOLATION);
}

TEST_F(ExtGlassesRecord, LengthUnitAndLensSizesInMillimetres) {
    EXPECT_EQ(record->length_unit(), "mm");
    EXPECT_EQ(record->length_unit_in_mm(), 1.0F);
    // An empty unit name reads as millimetres, just like the default.
    record->kollektion().laengenmass = "";
    EXPECT_EQ(record->length_unit(), "mm");
    record->kollektion().laengenmass = "cm";
    record->kollektion().laengenmass_in_mm = 10.0F;
    record->produkt().scheibenbreite = 5;
    record->produkt().scheibenhoehe = 4;
    EXPECT_EQ(record->length_unit(), "cm");
    EXPECT_EQ(record->length_unit_in_mm(), 10.0F);
    EXPECT_DOUBLE_EQ(record->scheibenbreite_in_mm(), 50.0);
    EXPECT_DOUBLE_EQ(record->scheibenhoehe_in_mm(), 40.0);
    // A negative factor is replaced by 1, so sizes in millimetres cannot turn negative.
    record->kollektion().laengenmass_in_mm = -3.0F;
    EXPECT_EQ(record->length_unit_in_mm(), 1.0F);
}

TEST_F(ExtGlassesRecord, AnalysisImageOnAGivenPictureFollowsTheLensColour) {
    auto picture = image_test::fox_image(40, 30, [](int, int) { return PIXEL(255, 255, 255); });
    // The connection is never opened, so the record has to work with the given picture and not ask
    // the table for one.
    record->set_image(picture);
    EXPECT_EQ(record->server_image(), picture);
    EXPECT_TRUE(record->is_image_ok());
    // Set before the first proc_glasses, because the analysis image takes over the stored values
    // when it is made.
    z.symmetry_axis = 20;
    auto glasses = record->proc_glasses();
    EXPECT_EQ(glasses, record->proc_glasses()) << "made once";
    EXPECT_EQ(glasses->image(), picture);
    EXPECT_EQ(glasses->symmetry_axis(), 20);
    EXPECT_EQ(std::dynamic_pointer_cast<PROC_GLASSES_WITH_LENS>(glasses), nullptr);

    // The cached analysis was made without a lens colour. Replacing the picture drops it, and the
    // next proc_glasses then makes the kind with a lens on the new picture.
    record->set_lens_rgb(10, 80, 20);
    auto replacement = image_test::fox_image(40, 30, [](int, int) { return PIXEL(255, 255, 255); });
    record->set_image(replacement);
    EXPECT_EQ(record->cached_glasses(), nullptr) << "the analysis of the replaced picture is dropped";
    auto with_lens = record->proc_glasses();
    EXPECT_NE(std::dynamic_pointer_cast<PROC_GLASSES_WITH_LENS>(with_lens), nullptr);
    EXPECT_EQ(with_lens->image(), replacement);

    // Threshold keys with overwriting on: the record's grey levels follow.
    record->set_overwrite(true);
    z.bg_maxgray = 120;
    // The lower level ends at the ceiling of 255, above the stored upper level of 120, which is
    // raised to 255 with it, as in the set_gray cases.
    with_lens->change_background_lower_threshold(200);
    EXPECT_EQ(grays(), (std::vector<int>{255, 0, 255}));
}
