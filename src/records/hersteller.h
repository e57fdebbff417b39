#pragma once
// Table hersteller: one row per frame manufacturer, the top of the
// catalogue. Read only: the system never writes a manufacturer.
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"

#include <optional>
#include <string>

class H_HERSTELLER final : public RDB_TABLE_HEAD {
public:
    static constexpr int id_id = 1, id_name = 2, id_kurzname = 3, id_ansprechpartner = 4, id_funktion = 5,
                         id_abteilung = 6, id_lieferzeit_tage = 7, id_ort = 8, id_plz = 9, id_str = 10, id_hausnr = 11,
                         id_url = 12, id_email = 13, id_tel = 14, id_fax = 15, id_erfasst_gestell_hoehe = 16,
                         id_zeitstempel = 17;
    static constexpr int id_parent_id = 0;

    // The parent is the catalogue database head.
    explicit H_HERSTELLER(const RDB_TABLE_HEAD* parent);
};

class B_HERSTELLER final : public RDB_TABLE_ROW {
public:
    std::optional<std::string> name, kurzname, ansprechpartner, funktion, abteilung, ort, plz, str, hausnr, url, email,
        tel, fax, zeitstempel;
    int lieferzeit_tage = 0;
    bool erfasst_gestell_hoehe = false;

    B_HERSTELLER() = default;
    B_HERSTELLER(const B_HERSTELLER&) = default;
    B_HERSTELLER& operator=(const B_HERSTELLER&) = default;

    const RDB_TABLE_HEAD& head() const override;
    // A name and a database id.
    bool is_valid() const override;
    // The manufacturer's name; nothing while it is unset.
    std::optional<std::string> out() const override { return name; }

protected:
    void put_column(std::string_view value, int column_id) override;
    RDB_VALUE column_item(int column_id) const override;

private:
    // The text attribute of the column (const or not, as the row); null for
    // a column of another type.
    template <class ROW>
    static auto text_column(ROW& row, int column_id);
};
