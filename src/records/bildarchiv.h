#pragma once
// Table bildarchiv: further photographs of a frame model beside the model's
// own, told apart by their image type: the archive image ("Original"), the
// partial image ("Teilbild") and the picture without lenses ("glaslos").
// The frame record keeps one row per frame, gives it the model's id and
// product number, and asks it for the archive image or the partial image;
// they are loaded on first use, and the archive image's bytes stay with the
// row so that the decoded image can be dropped and made again without a query.
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"
#include "records/frame_images.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class H_BILDARCHIV final : public RDB_TABLE_HEAD {
public:
    static constexpr int id_bild = 1, id_bild_format = 2, id_bildtyp = 3, id_farbkode = 4, id_ist_kopie = 5,
                         id_id = 6, id_modell_id = 7, id_zeitstempel = 8;
    static constexpr int id_parent_id = id_modell_id;

    static constexpr std::string_view bildtyp_original = "Original", bildtyp_teilbild = "Teilbild",
                                      bildtyp_glaslos = "glaslos";

    // The parent is the model head.
    explicit H_BILDARCHIV(const RDB_TABLE_HEAD* parent);

    bool is_blob_id(int column_id) const override { return column_id == id_bild; }

    // "$Original$Teilbild$glaslos$", made once.
    static const std::string& bildtyp_all();
    // One of the image types, blanks and letter case ignored.
    static bool is_bildtyp_valid(const std::optional<std::string>& value);
};

class B_BILDARCHIV final : public RDB_TABLE_ROW {
public:
    using IMAGE = frame_images::IMAGE;
    using BYTES = frame_images::BYTES;

    std::optional<std::string> bild_format, bildtyp, farbkode, zeitstempel;
    bool ist_kopie = false;
    int modell_id = 0;
    // The model's product number, given by the frame record (no column).
    std::optional<std::string> produktnr_extern;

    B_BILDARCHIV();
    // A copy takes every field; when the source holds an archive image the
    // copy holds neither image (it makes its own from the kept bytes or the
    // database), otherwise it shares the source's partial image.
    B_BILDARCHIV(const B_BILDARCHIV& other);
    B_BILDARCHIV& operator=(const B_BILDARCHIV& other);

    const RDB_TABLE_HEAD& head() const override;
    // JPEG as the storage format.
    void set_defaults() override;
    // Stored and belonging to a model.
    bool is_valid() const override;
    // external_id.
    std::optional<std::string> out() const override { return external_id(); }

    // The row belongs to a model ("has_modell").
    bool is_child() const { return modell_id != 0; }
    // Requires n ≥ 0 ("non_neg").
    void put_modell_id(int n);
    void put_produktnr_extern(std::optional<std::string> number) { produktnr_extern = std::move(number); }
    void put_ist_kopie(bool copy) { ist_kopie = copy; }
    void set_bildtyp(std::optional<std::string> type) { bildtyp = std::move(type); }
    // produktnr_extern + "-" + farbkode. Requires both.
    std::string external_id() const;

    // Finds the id of the model's "Original" row and puts it into the row; a
    // row without a model takes the given one first. Leaves the id as it was
    // when the model has no such row. Requires a connected database.
    void get_id(RDBMS& db, int model_id);

    // --- images
    static constexpr int default_image_type_for_storage = IMAGE_HELP::jpg;

    const IMAGE& bild() const { return bild_; }
    const IMAGE& teilbild() const { return teilbild_; }
    const BYTES& bild_string() const { return bild_string_; }
    int storeformat() const { return storeformat_; }

    void set_bild(IMAGE image) { bild_ = std::move(image); }
    void set_teilbild(IMAGE image) { teilbild_ = std::move(image); }
    void set_bild_prototype(IMAGE prototype) { bild_prototype_ = std::move(prototype); }
    // Requires a supported format id ("format_supported").
    void set_storeformat(int format_id);

    // A new archive / partial image from image-file bytes, as a copy of the
    // prototype. Require the prototype and non-empty bytes ("pix_exists");
    // bytes that are no image leave no image.
    void make_bild(const std::string& bytes);
    void make_teilbild(const std::string& bytes);

    // The model's archive image ("Original"), loaded on first use; none
    // when the archive has none (the caller then takes the model's image).
    // Requires a connected database, the prototype and a model (unless the
    // image is there). A row found with an empty cell is not asked again.
    const IMAGE& get_bild(RDBMS& db);
    // The model's partial image ("Teilbild"), loaded on first use; none when
    // the archive has none, and then asked again on the next call.
    const IMAGE& get_teilbild(RDBMS& db);
    // The bild cell of the model's first row of that image type (empty for
    // NULL); nothing when there is none. Requires a connected database and a
    // model.
    std::optional<std::string> get_bild_string(RDBMS& db, std::string_view image_type) const;

    // Write into the model's "Original" row (found with get_id first while
    // the row has no id); nothing is written, and false answered, when the
    // model has none. store_bild writes the image in its storage format and
    // then its extension into bild_format. Require a connected database and
    // the image, non-empty bytes or a readable file.
    bool store_bild(RDBMS& db, int model_id);
    bool store_bild_string(RDBMS& db, std::string_view bytes, int model_id);
    bool store_bild_file(RDBMS& db, const std::filesystem::path& file, int model_id);

    // Saves the archive image as <dir>/<external_id>.<EXT>. Require an
    // existing directory and an image; whether the file was written.
    bool save_bild(const std::filesystem::path& dir) const;
    // The archive image from an image file; none when the file holds no
    // usable image. Require an existing file and the prototype.
    const IMAGE& get_bild_from_file(const std::filesystem::path& file);

protected:
    void put_column(std::string_view value, int column_id) override;
    RDB_VALUE column_item(int column_id) const override;

private:
    IMAGE bild_, teilbild_, bild_prototype_;
    BYTES bild_string_;
    int storeformat_ = 0;

    template <class ROW>
    static auto text_column(ROW& row, int column_id);
    IMAGE new_image(const std::string& bytes, const char* where) const;
    // The column of the model's first row of the image type, as the server
    // delivers them (no order); nothing when there is none.
    std::optional<std::string> first_of_type(RDBMS& db, int column_id, std::string_view image_type) const;
    // get_id while the row has no id; whether it has one then.
    bool find_original_row(RDBMS& db, int model_id, const char* where);
};
