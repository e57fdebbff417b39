#pragma once
// Table kunde: the shop's customers with name and address, telephone,
// e-mail, customer number, the two forms of address for letters, a password
// text, and the refraction of both eyes as the shop enters it (sphere,
// cylinder, axis, pupil distance, addition). H_KUNDE names the table and its
// columns; B_KUNDE is one row, with a head object of its own.
//
// Text columns may be void (never given): a whole-row write leaves them out,
// so the database keeps its default or the stored value; an empty text is
// written as ''. The refraction columns are always written.
#include "database/own_table_head.h"
#include "database/rdb_row_fields.h"
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

class RDB_RESULT;

class H_KUNDE final : public RDB_TABLE_HEAD {
public:
    static constexpr int id_name = 1, id_vorname = 2, id_ort = 3, id_plz = 4, id_str = 5, id_hausnr = 6, id_tel = 7,
                         id_email = 8, id_kundennr = 9, id_passwort = 10, id_l_sphere = 11, id_l_cyl = 12,
                         id_l_a = 13, id_l_pd = 14, id_l_add = 15, id_r_sphere = 16, id_r_cyl = 17, id_r_a = 18,
                         id_r_pd = 19, id_r_add = 20, id_anrede = 21, id_briefanrede = 22, id_zeitstempel = 23,
                         id_id = 24;

    // The head without a parent table (kunde has no foreign key).
    H_KUNDE();

    // The password text: nothing in the program reads it, so a save never
    // writes it back, nor puts it into a statement a trace could show.
    bool is_secret_id(int column_id) const override { return column_id == id_passwort; }
};

class B_KUNDE final : public RDB_TABLE_ROW {
public:
    using TEXT = std::optional<std::string>;

    TEXT name, vorname, ort, plz, str, hausnr, tel, email, kundennr, passwort, anrede, briefanrede;
    // angelegt_am: the time the database created the row; never written.
    TEXT zeitstempel;
    float l_sphere = 0.0f, l_cyl = 0.0f, l_a = 0.0f, l_pd = 0.0f, l_add = 0.0f;
    float r_sphere = 0.0f, r_cyl = 0.0f, r_a = 0.0f, r_pd = 0.0f, r_add = 0.0f;

    // An empty row: id 0, the surname the empty text, the other texts void,
    // the refraction 0.
    B_KUNDE();
    // A row from the result's current row (the cells of table kunde).
    explicit B_KUNDE(const RDB_RESULT& result);

    const RDB_TABLE_HEAD& head() const override { return *head_; }
    bool is_valid() const override { return true; }
    void set_defaults() override;
    // The surname (empty when void), a blank and the id: for traces.
    std::optional<std::string> out() const override;

    // The form's setters; the first name comes first.
    void set_name(TEXT first_name, TEXT surname);
    void set_place(TEXT postcode, TEXT town);
    void set_street(TEXT street, TEXT house_number);
    void set_tel(TEXT text) { tel = std::move(text); }
    void set_kundennr(TEXT text) { kundennr = std::move(text); }
    void set_anreden(TEXT form_of_address, TEXT salutation);
    void set_email(TEXT text) { email = std::move(text); }
    // Sphere, cylinder, axis, pupil distance and addition as typed: a text
    // that is one number in plain decimal notation (a point, never a comma)
    // gives its value, any other text and a void one 0.
    void set_left_eye(const TEXT& sphere, const TEXT& cyl, const TEXT& axis, const TEXT& pd, const TEXT& add);
    void set_right_eye(const TEXT& sphere, const TEXT& cyl, const TEXT& axis, const TEXT& pd, const TEXT& add);

protected:
    void put_column(std::string_view value, int column_id) override;
    RDB_VALUE column_item(int column_id) const override;

private:
    static const RDB_ROW_FIELDS<B_KUNDE>& fields();
    OWN_TABLE_HEAD<H_KUNDE> head_;

    void put_eye(int sphere_column_id, std::initializer_list<const TEXT*> values);
};
