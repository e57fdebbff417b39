/*
 * Describes two related tables three times over: as heads that map column names to ids, as row
 * classes that hold one record, and as the SQL that creates them. The column ids tie these
 * together: a value read from the server reaches its field through put_column, and column_item
 * turns the field back into a value for writing, both switching on the head's ids. Rows refer to
 * one shared head per table, and the article head points to the maker head as its parent. A new
 * column therefore has to be added to the SQL, the head and both switches.
 */
#pragma once
// A small two-table schema for the tests of table heads, rows, row trees,
// factories and column statistics: makers (marke) and their articles
// (artikel, foreign key marke_id), each with a creation-time column and an
// image column. Heads, row classes and a row tree as the record subsystems
// write theirs.
#include "database/mysql_db.h"
#include "database/rdb_object.h"
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"
#include "settings/string_helper.h"

#include <memory>
#include <optional>
#include <string>

namespace fixture {

class H_MARKE final : public RDB_TABLE_HEAD {
public:
    // Ids start at 1, which leaves 0 free to mean "no such column", as in the foreign key place of
    // the constructor's last argument: makers refer to no other table.
    static constexpr int id_id = 1, id_name = 2, id_notiz = 3, id_zeitstempel = 4, id_logo = 5;
    explicit H_MARKE(const RDB_TABLE_HEAD* parent = nullptr)
        : RDB_TABLE_HEAD("Marke", parent,
                         {{"id", id_id}, {"name", id_name}, {"notiz", id_notiz}, {"angelegt_am", id_zeitstempel},
                          {"logo", id_logo}},
                         {id_id, 0, id_zeitstempel}) {}
    bool is_blob_id(int column_id) const override { return column_id == id_logo; }
};

class H_ARTIKEL final : public RDB_TABLE_HEAD {
public:
    // Ids follow the column order of the CREATE TABLE statement, not that of the name list below,
    // where "bild" stands first but has id 7. Code must go by the id, not by the list position.
    static constexpr int id_id = 1, id_marke_id = 2, id_bezeichnung = 3, id_preis = 4, id_vorraetig = 5,
                         id_zeitstempel = 6, id_bild = 7;
    explicit H_ARTIKEL(const RDB_TABLE_HEAD* parent)
        : RDB_TABLE_HEAD("artikel", parent,
                         {{"bild", id_bild}, {"id", id_id}, {"marke_id", id_marke_id}, {"bezeichnung", id_bezeichnung},
                          {"preis", id_preis}, {"vorraetig", id_vorraetig}, {"angelegt_am", id_zeitstempel}},
                         {id_id, id_marke_id, id_zeitstempel}) {}
    bool is_blob_id(int column_id) const override { return column_id == id_bild; }
};

inline const H_MARKE& h_marke() {
    static const H_MARKE head;
    return head;
}
inline const H_ARTIKEL& h_artikel() {
    // Calling h_marke() here builds the parent head first, so it is also destroyed last and the
    // stored pointer stays good for this head's whole life.
    static const H_ARTIKEL head(&h_marke());
    return head;
}

// Only an absent optional becomes none; an empty string is still passed on as a text.
inline RDB_VALUE text_value(const std::optional<std::string>& text) {
    return text ? RDB_VALUE::text(*text) : RDB_VALUE::none();
}

class B_MARKE final : public RDB_TABLE_ROW {
public:
    std::optional<std::string> name, notiz, angelegt_am, logo;

    const RDB_TABLE_HEAD& head() const override { return h_marke(); }
    // A maker needs a name to be valid, though an empty one counts. An article row is valid in any
    // state.
    bool is_valid() const override { return name.has_value(); }

protected:
    // The view is copied into the field, since it doesn't own its characters. Ids without a case,
    // such as id_id, are ignored here and give none in column_item.
    void put_column(std::string_view value, int column_id) override {
        switch (column_id) {
            case H_MARKE::id_name: name = std::string(value); break;
            case H_MARKE::id_notiz: notiz = std::string(value); break;
            case H_MARKE::id_zeitstempel: angelegt_am = std::string(value); break;
            case H_MARKE::id_logo: logo = std::string(value); break;
        }
    }
    RDB_VALUE column_item(int column_id) const override {
        switch (column_id) {
            case H_MARKE::id_name: return text_value(name);
            case H_MARKE::id_notiz: return text_value(notiz);
            case H_MARKE::id_zeitstempel: return text_value(angelegt_am);
            // Image data goes out as bytes rather than text, matching is_blob_id in the head.
            case H_MARKE::id_logo: return logo ? RDB_VALUE::bytes(*logo) : RDB_VALUE::none();
        }
        return RDB_VALUE::none();
    }
};

class B_ARTIKEL final : public RDB_TABLE_ROW {
public:
    // Unlike the optionals, marke_id, preis and vorraetig have no absent state: an untouched
    // article hands on 0, 0.0 and false, not none.
    int marke_id = 0;
    std::optional<std::string> bezeichnung, angelegt_am, bild;
    float preis = 0.0f;
    bool vorraetig = false;

    const RDB_TABLE_HEAD& head() const override { return h_artikel(); }
    bool is_valid() const override { return true; }

protected:
    void put_column(std::string_view value, int column_id) override {
        switch (column_id) {
            case H_ARTIKEL::id_marke_id: marke_id = STRING_HELPER::conv_to_int_safe(value); break;
            case H_ARTIKEL::id_bezeichnung: bezeichnung = std::string(value); break;
            case H_ARTIKEL::id_preis: preis = STRING_HELPER::conv_to_real_safe(value); break;
            // Only exactly "1" means true; "0", an empty value or "true" all give false.
            case H_ARTIKEL::id_vorraetig: vorraetig = value == "1"; break;
            case H_ARTIKEL::id_zeitstempel: angelegt_am = std::string(value); break;
            case H_ARTIKEL::id_bild: bild = std::string(value); break;
        }
    }
    RDB_VALUE column_item(int column_id) const override {
        switch (column_id) {
            case H_ARTIKEL::id_marke_id: return RDB_VALUE::integer(marke_id);
            case H_ARTIKEL::id_bezeichnung: return text_value(bezeichnung);
            case H_ARTIKEL::id_preis: return RDB_VALUE::real(preis);
            case H_ARTIKEL::id_vorraetig: return RDB_VALUE::boolean(vorraetig);
            case H_ARTIKEL::id_zeitstempel: return text_value(angelegt_am);
            case H_ARTIKEL::id_bild: return bild ? RDB_VALUE::bytes(*bild) : RDB_VALUE::none();
        }
        return RDB_VALUE::none();
    }
};

// A maker with one article: the maker's row above the article's row.
class MARKE_MIT_ARTIKEL final : public RDB_OBJECT {
public:
    std::shared_ptr<B_MARKE> marke;
    std::shared_ptr<B_ARTIKEL> artikel;

    explicit MARKE_MIT_ARTIKEL(RDBMS& db) : db_(&db) { make_data_fields(); }

    // Makes new rows each time, so pointers taken from marke or artikel earlier keep the old rows
    // and don't see later data. The tree is given the same shared rows as the public members. The
    // root comes first because add_child needs its node.
    void make_data_fields() override {
        marke = std::make_shared<B_MARKE>();
        artikel = std::make_shared<B_ARTIKEL>();
        RDB_TABLE_TREE::NODE root = table_tree_.make_root(marke);
        table_tree_.add_child(root, artikel);
    }
    void prepare_for_data(RDBMS& db) override {
        db_ = &db;
        make_data_fields();
    }
    RDBMS& brillen() const override { return *db_; }

private:
    // Not owned: the connection must outlive this object. It is a pointer so that prepare_for_data
    // can switch to another connection.
    RDBMS* db_;
};

// To be run in order, as the drops clear the way for the creates and every run starts with empty
// tables. Maker names are UNIQUE, so storing "A" twice fails. The marke_id column has no FOREIGN
// KEY constraint, so the server accepts an article whose maker doesn't exist.
inline const char* const create_statements[] = {
    "DROP TABLE IF EXISTS artikel",
    "DROP TABLE IF EXISTS marke",
    "CREATE TABLE marke (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(40) NOT NULL DEFAULT '' UNIQUE,"
    " notiz TEXT, angelegt_am TIMESTAMP DEFAULT CURRENT_TIMESTAMP, logo MEDIUMBLOB)",
    "CREATE TABLE artikel (id INT AUTO_INCREMENT PRIMARY KEY, marke_id INT NOT NULL DEFAULT 0,"
    " bezeichnung VARCHAR(60), preis DOUBLE, vorraetig TINYINT(1) NOT NULL DEFAULT 0,"
    " angelegt_am TIMESTAMP DEFAULT CURRENT_TIMESTAMP, bild MEDIUMBLOB)",
};

}  // namespace fixture
