/*
 * Reads a product's frame record through one joined query, completes it with values known from the
 * drawing and values measured on the stored photograph, and stores the result. The drawing's
 * values, the lens colour above all, must be in the record before its analysis image is made, so
 * the order of the calls matters. Failures come back as text that starts with the model's id, and
 * an empty string means that everything was measured and stored.
 */
#include "analysed_values.h"

#include "colour/color.h"
#include "colour/histogram_named_colors.h"
#include "database/rdb_result.h"
#include "database/rdbms.h"
#include "tryon/analysis/frame_measures.h"
#include "imaging/image_in_fox.h"
#include "records/catalogue_heads.h"
#include "tryon/analysis/proc_glasses.h"
#include "tryon/records/ext_glasses.h"

namespace demo_catalogue {

namespace {

using HEADS = GLASSES_HEADS_ACCESSOR;

// Every column of the head, table-qualified, into the select list.
void add_columns(std::string& list, const RDB_TABLE_HEAD& head, int skipped_column = 0) {
    for (int n : head.column_ids()) {
        if (n == skipped_column) continue;
        // The comma depends on what the list already holds, so calls for several heads in a row
        // build one list without a leading comma.
        if (!list.empty()) list += ", ";
        list += rdb::qual_fn(head, n);
    }
}

}  // namespace

std::shared_ptr<EXT_GLASSES> read_frame_record(RDBMS& db, int produkt_id) {
    std::string columns;
    add_columns(columns, HEADS::h_hersteller());
    add_columns(columns, HEADS::h_kollektion());
    add_columns(columns, HEADS::h_modell(), H_MODELL::id_bild);
    add_columns(columns, HEADS::h_zusatzinfo());
    add_columns(columns, HEADS::h_produkt());
    // The inner joins drop a product that lacks its modell, kollektion or hersteller row. The left
    // join keeps one without zusatzinfo, whose columns then arrive as NULL.
    const std::string statement =
        "SELECT " + columns + " FROM produkt INNER JOIN modell ON " +
        rdb::id_equality(HEADS::h_produkt(), HEADS::h_modell()) + " INNER JOIN kollektion ON " +
        rdb::id_equality(HEADS::h_modell(), HEADS::h_kollektion()) + " INNER JOIN hersteller ON " +
        rdb::id_equality(HEADS::h_kollektion(), HEADS::h_hersteller()) + " LEFT JOIN zusatzinfo ON " +
        rdb::id_equality(HEADS::h_zusatzinfo(), HEADS::h_modell()) + " WHERE produkt.id=" + std::to_string(produkt_id);
    db.reset_query();
    db.set_query(statement);
    std::shared_ptr<RDB_RESULT> answer = db.get_result();
    // An id that matches no row gives nullptr just as a database error does, so the pointer alone
    // does not tell them apart.
    if (db.has_error_occurred() || answer == nullptr || !answer->data_exist()) return nullptr;
    auto record = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());
    record->put(*answer, answer->table_name_row(), answer->field_name_row());
    record->establish_invariant();
    return record;
}

std::string store_analysed_values(RDBMS& db, const DEMO_MODEL& model) {
    const std::string which = "model " + std::to_string(model.modell_id) + ": ";
    std::shared_ptr<EXT_GLASSES> record = read_frame_record(db, model.produkt_id);
    if (record == nullptr) return which + "the frame record cannot be read: " + db.error_msg();
    const frame_drawing::FRAME_PHOTO& photo = model.photo;

    // What the drawing knows: how dark frame and background are.
    record->set_bg_is_dark(photo.style.dark_background);
    record->set_gray(photo.lower_threshold, photo.background_median, photo.background_upper);
    frame_analysis::store_rim_and_colour(*record, photo.rim_thickness, photo.frame_colour);
    // A tinted lens: its one colour, by which the analysis and the try-on
    // know the lens pixels (set before the analysis image is made).
    if (const std::optional<PIXEL>& lens = photo.lens_colour)
        record->set_lens_rgb(lens->red(), lens->green(), lens->blue());

    // What the analysis measures on the stored photograph.
    std::shared_ptr<PROC_GLASSES> glasses = record->proc_glasses();
    // Leaves before either store call, so the values set above stay in memory only.
    if (!record->is_image_ok()) return which + "the stored photograph cannot be decoded";
    // A failed measurement does not end the function: the record is still stored, marked as having
    // no box measures, and the failure is reported last.
    const bool measured = frame_analysis::measure_frame(*glasses, photo.rim_thickness);
    if (measured) {
        record->set_preprocessing_mark_off();
    } else {
        record->set_no_box_measures();
    }
    if (!record->store_zusatzinfo()) return which + "zusatzinfo not stored: " + db.error_msg();
    if (!record->modell().store_mark(db)) return which + "mark not stored: " + db.error_msg();
    // A message from here, unlike the earlier ones, comes after both stores have succeeded.
    return measured ? std::string() : which + "the analysis found no lens box";
}

}  // namespace demo_catalogue
