/*
 * Describes table kunde and moves one customer row between cells, typed form texts and attributes.
 * A single table of member pointers binds column ids to attributes and serves reading and writing
 * alike. The eye setters feed typed text through the same put_column as database cells, so both
 * follow one number rule. The head and the binding table must agree on the column ids.
 */
#include "records/kunde_table.h"

#include "database/rdb_result.h"
#include "database/rdb_value.h"
#include "database/sql_literal.h"
#include "records/field_widths.h"

#include <utility>

// The null parent and the 0 in the second place of the last list both say that there is no foreign
// key. Columns are identified by the id beside each name, so their order here need not follow the
// numbering.
H_KUNDE::H_KUNDE()
    : RDB_TABLE_HEAD("Kunde", nullptr,
                     {{"name", id_name, varchar(field_width::name)},
                      {"vorname", id_vorname, varchar(field_width::name)},
                      {"ort", id_ort, varchar(field_width::ort)},
                      {"plz", id_plz, varchar(field_width::plz)},
                      {"str", id_str, varchar(field_width::str)},
                      {"hausnr", id_hausnr, varchar(field_width::hausnr)},
                      {"tel", id_tel, varchar(field_width::tel)},
                      {"email", id_email, varchar(field_width::email)},
                      {"kundennr", id_kundennr, varchar(field_width::kundennr)},
                      {"passwort", id_passwort, varchar(255)},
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
                      {"anrede", id_anrede, varchar(field_width::anrede)},
                      {"briefanrede", id_briefanrede, varchar(field_width::briefanrede)},
                      {"angelegt_am", id_zeitstempel},
                      {"id", id_id}},
                     {id_id, 0, id_zeitstempel}) {}

// Built once and shared by all rows, since member pointers name attributes and not a particular
// row. A new column needs an entry here as well as in the head.
const RDB_ROW_FIELDS<B_KUNDE>& B_KUNDE::fields() {
    using H = H_KUNDE;
    // The id is kept by the row base.
    static const RDB_ROW_FIELDS<B_KUNDE> bound{
        {H::id_name, &B_KUNDE::name},
        {H::id_vorname, &B_KUNDE::vorname},
        {H::id_ort, &B_KUNDE::ort},
        {H::id_plz, &B_KUNDE::plz},
        {H::id_str, &B_KUNDE::str},
        {H::id_hausnr, &B_KUNDE::hausnr},
        {H::id_tel, &B_KUNDE::tel},
        {H::id_email, &B_KUNDE::email},
        {H::id_kundennr, &B_KUNDE::kundennr},
        {H::id_passwort, &B_KUNDE::passwort},
        {H::id_anrede, &B_KUNDE::anrede},
        {H::id_briefanrede, &B_KUNDE::briefanrede},
        {H::id_zeitstempel, &B_KUNDE::zeitstempel},
        {H::id_l_sphere, &B_KUNDE::l_sphere},
        {H::id_l_cyl, &B_KUNDE::l_cyl},
        {H::id_l_a, &B_KUNDE::l_a},
        {H::id_l_pd, &B_KUNDE::l_pd},
        {H::id_l_add, &B_KUNDE::l_add},
        {H::id_r_sphere, &B_KUNDE::r_sphere},
        {H::id_r_cyl, &B_KUNDE::r_cyl},
        {H::id_r_a, &B_KUNDE::r_a},
        {H::id_r_pd, &B_KUNDE::r_pd},
        {H::id_r_add, &B_KUNDE::r_add},
    };
    return bound;
}

B_KUNDE::B_KUNDE() {
    set_defaults();
}

B_KUNDE::B_KUNDE(const RDB_RESULT& result) {
    // Defaults come first, so that the cells read next overwrite them and not the other way round.
    set_defaults();
    put_fields(result);
}

// Only the surname is touched; the other attributes get their start values from their
// declarations. Calling this on a filled row therefore does not empty it.
void B_KUNDE::set_defaults() {
    // An empty text instead of a void one, so a whole-row write includes the surname as ''.
    name = std::string();
}

// With a void surname and id 7 the text is " 7".
std::optional<std::string> B_KUNDE::out() const {
    return name.value_or(std::string()) + " " + sql::integer_literal(id());
}

void B_KUNDE::put_column(std::string_view value, int column_id) {
    // A refraction cell in plain decimal notation gives its value; anything
    // else (NULL, a decimal comma, a damaged cell) reads as 0.
    fields().put(*this, value, column_id);
}

RDB_VALUE B_KUNDE::column_item(int column_id) const {
    return fields().item(*this, column_id);
}

// Both parts are replaced together. A void argument makes the attribute void, so a whole-row write
// skips that column; to blank a stored value, pass an empty text.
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
    // Pointers avoid copying the texts; they are used only during this call. The order must match
    // the column order that put_eye expects.
    put_eye(H_KUNDE::id_l_sphere, {&sphere, &cyl, &axis, &pd, &add});
}

void B_KUNDE::set_right_eye(const TEXT& sphere, const TEXT& cyl, const TEXT& axis, const TEXT& pd, const TEXT& add) {
    put_eye(H_KUNDE::id_r_sphere, {&sphere, &cyl, &axis, &pd, &add});
}

void B_KUNDE::put_eye(int sphere_column_id, std::initializer_list<const TEXT*> values) {
    // The five columns of an eye follow each other: sphere, cylinder, axis,
    // pupil distance, addition. A void text reads as 0.
    int column_id = sphere_column_id;
    // For the right eye the ids run from 16 (sphere) through 17, 18 and 19 to 20 (addition), for
    // the left eye from 11 to 15. Renumbering or reordering these constants in H_KUNDE would put
    // values into the wrong attributes.
    for (const TEXT* value : values) put_column(value->value_or(std::string()), column_id++);
}
