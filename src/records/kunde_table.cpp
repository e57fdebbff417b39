#include "records/kunde_table.h"

#include "database/rdb_result.h"
#include "database/rdb_value.h"
#include "database/sql_literal.h"
#include "settings/string_helper.h"

#include <utility>

H_KUNDE::H_KUNDE()
    : RDB_TABLE_HEAD("Kunde", nullptr,
                     {{"name", id_name},
                      {"vorname", id_vorname},
                      {"ort", id_ort},
                      {"plz", id_plz},
                      {"str", id_str},
                      {"hausnr", id_hausnr},
                      {"tel", id_tel},
                      {"email", id_email},
                      {"kundennr", id_kundennr},
                      {"passwort", id_passwort},
                      {"l_sphere", id_l_sphere},
                      {"l_cyl", id_l_cyl},
                      {"l_a", id_l_a},
                      {"l_pd", id_l_pd},
                      {"l_add", id_l_add},
                      {"r_sphere", id_r_sphere},
                      {"r_cyl", id_r_cyl},
                      {"r_a", id_r_a},
                      {"r_pd", id_r_pd},
                      {"r_add", id_r_add},
                      {"anrede", id_anrede},
                      {"briefanrede", id_briefanrede},
                      {"angelegt_am", id_zeitstempel},
                      {"id", id_id}},
                     {id_id, 0, id_zeitstempel}) {}

namespace {

// Which attribute holds which column; the id is kept by the row base.
struct TEXT_COLUMN {
    int id;
    B_KUNDE::TEXT B_KUNDE::*attribute;
};
struct REAL_COLUMN {
    int id;
    float B_KUNDE::*attribute;
};

constexpr TEXT_COLUMN text_columns[] = {
    {H_KUNDE::id_name, &B_KUNDE::name},
    {H_KUNDE::id_vorname, &B_KUNDE::vorname},
    {H_KUNDE::id_ort, &B_KUNDE::ort},
    {H_KUNDE::id_plz, &B_KUNDE::plz},
    {H_KUNDE::id_str, &B_KUNDE::str},
    {H_KUNDE::id_hausnr, &B_KUNDE::hausnr},
    {H_KUNDE::id_tel, &B_KUNDE::tel},
    {H_KUNDE::id_email, &B_KUNDE::email},
    {H_KUNDE::id_kundennr, &B_KUNDE::kundennr},
    {H_KUNDE::id_passwort, &B_KUNDE::passwort},
    {H_KUNDE::id_anrede, &B_KUNDE::anrede},
    {H_KUNDE::id_briefanrede, &B_KUNDE::briefanrede},
    {H_KUNDE::id_zeitstempel, &B_KUNDE::zeitstempel},
};

constexpr REAL_COLUMN real_columns[] = {
    {H_KUNDE::id_l_sphere, &B_KUNDE::l_sphere}, {H_KUNDE::id_l_cyl, &B_KUNDE::l_cyl},
    {H_KUNDE::id_l_a, &B_KUNDE::l_a},           {H_KUNDE::id_l_pd, &B_KUNDE::l_pd},
    {H_KUNDE::id_l_add, &B_KUNDE::l_add},       {H_KUNDE::id_r_sphere, &B_KUNDE::r_sphere},
    {H_KUNDE::id_r_cyl, &B_KUNDE::r_cyl},       {H_KUNDE::id_r_a, &B_KUNDE::r_a},
    {H_KUNDE::id_r_pd, &B_KUNDE::r_pd},         {H_KUNDE::id_r_add, &B_KUNDE::r_add},
};

}  // namespace

B_KUNDE::B_KUNDE() {
    set_defaults();
}

B_KUNDE::B_KUNDE(const RDB_RESULT& result) {
    set_defaults();
    put_fields(result);
}

void B_KUNDE::set_defaults() {
    name = std::string();
}

std::optional<std::string> B_KUNDE::out() const {
    return name.value_or(std::string()) + " " + sql::integer_literal(id());
}

void B_KUNDE::put_column(std::string_view value, int column_id) {
    for (const TEXT_COLUMN& column : text_columns) {
        if (column.id == column_id) {
            this->*column.attribute = std::string(value);
            return;
        }
    }
    for (const REAL_COLUMN& column : real_columns) {
        if (column.id == column_id) {
            // A number in plain decimal notation gives its value; anything
            // else (NULL, a decimal comma, a damaged cell) reads as 0.
            this->*column.attribute = STRING_HELPER::conv_to_real_safe(value);
            return;
        }
    }
}

RDB_VALUE B_KUNDE::column_item(int column_id) const {
    for (const TEXT_COLUMN& column : text_columns) {
        if (column.id == column_id) {
            const TEXT& text = this->*column.attribute;
            return text ? RDB_VALUE::text(*text) : RDB_VALUE::none();
        }
    }
    for (const REAL_COLUMN& column : real_columns) {
        if (column.id == column_id) return RDB_VALUE::real(this->*column.attribute);
    }
    return RDB_VALUE::none();
}

void B_KUNDE::set_name(TEXT first_name, TEXT surname) {
    vorname = std::move(first_name);
    name = std::move(surname);
}

void B_KUNDE::set_place(TEXT postcode, TEXT town) {
    plz = std::move(postcode);
    ort = std::move(town);
}

void B_KUNDE::set_street(TEXT street, TEXT house_number) {
    str = std::move(street);
    hausnr = std::move(house_number);
}

void B_KUNDE::set_anreden(TEXT form_of_address, TEXT salutation) {
    anrede = std::move(form_of_address);
    briefanrede = std::move(salutation);
}

void B_KUNDE::set_left_eye(const TEXT& sphere, const TEXT& cyl, const TEXT& axis, const TEXT& pd, const TEXT& add) {
    put_eye(H_KUNDE::id_l_sphere, {&sphere, &cyl, &axis, &pd, &add});
}

void B_KUNDE::set_right_eye(const TEXT& sphere, const TEXT& cyl, const TEXT& axis, const TEXT& pd, const TEXT& add) {
    put_eye(H_KUNDE::id_r_sphere, {&sphere, &cyl, &axis, &pd, &add});
}

void B_KUNDE::put_eye(int sphere_column_id, std::initializer_list<const TEXT*> values) {
    // The five columns of an eye follow each other: sphere, cylinder, axis,
    // pupil distance, addition. A void text reads as 0.
    int column_id = sphere_column_id;
    for (const TEXT* value : values) put_column(value->value_or(std::string()), column_id++);
}
