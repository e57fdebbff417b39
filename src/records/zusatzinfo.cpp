/*
 * Maps a ZUSATZINFO row between column texts and typed fields, and treats two values specially:
 * the lens colour and the hit count. The head's constructor ties column names to ids; put_column
 * and column_item both work by these ids and share integer_column for the plain int fields. The
 * lens colour is held as three channels and passes through extract_rgb on reading and combine_rgb
 * on writing. Hits reach the database through store_hits as a change to the stored count.
 */
#include "records/zusatzinfo.h"

#include "database/rdbms.h"
#include "database/sql_literal.h"
#include "records/catalogue_heads.h"
#include "database/row_values.h"
#include "settings/contract.h"

// A new column also needs a case in put_column and column_item, directly or through
// integer_column; without one the former ignores it and the latter answers none. The column
// angelegt_am goes by the id id_zeitstempel.
H_ZUSATZINFO::H_ZUSATZINFO(const RDB_TABLE_HEAD* parent)
    : RDB_TABLE_HEAD("ZUSATZINFO", parent,
                     {{"id", id_id},
                      {"hits", id_hits},
                      {"thickness", id_thickness},
                      {"fg_gray90", id_fg_gray90},
                      {"fg_hue", id_fg_hue},
                      {"fg_saturation", id_fg_saturation},
                      {"color", id_color, varchar(40)},
                      {"bg_maxgray", id_bg_maxgray},
                      {"bg_mingray", id_bg_mingray},
                      {"bg_medgray", id_bg_medgray},
                      {"bg_dark", id_bg_dark},
                      {"lens_rgb", id_lens_rgb},
                      {"symmetry_axis", id_symmetry_axis},
                      {"upper_edge", id_upper_edge},
                      {"scheibenhoehe_in_pixel", id_scheibenhoehe_in_pixel},
                      {"scheibenbreite_in_pixel", id_scheibenbreite_in_pixel},
                      {"base_row", id_base_row},
                      {"base_column", id_base_column},
                      {"angelegt_am", id_zeitstempel},
                      {"modell_id", id_modell_id}},
                     {id_id, id_parent_id, id_zeitstempel}) {}

const RDB_TABLE_HEAD& B_ZUSATZINFO::head() const {
    return GLASSES_HEADS_ACCESSOR::h_zusatzinfo();
}

bool B_ZUSATZINFO::is_valid() const {
    return id() != 0 && modell_id != 0;
}

std::optional<std::string> B_ZUSATZINFO::out() const {
    return sql::integer_literal(id());
}

// Black channels answer white, so "none recorded" and "no lens" look alike to callers and
// is_there_lens_pixel needs only one comparison.
PIXEL B_ZUSATZINFO::lens_pixel() const {
    if (is_trivial_lens()) return PIXEL(255, 255, 255);
    return PIXEL(lens_r_, lens_g_, lens_b_);
}

bool B_ZUSATZINFO::is_there_lens_pixel() const {
    return !lens_pixel().has_rgb(255, 255, 255);
}

bool B_ZUSATZINFO::is_trivial_lens() const {
    return lens_r_ == 0 && lens_g_ == 0 && lens_b_ == 0;
}

void B_ZUSATZINFO::set_lens_rgb(int red, int green, int blue) {
    // All three channels are tested before the first is assigned, so a call such as (300, 10, 10)
    // cannot leave a mixed colour behind.
    auto in_range = [](int channel) { return channel >= 0 && channel <= 255; };
    if (!in_range(red) || !in_range(green) || !in_range(blue)) return;
    lens_r_ = red;
    lens_g_ = green;
    lens_b_ = blue;
}

void B_ZUSATZINFO::extract_rgb(int c) {
    require(c >= 0 && c <= max_rgb, "B_ZUSATZINFO.extract_rgb: rgb_is_24bit");
    // Inverse of combine_rgb. For c = 1056816: blue is 1056816 % 256 = 48, green is 4128 % 256 =
    // 32, red is 1056816 / 65536 = 16. The upper bound on c keeps red within 255.
    lens_b_ = c % 256;
    lens_g_ = (c / 256) % 256;
    lens_r_ = c / 65536;
}

// Leaves bg_dark, the symmetry axis, the upper edge and the base point as they are.
void B_ZUSATZINFO::reset_scale() {
    scheibenbreite_in_pixel = 0;
    scheibenhoehe_in_pixel = 0;
    bg_mingray = 0;
    bg_medgray = 0;
    bg_maxgray = 0;
}

bool B_ZUSATZINFO::store_hits(RDBMS& db) {
    require(db.is_connected(), "B_ZUSATZINFO.store_hits: db_is_connected");
    // Tested before the pending count, so an unknown row answers false even with nothing pending.
    if (!is_known()) return false;
    if (pending_hits_ == 0) return true;
    // The count in memory holds the pending try-ons already; change_counts
    // adds the change to the stored count.
    hits -= pending_hits_;
    const bool stored = change_counts(db, {{H_ZUSATZINFO::id_hits, pending_hits_}});
    // With 10 read and two try-ons, hits goes from 12 to 10 for the call; a failure brings it back
    // to 12.
    if (!stored) hits += pending_hits_;
    // After an unknown outcome the pending count is dropped although the answer is false, since
    // sending it again could count the same try-ons twice.
    if (stored || outcome_unknown()) pending_hits_ = 0;
    return stored;
}

// ROW is the const or the non-const row type, so one table serves reading and writing with the
// matching pointer type. The return type is deduced from the body, so the definition must stay
// above its callers.
template <class ROW>
auto B_ZUSATZINFO::integer_column(ROW& row, int column_id) {
    switch (column_id) {
        case H_ZUSATZINFO::id_hits: return &row.hits;
        case H_ZUSATZINFO::id_fg_gray90: return &row.fg_gray90;
        case H_ZUSATZINFO::id_bg_maxgray: return &row.bg_maxgray;
        case H_ZUSATZINFO::id_bg_mingray: return &row.bg_mingray;
        case H_ZUSATZINFO::id_bg_medgray: return &row.bg_medgray;
        case H_ZUSATZINFO::id_symmetry_axis: return &row.symmetry_axis;
        case H_ZUSATZINFO::id_upper_edge: return &row.upper_edge;
        case H_ZUSATZINFO::id_scheibenhoehe_in_pixel: return &row.scheibenhoehe_in_pixel;
        case H_ZUSATZINFO::id_scheibenbreite_in_pixel: return &row.scheibenbreite_in_pixel;
        case H_ZUSATZINFO::id_base_row: return &row.base_row;
        case H_ZUSATZINFO::id_base_column: return &row.base_column;
        case H_ZUSATZINFO::id_modell_id: return &row.modell_id;
    }
    // Null for a column that is no plain int, in the same pointer type as the cases, as the
    // deduced return type demands.
    return decltype(&row.hits){};
}

void B_ZUSATZINFO::put_column(std::string_view value, int column_id) {
    if (int* number = integer_column(*this, column_id)) {
        *number = row_values::integer_of(value);
        return;
    }
    switch (column_id) {
        case H_ZUSATZINFO::id_thickness: thickness = row_values::real_of(value); break;
        // The optional keeps a missing hue apart from 0 radians, which is a hue.
        case H_ZUSATZINFO::id_fg_hue: fg_hue = row_values::nullable_real_of(value); break;
        case H_ZUSATZINFO::id_fg_saturation: fg_saturation = row_values::real_of(value); break;
        case H_ZUSATZINFO::id_color: color = std::string(value); break;
        case H_ZUSATZINFO::id_zeitstempel: zeitstempel = std::string(value); break;
        case H_ZUSATZINFO::id_bg_dark: bg_dark = row_values::boolean_of(value); break;
        case H_ZUSATZINFO::id_lens_rgb: {
            // A packed colour outside 24 bits is damage: no colour recorded.
            const int packed = row_values::integer_of(value);
            // The range test keeps extract_rgb's contract from throwing on a damaged row: -5 and
            // 16777216 both end as black channels.
            extract_rgb(packed >= 0 && packed <= max_rgb ? packed : 0);
            break;
        }
    }
}

RDB_VALUE B_ZUSATZINFO::column_item(int column_id) const {
    if (const int* number = integer_column(*this, column_id)) return RDB_VALUE::integer(*number);
    switch (column_id) {
        case H_ZUSATZINFO::id_thickness: return row_values::real(thickness);
        case H_ZUSATZINFO::id_fg_hue: return row_values::real(fg_hue);
        case H_ZUSATZINFO::id_fg_saturation: return row_values::real(fg_saturation);
        case H_ZUSATZINFO::id_color: return row_values::text(color);
        case H_ZUSATZINFO::id_zeitstempel: return row_values::text(zeitstempel);
        case H_ZUSATZINFO::id_bg_dark: return RDB_VALUE::boolean(bg_dark);
        case H_ZUSATZINFO::id_lens_rgb: return RDB_VALUE::integer(combine_rgb());
    }
    return RDB_VALUE::none();
}
