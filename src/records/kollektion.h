#pragma once
// Table kollektion: the collections of a manufacturer. The product sizes of
// a collection's models are given in its length unit. Read only.
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"

#include <optional>
#include <string>

class H_KOLLEKTION final : public RDB_TABLE_HEAD {
public:
    static constexpr int id_id = 1, id_zeitstempel = 2, id_gueltig_ab = 3, id_hersteller_id = 4,
                         id_katalognr_extern = 5, id_laengenmass = 6, id_laengenmass_in_mm = 7, id_kundengruppe = 8,
                         id_name = 9, id_kurzname = 10;
    static constexpr int id_parent_id = id_hersteller_id;

    // The parent is the manufacturer head.
    explicit H_KOLLEKTION(const RDB_TABLE_HEAD* parent);
};

class B_KOLLEKTION final : public RDB_TABLE_ROW {
public:
    std::optional<std::string> zeitstempel, gueltig_ab, katalognr_extern, laengenmass, kundengruppe, name, kurzname;
    int hersteller_id = 0;
    float laengenmass_in_mm = 0.0f;

    B_KOLLEKTION() = default;
    B_KOLLEKTION(const B_KOLLEKTION&) = default;
    B_KOLLEKTION& operator=(const B_KOLLEKTION&) = default;

    const RDB_TABLE_HEAD& head() const override;
    // A database id, a manufacturer, a length unit with its size in
    // millimetres, and the date from which the collection is valid.
    bool is_valid() const override;
    // "Kollektion (" + gueltig_ab + ")".
    std::optional<std::string> out() const override;

protected:
    void put_column(std::string_view value, int column_id) override;
    RDB_VALUE column_item(int column_id) const override;

private:
    template <class ROW>
    static auto text_column(ROW& row, int column_id);
};
