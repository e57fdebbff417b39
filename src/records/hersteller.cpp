/*
 * Maps the manufacturer table to a row object and back. The head ties column names to numbers and
 * widths, and those numbers drive both put_column and column_item. Both ask text_column for a
 * field first and treat the day count and the flag separately, so a new text column needs an entry
 * in the head and in text_column.
 */
#include "records/hersteller.h"

#include "records/catalogue_heads.h"
#include "records/field_widths.h"
#include "database/row_values.h"

// The creation time is called angelegt_am in the table but id_zeitstempel here, so a lookup by
// column name must use the former.
H_HERSTELLER::H_HERSTELLER(const RDB_TABLE_HEAD* parent)
    : RDB_TABLE_HEAD("hersteller", parent,
                     {{"id", id_id},
                      {"name", id_name, varchar(100)},
                      {"kurzname", id_kurzname, varchar(field_width::kurzname)},
                      {"ansprechpartner", id_ansprechpartner, varchar(field_width::name)},
                      {"funktion", id_funktion, varchar(100)},
                      {"abteilung", id_abteilung, varchar(100)},
                      {"lieferzeit_tage", id_lieferzeit_tage},
                      {"ort", id_ort, varchar(field_width::ort)},
                      {"plz", id_plz, varchar(field_width::plz)},
                      {"str", id_str, varchar(field_width::str)},
                      {"hausnr", id_hausnr, varchar(field_width::hausnr)},
                      {"url", id_url, varchar(field_width::url)},
                      {"email", id_email, varchar(field_width::email)},
                      {"tel", id_tel, varchar(field_width::tel)},
                      {"fax", id_fax, varchar(field_width::tel)},
                      {"erfasst_gestell_hoehe", id_erfasst_gestell_hoehe},
                      {"angelegt_am", id_zeitstempel}},
                     {id_id, id_parent_id, id_zeitstempel}) {}

const RDB_TABLE_HEAD& B_HERSTELLER::head() const {
    return GLASSES_HEADS_ACCESSOR::h_hersteller();
}

bool B_HERSTELLER::is_valid() const {
    // An empty name is enough, since only a void one fails; id 0 means the row is not valid.
    return name.has_value() && id() != 0;
}

// ROW is deduced as const or non-const, so one switch serves reading and writing. The return type
// is deduced as well, so each field listed must have the same type as name.
template <class ROW>
auto B_HERSTELLER::text_column(ROW& row, int column_id) {
    switch (column_id) {
        case H_HERSTELLER::id_name: return &row.name;
        case H_HERSTELLER::id_kurzname: return &row.kurzname;
        case H_HERSTELLER::id_ansprechpartner: return &row.ansprechpartner;
        case H_HERSTELLER::id_funktion: return &row.funktion;
        case H_HERSTELLER::id_abteilung: return &row.abteilung;
        case H_HERSTELLER::id_ort: return &row.ort;
        case H_HERSTELLER::id_plz: return &row.plz;
        case H_HERSTELLER::id_str: return &row.str;
        case H_HERSTELLER::id_hausnr: return &row.hausnr;
        case H_HERSTELLER::id_url: return &row.url;
        case H_HERSTELLER::id_email: return &row.email;
        case H_HERSTELLER::id_tel: return &row.tel;
        case H_HERSTELLER::id_fax: return &row.fax;
        case H_HERSTELLER::id_zeitstempel: return &row.zeitstempel;
    }
    // A null pointer of that same type, telling the caller that the number belongs to no text
    // field.
    return decltype(&row.name){};
}

void B_HERSTELLER::put_column(std::string_view value, int column_id) {
    // A present value makes the text present even when empty, so putting a cell never leaves the
    // field void. For id_lieferzeit_tage the pointer is null and control falls through to the
    // integer branch. Numbers matching no branch are ignored.
    if (auto* text = text_column(*this, column_id)) {
        *text = std::string(value);
    } else if (column_id == H_HERSTELLER::id_lieferzeit_tage) {
        lieferzeit_tage = row_values::integer_of(value);
    } else if (column_id == H_HERSTELLER::id_erfasst_gestell_hoehe) {
        erfasst_gestell_hoehe = row_values::boolean_of(value);
    }
}

RDB_VALUE B_HERSTELLER::column_item(int column_id) const {
    if (const auto* text = text_column(*this, column_id)) {
        return row_values::text(*text);
    }
    if (column_id == H_HERSTELLER::id_lieferzeit_tage) return RDB_VALUE::integer(lieferzeit_tage);
    if (column_id == H_HERSTELLER::id_erfasst_gestell_hoehe) return RDB_VALUE::boolean(erfasst_gestell_hoehe);
    // Reached for id too, which has no field in this switch or the two tests above.
    return RDB_VALUE::none();
}
