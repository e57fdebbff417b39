/*
 * Fills the row objects of one catalogue frame, serves its pictures and moves analysis results
 * between memory and the database. Row creation comes first, because prototypes, cells and
 * pictures are all handed to the rows. Cells are then routed by table, and the keys between rows
 * are checked last. Pictures pass from the model or archive row to the caller, and whatever
 * replaces or releases the photograph first cuts off the analysis image made on it. Measuring
 * setters pass an overwrite guard and change memory, while the store methods write through the
 * connection that brillen() returns.
 */
#include "tryon/records/ext_glasses.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "colour/color.h"
#include "database/column_queries.h"
#include "database/rdbms.h"
#include "database/sql_literal.h"
#include "imaging/image_help.h"
#include "records/catalogue_heads.h"
#include "settings/contract.h"
#include "settings/string_helper.h"
#include "tryon/analysis/proc_glasses_with_lens.h"

namespace {

constexpr int max_grey = 255;

// Decimal text with the given number of significant digits, locale-free.
std::string decimal_text(double value, int digits) {
    char buffer[64];
    // General format switches to an exponent when that is shorter, and the digit count covers the
    // whole number: 0.123456789 with 6 digits gives 0.123457. With 17 digits a double survives the
    // trip through text unchanged, so callers choose 17 for exact values and 6 for rounded ones.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    (void)error;  // 64 characters hold 17 significant digits and an exponent
    return std::string(buffer, end);
}

std::string integer_text(long long value) { return std::to_string(value); }

bool is_grey_level(int value) { return value >= 0 && value <= max_grey; }

}  // namespace

// ---------------------------------------------------------------- creation and filling

EXT_GLASSES::EXT_GLASSES(RDBMS& db, IMAGE prototype) {
    prepare_for_data(db, std::move(prototype));
}

std::shared_ptr<EXT_GLASSES> EXT_GLASSES::make(RDBMS& db, IMAGE prototype) {
    return std::make_shared<EXT_GLASSES>(db, std::move(prototype));
}

EXT_GLASSES::~EXT_GLASSES() = default;

void EXT_GLASSES::prepare_for_data(RDBMS& db, IMAGE prototype) {
    EXT_IMAGE::prepare_for_data(&db, std::move(prototype));
}

void EXT_GLASSES::prepare_for_data(RDBMS& db) {
    // The record works on the caller's connection and does not own it, so the connection must
    // outlive the record.
    set_image_source(&db);
    make_data_fields();
    // make_data_fields has just replaced the rows, and new rows know no prototypes. The record's
    // own copies are handed on here; without this step a refilled record would have nothing to
    // decode its pictures with.
    modell_->set_bild_prototype(bild_prototype_);
    modell_->set_bildchen_prototype(bildchen_prototype_);
    bildarchiv_->set_bild_prototype(bild_prototype_);
}

// Makes new row objects instead of clearing the old ones, so a copy that shares the former rows
// keeps its values. The tree has to be rebuilt last, since it must hang the new objects.
void EXT_GLASSES::make_data_fields() {
    hersteller_ = std::make_shared<B_HERSTELLER>();
    kollektion_ = std::make_shared<B_KOLLEKTION>();
    modell_ = std::make_shared<B_MODELL>();
    zusatzinfo_ = std::make_shared<B_ZUSATZINFO>();
    produkt_ = std::make_shared<B_PRODUKT>();
    bildarchiv_ = std::make_shared<B_BILDARCHIV>();
    is_image_ok_ = true;
    build_tree();
}

// Starts from an empty tree each time. It must be called after any of the five row pointers in it
// is exchanged, or the tree would go on serving the row given up. Assigning new values into an
// existing row needs no rebuild.
void EXT_GLASSES::build_tree() {
    table_tree_ = RDB_TABLE_TREE();
    const RDB_TABLE_TREE::NODE root = table_tree_.make_root(hersteller_);
    const RDB_TABLE_TREE::NODE collection = table_tree_.add_child(root, kollektion_);
    const RDB_TABLE_TREE::NODE model = table_tree_.add_child(collection, modell_);
    table_tree_.add_child(model, zusatzinfo_);
    table_tree_.add_child(model, produkt_);
}

void EXT_GLASSES::set_prototype(IMAGE prototype) {
    set_bild_prototype(prototype);
    set_bildchen_prototype(std::move(prototype));
}

void EXT_GLASSES::set_bild_prototype(IMAGE prototype) {
    // The prototype is kept here for later rows and placeholders and also passed to the present
    // rows. Both rows are dereferenced, so make_data_fields must have run before.
    bild_prototype_ = prototype;
    modell_->set_bild_prototype(prototype);
    bildarchiv_->set_bild_prototype(std::move(prototype));
}

void EXT_GLASSES::set_bildchen_prototype(IMAGE prototype) {
    bildchen_prototype_ = prototype;
    modell_->set_bildchen_prototype(std::move(prototype));
}

void EXT_GLASSES::put_item(std::string_view value, std::string_view table_name, std::string_view column_name) {
    // The table name is turned into its catalogue number, which selects the row; the row itself
    // resolves the column name.
    switch (GLASSES_HEADS_ACCESSOR::h_glasses().ti(table_name)) {
        case H_GLASSES::id_modell: modell_->put(value, column_name); break;
        case H_GLASSES::id_zusatzinfo: zusatzinfo_->put(value, column_name); break;
        case H_GLASSES::id_produkt: produkt_->put(value, column_name); break;
        case H_GLASSES::id_hersteller: hersteller_->put(value, column_name); break;
        case H_GLASSES::id_kollektion: kollektion_->put(value, column_name); break;
        default: break;
    }
}

void EXT_GLASSES::establish_invariant() {
    // The base step runs first because it is where new rows receive their parent's id. Checking
    // the clauses earlier would reject a model whose extra information has no key yet.
    RDB_OBJECT::establish_invariant();
    require(image_source() != nullptr, "EXT_GLASSES.establish_invariant: data_source_connected");
    require(same_modell(), "EXT_GLASSES.establish_invariant: same_modell");
    require(same_kollektion(), "EXT_GLASSES.establish_invariant: same_kollektion");
    require(same_hersteller(), "EXT_GLASSES.establish_invariant: same_hersteller");
}

RDBMS& EXT_GLASSES::brillen() const {
    // The source is held under a more general type. The cast yields null both for no source and
    // for one that is not a database, so one contract covers both cases.
    auto* db = dynamic_cast<RDBMS*>(image_source());
    require(db != nullptr, "EXT_GLASSES.brillen: data_source_connected");
    return *db;
}

const RDB_HEAD* EXT_GLASSES::head() const { return &GLASSES_HEADS_ACCESSOR::h_glasses(); }

bool EXT_GLASSES::same_modell() const {
    // The product must name exactly this model, while extra information may still be unassigned.
    // With model 7, a product of model 7 and a zusatzinfo.modell_id of 0 or 7 pass; a
    // zusatzinfo.modell_id of 8 fails.
    return modell_->id() == produkt_->modell_id &&
           (zusatzinfo_->modell_id == 0 || zusatzinfo_->modell_id == modell_->id());
}

bool EXT_GLASSES::same_kollektion() const {
    // Id 0 means that no collection row was filled, which is accepted whatever key the model
    // carries. same_hersteller treats a missing manufacturer in the same way.
    return kollektion_->id() == 0 || kollektion_->id() == modell_->kollektion_id;
}

bool EXT_GLASSES::same_hersteller() const {
    return hersteller_->id() == 0 || hersteller_->id() == kollektion_->hersteller_id;
}

// ---------------------------------------------------------------- identity and copy

EXT_GLASSES::EXT_GLASSES(const EXT_GLASSES& other)
    : EXT_IMAGE(other),
      RDB_OBJECT(),
      FRAME_ANALYSIS_STORE(other),
      hersteller_(other.hersteller_),
      kollektion_(other.kollektion_),
      modell_(std::make_shared<B_MODELL>(*other.modell_)),
      zusatzinfo_(other.zusatzinfo_),
      produkt_(other.produkt_),
      bildarchiv_(std::make_shared<B_BILDARCHIV>(*other.bildarchiv_)),
      bild_prototype_(other.bild_prototype_),
      bildchen_prototype_(other.bildchen_prototype_),
      is_overwrite_on_(other.is_overwrite_on_),
      sim_dist_(other.sim_dist_) {
    // The copy paints into pictures of its own: no analysis image, and no
    // partial picture of the original's archive row.
    set_cached_image(nullptr);
    bildarchiv_->set_teilbild(nullptr);
    // The twin has a model row of its own, so its tree must be built from its own pointers.
    // is_image_ok_ is not taken over and starts as true, matching a twin that has not yet tried to
    // decode a photograph.
    build_tree();
}

std::shared_ptr<EXT_GLASSES> EXT_GLASSES::copy() const {
    // Plain new is needed because the copying constructor is protected, which std::make_shared
    // cannot reach.
    std::shared_ptr<EXT_GLASSES> twin(new EXT_GLASSES(*this));
    require(id() == 0 || twin->is_equal(*this), "EXT_GLASSES.copy: is_equal");
    return twin;
}

void EXT_GLASSES::put_share(const EXT_GLASSES& other) {
    // The analysis image belongs to the photograph of the model row given up.
    detach_glasses();
    // Pointers are taken over, not values, so later changes to these rows show in both records,
    // the model and archive rows included. The product stays this record's own; it must belong to
    // the model taken over, or same_modell no longer holds.
    hersteller_ = other.hersteller_;
    kollektion_ = other.kollektion_;
    modell_ = other.modell_;
    zusatzinfo_ = other.zusatzinfo_;
    bildarchiv_ = other.bildarchiv_;
    build_tree();
}

// Assigns through the pointer, so the row object stays the same: the tree remains valid, and
// copies that share the row see the new values too.
void EXT_GLASSES::set_hersteller(const B_HERSTELLER& row) { *hersteller_ = row; }

void EXT_GLASSES::set_kollektion(const B_KOLLEKTION& row) { *kollektion_ = row; }

// ---------------------------------------------------------------- pictures

EXT_GLASSES::IMAGE EXT_GLASSES::held_server_image() {
    B_MODELL& model = *modell_;
    // A picture already held wins. Otherwise a model known to the database loads its photograph
    // from there, and one that is not known falls back on bytes it was given, provided their image
    // type is supported.
    if (model.bild()) return model.bild();
    if (model.is_known()) {
        model.get_bild(brillen());
    } else if (model.bild_string() && IMAGE_HELP::is_image_type_supported(*model.bild_string())) {
        model.make_bild(*model.bild_string());
    }
    is_image_ok_ = model.bild() != nullptr;
    // Without a prototype no placeholder can be made and the result is null.
    if (!is_image_ok_ && bild_prototype_) {
        // Missing or damaged photograph bytes are a fact of the catalogue:
        // the frame shows as a white picture that reports the failure.
        IMAGE placeholder = frame_images::make_image(*bild_prototype_, IMAGE_HELP::white_jpg());
        if (placeholder) placeholder->set_error(true);
        // The placeholder is held by the row like a real photograph. The next call therefore
        // returns it at the first test, without another decoding attempt, and is_image_ok_ stays
        // false.
        model.set_bild(std::move(placeholder));
    }
    return model.bild();
}

EXT_GLASSES::IMAGE EXT_GLASSES::preview() { return modell_->get_bildchen(brillen()); }

void EXT_GLASSES::attach_bildarchiv() {
    // An archive row that already has a model is left alone, so repeated calls cost nothing. Both
    // keys must be set before the archive is asked for a picture, which is why raw_image and
    // variants_image call this first.
    if (bildarchiv_->modell_id != 0) return;
    bildarchiv_->put_modell_id(modell_->id());
    bildarchiv_->put_produktnr_extern(modell_->produktnr_extern);
}

EXT_GLASSES::IMAGE EXT_GLASSES::raw_image() {
    attach_bildarchiv();
    if (IMAGE archive = bildarchiv_->get_bild(brillen())) return archive;
    return server_image();
}

EXT_GLASSES::IMAGE EXT_GLASSES::variants_image() {
    attach_bildarchiv();
    return bildarchiv_->get_teilbild(brillen());
}

std::string EXT_GLASSES::thumbnail_bytes() {
    // A model that is not in the database cannot have a stored thumbnail, so no query is made and
    // no connection is needed.
    if (!modell_->is_known()) return std::string();
    return modell_->get_bildchen_string(brillen()).value_or(std::string());
}

bool EXT_GLASSES::is_image_required() const {
    // The mark is optional; comparing it with a filled optional makes an absent mark simply
    // unequal, with no separate test.
    return modell_->marke == std::optional<std::string>(H_MODELL::mark_needs_image);
}

void EXT_GLASSES::set_image(IMAGE image) {
    // Setting the picture already held changes nothing, so its analysis image and its bytes
    // survive.
    if (image == modell_->bild()) return;
    // The analysis image wraps the photograph replaced, and the kept bytes
    // are those of the photograph replaced: neither may come back for it.
    detach_glasses();
    modell_->set_bild_string(nullptr);
    modell_->set_bild(std::move(image));
    is_image_ok_ = true;
}

void EXT_GLASSES::set_preimage(IMAGE image) { modell_->set_bildchen(std::move(image)); }

void EXT_GLASSES::set_bild_string_like(const EXT_GLASSES& other) {
    modell_->set_bild_string(other.modell_->bild_string());
}

void EXT_GLASSES::detach_glasses() {
    // Asks for the cached object, so nothing is created just to be thrown away. Others may still
    // hold the analysis image; its links to the record and the photograph are cut first, so that
    // it does not keep using either after the record has dropped it.
    if (std::shared_ptr<PROC_GLASSES> glasses = cached_glasses()) {
        glasses->set_ext_image(nullptr);
        glasses->set_image(nullptr);
        set_cached_image(nullptr);
    }
}

void EXT_GLASSES::empty_bild() {
    detach_glasses();
    if (const IMAGE& photo = modell_->bild()) {
        // This empties the picture object itself, so anyone else holding the same pointer loses
        // the content as well. reset_without_gc is the variant for pictures still in use
        // elsewhere. The analysis image is detached beforehand because it works on this
        // photograph.
        photo->delete_content();
        modell_->set_bild(nullptr);
    }
}

void EXT_GLASSES::empty_bildchen() {
    if (const IMAGE& thumbnail = modell_->bildchen()) {
        thumbnail->delete_content();
        modell_->set_bildchen(nullptr);
    }
}

void EXT_GLASSES::empty_bildarchiv() {
    if (const IMAGE& archive = bildarchiv_->bild()) {
        archive->delete_content();
        bildarchiv_->set_bild(nullptr);
    }
    if (const IMAGE& partial = bildarchiv_->teilbild()) {
        partial->delete_content();
        bildarchiv_->set_teilbild(nullptr);
    }
}

void EXT_GLASSES::reset_bild() {
    empty_bild();
    empty_bildarchiv();
}

void EXT_GLASSES::delete_images() {
    empty_bild();
    empty_bildchen();
    empty_bildarchiv();
}

void EXT_GLASSES::reset_without_gc() {
    detach_glasses();
    modell_->set_bildchen(nullptr);
    modell_->set_bild(nullptr);
    bildarchiv_->set_bild(nullptr);
}

// ---------------------------------------------------------------- analysis image

std::shared_ptr<PROC_IMAGE> EXT_GLASSES::new_proc_image() const {
    // The kind is chosen when the analysis image is made. A lens colour stored later does not
    // change one already cached; that one has to be detached before the other kind can appear.
    if (is_there_lens_pixel()) return std::make_shared<PROC_GLASSES_WITH_LENS>();
    return std::make_shared<PROC_GLASSES>();
}

std::shared_ptr<PROC_GLASSES> EXT_GLASSES::proc_glasses() {
    // The cast is unchecked and relies on new_proc_image making nothing but PROC_GLASSES kinds.
    // Caching any other PROC_IMAGE would make this and cached_glasses undefined.
    return std::static_pointer_cast<PROC_GLASSES>(proc_image());
}

std::shared_ptr<PROC_GLASSES> EXT_GLASSES::cached_glasses() const {
    return std::static_pointer_cast<PROC_GLASSES>(cached_image());
}

// ---------------------------------------------------------------- prices, units, hits

float EXT_GLASSES::preis_number() const {
    // A product price of 0 counts as not given: product 0 and model 89 give 89, product 95 and
    // model 89 give 95.
    return produkt_->preis_euro > 0.0F ? produkt_->preis_euro : modell_->preis_euro;
}

std::string EXT_GLASSES::preis_ohne_symbol() const {
    const float price = preis_number();
    if (!(price > 0.0F)) return std::string();
    return STRING_HELPER::to_price(sql::real_literal(price));
}

std::optional<std::string> EXT_GLASSES::preis_approx(double p1, double p2) const {
    require(p1 >= 0.0 && p2 >= 0.0, "EXT_GLASSES.preis_approx: are_percent");
    const float price = preis_number();
    if (!(price > 0.0F) || !(p2 > 0.0)) return std::nullopt;
    // For price 89 with 10 % and 5 %, 89 × 1.1 × 1.05 is about 102.8, which is raised to 110.
    // Narrowing to float removes tiny double errors before the ceiling: 100 with 0 % and 10 %
    // comes out just above 110 in double and would be raised to 120, while as a float it is
    // exactly 110.
    const float x = static_cast<float>((p1 / 100.0 + 1.0) * price * (p2 / 100.0 + 1.0));
    const double raised = std::ceil(x / 10.0) * 10.0;
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, raised, std::chars_format::fixed, 0);
    (void)error;  // a float's whole part has at most 39 digits
    return STRING_HELPER::to_price(std::string(buffer, end));
}

std::string EXT_GLASSES::length_unit() const {
    std::string unit = "mm";
    if (kollektion_->laengenmass && !kollektion_->laengenmass->empty()) unit = *kollektion_->laengenmass;
    return unit;
}

float EXT_GLASSES::length_unit_in_mm() const {
    // Zero and negative factors are replaced by 1, so lengths are then read as millimetres.
    const float size = kollektion_->laengenmass_in_mm > 0.0F ? kollektion_->laengenmass_in_mm : 1.0F;
    require(size > 0.0F, "EXT_GLASSES.length_unit_in_mm: is_pos");
    return size;
}

// A stored height of 104 with 0.5 mm per unit gives 52 mm. The factor is widened so that the
// multiplication runs in double.
double EXT_GLASSES::scheibenhoehe_in_mm() const { return produkt_->scheibenhoehe * double{length_unit_in_mm()}; }

double EXT_GLASSES::scheibenbreite_in_mm() const { return produkt_->scheibenbreite * double{length_unit_in_mm()}; }

void EXT_GLASSES::inc_history() { zusatzinfo_->inc_hits(); }

bool EXT_GLASSES::store_history() {
    RDBMS& db = brillen();
    // A row without an id has no stored count to raise. The connection is fetched before this
    // test, so its contract applies even when nothing is written.
    if (!zusatzinfo_->is_known()) return false;
    return zusatzinfo_->store_hits(db);
}

// ---------------------------------------------------------------- stored analysis values

void EXT_GLASSES::put_zusatzinfo(int column_id, const std::string& text) { zusatzinfo_->put_byid(text, column_id); }

// Levels 200, 180 and 150 are stored as 200, 180 and 200 when all three may be written.
void EXT_GLASSES::set_gray(int lower, int med, int upper) {
    require(is_grey_level(lower) && is_grey_level(upper), "EXT_GLASSES.set_gray: is_color_type");
    // The threshold keys push the lower level up to 255 whatever the upper
    // one; the upper then follows, so the lower is stored all the same.
    const int raised_upper = std::max(upper, lower);
    if (may_write(zusatzinfo_->bg_mingray)) put_zusatzinfo(H_ZUSATZINFO::id_bg_mingray, integer_text(lower));
    if (may_write(zusatzinfo_->bg_medgray)) put_zusatzinfo(H_ZUSATZINFO::id_bg_medgray, integer_text(med));
    if (may_write(zusatzinfo_->bg_maxgray)) put_zusatzinfo(H_ZUSATZINFO::id_bg_maxgray, integer_text(raised_upper));
}

void EXT_GLASSES::set_symmetry(int column) {
    require(column >= 0, "EXT_GLASSES.set_symmetry: nonneg");
    // Since 0 stands for unset, storing column 0 leaves the value open and a later call can still
    // replace it without overwriting. The same holds for the other guarded numbers.
    if (may_write(zusatzinfo_->symmetry_axis)) put_zusatzinfo(H_ZUSATZINFO::id_symmetry_axis, integer_text(column));
}

void EXT_GLASSES::set_upper_edge(int row) {
    require(row >= 0, "EXT_GLASSES.set_upper_edge: nonneg");
    if (may_write(zusatzinfo_->upper_edge)) put_zusatzinfo(H_ZUSATZINFO::id_upper_edge, integer_text(row));
}

// A box 300 pixels high and 400 wide with a lens width of 52 gives 300 × 52 / 400 = 39. The long
// long parameter keeps the product out of int range. width_pixels must not be 0, which both
// callers test.
void EXT_GLASSES::derive_scheibenhoehe(long long height_pixels, int width_pixels) {
    // In the unit of the product's lens width; the row rounds to the nearest integer.
    const double height = static_cast<double>(height_pixels * produkt_->scheibenbreite) / width_pixels;
    // Full precision goes into the text so that rounding happens once, in the row. Six digits
    // would turn 38.4999999 into 38.5 and could tip the result.
    produkt_->put_byid(decimal_text(height, 17), H_PRODUKT::id_scheibenhoehe);
}

void EXT_GLASSES::set_scale_horizontal(int scheibenbreite_in_pixel) {
    require(scheibenbreite_in_pixel >= 0, "EXT_GLASSES.set_scale_horizontal: nonneg");
    if (may_write(zusatzinfo_->scheibenbreite_in_pixel))
        put_zusatzinfo(H_ZUSATZINFO::id_scheibenbreite_in_pixel, integer_text(scheibenbreite_in_pixel));
    // On a record without a lens box the first of the two scale setters finds the other measure at
    // 0 and derives nothing; the second one completes the pair. The width passed in is used even
    // if the guard kept an older stored one, and the product's height is not subject to that
    // guard.
    if (!hersteller_->erfasst_gestell_hoehe && scheibenbreite_in_pixel >= 1 && zusatzinfo_->scheibenhoehe_in_pixel > 0)
        derive_scheibenhoehe(zusatzinfo_->scheibenhoehe_in_pixel, scheibenbreite_in_pixel);
}

void EXT_GLASSES::set_scale_vertical(int scheibenhoehe_in_pixel) {
    require(scheibenhoehe_in_pixel >= 0, "EXT_GLASSES.set_scale_vertical: nonneg");
    if (may_write(zusatzinfo_->scheibenhoehe_in_pixel))
        put_zusatzinfo(H_ZUSATZINFO::id_scheibenhoehe_in_pixel, integer_text(scheibenhoehe_in_pixel));
    if (!hersteller_->erfasst_gestell_hoehe && zusatzinfo_->scheibenbreite_in_pixel > 0)
        derive_scheibenhoehe(scheibenhoehe_in_pixel, zusatzinfo_->scheibenbreite_in_pixel);
}

// Leaves produkt_ untouched, unlike the two scale setters; it must not be replaced by calls to
// them.
void EXT_GLASSES::set_lens_box_in_pixel(int scheibenbreite_in_pixel, int scheibenhoehe_in_pixel) {
    require(scheibenbreite_in_pixel >= 0 && scheibenhoehe_in_pixel >= 0, "EXT_GLASSES.set_lens_box_in_pixel: nonneg");
    if (may_write(zusatzinfo_->scheibenbreite_in_pixel))
        put_zusatzinfo(H_ZUSATZINFO::id_scheibenbreite_in_pixel, integer_text(scheibenbreite_in_pixel));
    if (may_write(zusatzinfo_->scheibenhoehe_in_pixel))
        put_zusatzinfo(H_ZUSATZINFO::id_scheibenhoehe_in_pixel, integer_text(scheibenhoehe_in_pixel));
}

void EXT_GLASSES::set_height_base(int row, int column) {
    // Row and column form one point, so one non-zero half protects both: a stored (120, 0) stays
    // unless overwriting is on. Guarding each half separately could mix two measurements.
    if (!is_overwrite_on_ && !(is_trivial(zusatzinfo_->base_row) && is_trivial(zusatzinfo_->base_column))) return;
    put_zusatzinfo(H_ZUSATZINFO::id_base_row, integer_text(row));
    put_zusatzinfo(H_ZUSATZINFO::id_base_column, integer_text(column));
}

void EXT_GLASSES::set_thickness(double thickness) {
    require(thickness >= 0.0, "EXT_GLASSES.set_thickness: nonneg");
    if (may_write(zusatzinfo_->thickness)) put_zusatzinfo(H_ZUSATZINFO::id_thickness, decimal_text(thickness, 6));
}

// The −1 of a grey frame is not 0, so it counts as set and is protected like any other hue.
void EXT_GLASSES::set_fg_hue(double hue) {
    // A hue not recorded (NULL) is unset, as 0 is.
    if (may_write(zusatzinfo_->fg_hue.value_or(0.0F))) put_zusatzinfo(H_ZUSATZINFO::id_fg_hue, decimal_text(hue, 6));
}

void EXT_GLASSES::set_fg_gray90(int grey) {
    if (may_write(zusatzinfo_->fg_gray90)) put_zusatzinfo(H_ZUSATZINFO::id_fg_gray90, integer_text(grey));
}

void EXT_GLASSES::set_color(const COLOR* colour) {
    // The colour name alone decides for all three values, so hue and saturation always come from
    // the same call as the name here. It also means that a null colour cannot erase a stored name
    // while overwriting is off.
    if (!is_overwrite_on_ && zusatzinfo_->color && !zusatzinfo_->color->empty()) return;
    if (colour == nullptr) {
        zusatzinfo_->color.reset();
        // Resetting to 0 marks the hue as unset, so set_fg_hue may fill it afterwards.
        zusatzinfo_->fg_hue = 0.0F;
        zusatzinfo_->fg_saturation = 0.0F;
        return;
    }
    put_zusatzinfo(H_ZUSATZINFO::id_color, colour->name());
    // A grey colour has no hue: the pixel gives −1, which is stored as it is.
    put_zusatzinfo(H_ZUSATZINFO::id_fg_hue, decimal_text(colour->pixel().hue(), 17));
    put_zusatzinfo(H_ZUSATZINFO::id_fg_saturation, decimal_text(colour->pixel().saturation(), 17));
}

void EXT_GLASSES::set_lens_rgb(int red, int green, int blue) {
    // The three channels are guarded together, so a lens colour is replaced as a whole or not at
    // all.
    if (is_overwrite_on_ || zusatzinfo_->is_trivial_lens()) zusatzinfo_->set_lens_rgb(red, green, blue);
}

// Written without a guard, as the stored value false could not be told from one that was not set.
void EXT_GLASSES::set_bg_is_dark(bool dark) { zusatzinfo_->set_bg_dark(dark); }

void EXT_GLASSES::reset_zusatzinfo() {
    // The mark goes into the model row, which store_zusatzinfo does not write; storing the extra
    // information alone leaves the mark in memory.
    zusatzinfo_->reset_scale();
    set_need_preprocessing();
}

// ---------------------------------------------------------------- processing marks

void EXT_GLASSES::put_mark(std::string_view mark) { modell_->put_byid(mark, H_MODELL::id_marke); }

// A model has one mark, so setting any of these replaces the previous one. Switching preprocessing
// off, for instance, also ends a mark asking for a picture.
void EXT_GLASSES::set_need_preprocessing() { put_mark(H_MODELL::mark_needs_preprocessing); }

void EXT_GLASSES::set_no_box_measures() { put_mark(H_MODELL::mark_no_box_measures_set); }

void EXT_GLASSES::set_preprocessing_mark_off() { put_mark(H_MODELL::mark_preprocessing_done); }

bool EXT_GLASSES::is_preprocessing_required() const {
    return modell_->marke == std::optional<std::string>(H_MODELL::mark_needs_preprocessing);
}

bool EXT_GLASSES::are_box_measures_set() const { return produkt_->scheibenbreite > 0 || produkt_->scheibenhoehe > 0; }

bool EXT_GLASSES::is_scale_set() const {
    // A scale needs a pixel count and a real size in the same direction. 400 pixels for a lens
    // width of 52 suffice, but a pixel width together with only a real height gives no ratio.
    return (zusatzinfo_->scheibenbreite_in_pixel >= 1 && produkt_->scheibenbreite > 0) ||
           (zusatzinfo_->scheibenhoehe_in_pixel >= 1 && produkt_->scheibenhoehe > 0);
}

bool EXT_GLASSES::is_scale_preprocessing_done() const {
    // Without any real size there is nothing to scale against, so the frame counts as finished
    // instead of being offered for processing again and again.
    if (!are_box_measures_set()) return true;
    return is_scale_set() && !is_preprocessing_required();
}

// ---------------------------------------------------------------- into the database and files

bool EXT_GLASSES::store_zusatzinfo() {
    require(modell_->is_known(), "EXT_GLASSES.store_zusatzinfo: modell_is_known");
    RDBMS& db = brillen();
    B_ZUSATZINFO& row = *zusatzinfo_;
    // A new row needs its foreign key before the lookup, which searches by that key and gives up
    // at 0.
    if (row.modell_id == 0) row.modell_id = modell_->id();
    // At most one row per model: a row the record did not know is found by
    // its model and updated instead of colliding with the unique key.
    const auto adopt_existing_row = [&] {
        if (row.is_known() || row.modell_id == 0) return;
        const H_ZUSATZINFO& head = GLASSES_HEADS_ACCESSOR::h_zusatzinfo();
        // The connection's query state is shared, so leftovers of an earlier query are cleared
        // before the table and field are named.
        db.reset_query();
        db.set_table_name(head.name());
        db.set_field_name(head.fn(H_ZUSATZINFO::id_id).value_or("id"));
        const std::optional<std::string> found =
            column_queries::get_data_string(db, head.fn(H_ZUSATZINFO::id_modell_id).value_or("modell_id"), row.modell_id);
        const int id = found ? STRING_HELPER::conv_to_int_safe(*found) : 0;
        // Taking over the id makes the row known, and the following store becomes an update.
        // Finding nothing leaves it unknown and leads to an insert.
        if (id > 0) row.set_id(id);
    };
    adopt_existing_row();
    row.store(db);
    if (!row.is_known()) {
        // Another writer inserted the model's row meanwhile.
        adopt_existing_row();
        if (row.is_known()) row.store(db);
    }
    // Both tests are needed: a row known from the start stays known even when its update fails,
    // and only the error flag reveals that.
    return row.is_known() && !row.has_error_occurred();
}

bool EXT_GLASSES::store_image(IMAGE image) {
    require(modell_ != nullptr, "EXT_GLASSES.store_image: table_exists");
    require(image != nullptr, "EXT_GLASSES.store_image: image_exists");
    // set_image drops the old bytes and the analysis image before the write, so memory and
    // database do not end up with different photographs.
    set_image(std::move(image));
    return modell_->store_bild(brillen());
}

bool EXT_GLASSES::store_preimage() {
    require(modell_ != nullptr, "EXT_GLASSES.store_preimage: table_exists");
    return modell_->store_bildchen(brillen());
}

bool EXT_GLASSES::save_image(const std::filesystem::path& dir) {
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined reads as no directory
    // and breaks the contract.
    require(!dir.empty() && std::filesystem::is_directory(dir, error), "EXT_GLASSES.save_image: dir_exists");
    require(modell_ != nullptr, "EXT_GLASSES.save_image: table_exists");
    if (modell_->bild()) return modell_->save_bild(dir);
    // Decoded for the file only, then given up again.
    if (!modell_->get_bild(brillen())) return false;
    const bool saved = modell_->save_bild(dir);
    // The row held no picture before the call and holds none after it, so exporting many frames
    // does not pile up decoded photographs. The result was saved first, as the file is written
    // from the held picture.
    modell_->set_bild(nullptr);
    return saved;
}

bool EXT_GLASSES::save_preimage(const std::filesystem::path& dir) {
    std::error_code error;
    require(!dir.empty() && std::filesystem::is_directory(dir, error), "EXT_GLASSES.save_preimage: dir_exists");
    require(modell_ != nullptr, "EXT_GLASSES.save_preimage: table_exists");
    // Unlike the photograph in save_image, a thumbnail loaded here stays held for later use.
    if (!modell_->bildchen()) modell_->get_bildchen(brillen());
    return modell_->save_bildchen(dir);
}
