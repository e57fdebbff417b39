#pragma once
// Results over MariaDB Connector/C. MYSQL_RESULT reads cells and column
// metadata of a client-library result that it owns and frees;
// MYSQL_RESSTORED is the answer fetched whole to the client, whose rows can
// be reached by number. It is the only kind the program creates.
#include "database/rdb_result.h"

#include <string>
#include <string_view>

class MYSQL_DB;
typedef struct st_mysql_res MYSQL_RES;
typedef char** MYSQL_ROW;

class MYSQL_RESULT : public RDB_RESULT {
public:
    ~MYSQL_RESULT() override;

    bool result_accessed() const override { return true; }
    std::string item(int i) const override;
    void next_row() override;
    bool is_off() const override { return field_count_ == 0 || row_item_ == nullptr; }
    int field_declared_length(int i) const override;
    std::string field_name(int i) const override;
    std::string table_name(int i) const override;
    std::string field_type(int i) const override;
    std::string safe_string_form(std::string_view text) const override;

    // The client library's name of a column type code ("VAR_STRING", "BLOB",
    // ...; "?" for a code it does not list).
    static std::string type_name(int type_code);

protected:
    // Takes the connection's stored answer of the statement it last executed.
    explicit MYSQL_RESULT(MYSQL_DB& db);

    MYSQL_DB& db_;
    MYSQL_RES* mysql_res_ = nullptr;
    MYSQL_ROW row_item_ = nullptr;

    void require_metadata(int i, const char* where_and_tag) const;
};

class MYSQL_RESSTORED final : public MYSQL_RESULT {
public:
    // Requires a connected db that has just executed its statement.
    explicit MYSQL_RESSTORED(MYSQL_DB& db);

    int row_count() const override { return row_count_; }
    bool is_valid_pos(int n) const { return n >= 1 && n <= row_count_; }
    void goto_row(int n);
    void start() { goto_row(1); }
    void finish() { goto_row(row_count_); }
    // Length of the longest value of column i in the answer.
    int field_max_length_present(int i) const;

private:
    int row_count_ = 0;
};
