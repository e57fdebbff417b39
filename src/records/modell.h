#pragma once
// Table modell: one row per frame model of a collection: the frame's
// identity (product number and colour code), classification (frame group,
// shape, material, customer groups, range of lens powers), price, processing
// mark, and its two photographs, the full image and the thumbnail, each a
// complete image file in a BLOB column beside a column naming its format.
//
// The images are loaded from the database on first use (one column of one
// row), kept by the row and shared with the callers that ask for it; the
// full image's bytes stay with the row, so the decoded image can be dropped
// and made again without a query. A new image is a copy of a prototype that
// the caller gives (a toolkit image for the full image, a toolkit icon for
// the thumbnail).
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"
#include "records/frame_images.h"
#include "records/kunde_const.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The customer-group words of KUNDE_CONST come with the head, so that every
// user of the model head reaches them through it.
class H_MODELL final : public RDB_TABLE_HEAD, public KUNDE_CONST {
public:
    static constexpr int id_beschreibung = 1, id_bild = 2, id_bild_format = 3, id_bildchen = 4,
                         id_bildchen_format = 5, id_brillengruppe = 6, id_maxdiop = 7, id_mindiop = 8, id_extras = 9,
                         id_farbkode = 10, id_id = 11, id_ist_neu_im_katalog = 12, id_marke = 13,
                         id_kollektion_id = 14, id_herren = 15, id_damen = 16, id_kinder = 17, id_material = 18,
                         id_gestalt = 19, id_preis_euro = 20, id_produktnr_extern = 21, id_verfuegbarkeit = 22,
                         id_zeitstempel = 23;
    static constexpr int id_parent_id = id_kollektion_id;

    // Frame groups, materials and shapes.
    static constexpr std::string_view brillengruppe_normal = "Normal", brillengruppe_halbbrillen = "Halb",
                                      brillengruppe_sonnenbrillen = "Sonnen";
    static constexpr std::string_view material_metall = "Metall", material_titan = "Titan",
                                      material_kunststoff = "Kunststoff", material_randlos = "randlos",
                                      material_andere = "andere";
    static constexpr std::string_view gestalt_oval = "Oval", gestalt_rechteck = "Rechteck", gestalt_pilot = "Pilot",
                                      gestalt_katzenauge = "Katzenauge", gestalt_brauen = "Brauen";
    // Processing marks (column mark).
    static constexpr std::string_view mark_needs_preprocessing = "P", mark_no_box_measures_set = "*",
                                      mark_preprocessing_done = " ", mark_needs_image = "#";

    // The parent is the collection head.
    explicit H_MODELL(const RDB_TABLE_HEAD* parent);

    // The full image and the thumbnail.
    bool is_blob_id(int column_id) const override { return column_id == id_bild || column_id == id_bildchen; }

    // The value lists "$Normal$Halb$Sonnen$" and so on, made once.
    static const std::string& brillengruppe_all();
    static const std::string& material_all();
    static const std::string& gestalt_all();
    // Whether the value is one of the list's, blanks and letter case ignored;
    // an unset or empty value is not.
    static bool is_brillengruppe_valid(const std::optional<std::string>& value);
    static bool is_material_valid(const std::optional<std::string>& value);
    static bool is_gestalt_valid(const std::optional<std::string>& value);
};

class B_MODELL final : public RDB_TABLE_ROW {
public:
    using IMAGE = frame_images::IMAGE;
    using BYTES = frame_images::BYTES;

    std::optional<std::string> beschreibung, bild_format, bildchen_format, brillengruppe, extras, farbkode, marke,
        material, gestalt, produktnr_extern, verfuegbarkeit, zeitstempel;
    // Lens powers in dioptres the frame takes; -10 and 10 on a new row.
    float maxdiop = 0.0f, mindiop = 0.0f;
    float preis_euro = 0.0f;
    bool ist_neu_im_katalog = false, herren = false, damen = false, kinder = false;
    int kollektion_id = 0;

    B_MODELL();
    // A copy takes every field but no image: it makes its own from the kept
    // bytes or the database.
    B_MODELL(const B_MODELL& other);
    B_MODELL& operator=(const B_MODELL& other);

    const RDB_TABLE_HEAD& head() const override;
    // Lens powers -10 … 10 and JPEG as the storage format of both images.
    void set_defaults() override;
    // A product number (empty counts), a database id and a collection.
    bool is_valid() const override;
    // external_id.
    std::optional<std::string> out() const override { return external_id(); }

    // The same model: the same id.
    bool is_equal(const B_MODELL& other) const { return id() == other.id(); }
    // produktnr_extern + "-" + farbkode, e.g. 4711-205. Requires both.
    std::string external_id() const;

    // Writes the mark column alone. Requires a connected database and a
    // stored row; answers whether the statement worked.
    bool store_mark(RDBMS& db);

    // --- images
    static constexpr int default_image_type_for_storage = IMAGE_HELP::jpg;

    const IMAGE& bild() const { return bild_; }
    const BYTES& bild_string() const { return bild_string_; }
    const IMAGE& bildchen() const { return bildchen_; }
    bool is_db_bildchen_ok() const { return is_db_bildchen_ok_; }
    int storeformat() const { return storeformat_; }
    int storeformatchen() const { return storeformatchen_; }

    void set_bild(IMAGE image) { bild_ = std::move(image); }
    void set_bild_string(BYTES bytes) { bild_string_ = std::move(bytes); }
    void set_bild_prototype(IMAGE prototype) { bild_prototype_ = std::move(prototype); }
    void set_bildchen(IMAGE image) { bildchen_ = std::move(image); }
    void set_bildchen_prototype(IMAGE prototype) { bildchen_prototype_ = std::move(prototype); }
    // Require a supported format id ("format_supported"). The full image's
    // format is also the thumbnail's while the thumbnail has none.
    void set_storeformat(int format_id);
    void set_storeformatchen(int format_id);

    // A new full image / thumbnail from image-file bytes, as a copy of the
    // prototype. Require the prototype and bytes with a supported signature;
    // bytes that cannot be decoded leave no image.
    void make_bild(const std::string& bytes);
    void make_bildchen(const std::string& bytes);

    // The full image, loaded on first use from the kept bytes or the row's
    // bild cell. Requires a connected database, a stored row (unless the
    // image is there) and the prototype. None when the database has no
    // usable image (no row, NULL, or bytes that are no image).
    const IMAGE& get_bild(RDBMS& db);
    // The bytes of the row's bild cell; nothing when no row has the id.
    // Requires a connected database and a stored row.
    std::optional<std::string> get_bild_string(RDBMS& db) const;
    // The thumbnail, loaded on first use; the white placeholder when the
    // database has no usable thumbnail (is_db_bildchen_ok is then false).
    const IMAGE& get_bildchen(RDBMS& db);
    std::optional<std::string> get_bildchen_string(RDBMS& db) const;

    // Writes the image encoded in its storage format, then the format's
    // extension ("JPG", "PNG", "BMP") into the format column. Require a
    // connected database, a stored row and an image with a picture; answer
    // whether both statements worked.
    bool store_bild(RDBMS& db);
    bool store_bildchen(RDBMS& db);
    // Writes the bytes as they are into column bild (the format column is
    // left). Requires non-empty bytes.
    bool store_bild_string(RDBMS& db, std::string_view bytes);
    // Writes a file's content into column bild / bildchen. Requires a
    // readable file.
    bool store_bild_file(RDBMS& db, const std::filesystem::path& file);
    bool store_bildchen_file(RDBMS& db, const std::filesystem::path& file);
    // Writes the full image, full size, into column bildchen; the thumbnail
    // and its format column stay as they were.
    bool store_bild_as_bildchen(RDBMS& db);

    // Saves the image as <dir>/<external_id>.<EXT> (the thumbnail with "s"
    // before the dot) in its storage format. Require an existing directory
    // and an image with a picture; answer whether the file was written.
    bool save_bild(const std::filesystem::path& dir) const;
    bool save_bildchen(const std::filesystem::path& dir) const;

    // The full image from an image file (kept bytes untouched); none when
    // the file holds no usable image. Require an existing file and the
    // prototype.
    const IMAGE& get_bild_from_file(const std::filesystem::path& file);
    // A file's bytes. Requires an existing file; nothing when unreadable.
    static std::optional<std::string> get_bild_string_from_file(const std::filesystem::path& file);

protected:
    void put_column(std::string_view value, int column_id) override;
    RDB_VALUE column_item(int column_id) const override;

private:
    IMAGE bild_, bild_prototype_, bildchen_, bildchen_prototype_;
    BYTES bild_string_;
    bool is_db_bildchen_ok_ = false;
    int storeformat_ = 0, storeformatchen_ = 0;

    template <class ROW>
    static auto text_column(ROW& row, int column_id);
    template <class ROW>
    static auto boolean_column(ROW& row, int column_id);
    template <class ROW>
    static auto real_column(ROW& row, int column_id);

    void require_image_writable(const RDBMS& db, const IMAGE& image, const char* where) const;
};
