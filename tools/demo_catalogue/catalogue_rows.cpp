#include "catalogue_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>

#include "database/rdbms.h"
#include "imaging/image_help.h"
#include "records/hersteller.h"
#include "records/kollektion.h"
#include "records/modell.h"
#include "records/produkt.h"
#include "settings/contract.h"

namespace demo_catalogue {

namespace {

struct MAKER {
    const char* name;
    const char* kurzname;
    bool records_frame_heights;
};

// A quote, a backslash and umlauts among the names.
constexpr std::array<MAKER, 4> makers{{{"Lindqvist Optik", "LQ", true},
                                       {"Brillenmanufaktur Müller & Söhne", "MÜ", false},
                                       {"O'Connor \\ Partner", "OC", false},
                                       {"Schönblick Brillen", "SB", false}}};

struct COLLECTION {
    int maker;
    const char* name;
    const char* kurzname;
    // Length unit and millimetres per unit; none: the collection names none.
    const char* laengenmass;
    float laengenmass_in_mm;
    const char* kundengruppe;
};

constexpr std::array<COLLECTION, 8> collections{{{0, "Nordlicht", "Nordlicht", "mm", 1.0F, "Damen"},
                                                 {0, "Titan Line", "Titan", "cm", 10.0F, "Herren"},
                                                 {1, "Klassik", "Klassik", "mm", 1.0F, "unbestimmt"},
                                                 {1, "Kinderwelt", "Kinder", nullptr, 0.0F, "Kinder"},
                                                 {2, "Rétro 'Vintage'", "Rétro", "mm", 1.0F, "Damen"},
                                                 {2, "Business \\ Office", "Business", "cm", 10.0F, "Herren"},
                                                 {3, "Sommer Größen", "Sommer", "mm", 1.0F, "unbestimmt"},
                                                 {3, "Sonnenschein", "Sonne", "mm", 1.0F, "unbestimmt"}}};

// Which of the analysed frames carry the awkward values.
constexpr int grey_frame = 1, damaged_thumbnail = 2, free_frame = 3, costly_frame = 4, odd_description = 0;
constexpr int thumbnail_width = 200;

const char* material_of(const frame_drawing::FRAME_STYLE& style, int index) {
    switch (style.rim) {
    case frame_drawing::RIM::plastic:
        return "Kunststoff";
    case frame_drawing::RIM::metal:
        return index % 3 == 0 ? "Titan" : "Metall";
    case frame_drawing::RIM::none:
        break;
    }
    return "randlos";
}

const char* gestalt_of(const frame_drawing::FRAME_STYLE& style) {
    switch (style.shape) {
    case frame_drawing::SHAPE::rectangular:
        return "Rechteck";
    case frame_drawing::SHAPE::cat_eye:
        return "Katzenauge";
    case frame_drawing::SHAPE::rimless:
        return style.roundness == 2 ? "Oval" : "Rechteck";
    case frame_drawing::SHAPE::round:
    case frame_drawing::SHAPE::oval:
        break;
    }
    return "Oval";
}

std::string description_of(const frame_drawing::FRAME_STYLE& style, int index) {
    if (index == odd_description) return "Modell \"Größe\" mit 'Zitat' und \\ Schrägstrich";
    if (style.rim == frame_drawing::RIM::none) return "Randlos, " + style.colour_word;
    return std::string("Vollrand ") + material_of(style, index) + ", " + style.colour_word;
}

class WRITER {
public:
    WRITER(RDBMS& db, std::uint32_t seed) : db_(db), engine_(seed ^ 0x5EEDu) {}

    CATALOGUE_ROWS result;

    bool write_folders() {
        for (const MAKER& maker : makers) {
            B_HERSTELLER row;
            row.name = maker.name;
            row.kurzname = maker.kurzname;
            row.ort = "Göttingen";
            row.erfasst_gestell_hoehe = maker.records_frame_heights;
            if (!stored(row, "hersteller")) return false;
            maker_ids_.push_back(row.id());
        }
        for (const COLLECTION& collection : collections) {
            B_KOLLEKTION row;
            row.hersteller_id = maker_ids_[static_cast<std::size_t>(collection.maker)];
            row.name = collection.name;
            row.kurzname = collection.kurzname;
            if (collection.laengenmass != nullptr) row.laengenmass = collection.laengenmass;
            row.laengenmass_in_mm = collection.laengenmass_in_mm;
            row.kundengruppe = collection.kundengruppe;
            row.gueltig_ab = "2026-01-01";
            if (!stored(row, "kollektion")) return false;
            collection_ids_.push_back(row.id());
        }
        result.manufacturers = static_cast<int>(maker_ids_.size());
        result.collections = static_cast<int>(collection_ids_.size());
        return true;
    }

    // One model with its products; the photograph drawn unless without_photo.
    bool write_model(int index, frame_drawing::FRAME_STYLE style, bool to_analyse, bool without_photo) {
        DEMO_MODEL model;
        model.to_analyse = to_analyse;
        if (to_analyse && index == grey_frame) {
            style.rim = frame_drawing::RIM::plastic;
            style.tortoise = false;
            style.rim_colour = PIXEL(112, 112, 112);
            style.colour_word = "grau";
        }
        const std::size_t collection_index = static_cast<std::size_t>(index) % collections.size();
        const COLLECTION& collection = collections[collection_index];

        B_MODELL row;
        row.kollektion_id = collection_ids_[collection_index];
        row.produktnr_extern = std::string(makers[static_cast<std::size_t>(collection.maker)].kurzname) + "-" +
                               std::to_string(1000 + index);
        row.farbkode = std::to_string(100 + between(0, 899));
        row.beschreibung = description_of(style, index);
        row.material = material_of(style, index);
        row.gestalt = gestalt_of(style);
        row.brillengruppe = style.tint ? "Sonnen" : "Normal";
        const std::string group = collection.kundengruppe;
        row.herren = group == "Herren" || group == "unbestimmt";
        row.damen = group == "Damen" || group == "unbestimmt";
        row.kinder = group == "Kinder";
        row.ist_neu_im_katalog = index % 5 == 0;
        row.verfuegbarkeit = "lieferbar";
        row.preis_euro = static_cast<float>(79 + 10 * between(0, 27)) - 0.1F;
        if (to_analyse && index == free_frame) row.preis_euro = 0.0F;
        if (to_analyse && index == costly_frame) row.preis_euro = 1250000.0F;
        row.marke = std::string(without_photo ? H_MODELL::mark_needs_image : H_MODELL::mark_needs_preprocessing);
        if (!without_photo) {
            model.photo = frame_drawing::draw(style);
            model.has_photo = true;
            row.bild_format = IMAGE_HELP::file_extension(frame_drawing::storage_format(model.photo));
            row.bildchen_format = std::string(IMAGE_HELP::jpg_extension);
        }
        if (!stored(row, "modell")) return false;
        model.modell_id = row.id();

        double height_per_width = 0.6;
        // The bridge as the photograph shows it, for a lens box width of
        // one: the try-on refuses a frame whose stated sizes disagree with
        // what it measures on its photograph.
        std::optional<double> bridge_per_width;
        if (!without_photo) {
            const frame_drawing::FRAME_PHOTO& photo = model.photo;
            const std::string bytes = frame_drawing::stored_bytes(photo);
            int small_height = 0;
            const std::string small =
                frame_drawing::reduced_rgb(photo.rgb, photo.width, photo.height, thumbnail_width, small_height);
            std::string thumbnail = frame_drawing::jpeg_bytes(small, thumbnail_width, small_height);
            // A thumbnail cut off in transfer: the list shows the placeholder.
            if (to_analyse && index == damaged_thumbnail) thumbnail.resize(thumbnail.size() / 2);
            if (bytes.empty() || thumbnail.empty()) return fail("the image coder refused a photograph");
            if (!row.store_bild_string(db_, bytes)) return fail("modell.bild: " + db_.error_msg());
            row.store_binary_string(db_, thumbnail, H_MODELL::id_bildchen);
            if (row.has_error_occurred()) return fail("modell.bildchen: " + db_.error_msg());
            // The lens box as the catalogue measures it, which the try-on
            // scales by.
            height_per_width = static_cast<double>(photo.truth.lens_box_height()) / photo.truth.lens_box_width();
            const frame_drawing::FRAME_TRUTH& t = photo.truth;
            bridge_per_width = static_cast<double>(2 * t.symmetry_axis - (t.opening_left + t.opening_right + 1) -
                                                   t.lens_box_width()) /
                               t.lens_box_width();
            // The analysis works on the stored photograph; the pixels drawn
            // are not kept for it.
            model.photo.rgb = std::string();
        }

        // Two or three sizes of most models, one of some.
        static constexpr std::array<int, 4> size_counts{2, 3, 2, 1};
        const int sizes = size_counts[static_cast<std::size_t>(index) % size_counts.size()];
        // Every length in the collection's unit, as whole numbers: in mm
        // sizes 2 mm apart, in cm whole centimetres 1 cm apart (a lens 5 cm
        // wide, a bridge of 2 cm, temples of 14 cm). A lens height that whole
        // units cannot state within 2 % (most heights in cm) stays 0, so
        // that the try-on scales the frame by its width: every size of a
        // model then lies on the face in proportion to its stated size.
        const double unit = collection.laengenmass_in_mm > 0 ? collection.laengenmass_in_mm : 1.0;
        const auto in_unit = [unit](double mm) { return static_cast<int>(std::lround(mm / unit)); };
        const auto stated_height = [height_per_width](int width) {
            const double height = width * height_per_width;
            const long whole = std::lround(height);
            return std::abs(static_cast<double>(whole) - height) <= 0.02 * height ? static_cast<int>(whole) : 0;
        };
        const int base_width = in_unit(48 + (index * 3) % 9);
        const int size_step = std::max(1, in_unit(2.0));
        for (int k = 0; k < sizes; ++k) {
            const int width = base_width + size_step * (k - sizes / 2);
            B_PRODUKT product;
            product.modell_id = model.modell_id;
            product.scheibenbreite = width;
            product.scheibenhoehe = stated_height(width);
            // A bridge of 16 to 22 mm where no photograph tells it.
            const int any_bridge = in_unit(16 + between(0, 6));
            product.stegweite = bridge_per_width ? in_unit(width * unit * *bridge_per_width) : any_bridge;
            product.buegellaenge = in_unit(135 + 5 * between(0, 2));
            // Most products take the model's price; a larger size costs more.
            product.preis_euro = k == sizes - 1 && sizes > 1 && row.preis_euro > 0 && row.preis_euro < 1e6F
                                     ? row.preis_euro + 10.0F
                                     : 0.0F;
            // Few distinct stock counts, so that orders by stock meet ties.
            static constexpr std::array<int, 8> stock{0, 1, 1, 2, 2, 2, 3, 5};
            product.anzahl_lager = stock[static_cast<std::size_t>(between(0, 7))];
            product.anzahl_verkauft = between(0, 4);
            static constexpr std::array<const char*, 4> outlets{"Hauptgeschäft", "Filiale Nord", "Filiale Süd", nullptr};
            if (const char* outlet = outlets[static_cast<std::size_t>(between(0, 3))]) product.filiale = outlet;
            product.verfuegbarkeit = "lieferbar";
            if (!stored(product, "produkt")) return false;
            // A whole-row store never writes counters; the opening stock and
            // sales of a new catalogue are set like a stock-take, column by column.
            if (!stored_field(product, H_PRODUKT::id_anzahl_lager, "produkt") ||
                !stored_field(product, H_PRODUKT::id_anzahl_verkauft, "produkt"))
                return false;
            if (k == 0) model.produkt_id = product.id();
            ++model.product_count;
            ++result.products;
        }
        result.models.push_back(std::move(model));
        return true;
    }

private:
    int between(int lo, int hi) { return lo + static_cast<int>(engine_() % static_cast<std::uint32_t>(hi - lo + 1)); }

    bool stored(RDB_TABLE_ROW& row, const std::string& table) {
        row.store(db_);
        if (row.has_error_occurred() || !row.is_known()) return fail(table + ": " + db_.error_msg());
        return true;
    }

    bool stored_field(RDB_TABLE_ROW& row, int column_id, const std::string& table) {
        row.store_field(db_, column_id);
        if (row.has_error_occurred()) return fail(table + ": " + db_.error_msg());
        return true;
    }

    bool fail(const std::string& what) {
        if (result.failure.empty()) result.failure = what;
        return false;
    }

    RDBMS& db_;
    std::mt19937 engine_;
    std::vector<int> maker_ids_, collection_ids_;
};

}  // namespace

CATALOGUE_ROWS write_catalogue_rows(RDBMS& db, int frames, std::uint32_t seed) {
    require(frames >= 0, "write_catalogue_rows: frames_nonneg");
    WRITER writer(db, seed);
    if (!writer.write_folders()) return writer.result;
    for (int i = 0; i < frames; ++i) {
        if (!writer.write_model(i, frame_drawing::random_style(seed, i), true, false)) return writer.result;
    }
    // Two frames whose photographs were never analysed (no extra
    // information), and a model still waiting for its photograph.
    for (int i = frames; i < frames + 2; ++i) {
        if (!writer.write_model(i, frame_drawing::random_style(seed, i), false, false)) return writer.result;
    }
    writer.write_model(frames + 2, frame_drawing::random_style(seed, frames + 2), false, true);
    return writer.result;
}

}  // namespace demo_catalogue
