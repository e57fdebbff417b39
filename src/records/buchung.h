#pragma once
// Table buchung: one sale a row, written once when the user confirms it at
// the end of a consultation: the customer's particulars as the closing form
// holds them, the consultant, the frame's catalogue data, both eyes' lens
// values, the prices and the VAT rate, and the ids of the customer's and the
// product's rows (plain numbers: the table has no parent). Nothing reads a
// booking back.
//
// Every booking row makes its own head. The row is filled through its
// setters, which apply the closing form's rules for typed texts: lens values
// that are no number count as 0, prices that are no number leave the column
// as it was. Numbers are read in plain decimal notation only (12.50, not
// 12,50).
#include "database/rdb_row_fields.h"
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"
#include "settings/string_helper.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>

class H_BUCHUNG final : public RDB_TABLE_HEAD {
public:
    static constexpr int id_name = 1, id_vorname = 2, id_anrede = 3, id_ort = 4, id_plz = 5, id_str = 6,
                         id_hausnr = 7, id_tel = 8, id_email = 9, id_berater = 10, id_produktnr_extern = 11,
                         id_farbkode = 12, id_groesse = 13, id_datum = 14, id_zeitstempel = 15,
                         id_kollektion_kurzname = 16, id_hersteller_kurzname = 17, id_glasart = 18,
                         id_verguetung = 19, id_sonstiges = 20, id_preis_glasr = 21, id_preis_glasl = 22,
                         id_preis_sonstiges = 23, id_preis_kk_anteil = 24, id_anzahlung = 25, id_preis_fassung = 26,
                         id_mwstsatz = 27, id_kunden_id = 28, id_kundennr = 29, id_warentyp = 30, id_l_y = 31,
                         id_l_sphere = 32, id_l_cyl = 33, id_l_a = 34, id_l_pd = 35, id_l_add = 36, id_r_y = 37,
                         id_r_sphere = 38, id_r_cyl = 39, id_r_a = 40, id_r_pd = 41, id_r_add = 42,
                         id_produkt_id = 43, id_id = 44;
    static constexpr int id_parent_id = 0;

    // Without a parent (the way every booking row makes its head), or below
    // the given head.
    explicit H_BUCHUNG(const RDB_TABLE_HEAD* parent = nullptr);
};

class B_BUCHUNG final : public RDB_TABLE_ROW {
public:
    using maybe_text = STRING_HELPER::maybe_text;
    // Separates product number and colour code in one text: 4711-05.
    static constexpr char farbkode_separator = '-';

    // An empty booking with its own head.
    B_BUCHUNG();

    const RDB_TABLE_HEAD& head() const override { return head_; }
    bool is_valid() const override { return true; }
    // Every column unset (texts void, numbers 0) except name and
    // produktnr_extern, which are empty texts, so that every insert names them.
    void set_defaults() override;
    // The id in decimal.
    std::optional<std::string> out() const override;

    // --- the closing form's setters (a void text leaves a copied column void) ---
    void set_name(maybe_text vorname, maybe_text name);
    void set_place(maybe_text plz, maybe_text ort);
    void set_street(maybe_text str, maybe_text hausnr);
    void set_tel(maybe_text tel);
    // A text of one character or none gives the empty address.
    void set_email(maybe_text email);
    void set_anrede(maybe_text anrede);
    void set_assistant(maybe_text berater);
    void set_kundennr(maybe_text kundennr);
    // Require n >= 0.
    void set_kunden_id(int n);
    void set_produkt_id(int n);
    void set_produktnr(maybe_text produktnr_extern);
    void set_farbkode(maybe_text farbkode);
    // Product number and colour code from one text split at the first dash:
    // 4711-05 gives 4711 and 05; without a dash the whole text is the product
    // number and the colour code stays; a void or empty text changes nothing.
    void set_produktnr_with_farbkode(maybe_text text);
    void set_kollektion(maybe_text kollektion_kurzname);
    void set_hersteller(maybe_text hersteller_kurzname);
    void set_groesse(maybe_text groesse);
    void set_warentyp(maybe_text warentyp);
    void set_para(maybe_text glasart, maybe_text verguetung, maybe_text sonstiges);
    // Y, sphere, cylinder, axis, pupil distance, addition: each the number the
    // text spells, 0 for any other text.
    void set_left_eye(maybe_text y, maybe_text sphere, maybe_text cyl, maybe_text a, maybe_text pd, maybe_text add);
    void set_right_eye(maybe_text y, maybe_text sphere, maybe_text cyl, maybe_text a, maybe_text pd, maybe_text add);
    // Each price column takes its text only when the text is a number;
    // otherwise it keeps its value.
    void set_price(maybe_text fassung, maybe_text glas_links, maybe_text glas_rechts, maybe_text sonstiges,
                   maybe_text kk_anteil);
    void set_mwst(maybe_text mwstsatz);
    void set_anzahlung(maybe_text anzahlung);
    // The date as year/month/day without leading zeros: 2006/3/7. Requires a
    // valid date ("non_void").
    void set_date(std::chrono::year_month_day datum);

protected:
    void put_column(std::string_view value, int column_id) override;
    RDB_VALUE column_item(int column_id) const override;

private:
    // One attribute per column but id (the base keeps it).
    struct COLUMNS {
        std::optional<std::string> name, vorname, anrede, ort, plz, str, hausnr, tel, email, berater,
            produktnr_extern, farbkode, groesse, datum, zeitstempel, kollektion_kurzname, hersteller_kurzname,
            glasart, verguetung, sonstiges, kundennr, warentyp;
        float preis_glasr = 0, preis_glasl = 0, preis_sonstiges = 0, preis_kk_anteil = 0, anzahlung = 0,
              preis_fassung = 0, mwstsatz = 0;
        float l_y = 0, l_sphere = 0, l_cyl = 0, l_a = 0, l_pd = 0, l_add = 0;
        float r_y = 0, r_sphere = 0, r_cyl = 0, r_a = 0, r_pd = 0, r_add = 0;
        int kunden_id = 0, produkt_id = 0;
    };
    static const RDB_ROW_FIELDS<COLUMNS>& fields();
    // One eye's six columns from their texts, in the order of the setters.
    static void set_eye(const std::array<float*, 6>& columns, const std::array<maybe_text, 6>& texts);

    H_BUCHUNG head_;
    COLUMNS columns_;
};
