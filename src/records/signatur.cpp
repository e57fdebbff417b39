/*
 * Maps the tables Signatur and Signatur_gruppe to row classes and sorts the cells of a result row
 * into them. Each row class binds column ids to its text fields in one static table, which serves
 * both reading a cell and giving a value back. SIGNATUR_RDBO creates one row of each kind, and
 * put_item picks the row by table name. The rows must exist before the first cell arrives, so the
 * constructor and prepare_for_data both create them.
 */
#include "records/signatur.h"

#include "records/field_widths.h"

// The parent id passed here is 0, which matches no column because the ids start at 1.
H_SIGNATUR::H_SIGNATUR(const RDB_TABLE_HEAD* parent)
    : RDB_TABLE_HEAD("Signatur", parent,
                     {{"keyword", id_keyword, varchar(100)},
                      {"keyval", id_keyval, text_type},
                      {"language", id_language, varchar(10)},
                      {"angelegt_am", id_zeitstempel},
                      {"id", id_id}},
                     {id_id, id_parent_id, id_zeitstempel}) {}

H_SIGNATUR_GRUPPE::H_SIGNATUR_GRUPPE(const RDB_TABLE_HEAD* parent)
    : RDB_TABLE_HEAD("Signatur_gruppe", parent,
                     {{"ansprechpartner", id_ansprechpartner, varchar(field_width::name)},
                      {"name", id_name, varchar(255)},
                      {"telefon", id_telefon, varchar(field_width::tel)},
                      {"fax", id_fax, varchar(field_width::tel)},
                      {"email", id_email, varchar(field_width::email)},
                      {"url", id_url, varchar(field_width::url)},
                      {"ort", id_ort, varchar(field_width::ort)},
                      {"plz", id_plz, varchar(field_width::plz)},
                      {"strasse", id_strasse, varchar(field_width::str)},
                      {"pwd", id_pwd, varchar(255)},
                      {"neues", id_neues, text_type},
                      {"verkauf", id_verkauf, text_type},
                      {"angelegt_am", id_zeitstempel},
                      {"id", id_id}},
                     {id_id, id_parent_id, id_zeitstempel}) {}

// ---- B_SIGNATUR ----

const RDB_ROW_FIELDS<B_SIGNATUR>& B_SIGNATUR::fields() {
    using H = H_SIGNATUR;
    // Built on the first call and shared by all rows. It holds member pointers, not addresses
    // inside one row, so it fits copies too. The id column has no entry.
    static const RDB_ROW_FIELDS<B_SIGNATUR> bound{
        {H::id_keyword, &B_SIGNATUR::keyword},
        {H::id_keyval, &B_SIGNATUR::keyval},
        {H::id_language, &B_SIGNATUR::language},
        {H::id_zeitstempel, &B_SIGNATUR::zeitstempel},
    };
    return bound;
}

B_SIGNATUR::B_SIGNATUR() {
    set_defaults();
}

void B_SIGNATUR::set_defaults() {
    keyword.reset();
    keyval.reset();
    language.reset();
    zeitstempel.reset();
}

// Always yields a string: an unset part counts as empty, so a keyword "fax" without a value gives
// "fax=" and a blank row gives "=".
std::optional<std::string> B_SIGNATUR::out() const {
    return keyword.value_or("") + "=" + keyval.value_or("");
}

void B_SIGNATUR::put_column(std::string_view value, int column_id) {
    fields().put(*this, value, column_id);
}

RDB_VALUE B_SIGNATUR::column_item(int column_id) const {
    return fields().item(*this, column_id);
}

// ---- B_SIGNATUR_GRUPPE ----

const RDB_ROW_FIELDS<B_SIGNATUR_GRUPPE>& B_SIGNATUR_GRUPPE::fields() {
    using H = H_SIGNATUR_GRUPPE;
    using B = B_SIGNATUR_GRUPPE;
    // A new text column needs an entry here, one in the head and one in the list of set_defaults.
    // pwd is bound like the rest; what sets it apart is is_secret_id in the head.
    static const RDB_ROW_FIELDS<B> bound{
        {H::id_ansprechpartner, &B::ansprechpartner},
        {H::id_name, &B::name},
        {H::id_telefon, &B::telefon},
        {H::id_fax, &B::fax},
        {H::id_email, &B::email},
        {H::id_url, &B::url},
        {H::id_ort, &B::ort},
        {H::id_plz, &B::plz},
        {H::id_strasse, &B::strasse},
        {H::id_pwd, &B::pwd},
        {H::id_neues, &B::neues},
        {H::id_verkauf, &B::verkauf},
        {H::id_zeitstempel, &B::zeitstempel},
    };
    return bound;
}

B_SIGNATUR_GRUPPE::B_SIGNATUR_GRUPPE() {
    set_defaults();
}

void B_SIGNATUR_GRUPPE::set_defaults() {
    // A field left out of this list would keep its old value when a used row is reset.
    for (std::optional<std::string>* text : {&ansprechpartner, &name, &telefon, &fax, &email, &url, &ort, &plz,
                                             &strasse, &pwd, &neues, &verkauf, &zeitstempel}) {
        text->reset();
    }
}

void B_SIGNATUR_GRUPPE::put_column(std::string_view value, int column_id) {
    fields().put(*this, value, column_id);
}

RDB_VALUE B_SIGNATUR_GRUPPE::column_item(int column_id) const {
    return fields().item(*this, column_id);
}

// ---- SIGNATUR_RDBO ----

SIGNATUR_RDBO::SIGNATUR_RDBO(RDBMS& db) : brillen_(&db) {
    make_data_fields();
}

// Replaces both rows with blank ones. The tree gets its root last, because it must receive the new
// signatur row and not the previous pointer; references taken earlier from signatur() or
// signatur_gruppe() do not follow to the new rows.
void SIGNATUR_RDBO::make_data_fields() {
    signatur_ = std::make_shared<B_SIGNATUR>();
    signatur_gruppe_ = std::make_shared<B_SIGNATUR_GRUPPE>();
    table_tree_.make_root(signatur_);
}

// Switches to the given database and starts with blank rows, so no cell of an earlier result
// remains.
void SIGNATUR_RDBO::prepare_for_data(RDBMS& db) {
    brillen_ = &db;
    make_data_fields();
}

void SIGNATUR_RDBO::put_item(std::string_view value, std::string_view table_name, std::string_view column_name) {
    if (table_name == h_signatur().name()) {
        signatur_->put(value, column_name);
    } else if (table_name == h_signatur_gruppe().name()) {
        signatur_gruppe_->put(value, column_name);
    }
}

// Made without a parent and kept until the program ends, so the reference stays valid for callers.
// put_item takes the table name from here, not from the head inside a row.
const H_SIGNATUR& SIGNATUR_RDBO::h_signatur() {
    static const H_SIGNATUR head;
    return head;
}

const H_SIGNATUR_GRUPPE& SIGNATUR_RDBO::h_signatur_gruppe() {
    static const H_SIGNATUR_GRUPPE head;
    return head;
}
