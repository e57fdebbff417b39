#include "database/rdb_table_row.h"

#include "database/rdb_result.h"
#include "database/rdbms.h"
#include "database/sql_literal.h"
#include "settings/contract.h"
#include "settings/string_helper.h"
#include "settings/text_encoding.h"

#include <climits>
#include <iterator>
#include <vector>

void RDB_TABLE_ROW::put_byid(std::string_view value, int column_id) {
    const RDB_TABLE_HEAD& h = head();
    if (!h.is_column_id(column_id)) return;
    if (column_id == h.id_id()) {
        // A cell of the key column that is no integer (it never is) gives a new row.
        id_ = STRING_HELPER::conv_to_int_safe(value);
    } else {
        put_column(value, column_id);
    }
}

void RDB_TABLE_ROW::put(std::string_view value, std::string_view column_name) {
    put_byid(value, head().fi(column_name));
}

void RDB_TABLE_ROW::put_fields(const RDB_RESULT& result) {
    require(result.data_exist(), "RDB_TABLE_ROW.put_fields: got_data");
    const std::vector<std::string> names = result.field_name_row();
    const std::vector<std::string> tables = result.table_name_row();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (tables[i] == head().name()) put(result.item(static_cast<int>(i) + 1), names[i]);
    }
}

RDB_VALUE RDB_TABLE_ROW::item(int column_id) const {
    const RDB_TABLE_HEAD& h = head();
    if (!h.is_column_id(column_id)) return RDB_VALUE::none();
    if (column_id == h.id_id()) return RDB_VALUE::integer(id_);
    return column_item(column_id);
}

void RDB_TABLE_ROW::set_id(int n) {
    require(n > 0, "RDB_TABLE_ROW.set_id: id_valid");
    put_byid(sql::integer_literal(n), head().id_id());
    require(is_known(), "RDB_TABLE_ROW.set_id: is_known_in_db");
}

void RDB_TABLE_ROW::set_parent_id(int n) {
    require(n > 0, "RDB_TABLE_ROW.set_parent_id: id_valid");
    put_byid(sql::integer_literal(n), head().id_parent_id());
}

int RDB_TABLE_ROW::parent_id() const {
    require(head().id_parent_id() != 0, "RDB_TABLE_ROW.parent_id: has_foreign_key");
    return static_cast<int>(item(head().id_parent_id()).as_integer());
}

std::string RDB_TABLE_ROW::id_condition() const {
    return *head().fn(head().id_id()) + "=" + sql::integer_literal(id_);
}

void RDB_TABLE_ROW::store(RDBMS& db) {
    require(db.is_connected(), "RDB_TABLE_ROW.store: db_connected");
    const RDB_TABLE_HEAD& h = head();
    std::vector<RDBMS::VALUE_PAIR> pairs;
    for (int column_id : h.column_ids()) {
        if (!h.include_in_store(column_id)) continue;
        RDB_VALUE value = item(column_id);
        if (!value.is_void()) pairs.emplace_back(*h.fn(column_id), value.literal(db));
    }
    if (pairs.empty()) {
        // No statement can carry nothing; the row is not written.
        has_error_occurred_ = true;
        return;
    }
    db.reset_query();
    db.set_table_name(h.name());
    db.set_value_pairs(std::move(pairs));
    if (is_known()) {
        db.set_equality_condition(id_condition());
        db.form_update_query();
        db.execute();
        has_error_occurred_ = db.has_error_occurred();
        return;
    }
    db.form_insert_query();
    db.execute();
    // INSERT IGNORE skips a row with a duplicate key or a refused value
    // without an error: no row stored, no id given. The row stays new.
    const long new_id = db.has_error_occurred() ? 0 : db.last_insert_id();
    const bool stored = !db.has_error_occurred() && db.affected_rows() == 1 && new_id > 0 && new_id <= INT_MAX;
    if (stored) set_id(static_cast<int>(new_id));
    has_error_occurred_ = !stored;
    require(has_error_occurred_ || is_known(), "RDB_TABLE_ROW.store: is_known_in_db");
}

void RDB_TABLE_ROW::store_value(RDBMS& db, const RDB_VALUE& value, int column_id) {
    require(db.is_connected(), "RDB_TABLE_ROW.store_value: db_connected");
    require(is_known(), "RDB_TABLE_ROW.store_value: is_known_in_db");
    std::optional<std::string> column = head().fn(column_id);
    require(column.has_value(), "RDB_TABLE_ROW.store_value: column_exists");
    if (value.is_void()) {
        has_error_occurred_ = true;  // a column without a value is not written
        return;
    }
    db.reset_query();
    db.set_table_name(head().name());
    db.set_value_pairs({{*column, value.literal(db)}});
    db.set_equality_condition(id_condition());
    db.form_update_query();
    db.execute();
    has_error_occurred_ = db.has_error_occurred();
}

void RDB_TABLE_ROW::store_field(RDBMS& db, int column_id) {
    store_value(db, item(column_id), column_id);
}

void RDB_TABLE_ROW::store_binary_string(RDBMS& db, std::string_view bytes, int column_id) {
    store_value(db, RDB_VALUE::bytes(std::string(bytes)), column_id);
}

void RDB_TABLE_ROW::store_binary_file(RDBMS& db, std::istream& file, int column_id) {
    require(static_cast<bool>(file), "RDB_TABLE_ROW.store_binary_file: file_accessible");
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    store_binary_string(db, bytes, column_id);
}

std::string RDB_TABLE_ROW::item_out(int column_id) const {
    return item(column_id).plain_text();
}

std::string RDB_TABLE_ROW::item_short(int column_id) const {
    constexpr std::size_t shown_chars = 20;
    std::string text = item_out(column_id);
    if (text::char_count(text) <= shown_chars) return text;
    return text::first_chars(text, shown_chars) + "...";
}
