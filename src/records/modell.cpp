/*
 * Carries one frame model between its database row, its attributes and its two pictures, the full
 * image and the thumbnail. Image bytes that arrive with the row become image objects at once if a
 * prototype is set; otherwise the getters build them on first request and keep them. Each picture
 * has its own prototype, object and storage format, and a prototype must be set before its getter
 * is called. The store methods write to the database and need a row with a known id, while the
 * save methods write files into an existing directory.
 */
#include "records/modell.h"

#include "database/rdbms.h"
#include "imaging/image_help.h"
#include "records/catalogue_heads.h"
#include "records/field_widths.h"
#include "database/row_values.h"
#include "settings/contract.h"
#include "settings/string_helper.h"


// ---------------------------------------------------------------- head

H_MODELL::H_MODELL(const RDB_TABLE_HEAD* parent)
    : RDB_TABLE_HEAD("modell", parent,
                     {{"beschreibung", id_beschreibung, text_type},
                      {"bild", id_bild},
                      {"bild_format", id_bild_format, varchar(field_width::bild_format)},
                      {"bildchen", id_bildchen},
                      {"bildchen_format", id_bildchen_format, varchar(field_width::bild_format)},
                      {"brillengruppe", id_brillengruppe, varchar(20)},
                      {"maxdiop", id_maxdiop},
                      {"mindiop", id_mindiop},
                      {"extras", id_extras, text_type},
                      {"farbkode", id_farbkode, varchar(field_width::farbkode)},
                      {"id", id_id},
                      {"ist_neu_im_katalog", id_ist_neu_im_katalog},
                      {"mark", id_marke, varchar(1)},
                      {"kollektion_id", id_kollektion_id},
                      {"herren", id_herren},
                      {"damen", id_damen},
                      {"kinder", id_kinder},
                      {"material", id_material, varchar(20)},
                      {"gestalt", id_gestalt, varchar(20)},
                      {"preis_euro", id_preis_euro},
                      {"produktnr_extern", id_produktnr_extern, varchar(field_width::produktnr_extern)},
                      {"verfuegbarkeit", id_verfuegbarkeit, varchar(field_width::verfuegbarkeit)},
                      {"angelegt_am", id_zeitstempel}},
                     {id_id, id_parent_id, id_zeitstempel}) {}

namespace {

// Joins the words into the value-list form, each enclosed in the separator, which the validity
// checks below search.
std::string value_list(std::initializer_list<std::string_view> values) {
    STRING_HELPER::text_list list(values.begin(), values.end());
    return STRING_HELPER::encaps(list, STRING_HELPER::encaps_sep);
}

}  // namespace

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::string& H_MODELL::brillengruppe_all() {
    static const std::string list =
        value_list({brillengruppe_normal, brillengruppe_halbbrillen, brillengruppe_sonnenbrillen});
    return list;
}

const std::string& H_MODELL::material_all() {
    static const std::string list =
        value_list({material_metall, material_titan, material_kunststoff, material_randlos, material_andere});
    return list;
}

const std::string& H_MODELL::gestalt_all() {
    static const std::string list =
        value_list({gestalt_oval, gestalt_rechteck, gestalt_pilot, gestalt_katzenauge, gestalt_brauen});
    return list;
}

bool H_MODELL::is_brillengruppe_valid(const std::optional<std::string>& value) {
    return row_values::is_in_value_list(brillengruppe_all(), value);
}

bool H_MODELL::is_material_valid(const std::optional<std::string>& value) {
    return row_values::is_in_value_list(material_all(), value);
}

bool H_MODELL::is_gestalt_valid(const std::optional<std::string>& value) {
    return row_values::is_in_value_list(gestalt_all(), value);
}

// ---------------------------------------------------------------- row: columns

B_MODELL::B_MODELL() {
    set_defaults();
}

// Delegates to the assignment, so the rule for image objects is written in one place only.
B_MODELL::B_MODELL(const B_MODELL& other) : RDB_TABLE_ROW(other) {
    *this = other;
}

// Copies by hand because the image objects must not be shared. A new attribute has to be added
// here too, or a copy silently misses it.
B_MODELL& B_MODELL::operator=(const B_MODELL& other) {
    // Without this exit, a self-assignment would drop the row's own pictures at the end.
    if (this == &other) return *this;
    RDB_TABLE_ROW::operator=(other);
    beschreibung = other.beschreibung;
    bild_format = other.bild_format;
    bildchen_format = other.bildchen_format;
    brillengruppe = other.brillengruppe;
    extras = other.extras;
    farbkode = other.farbkode;
    marke = other.marke;
    material = other.material;
    gestalt = other.gestalt;
    produktnr_extern = other.produktnr_extern;
    verfuegbarkeit = other.verfuegbarkeit;
    zeitstempel = other.zeitstempel;
    maxdiop = other.maxdiop;
    mindiop = other.mindiop;
    preis_euro = other.preis_euro;
    ist_neu_im_katalog = other.ist_neu_im_katalog;
    herren = other.herren;
    damen = other.damen;
    kinder = other.kinder;
    kollektion_id = other.kollektion_id;
    bild_prototype_ = other.bild_prototype_;
    bildchen_prototype_ = other.bildchen_prototype_;
    // The bytes are constant behind a shared pointer, so both rows can hold the same block. The
    // copy can build its own picture from them without another query.
    bild_string_ = other.bild_string_;
    is_db_bildchen_ok_ = other.is_db_bildchen_ok_;
    storeformat_ = other.storeformat_;
    storeformatchen_ = other.storeformatchen_;
    // Never share image objects with the source.
    bild_ = nullptr;
    bildchen_ = nullptr;
    return *this;
}

// Model rows use the catalogue's head from the accessor instead of owning one, as a customer row
// does.
const RDB_TABLE_HEAD& B_MODELL::head() const {
    return GLASSES_HEADS_ACCESSOR::h_modell();
}

// The range of -10 to 10 dioptres applies until the row's own cells replace it. Setting the
// picture format also fills a thumbnail format that is still 0.
void B_MODELL::set_defaults() {
    mindiop = -10.0f;
    maxdiop = 10.0f;
    set_storeformat(default_image_type_for_storage);
}

// The colour code is not required here, although external_id needs it.
bool B_MODELL::is_valid() const {
    return produktnr_extern.has_value() && id() != 0 && kollektion_id != 0;
}

// Product number "A100" and colour code "7" give "A100-7". The image file names are built from
// this text.
std::string B_MODELL::external_id() const {
    require(produktnr_extern.has_value() && farbkode.has_value(), "B_MODELL.external_id: name_parts_set");
    return *produktnr_extern + "-" + *farbkode;
}

// Writes the mark column alone, so other changed attributes of the row are not stored by this
// call.
bool B_MODELL::store_mark(RDBMS& db) {
    store_field(db, H_MODELL::id_marke);
    return !has_error_occurred();
}

// Gives the address of the text attribute for a column, or null for a column of another type. This
// and the next two lookups serve const and non-const rows alike, and their deduced return types
// require them to stand above put_column and column_item.
template <class ROW>
auto B_MODELL::text_column(ROW& row, int column_id) {
    switch (column_id) {
        case H_MODELL::id_beschreibung: return &row.beschreibung;
        case H_MODELL::id_bild_format: return &row.bild_format;
        case H_MODELL::id_bildchen_format: return &row.bildchen_format;
        case H_MODELL::id_brillengruppe: return &row.brillengruppe;
        case H_MODELL::id_extras: return &row.extras;
        case H_MODELL::id_farbkode: return &row.farbkode;
        case H_MODELL::id_marke: return &row.marke;
        case H_MODELL::id_material: return &row.material;
        case H_MODELL::id_gestalt: return &row.gestalt;
        case H_MODELL::id_produktnr_extern: return &row.produktnr_extern;
        case H_MODELL::id_verfuegbarkeit: return &row.verfuegbarkeit;
        case H_MODELL::id_zeitstempel: return &row.zeitstempel;
    }
    // Typed like the other returns, since all of them must deduce one pointer type.
    return decltype(&row.beschreibung){};
}

// The same lookup for the yes/no columns; the null result lets the caller try the next type.
template <class ROW>
auto B_MODELL::boolean_column(ROW& row, int column_id) {
    switch (column_id) {
        case H_MODELL::id_ist_neu_im_katalog: return &row.ist_neu_im_katalog;
        case H_MODELL::id_herren: return &row.herren;
        case H_MODELL::id_damen: return &row.damen;
        case H_MODELL::id_kinder: return &row.kinder;
    }
    return decltype(&row.herren){};
}

// The same lookup for the columns held as floating-point numbers.
template <class ROW>
auto B_MODELL::real_column(ROW& row, int column_id) {
    switch (column_id) {
        case H_MODELL::id_maxdiop: return &row.maxdiop;
        case H_MODELL::id_mindiop: return &row.mindiop;
        case H_MODELL::id_preis_euro: return &row.preis_euro;
    }
    return decltype(&row.maxdiop){};
}

// Tries the lookups by type, then the single columns. A column id appears in one of them at most,
// so the order does not affect the result. The id column has no branch here.
void B_MODELL::put_column(std::string_view value, int column_id) {
    if (auto* text = text_column(*this, column_id)) {
        *text = std::string(value);
    } else if (auto* flag = boolean_column(*this, column_id)) {
        *flag = row_values::boolean_of(value);
    } else if (auto* real = real_column(*this, column_id)) {
        *real = row_values::real_of(value);
    } else if (column_id == H_MODELL::id_kollektion_id) {
        kollektion_id = row_values::integer_of(value);
    } else if (column_id == H_MODELL::id_bildchen) {
        // Bytes that are no image (a NULL among them) change nothing. Without
        // a prototype the thumbnail waits for its own load.
        if (!IMAGE_HELP::is_image_type_supported(value) || !bildchen_prototype_) return;
        // The test above has already met both preconditions of make_bildchen, so a damaged cell or
        // a missing prototype does not become a contract failure.
        make_bildchen(std::string(value));
        // Bytes can carry an image signature and still fail to decode; the null image then marks
        // the thumbnail as not usable.
        is_db_bildchen_ok_ = bildchen_ != nullptr;
    } else if (column_id == H_MODELL::id_bild) {
        // The bytes are kept even without a prototype: the load makes the
        // image from them later.
        if (!IMAGE_HELP::is_image_type_supported(value)) return;
        bild_string_ = std::make_shared<const std::string>(value);
        // With a prototype the image is built now; without one, get_bild builds it from the kept
        // bytes and needs no query.
        if (bild_prototype_) make_bild(*bild_string_);
    }
}

// The reverse of put_column. Pictures are encoded anew from the image object in the current
// storage format, so the bytes need not equal those that were read. A picture whose bytes are kept
// but not yet built counts as none.
RDB_VALUE B_MODELL::column_item(int column_id) const {
    if (const auto* text = text_column(*this, column_id)) return row_values::text(*text);
    if (const auto* flag = boolean_column(*this, column_id)) return RDB_VALUE::boolean(*flag);
    if (const auto* real = real_column(*this, column_id)) return row_values::real(*real);
    switch (column_id) {
        case H_MODELL::id_kollektion_id: return RDB_VALUE::integer(kollektion_id);
        case H_MODELL::id_bild:
            return frame_images::has_picture(bild_) ? RDB_VALUE::bytes(bild_->to_string(storeformat_))
                                                    : RDB_VALUE::none();
        case H_MODELL::id_bildchen:
            return frame_images::has_picture(bildchen_) ? RDB_VALUE::bytes(bildchen_->to_string(storeformatchen_))
                                                        : RDB_VALUE::none();
    }
    return RDB_VALUE::none();
}

// ---------------------------------------------------------------- row: images

void B_MODELL::set_storeformat(int format_id) {
    require(IMAGE_HELP::supported(format_id), "B_MODELL.set_storeformat: format_supported");
    storeformat_ = format_id;
    // A thumbnail format of 0 means not chosen yet and follows the picture's first format.
    // Construction already sets a default through this method, so a later set_storeformat(2)
    // changes the picture's format only; the thumbnail's needs set_storeformatchen.
    if (storeformatchen_ == 0) storeformatchen_ = format_id;
}

void B_MODELL::set_storeformatchen(int format_id) {
    require(IMAGE_HELP::supported(format_id), "B_MODELL.set_storeformatchen: format_supported");
    storeformatchen_ = format_id;
}

// Replaces the picture with one made from the prototype. The result may be null when the bytes do
// not decode, so callers must test it. The kept bytes in bild_string_ are not touched.
void B_MODELL::make_bild(const std::string& bytes) {
    require(bild_prototype_ != nullptr, "B_MODELL.make_bild: prototype_exists");
    require(IMAGE_HELP::is_image_type_supported(bytes), "B_MODELL.make_bild: format_supported");
    bild_ = frame_images::make_image(*bild_prototype_, bytes);
}

void B_MODELL::make_bildchen(const std::string& bytes) {
    require(bildchen_prototype_ != nullptr, "B_MODELL.make_bildchen: prototype_exists");
    require(IMAGE_HELP::is_image_type_supported(bytes), "B_MODELL.make_bildchen: format_supported");
    bildchen_ = frame_images::make_image(*bildchen_prototype_, bytes);
}

// Looks for the picture in three places, cheapest first: the finished object, the kept bytes, then
// the database. The connection is required even when the object already exists, but a known id
// only when it does not. The result may be null.
const B_MODELL::IMAGE& B_MODELL::get_bild(RDBMS& db) {
    require(db.is_connected(), "B_MODELL.get_bild: db_is_connected");
    require(bild_ != nullptr || is_known(), "B_MODELL.get_bild: is_known_in_db");
    require(bild_prototype_ != nullptr, "B_MODELL.get_bild: prototype_is_set");
    if (bild_) return bild_;
    if (!bild_string_) {
        // A cell that was read is kept even if it holds no image, so the next call does not query
        // again. If nothing came back, bild_string_ stays unset and the next call tries once more.
        if (std::optional<std::string> bytes = get_bild_string(db)) {
            bild_string_ = std::make_shared<const std::string>(std::move(*bytes));
        }
    }
    // Kept bytes that are no image (an empty or NULL cell) give no image.
    if (bild_string_ && IMAGE_HELP::is_image_type_supported(*bild_string_)) make_bild(*bild_string_);
    return bild_;
}

// Reads the database each time and leaves the kept bytes alone; get_bild does the keeping.
std::optional<std::string> B_MODELL::get_bild_string(RDBMS& db) const {
    require(db.is_connected(), "B_MODELL.get_bild_string: db_is_connected");
    require(is_known(), "B_MODELL.get_bild_string: is_known_in_db");
    return frame_images::read_by_id(db, head(), H_MODELL::id_bild, id());
}

// Unlike get_bild, falls back on a white image when the stored thumbnail is missing or unusable.
// The outcome is kept in bildchen_, so later calls return it without a query, the white image
// included.
const B_MODELL::IMAGE& B_MODELL::get_bildchen(RDBMS& db) {
    require(db.is_connected(), "B_MODELL.get_bildchen: db_is_connected");
    require(bildchen_ != nullptr || is_known(), "B_MODELL.get_bildchen: is_known_in_db");
    require(bildchen_prototype_ != nullptr, "B_MODELL.get_bildchen: prototype_is_set");
    if (bildchen_) return bildchen_;
    const std::optional<std::string> bytes = get_bildchen_string(db);
    // The flag records whether the database cell itself gave a thumbnail, which tells a real one
    // from the white substitute.
    is_db_bildchen_ok_ = bytes && IMAGE_HELP::is_image_type_supported(*bytes);
    if (is_db_bildchen_ok_) {
        make_bildchen(*bytes);
        // Bytes with an image signature that do not decode are no thumbnail.
        is_db_bildchen_ok_ = bildchen_ != nullptr;
    }
    // A second test and not an else branch, because the decoding above may have cleared the flag.
    if (!is_db_bildchen_ok_) make_bildchen(IMAGE_HELP::white_jpg());
    return bildchen_;
}

std::optional<std::string> B_MODELL::get_bildchen_string(RDBMS& db) const {
    require(db.is_connected(), "B_MODELL.get_bildchen_string: db_is_connected");
    require(is_known(), "B_MODELL.get_bildchen_string: is_known_in_db");
    return frame_images::read_by_id(db, head(), H_MODELL::id_bildchen, id());
}

// The common preconditions of the methods that write an image object. The caller passes its own
// name in where, so a broken condition is reported under that method.
void B_MODELL::require_image_writable(const RDBMS& db, const IMAGE& image, const char* where) const {
    frame_images::require_at(db.is_connected(), where, "db_is_connected");
    frame_images::require_at(is_known(), where, "is_known_in_db");
    frame_images::require_at(frame_images::has_picture(image), where, "image_non_void");
}

// Hands over the picture column together with its format column and storage format, so that the
// stored bytes and their stated format belong together.
bool B_MODELL::store_bild(RDBMS& db) {
    require_image_writable(db, bild_, "B_MODELL.store_bild");
    return frame_images::store_image_and_format(*this, db, H_MODELL::id_bild, H_MODELL::id_bild_format, bild_format,
                                                storeformat_);
}

bool B_MODELL::store_bildchen(RDBMS& db) {
    require_image_writable(db, bildchen_, "B_MODELL.store_bildchen");
    return frame_images::store_image_and_format(*this, db, H_MODELL::id_bildchen, H_MODELL::id_bildchen_format,
                                                bildchen_format, storeformatchen_);
}

// Writes the bytes as given, without decoding them or looking for an image signature; only an
// empty text is refused. The format column is not part of this write.
bool B_MODELL::store_bild_string(RDBMS& db, std::string_view bytes) {
    require(db.is_connected(), "B_MODELL.store_bild_string: db_is_connected");
    require(is_known(), "B_MODELL.store_bild_string: is_known_in_db");
    require(!bytes.empty(), "B_MODELL.store_bild_string: string_exists");
    store_binary_string(db, bytes, H_MODELL::id_bild);
    return !has_error_occurred();
}


// The helper does the reading and writing; the last argument is the name under which it reports a
// broken condition.
bool B_MODELL::store_bild_file(RDBMS& db, const std::filesystem::path& file) {
    return frame_images::store_file(*this, db, file, H_MODELL::id_bild, "B_MODELL.store_bild_file");
}

bool B_MODELL::store_bildchen_file(RDBMS& db, const std::filesystem::path& file) {
    return frame_images::store_file(*this, db, file, H_MODELL::id_bildchen, "B_MODELL.store_bildchen_file");
}

// Needs only the full picture, not a thumbnail object.
bool B_MODELL::store_bild_as_bildchen(RDBMS& db) {
    require_image_writable(db, bild_, "B_MODELL.store_bild_as_bildchen");
    // The picture is encoded in its own format, storeformat_, not in the thumbnail's, and no
    // scaling step takes place here.
    store_binary_string(db, bild_->to_string(storeformat_), H_MODELL::id_bildchen);
    return !has_error_occurred();
}

// Building the file name calls external_id, so the product number and the colour code must both be
// set as well.
bool B_MODELL::save_bild(const std::filesystem::path& dir) const {
    require(std::filesystem::is_directory(dir), "B_MODELL.save_bild: dir_exists");
    require(frame_images::has_picture(bild_), "B_MODELL.save_bild: image_non_void");
    return bild_->save(storeformat_, frame_images::file_name(dir, external_id(), "", storeformat_).string());
}

bool B_MODELL::save_bildchen(const std::filesystem::path& dir) const {
    require(std::filesystem::is_directory(dir), "B_MODELL.save_bildchen: dir_exists");
    require(frame_images::has_picture(bildchen_), "B_MODELL.save_bildchen: image_non_void");
    // The "s" keeps the thumbnail's file apart from the picture's, for which save_bild passes an
    // empty text.
    return bildchen_->save(storeformatchen_, frame_images::file_name(dir, external_id(), "s", storeformatchen_).string());
}

const B_MODELL::IMAGE& B_MODELL::get_bild_from_file(const std::filesystem::path& file) {
    require(std::filesystem::exists(file), "B_MODELL.get_bild_from_file: file_exists");
    require(bild_prototype_ != nullptr, "B_MODELL.get_bild_from_file: prototype_is_set");
    const std::optional<std::string> bytes = frame_images::read_file(file);
    // A file that cannot be read clears the current picture instead of keeping the old one. The
    // kept database bytes stay as they are, so a following get_bild can return to them.
    bild_ = bytes ? frame_images::make_image(*bild_prototype_, *bytes) : nullptr;
    return bild_;
}

// Gives the raw bytes without a prototype or a change to the row; none when the file could not be
// read.
std::optional<std::string> B_MODELL::get_bild_string_from_file(const std::filesystem::path& file) {
    return frame_images::read_file(file);
}
