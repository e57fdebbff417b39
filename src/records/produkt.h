#pragma once
// Table produkt: the products of a frame model, with lens width and height,
// bridge width and temple length (in the collection's length unit), price,
// stock and the number sold. A frame of the consultation is one product with
// its model; a sale is booked here.
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"

#include <optional>
#include <string>

class H_PRODUKT final : public RDB_TABLE_HEAD {
public:
    static constexpr int id_id = 1, id_scheibenbreite = 2, id_scheibenhoehe = 3, id_stegweite = 4,
                         id_buegellaenge = 5, id_preis_euro = 6, id_verfuegbarkeit = 7, id_anzahl_lager = 8,
                         id_anzahl_verkauft = 9, id_filiale = 10, id_zeitstempel = 11, id_modell_id = 12;
    static constexpr int id_parent_id = id_modell_id;

    // The parent is the model head.
    explicit H_PRODUKT(const RDB_TABLE_HEAD* parent);

    // Stock and sold count: changed by commit_sale alone, in the database.
    bool is_counter_id(int column_id) const override {
        return column_id == id_anzahl_lager || column_id == id_anzahl_verkauft;
    }
};

class B_PRODUKT final : public RDB_TABLE_ROW {
public:
    // Sizes are whole numbers; a cell with a fraction is rounded.
    int scheibenbreite = 0, scheibenhoehe = 0, stegweite = 0, buegellaenge = 0;
    float preis_euro = 0.0f;
    std::optional<std::string> verfuegbarkeit, filiale, zeitstempel;
    // Never negative (invariants "pos_lager", "pos_verkauft").
    int anzahl_lager = 0, anzahl_verkauft = 0;
    int modell_id = 0;

    const RDB_TABLE_HEAD& head() const override;
    // Stored and belonging to a model.
    bool is_valid() const override;
    // The id and the lens width: "17 52".
    std::optional<std::string> out() const override;

    // Books the sale of one piece in one UPDATE computed by the database from
    // the stored counts: one more sold, one less in stock (never below 0), so
    // that another row object, another workstation or a restock since the
    // row was read is never overwritten. The row then holds the counts as
    // stored. Requires a connected database and a stored row.
    // has_error_occurred tells whether the sale failed (the statement was
    // refused or lost, or the product row is gone); outcome_unknown whether
    // it may have been booked all the same.
    void commit_sale(RDBMS& db);

protected:
    void put_column(std::string_view value, int column_id) override;
    RDB_VALUE column_item(int column_id) const override;
};
