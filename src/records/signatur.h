#pragma once
// The profile of the business that owns the database, in two tables the
// program only reads:
// - signatur: keyword entries, each a keyword, its value as text and the
//   language the value is written in;
// - signatur_gruppe: one row per member business of a group of opticians,
//   with its name and contact data.
// SIGNATUR_RDBO takes one result row of either table; the owner profile
// queries the tables and reads the rows' attributes. Every row makes its own
// head; the owner objects share one head per table.
#include "database/own_table_head.h"
#include "database/rdb_object.h"
#include "database/rdb_row_fields.h"
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class H_SIGNATUR final : public RDB_TABLE_HEAD {
public:
    static constexpr int id_keyword = 1, id_keyval = 2, id_language = 3, id_zeitstempel = 4, id_id = 5;
    static constexpr int id_parent_id = 0;

    explicit H_SIGNATUR(const RDB_TABLE_HEAD* parent = nullptr);
};

class H_SIGNATUR_GRUPPE final : public RDB_TABLE_HEAD {
public:
    static constexpr int id_ansprechpartner = 1, id_name = 2, id_telefon = 3, id_fax = 4, id_email = 5, id_url = 6,
                         id_ort = 7, id_plz = 8, id_strasse = 9, id_pwd = 10, id_neues = 11, id_verkauf = 12,
                         id_zeitstempel = 13, id_id = 14;
    static constexpr int id_parent_id = 0;

    explicit H_SIGNATUR_GRUPPE(const RDB_TABLE_HEAD* parent = nullptr);

    // pwd belongs to the group's own administration: never written here.
    bool is_secret_id(int column_id) const override { return column_id == id_pwd; }
};

// One keyword entry. The attributes are void until a cell fills them.
class B_SIGNATUR final : public RDB_TABLE_ROW {
public:
    std::optional<std::string> keyword, keyval, language, zeitstempel;

    // Copies take the other row's columns and id; a copy makes a head of its
    // own, and assigning keeps the row's head.
    B_SIGNATUR();

    const RDB_TABLE_HEAD& head() const override { return *head_; }
    bool is_valid() const override { return true; }
    void set_defaults() override;
    // keyword=value.
    std::optional<std::string> out() const override;

protected:
    void put_column(std::string_view value, int column_id) override;
    RDB_VALUE column_item(int column_id) const override;

private:
    static const RDB_ROW_FIELDS<B_SIGNATUR>& fields();
    OWN_TABLE_HEAD<H_SIGNATUR> head_;
};

// One member business of a group. pwd is carried as the table holds it and
// read by nothing.
class B_SIGNATUR_GRUPPE final : public RDB_TABLE_ROW {
public:
    std::optional<std::string> ansprechpartner, name, telefon, fax, email, url, ort, plz, strasse, pwd, neues,
        verkauf, zeitstempel;

    B_SIGNATUR_GRUPPE();

    const RDB_TABLE_HEAD& head() const override { return head_; }
    bool is_valid() const override { return true; }
    void set_defaults() override;
    // The member's name.
    std::optional<std::string> out() const override { return name; }

protected:
    void put_column(std::string_view value, int column_id) override;
    RDB_VALUE column_item(int column_id) const override;

private:
    static const RDB_ROW_FIELDS<B_SIGNATUR_GRUPPE>& fields();
    H_SIGNATUR_GRUPPE head_;
};

// One result row of signatur or signatur_gruppe. The signatur row is the
// root of the object's tree; the signatur_gruppe row is held beside it. An
// owner object always counts as known: it is read, never written.
class SIGNATUR_RDBO final : public RDB_OBJECT {
public:
    explicit SIGNATUR_RDBO(RDBMS& db);

    void make_data_fields() override;
    void prepare_for_data(RDBMS& db) override;
    RDBMS& brillen() const override { return *brillen_; }

    // A cell of table signatur goes to the signatur row, one of
    // signatur_gruppe to that row (by column name); cells of any other table
    // are dropped. Table names are compared exactly.
    void put_item(std::string_view value, std::string_view table_name, std::string_view column_name) override;
    bool is_root_known() const override { return true; }
    // Nothing to link: neither table has a parent.
    void establish_invariant() override {}
    void reestablish_invariant() override {}

    B_SIGNATUR& signatur() { return *signatur_; }
    const B_SIGNATUR& signatur() const { return *signatur_; }
    B_SIGNATUR_GRUPPE& signatur_gruppe() { return *signatur_gruppe_; }
    const B_SIGNATUR_GRUPPE& signatur_gruppe() const { return *signatur_gruppe_; }
    // Copies every column of the given row into the object's signatur row.
    void set_signatur(const B_SIGNATUR& row) { *signatur_ = row; }

    // The heads shared by all owner objects, made on first use.
    static const H_SIGNATUR& h_signatur();
    static const H_SIGNATUR_GRUPPE& h_signatur_gruppe();

private:
    RDBMS* brillen_;
    std::shared_ptr<B_SIGNATUR> signatur_;
    std::shared_ptr<B_SIGNATUR_GRUPPE> signatur_gruppe_;
};
