// The demo catalogue on the throwaway server: 40 frames on an empty
// catalogue, whose stored analysis values the frame records read back
// within 2 pixels of what the drawing put into the photographs, the awkward
// rows a search must survive, and every frame on a face: sunglasses in
// their own tints, every size of a model in proportion to its stated size,
// every frame found by its colour name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "../imaging/image_test_support.h"
#include "../records/records_test_support.h"
#include "demo_catalogue.h"
#include "analysed_values.h"
#include "catalogue/glasses_factory.h"
#include "database/rdb_result.h"
#include "tryon_check.h"
#include "records/modell.h"
#include "support/db_test.h"
#include "tryon/records/ext_glasses.h"

using namespace demo_catalogue;

namespace {

[[maybe_unused]] auto* const fox = ::testing::AddGlobalTestEnvironment(new records_test::FOX_ENVIRONMENT);

constexpr int frames = 40;
constexpr std::uint32_t seed = 1;

// The catalogue is filled once for the whole program; every test reads it.
class DemoCatalogueDb : public DB_TEST {
protected:
    static std::optional<DEMO_CATALOGUE>& catalogue() {
        static std::optional<DEMO_CATALOGUE> filled;
        return filled;
    }

    void SetUp() override {
        DB_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (catalogue()) return;
        test_db::create_tables(catalogue_tables());
        ASSERT_TRUE(is_catalogue_empty(db));
        catalogue() = fill_demo_catalogue(db, frames, seed);
        ASSERT_FALSE(is_catalogue_empty(db));
    }

    const DEMO_CATALOGUE& filled() const { return *catalogue(); }

    // The frame record of the model's first product, read from the database.
    std::shared_ptr<EXT_GLASSES> record_of(const DEMO_MODEL& model) {
        auto record = read_frame_record(db, model.produkt_id);
        EXPECT_NE(record, nullptr) << model.modell_id;
        return record;
    }

    const DEMO_MODEL& analysed_model(int index) const { return filled().rows.models.at(static_cast<std::size_t>(index)); }

    // The shipped test portrait with its pupils placed.
    static std::shared_ptr<EXT_PORTRAIT> test_portrait() {
        const char* source = std::getenv("STUDIO_SOURCE_DIR");
        if (source == nullptr) return nullptr;
        return portrait_with_eyes(std::string(source) + "/resources/images/portraits/default_portrait.jpg",
                                  test_portrait_eyes);
    }

    // Light diagonal streaks on white, as the shipped reflection texture has them.
    static std::shared_ptr<IMAGE_IN_FOX> test_texture() {
        return image_test::fox_image(
            32, 32, [](int r, int c) { return (r + c) % 16 < 5 ? PIXEL(235, 235, 235) : PIXEL(255, 255, 255); });
    }

    // The ids of the model's products, in the order they were written.
    std::vector<int> products_of(const DEMO_MODEL& model) {
        db.reset_query();
        db.set_query("SELECT id FROM produkt WHERE modell_id=" + std::to_string(model.modell_id) + " ORDER BY id");
        std::vector<int> ids;
        const std::shared_ptr<RDB_RESULT> answer = db.get_result();
        EXPECT_FALSE(db.has_error_occurred()) << db.error_msg();
        if (answer == nullptr || !answer->data_exist()) return ids;
        for (; !answer->is_off(); answer->next_row()) ids.push_back(std::stoi(answer->item(1)));
        return ids;
    }
};

}  // namespace

TEST_F(DemoCatalogueDb, FortyFramesWithTheMeasuresThatWereDrawn) {
    ASSERT_TRUE(filled().is_complete()) << filled().rows.failure
                                        << (filled().failures.empty() ? "" : filled().failures.front());
    EXPECT_EQ(filled().analysed, frames);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM zusatzinfo"), std::to_string(frames));
    int checked = 0;
    for (const DEMO_MODEL& model : filled().rows.models) {
        if (!model.to_analyse) continue;
        auto record = record_of(model);
        ASSERT_NE(record, nullptr);
        const B_ZUSATZINFO& stored = record->zusatzinfo();
        const frame_drawing::FRAME_TRUTH& truth = model.photo.truth;
        EXPECT_TRUE(stored.is_known()) << model.modell_id;
        EXPECT_NEAR(stored.symmetry_axis, truth.symmetry_axis, 2) << model.modell_id;
        EXPECT_NEAR(stored.upper_edge, truth.upper_edge, 2) << model.modell_id;
        EXPECT_NEAR(stored.scheibenbreite_in_pixel, truth.lens_box_width(), 2) << model.modell_id;
        EXPECT_NEAR(stored.scheibenhoehe_in_pixel, truth.lens_box_height(), 2) << model.modell_id;
        EXPECT_EQ(stored.bg_mingray, model.photo.lower_threshold);
        EXPECT_EQ(stored.bg_dark, model.photo.style.dark_background);
        EXPECT_EQ(record->modell().marke, " ") << "preprocessing done";
        // The photograph read back is the one drawn.
        EXPECT_EQ(record->server_image()->width(), model.photo.width);
        EXPECT_TRUE(record->is_image_ok());
        ++checked;
    }
    EXPECT_EQ(checked, frames);
}

TEST_F(DemoCatalogueDb, TheRowsASearchMustSurvive) {
    // Models without extra information: the record reads its values as 0.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM modell WHERE id NOT IN (SELECT modell_id FROM zusatzinfo)"), "3");
    for (const DEMO_MODEL& model : filled().rows.models) {
        if (model.to_analyse) continue;
        auto record = record_of(model);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->zusatzinfo().id(), 0);
        EXPECT_EQ(record->zusatzinfo().modell_id, model.modell_id);
        EXPECT_EQ(record->modell().marke, model.has_photo ? "P" : "#");
    }
    // One model without photograph, which the frame query never lists.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM modell WHERE bild IS NULL"), "1");
    // Models with two products.
    EXPECT_NE(cell("SELECT COUNT(*) FROM (SELECT modell_id FROM produkt GROUP BY modell_id HAVING COUNT(*) = 2) AS t"),
              "0");
    // Stock counts with many ties.
    EXPECT_EQ(cell("SELECT COUNT(DISTINCT anzahl_lager) <= 6 FROM produkt"), "1");
    // Length units of 1 mm and 10 mm, and a collection without one.
    EXPECT_EQ(cell("SELECT COUNT(DISTINCT laengenmass_in_mm) FROM kollektion WHERE laengenmass_in_mm IN (1, 10)"), "2");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM kollektion WHERE laengenmass IS NULL"), "1");
    // Every length of a product in its collection's unit: in millimetres
    // (the unit's size, 1 where the collection names none) each lies in the
    // range real frames have, whatever the unit (round lenses are about as
    // high as wide); a lens height may be left unstated (0). A bridge is
    // the one its photograph shows, in the drawings' proportions.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM produkt JOIN modell ON modell.id = produkt.modell_id "
                   "JOIN kollektion ON kollektion.id = modell.kollektion_id"),
              cell("SELECT COUNT(*) FROM produkt"));
    EXPECT_EQ(cell("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(' ', kollektion.kurzname, scheibenbreite, scheibenhoehe, "
                   "stegweite, buegellaenge) SEPARATOR ', '), '') FROM produkt "
                   "JOIN modell ON modell.id = produkt.modell_id "
                   "JOIN kollektion ON kollektion.id = modell.kollektion_id WHERE NOT ("
                   "scheibenbreite * IFNULL(NULLIF(laengenmass_in_mm, 0), 1) BETWEEN 38 AND 62 AND "
                   "(scheibenhoehe = 0 OR scheibenhoehe * IFNULL(NULLIF(laengenmass_in_mm, 0), 1) BETWEEN 20 AND 60) AND "
                   "stegweite * IFNULL(NULLIF(laengenmass_in_mm, 0), 1) BETWEEN 10 AND 30 AND "
                   "buegellaenge * IFNULL(NULLIF(laengenmass_in_mm, 0), 1) BETWEEN 130 AND 150)"),
              "");
    // The centimetre collections have products.
    EXPECT_NE(cell("SELECT COUNT(*) FROM produkt JOIN modell ON modell.id = produkt.modell_id "
                   "JOIN kollektion ON kollektion.id = modell.kollektion_id WHERE laengenmass = 'cm'"),
              "0");
    // Names with a quote, a backslash and umlauts come back unchanged.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM hersteller WHERE name = 'O\\'Connor \\\\ Partner'"), "1");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM hersteller WHERE kurzname = 'MÜ'"), "1");

    // A damaged thumbnail: the placeholder, no failure.
    auto damaged = record_of(analysed_model(2));
    ASSERT_NE(damaged, nullptr);
    EXPECT_NE(damaged->preview(), nullptr);
    EXPECT_FALSE(damaged->is_preview_ok());
    auto sound = record_of(analysed_model(0));
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound->preview(), nullptr);
    EXPECT_TRUE(sound->is_preview_ok());

    // Prices of 0 and above a million.
    auto free_frame = record_of(analysed_model(3));
    ASSERT_NE(free_frame, nullptr);
    EXPECT_EQ(free_frame->preis_number(), 0.0F);
    EXPECT_EQ(free_frame->preis_ohne_symbol(), "");
    auto costly = record_of(analysed_model(4));
    ASSERT_NE(costly, nullptr);
    EXPECT_GE(costly->preis_number(), 1e6F);

    // A grey frame has no hue (−1), but a name.
    auto grey = record_of(analysed_model(1));
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->zusatzinfo().fg_hue, -1.0F);
    EXPECT_NE(grey->zusatzinfo().color.value_or(""), "");
}

// Every analysed frame has a colour name, so that the frame search's colour
// list offers every frame, and the list has no empty entry.
TEST_F(DemoCatalogueDb, EveryFrameHasAColourName) {
    EXPECT_EQ(cell("SELECT COUNT(*) FROM zusatzinfo"), std::to_string(frames));
    EXPECT_EQ(cell("SELECT IFNULL(GROUP_CONCAT(modell_id), '') FROM zusatzinfo WHERE TRIM(IFNULL(color, '')) = ''"),
              "");
    GLASSES_FACTORY factory(db);
    const std::optional<std::vector<std::string>> names = factory.assumed_color_names();
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(std::count(names->begin(), names->end(), ""), 0);
    EXPECT_EQ(std::to_string(names->size()), cell("SELECT COUNT(DISTINCT color) FROM zusatzinfo"));
}

TEST_F(DemoCatalogueDb, ThePhotographsAreTheSeedsDrawings) {
    const frame_drawing::FRAME_PHOTO again = frame_drawing::draw(frame_drawing::random_style(seed, 0));
    B_MODELL first;
    first.set_id(analysed_model(0).modell_id);
    EXPECT_EQ(first.get_bild_string(db), frame_drawing::stored_bytes(again));
}

// Every frame of the catalogue with a photograph on the shipped test
// portrait: light and dark backgrounds, the models without extra
// information, every shape and rim. Each paints frame pixels around the
// eyes, lays no piece of its photo background on the face, takes a red tint
// at both pupils and a reflection in its lenses only.
TEST_F(DemoCatalogueDb, EveryFrameSitsOnTheFace) {
    const auto portrait = test_portrait();
    ASSERT_NE(portrait, nullptr);
    const auto texture = test_texture();
    int dark = 0, without_values = 0, checked = 0;
    for (const DEMO_MODEL& model : filled().rows.models) {
        if (!model.has_photo) continue;
        auto record = record_of(model);
        ASSERT_NE(record, nullptr);
        const TRYON_CHECK check = check_tryon(record, portrait, *texture);
        EXPECT_TRUE(check.is_right()) << "model " << model.modell_id << ": " << check.describe();
        dark += model.photo.style.dark_background;
        without_values += !record->zusatzinfo().is_known();
        ++checked;
    }
    EXPECT_GE(dark, 4);
    EXPECT_GE(without_values, 2);
    EXPECT_EQ(checked, frames + without_values);
}

// The sunglasses (frame group "Sonnen") are photographed with tinted
// lenses: every lens pixel of one exact colour, kept so by a lossless
// photograph and stored with the frame. On the face each shows its own tint
// at both pupils, partly, so that the eye shows through; a chosen tint
// replaces it.
TEST_F(DemoCatalogueDb, EverySunglassFrameShowsItsOwnTintOnTheFace) {
    const auto portrait = test_portrait();
    ASSERT_NE(portrait, nullptr);
    const auto texture = test_texture();
    int sunglasses = 0;
    for (const DEMO_MODEL& model : filled().rows.models) {
        if (!model.to_analyse) continue;
        auto record = record_of(model);
        ASSERT_NE(record, nullptr);
        const bool sonnen = record->modell().brillengruppe == "Sonnen";
        EXPECT_EQ(sonnen, model.photo.lens_colour.has_value()) << model.modell_id;
        if (!sonnen || !model.photo.lens_colour) continue;
        ++sunglasses;
        ASSERT_TRUE(record->is_there_lens_pixel()) << model.modell_id;
        EXPECT_TRUE(record->lens_pixel().has_same_rgb(*model.photo.lens_colour)) << model.modell_id;
        EXPECT_EQ(record->server_image()->pix_string(), frame_drawing::draw(model.photo.style).rgb)
            << model.modell_id << ": the photograph is stored as drawn";
        const TRYON_CHECK check = check_tryon(record, portrait, *texture);
        EXPECT_TRUE(check.tinted) << model.modell_id;
        EXPECT_TRUE(check.is_right()) << "model " << model.modell_id << ": " << check.describe();
    }
    EXPECT_GE(sunglasses, 3);
}

// Every size of a model is laid on the face in proportion to its stated
// lens width, in millimetre and centimetre collections alike: the width on
// the face per millimetre stated is the same for all sizes of a model,
// within 4 %.
TEST_F(DemoCatalogueDb, EverySizeOfAModelLiesOnTheFaceInProportion) {
    const auto portrait = test_portrait();
    ASSERT_NE(portrait, nullptr);
    int in_centimetres = 0, in_millimetres = 0;
    for (const DEMO_MODEL& model : filled().rows.models) {
        if (!model.has_photo || model.product_count < 2) continue;
        std::vector<double> per_mm;
        std::string sizes;
        float unit = 0;
        for (int id : products_of(model)) {
            auto record = read_frame_record(db, id);
            ASSERT_NE(record, nullptr) << id;
            const int width = columns_on_face(record, portrait).width();
            ASSERT_GT(width, 0) << id;
            unit = record->length_unit_in_mm();
            per_mm.push_back(width / record->scheibenbreite_in_mm());
            sizes += " " + std::to_string(record->produkt().scheibenbreite) + "x" +
                     std::to_string(record->produkt().scheibenhoehe) + ": " + std::to_string(width) + " px";
        }
        ASSERT_EQ(per_mm.size(), static_cast<std::size_t>(model.product_count));
        const auto [least, most] = std::minmax_element(per_mm.begin(), per_mm.end());
        EXPECT_LE(*most / *least, 1.04) << "model " << model.modell_id << " in units of " << unit << " mm:" << sizes;
        (unit > 1 ? in_centimetres : in_millimetres) += 1;
    }
    EXPECT_GE(in_centimetres, 3);
    EXPECT_GE(in_millimetres, 3);
}
