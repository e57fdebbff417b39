/*
 * Describes the columns of table produkt and moves their values between database cells and the
 * fields of a product row. The head pairs each column name with a numeric id, and the two switches
 * use the same ids: put_column parses a cell's text into a field, column_item turns the field back
 * into a database value. Rows hold no head of their own but refer to the one from the shared
 * accessor. A sale goes past the fields: commit_sale hands count changes to the base class instead
 * of setting new totals here.
 */
#include "records/produkt.h"

#include "database/rdbms.h"
#include "database/sql_literal.h"
#include "records/catalogue_heads.h"
#include "records/field_widths.h"
#include "database/row_values.h"
#include "settings/contract.h"

#include <algorithm>

// Text columns carry a width, the others only name and id. Column angelegt_am fills the field
// zeitstempel, so the two names differ on purpose of the mapping. The last list names the id,
// parent and time stamp columns; the parent is modell_id, which ties a product to its model.
H_PRODUKT::H_PRODUKT(const RDB_TABLE_HEAD* parent)
    : RDB_TABLE_HEAD("produkt", parent,
                     {{"id", id_id},
                      {"scheibenbreite", id_scheibenbreite},
                      {"scheibenhoehe", id_scheibenhoehe},
                      {"stegweite", id_stegweite},
                      {"buegellaenge", id_buegellaenge},
                      {"preis_euro", id_preis_euro},
                      {"verfuegbarkeit", id_verfuegbarkeit, varchar(field_width::verfuegbarkeit)},
                      {"anzahl_lager", id_anzahl_lager},
                      {"anzahl_verkauft", id_anzahl_verkauft},
                      {"filiale", id_filiale, varchar(40)},
                      {"angelegt_am", id_zeitstempel},
                      {"modell_id", id_modell_id}},
                     {id_id, id_parent_id, id_zeitstempel}) {}

const RDB_TABLE_HEAD& B_PRODUKT::head() const {
    return GLASSES_HEADS_ACCESSOR::h_produkt();
}

// Only the two links are checked: sizes, price and counts may still be 0 in a valid row.
bool B_PRODUKT::is_valid() const {
    return modell_id != 0 && id() != 0;
}

std::optional<std::string> B_PRODUKT::out() const {
    return sql::integer_literal(id()) + " " + sql::integer_literal(scheibenbreite);
}

void B_PRODUKT::commit_sale(RDBMS& db) {
    require(db.is_connected(), "B_PRODUKT.commit_sale: db_is_connected");
    require(is_known(), "B_PRODUKT.commit_sale: is_known_in_db");
    // The numbers are changes, not totals. If the row was read with 5 in stock and the table now
    // holds 3, the sale leads to 2, not 4.
    change_counts(db, {{H_PRODUKT::id_anzahl_verkauft, 1}, {H_PRODUKT::id_anzahl_lager, -1}});
}

void B_PRODUKT::put_column(std::string_view value, int column_id) {
    switch (column_id) {
        case H_PRODUKT::id_scheibenbreite: scheibenbreite = row_values::rounded_of(value); break;
        case H_PRODUKT::id_scheibenhoehe: scheibenhoehe = row_values::rounded_of(value); break;
        case H_PRODUKT::id_stegweite: stegweite = row_values::rounded_of(value); break;
        case H_PRODUKT::id_buegellaenge: buegellaenge = row_values::rounded_of(value); break;
        case H_PRODUKT::id_preis_euro: preis_euro = row_values::real_of(value); break;
        case H_PRODUKT::id_verfuegbarkeit: verfuegbarkeit = std::string(value); break;
        // A negative count in the database (which the schema does not
        // prevent) reads as 0, so the row's invariants hold.
        case H_PRODUKT::id_anzahl_lager: anzahl_lager = std::max(row_values::integer_of(value), 0); break;
        // Same lower bound as for the stock: a cell of -3 gives max(-3, 0) = 0, while 4 stays 4.
        case H_PRODUKT::id_anzahl_verkauft: anzahl_verkauft = std::max(row_values::integer_of(value), 0); break;
        case H_PRODUKT::id_filiale: filiale = std::string(value); break;
        case H_PRODUKT::id_zeitstempel: zeitstempel = std::string(value); break;
        case H_PRODUKT::id_modell_id: modell_id = row_values::integer_of(value); break;
    }
}

RDB_VALUE B_PRODUKT::column_item(int column_id) const {
    switch (column_id) {
        case H_PRODUKT::id_scheibenbreite: return RDB_VALUE::integer(scheibenbreite);
        case H_PRODUKT::id_scheibenhoehe: return RDB_VALUE::integer(scheibenhoehe);
        case H_PRODUKT::id_stegweite: return RDB_VALUE::integer(stegweite);
        case H_PRODUKT::id_buegellaenge: return RDB_VALUE::integer(buegellaenge);
        case H_PRODUKT::id_preis_euro: return row_values::real(preis_euro);
        case H_PRODUKT::id_verfuegbarkeit: return row_values::text(verfuegbarkeit);
        case H_PRODUKT::id_anzahl_lager: return RDB_VALUE::integer(anzahl_lager);
        case H_PRODUKT::id_anzahl_verkauft: return RDB_VALUE::integer(anzahl_verkauft);
        case H_PRODUKT::id_filiale: return row_values::text(filiale);
        case H_PRODUKT::id_zeitstempel: return row_values::text(zeitstempel);
        case H_PRODUKT::id_modell_id: return RDB_VALUE::integer(modell_id);
    }
    // Reached for ids without a case, id_id among them, since the id is not a field of this class.
    return RDB_VALUE::none();
}
