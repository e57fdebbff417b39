/*
 * Turns the answer that a MYSQL_DB has stored into rows and columns numbered from 1. Construction
 * takes the answer over from the connection and moves to the first row, so cells can be read at
 * once; next_row then steps on, and goto_row jumps within the stored rows. Column metadata comes
 * from the library's answer and does not depend on the current row.
 */
#include "database/mysql_result.h"

#include "database/mysql_db.h"
#include "settings/contract.h"
#include "settings/text_encoding.h"

#include <mysql.h>

#include <cstdint>

namespace {

// Columns count from 1 here but from 0 in the library, so i = 1 asks for field 0. The range of i
// is not tested here; callers run require_metadata first.
const MYSQL_FIELD* field_at(MYSQL_RES* res, int i) {
    return res ? mysql_fetch_field_direct(res, static_cast<unsigned>(i - 1)) : nullptr;
}

}  // namespace

MYSQL_RESULT::MYSQL_RESULT(MYSQL_DB& db) : db_(db) {
    require(db.is_connected(), "MYSQL_RESULT.make: db_connected");
    mysql_res_ = db.take_stored_result();
    data_exist_ = mysql_res_ != nullptr;
    if (data_exist_) {
        field_count_ = static_cast<int>(mysql_num_fields(mysql_res_));
        // field_count_ has to be set before this call: is_off reports off while it is 0, and the
        // first row would then not be counted.
        next_row();
    } else {
        // Columns announced but no answer: only when the statement succeeded
        // and its stored answer went missing. A failed statement has no
        // columns; the caller reads has_error_occurred.
        failed_ = db.last_field_count() != 0;
        if (failed_) {
            db.set_last_exception("Could not get result of query:");
            throw DB_EXCEPTION(db.last_exception());
        }
    }
    require(result_accessed(), "MYSQL_RESULT.make: result_processable");
}

MYSQL_RESULT::~MYSQL_RESULT() {
    // take_stored_result cleared the connection's own pointer, so the answer is freed once, by
    // this object.
    if (mysql_res_ != nullptr) mysql_free_result(mysql_res_);
}

std::string MYSQL_RESULT::item(int i) const {
    require_valid_pos(i, "MYSQL_RESULT.item: valid_pos");
    require(data_exist_, "MYSQL_RESULT.item: got_data");
    require(!is_off(), "MYSQL_RESULT.item: has_current_row");
    const char* cell = row_item_[i - 1];
    if (cell == nullptr) return {};  // NULL
    // The lengths belong to the row fetched last. They keep zero bytes inside a cell: the bytes a,
    // 0, b come back as three characters, where a plain C string would end after a.
    unsigned long* lengths = mysql_fetch_lengths(mysql_res_);
    return std::string(cell, lengths[i - 1]);
}

void MYSQL_RESULT::next_row() {
    require(data_exist_, "MYSQL_RESULT.next_row: got_data");
    // Past the last row the library keeps answering no row: the cursor
    // stays off and keeps the last row's number.
    row_item_ = mysql_fetch_row(mysql_res_);
    if (!is_off()) ++current_row_index_;
    start_col();
}

void MYSQL_RESULT::require_metadata(int i, const char* where_and_tag) const {
    require_valid_pos(i, where_and_tag);
    require(!failed_, where_and_tag);
}

int MYSQL_RESULT::field_declared_length(int i) const {
    require_metadata(i, "MYSQL_RESULT.field_declared_length: valid_pos got_result");
    const MYSQL_FIELD* field = field_at(mysql_res_, i);
    return field ? static_cast<int>(field->length) : 0;
}

std::string MYSQL_RESULT::field_name(int i) const {
    require_metadata(i, "MYSQL_RESULT.field_name: valid_pos got_result");
    const MYSQL_FIELD* field = field_at(mysql_res_, i);
    return field && field->name ? text::ascii_lower(std::string_view(field->name, field->name_length)) : "";
}

// The library reports the alias when the query gave the table one, and an empty name for a
// computed column.
std::string MYSQL_RESULT::table_name(int i) const {
    require_metadata(i, "MYSQL_RESULT.table_name: valid_pos got_result");
    const MYSQL_FIELD* field = field_at(mysql_res_, i);
    return field && field->table ? text::ascii_lower(std::string_view(field->table, field->table_length)) : "";
}

std::string MYSQL_RESULT::field_type(int i) const {
    require_metadata(i, "MYSQL_RESULT.field_type: valid_pos got_result");
    const MYSQL_FIELD* field = field_at(mysql_res_, i);
    // field_at returns null for a missing answer too, so this test must come first to tell the two
    // cases apart.
    if (mysql_res_ == nullptr) return "no result set";
    if (field == nullptr) return "no field";
    return text::ascii_lower(type_name(field->type));
}

std::string MYSQL_RESULT::safe_string_form(std::string_view text) const {
    return db_.encode_string(text);
}

std::string MYSQL_RESULT::type_name(int type_code) {
    switch (type_code) {
        case 0: return "DECIMAL";
        case 1: return "TINY";
        case 2: return "SHORT";
        case 3: return "LONG";
        case 4: return "FLOAT";
        case 5: return "DOUBLE";
        case 6: return "NULL";
        case 7: return "TIMESTAMP";
        case 8: return "LONGLONG";
        case 9: return "INT24";
        case 10: return "DATE";
        case 11: return "TIME";
        case 12: return "DATETIME";
        case 13: return "YEAR";
        case 14: return "NEWDATE";
        case 247: return "ENUM";
        case 248: return "SET";
        case 249: return "TINY_BLOB";
        case 250: return "MEDIUM_BLOB";
        case 251: return "LONG_BLOB";
        case 252: return "BLOB";
        case 253: return "VAR_STRING";
        case 254: return "STRING";
        default: return "?";
    }
}

// The base constructor has already taken the answer. Its row count is final because the answer was
// fetched whole; without an answer it is 0.
MYSQL_RESSTORED::MYSQL_RESSTORED(MYSQL_DB& db) : MYSQL_RESULT(db) {
    row_count_ = mysql_res_ ? static_cast<int>(static_cast<std::uint32_t>(mysql_num_rows(mysql_res_))) : 0;
}

void MYSQL_RESSTORED::goto_row(int n) {
    require(data_exist_, "MYSQL_RESSTORED.goto_row: got_data");
    require(is_valid_pos(n), "MYSQL_RESSTORED.goto_row: valid_pos");
    // Rows count from 0 in the library, so n = 1 seeks to offset 0. The seek alone loads nothing;
    // the fetch after it loads row n and leaves the library at row n + 1 for the next next_row.
    mysql_data_seek(mysql_res_, static_cast<unsigned long long>(n - 1));
    row_item_ = mysql_fetch_row(mysql_res_);
    current_row_index_ = n;
    start_col();
}

// The library works this length out while storing the answer, so it describes the rows received,
// not the column's declaration.
int MYSQL_RESSTORED::field_max_length_present(int i) const {
    require_metadata(i, "MYSQL_RESSTORED.field_max_length_present: valid_pos got_result");
    const MYSQL_FIELD* field = field_at(mysql_res_, i);
    return field ? static_cast<int>(field->max_length) : 0;
}
