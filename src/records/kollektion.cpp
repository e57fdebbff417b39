/*
 * Maps a kollektion row between database cells and typed attributes. The head declares the column
 * names, ids and widths; the row's put_column turns cell text into attributes and column_item
 * turns attributes back into values. Both go through the same lookup from column id to text
 * attribute and treat the two numeric columns separately, so a new column needs an entry in the
 * head and in both directions.
 */
#include "records/kollektion.h"

#include "records/catalogue_heads.h"
#include "records/field_widths.h"
#include "database/row_values.h"

H_KOLLEKTION::H_KOLLEKTION(const RDB_TABLE_HEAD* parent)
    : RDB_TABLE_HEAD("kollektion", parent,
                     {{"id", id_id},
                      {"angelegt_am", id_zeitstempel},
                      {"gueltig_ab", id_gueltig_ab, varchar(20)},
                      {"hersteller_id", id_hersteller_id},
                      {"katalognr_extern", id_katalognr_extern, varchar(40)},
                      {"laengenmass", id_laengenmass, varchar(20)},
                      {"laengenmass_in_mm", id_laengenmass_in_mm},
                      {"kundengruppe", id_kundengruppe, varchar(40)},
                      {"name", id_name, varchar(100)},
                      {"kurzname", id_kurzname, varchar(field_width::kurzname)}},
                     {id_id, id_parent_id, id_zeitstempel}) {}

const RDB_TABLE_HEAD& B_KOLLEKTION::head() const {
    return GLASSES_HEADS_ACCESSOR::h_kollektion();
}

// Zero stands for "not set" in the id and in both numbers, matching their initial values. The two
// texts need only be present, so an empty text passes.
bool B_KOLLEKTION::is_valid() const {
    return id() != 0 && hersteller_id != 0 && laengenmass.has_value() && laengenmass_in_mm != 0.0f &&
           gueltig_ab.has_value();
}

// An unset date still gives a text, "Kollektion ()".
std::optional<std::string> B_KOLLEKTION::out() const {
    return "Kollektion (" + gueltig_ab.value_or("") + ")";
}

// ROW is deduced as const or non-const, so one switch serves writing and reading. The return type
// is deduced too, so this definition must stay above its callers.
template <class ROW>
auto B_KOLLEKTION::text_column(ROW& row, int column_id) {
    switch (column_id) {
        case H_KOLLEKTION::id_zeitstempel: return &row.zeitstempel;
        case H_KOLLEKTION::id_gueltig_ab: return &row.gueltig_ab;
        case H_KOLLEKTION::id_katalognr_extern: return &row.katalognr_extern;
        case H_KOLLEKTION::id_laengenmass: return &row.laengenmass;
        case H_KOLLEKTION::id_kundengruppe: return &row.kundengruppe;
        case H_KOLLEKTION::id_name: return &row.name;
        case H_KOLLEKTION::id_kurzname: return &row.kurzname;
    }
    // A typed null: every return must deduce the same pointer type, which a bare nullptr would
    // not.
    return decltype(&row.name){};
}

// A column with no branch, such as id, changes nothing here.
void B_KOLLEKTION::put_column(std::string_view value, int column_id) {
    if (auto* text = text_column(*this, column_id)) {
        *text = std::string(value);
    } else if (column_id == H_KOLLEKTION::id_hersteller_id) {
        hersteller_id = row_values::integer_of(value);
    } else if (column_id == H_KOLLEKTION::id_laengenmass_in_mm) {
        laengenmass_in_mm = row_values::real_of(value);
    }
}

RDB_VALUE B_KOLLEKTION::column_item(int column_id) const {
    if (const auto* text = text_column(*this, column_id)) return row_values::text(*text);
    if (column_id == H_KOLLEKTION::id_hersteller_id) return RDB_VALUE::integer(hersteller_id);
    if (column_id == H_KOLLEKTION::id_laengenmass_in_mm) return row_values::real(laengenmass_in_mm);
    return RDB_VALUE::none();
}
