/*
 * Holds one row of the picture archive and moves its pictures between the database cell, the kept
 * bytes and the decoded image. The getters look for a decoded image first, then (for the archive
 * image alone) for kept bytes, and query the database last. The store methods first make sure that
 * the row has the id of the model's "Original" row and then write into that row. A prototype has
 * to be set before bytes can be decoded, and a model id before anything can be looked up.
 */
#include "records/bildarchiv.h"

#include "database/rdb_result.h"
#include "database/rdbms.h"
#include "database/sql_literal.h"
#include "imaging/image_help.h"
#include "records/catalogue_heads.h"
#include "records/field_widths.h"
#include "database/row_values.h"
#include "settings/contract.h"
#include "settings/string_helper.h"

// ---------------------------------------------------------------- head

H_BILDARCHIV::H_BILDARCHIV(const RDB_TABLE_HEAD* parent)
    : RDB_TABLE_HEAD("bildarchiv", parent,
                     {{"bild", id_bild},
                      {"bild_format", id_bild_format, varchar(field_width::bild_format)},
                      {"bildtyp", id_bildtyp, varchar(20)},
                      {"farbkode", id_farbkode, varchar(field_width::farbkode)},
                      {"ist_kopie", id_ist_kopie},
                      {"id", id_id},
                      {"modell_id", id_modell_id},
                      {"angelegt_am", id_zeitstempel}},
                     {id_id, id_parent_id, id_zeitstempel}) {}

const std::string& H_BILDARCHIV::bildtyp_all() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::string list = STRING_HELPER::encaps(
        {std::string(bildtyp_original), std::string(bildtyp_teilbild), std::string(bildtyp_glaslos)},
        STRING_HELPER::encaps_sep);
    return list;
}

bool H_BILDARCHIV::is_bildtyp_valid(const std::optional<std::string>& value) {
    return row_values::is_in_value_list(bildtyp_all(), value);
}

// ---------------------------------------------------------------- row: columns

B_BILDARCHIV::B_BILDARCHIV() {
    set_defaults();
}

// Goes through the assignment operator, so that the rule on which images a copy takes stands in
// one place.
B_BILDARCHIV::B_BILDARCHIV(const B_BILDARCHIV& other) : RDB_TABLE_ROW(other) {
    *this = other;
}

// An image that came in through set_bild alone has no kept bytes; a copy of such a row has to load
// its archive image from the database.
B_BILDARCHIV& B_BILDARCHIV::operator=(const B_BILDARCHIV& other) {
    // Without this return, assigning a row to itself would clear its own archive image further
    // down.
    if (this == &other) return *this;
    RDB_TABLE_ROW::operator=(other);
    bild_format = other.bild_format;
    bildtyp = other.bildtyp;
    farbkode = other.farbkode;
    zeitstempel = other.zeitstempel;
    ist_kopie = other.ist_kopie;
    modell_id = other.modell_id;
    produktnr_extern = other.produktnr_extern;
    bild_prototype_ = other.bild_prototype_;
    // Both rows share the same bytes. They are const, so neither row can change them under the
    // other.
    bild_string_ = other.bild_string_;
    storeformat_ = other.storeformat_;
    // The archive image is made anew from the kept bytes; the partial image
    // is shared only while the source holds no archive image.
    bild_ = nullptr;
    // Asks the source's archive image, since the row's own was set to null just before.
    teilbild_ = other.bild_ ? nullptr : other.teilbild_;
    return *this;
}

const RDB_TABLE_HEAD& B_BILDARCHIV::head() const {
    return GLASSES_HEADS_ACCESSOR::h_bildarchiv();
}

// Sets the storage format alone; the columns, the model id and the images keep what they hold.
void B_BILDARCHIV::set_defaults() {
    set_storeformat(default_image_type_for_storage);
}

bool B_BILDARCHIV::is_valid() const {
    return id() != 0 && modell_id != 0;
}

// Zero is accepted and means that the row belongs to no model, so is_child then answers false.
void B_BILDARCHIV::put_modell_id(int n) {
    require(n >= 0, "B_BILDARCHIV.put_modell_id: non_neg");
    modell_id = n;
}

// Product number 12 and colour code 7 give "12-7". Both must be present, but an empty text passes
// the check.
std::string B_BILDARCHIV::external_id() const {
    require(produktnr_extern.has_value() && farbkode.has_value(), "B_BILDARCHIV.external_id: name_parts_set");
    return *produktnr_extern + "-" + *farbkode;
}

// One switch serves both directions: put_column passes a mutable row and gets a pointer it can
// write through, column_item passes a const row and gets a pointer to const.
template <class ROW>
auto B_BILDARCHIV::text_column(ROW& row, int column_id) {
    switch (column_id) {
        case H_BILDARCHIV::id_bild_format: return &row.bild_format;
        case H_BILDARCHIV::id_bildtyp: return &row.bildtyp;
        case H_BILDARCHIV::id_farbkode: return &row.farbkode;
        case H_BILDARCHIV::id_zeitstempel: return &row.zeitstempel;
    }
    // A null pointer of the same type as the other returns, which the deduced return type demands.
    // It tells the caller that the column is not one of the text columns.
    return decltype(&row.bildtyp){};
}

// A column id that matches no branch, such as id_id, is passed over without an error.
void B_BILDARCHIV::put_column(std::string_view value, int column_id) {
    if (auto* text = text_column(*this, column_id)) {
        *text = std::string(value);
    } else if (column_id == H_BILDARCHIV::id_ist_kopie) {
        ist_kopie = row_values::boolean_of(value);
    } else if (column_id == H_BILDARCHIV::id_modell_id) {
        modell_id = row_values::integer_of(value);
    } else if (column_id == H_BILDARCHIV::id_bild) {
        // The bytes are kept as they came; an image is made when there is a
        // prototype and the bytes are one.
        bild_string_ = std::make_shared<const std::string>(value);
        // Clearing the image when there is no prototype keeps an earlier picture from standing in
        // for the new bytes; get_bild decodes them once a prototype is set.
        bild_ = bild_prototype_ ? frame_images::make_image(*bild_prototype_, *bild_string_) : nullptr;
    }
}

RDB_VALUE B_BILDARCHIV::column_item(int column_id) const {
    if (const auto* text = text_column(*this, column_id)) return row_values::text(*text);
    switch (column_id) {
        case H_BILDARCHIV::id_ist_kopie: return RDB_VALUE::boolean(ist_kopie);
        case H_BILDARCHIV::id_modell_id: return RDB_VALUE::integer(modell_id);
        case H_BILDARCHIV::id_bild:
            // The cell is encoded from the decoded image in the current storage format, not taken
            // from the kept bytes. A row that holds bytes but no decoded image therefore gives no
            // value here.
            return frame_images::has_picture(bild_) ? RDB_VALUE::bytes(bild_->to_string(storeformat_))
                                                    : RDB_VALUE::none();
    }
    return RDB_VALUE::none();
}

// Sets up the query on the shared database object, so it starts with a reset to keep parts of an
// earlier query out. The column id must be one that the head declares, as its name is used without
// a test.
std::optional<std::string> B_BILDARCHIV::first_of_type(RDBMS& db, int column_id, std::string_view image_type) const {
    const H_BILDARCHIV& h = GLASSES_HEADS_ACCESSOR::h_bildarchiv();
    db.reset_query();
    db.set_table_name(h.name());
    db.set_field_name(*h.fn(column_id));
    db.set_equality_condition(*h.fn(H_BILDARCHIV::id_modell_id) + "=" + sql::integer_literal(modell_id) +
                              RDBMS::and_symbol + *h.fn(H_BILDARCHIV::id_bildtyp) + "=" +
                              sql::text_literal(db, image_type));
    db.form_simple_query();
    const std::shared_ptr<RDB_RESULT> reply = db.get_result();
    // One field is selected, so item 1 is the wanted cell. A missing reply and a reply without
    // rows both end as nothing, so the caller cannot tell them apart.
    if (reply && reply->data_exist() && reply->row_count() > 0 && !reply->is_off()) return reply->item(1);
    return std::nullopt;
}

void B_BILDARCHIV::get_id(RDBMS& db, int model_id) {
    require(db.is_connected(), "B_BILDARCHIV.get_id: db_is_connected");
    // A row that already has a model keeps it, and model_id is then ignored.
    if (!is_child()) put_modell_id(model_id);
    if (std::optional<std::string> id_text = first_of_type(db, H_BILDARCHIV::id_id, H_BILDARCHIV::bildtyp_original)) {
        put_byid(*id_text, H_BILDARCHIV::id_id);
    }
}

// ---------------------------------------------------------------- row: images

void B_BILDARCHIV::set_storeformat(int format_id) {
    // Checked on entry because column_item, store_bild and save_bild later use the stored format
    // without testing it.
    require(IMAGE_HELP::supported(format_id), "B_BILDARCHIV.set_storeformat: format_supported");
    storeformat_ = format_id;
}

// The caller's name is passed in as `where`, so that a failed requirement names the public method
// that was called and not this helper.
B_BILDARCHIV::IMAGE B_BILDARCHIV::new_image(const std::string& bytes, const char* where) const {
    frame_images::require_at(bild_prototype_ != nullptr, where, "prototype_exists");
    frame_images::require_at(!bytes.empty(), where, "pix_exists");
    return frame_images::make_image(*bild_prototype_, bytes);
}

// Leaves the kept bytes alone; get_bild calls this with those very bytes.
void B_BILDARCHIV::make_bild(const std::string& bytes) {
    bild_ = new_image(bytes, "B_BILDARCHIV.make_bild");
}

void B_BILDARCHIV::make_teilbild(const std::string& bytes) {
    teilbild_ = new_image(bytes, "B_BILDARCHIV.make_teilbild");
}

std::optional<std::string> B_BILDARCHIV::get_bild_string(RDBMS& db, std::string_view image_type) const {
    require(db.is_connected(), "B_BILDARCHIV.get_bild_string: db_is_connected");
    require(is_child(), "B_BILDARCHIV.get_bild_string: has_modell");
    return first_of_type(db, H_BILDARCHIV::id_bild, image_type);
}

const B_BILDARCHIV::IMAGE& B_BILDARCHIV::get_bild(RDBMS& db) {
    require(db.is_connected(), "B_BILDARCHIV.get_bild: db_is_connected");
    require(bild_prototype_ != nullptr, "B_BILDARCHIV.get_bild: prototype_is_set");
    // A model is needed only when the image may have to be fetched, so an image already set is
    // handed out even for a row without one.
    require(bild_ != nullptr || is_child(), "B_BILDARCHIV.get_bild: has_modell");
    if (bild_) return bild_;
    // Null bytes mean that nothing was found so far, and the database is asked again. An empty
    // string means that the row was found with an empty cell, and no further query is made.
    if (!bild_string_) {
        if (std::optional<std::string> bytes = get_bild_string(db, H_BILDARCHIV::bildtyp_original)) {
            bild_string_ = std::make_shared<const std::string>(std::move(*bytes));
        }
    }
    // The test for emptiness is needed because make_bild requires non-empty bytes. Bytes that
    // cannot be decoded leave the image null, and the next call tries them again without a query.
    if (bild_string_ && !bild_string_->empty()) make_bild(*bild_string_);
    return bild_;
}

const B_BILDARCHIV::IMAGE& B_BILDARCHIV::get_teilbild(RDBMS& db) {
    require(db.is_connected(), "B_BILDARCHIV.get_teilbild: db_is_connected");
    require(bild_prototype_ != nullptr, "B_BILDARCHIV.get_teilbild: prototype_is_set");
    require(teilbild_ != nullptr || is_child(), "B_BILDARCHIV.get_teilbild: has_modell");
    if (teilbild_) return teilbild_;
    // The bytes stay local, unlike those of the archive image, so once the partial image is
    // dropped the next call queries again.
    const std::optional<std::string> bytes = get_bild_string(db, H_BILDARCHIV::bildtyp_teilbild);
    if (bytes && !bytes->empty()) make_teilbild(*bytes);
    return teilbild_;
}

bool B_BILDARCHIV::find_original_row(RDBMS& db, int model_id, const char* where) {
    frame_images::require_at(db.is_connected(), where, "db_is_connected");
    // A row that already has an id skips the lookup, and model_id then plays no part.
    if (!is_known()) get_id(db, model_id);
    return is_known();
}

bool B_BILDARCHIV::store_bild(RDBMS& db, int model_id) {
    const char* where = "B_BILDARCHIV.store_bild";
    frame_images::require_at(frame_images::has_picture(bild_), where, "image_non_void");
    if (!find_original_row(db, model_id, where)) return false;
    return frame_images::store_image_and_format(*this, db, H_BILDARCHIV::id_bild, H_BILDARCHIV::id_bild_format,
                                                bild_format, storeformat_);
}

bool B_BILDARCHIV::store_bild_string(RDBMS& db, std::string_view bytes, int model_id) {
    const char* where = "B_BILDARCHIV.store_bild_string";
    frame_images::require_at(!bytes.empty(), where, "string_exists");
    if (!find_original_row(db, model_id, where)) return false;
    store_binary_string(db, bytes, H_BILDARCHIV::id_bild);
    // The write gives no result of its own here, so success is read from the row's error state.
    return !has_error_occurred();
}

bool B_BILDARCHIV::store_bild_file(RDBMS& db, const std::filesystem::path& file, int model_id) {
    const char* where = "B_BILDARCHIV.store_bild_file";
    // The file is checked before the lookup, so a wrong path fails without a query.
    frame_images::require_at(std::filesystem::exists(file), where, "file_accessible");
    if (!find_original_row(db, model_id, where)) return false;
    return frame_images::store_file(*this, db, file, H_BILDARCHIV::id_bild, where);
}

bool B_BILDARCHIV::save_bild(const std::filesystem::path& dir) const {
    require(std::filesystem::is_directory(dir), "B_BILDARCHIV.save_bild: dir_exists");
    require(frame_images::has_picture(bild_), "B_BILDARCHIV.save_bild: image_non_void");
    // The file name is built with external_id, so the product number and the colour code must be
    // set as well.
    return bild_->save(storeformat_, frame_images::file_name(dir, external_id(), "", storeformat_).string());
}

const B_BILDARCHIV::IMAGE& B_BILDARCHIV::get_bild_from_file(const std::filesystem::path& file) {
    require(std::filesystem::exists(file), "B_BILDARCHIV.get_bild_from_file: file_exists");
    require(bild_prototype_ != nullptr, "B_BILDARCHIV.get_bild_from_file: prototype_is_set");
    const std::optional<std::string> bytes = frame_images::read_file(file);
    // A failed read or decode clears the earlier image. The kept bytes are not replaced, so a copy
    // of this row makes its image from those or from the database, not from the file.
    bild_ = bytes ? frame_images::make_image(*bild_prototype_, *bytes) : nullptr;
    return bild_;
}
