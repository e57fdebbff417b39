/*
 * Carries values between row objects and the database. Cells enter as text through put_byid, which
 * keeps the primary key here and hands other columns to the row class; they leave through item as
 * RDB_VALUEs. A write checks its contracts, clears the old outcome, then fills the connection's
 * query parts, forms the statement and executes it. Those parts belong to the connection, so each
 * statement starts with reset_query. The outcome is copied into the row, where it outlasts the
 * connection's next statement.
 */
#include "database/rdb_table_row.h"

#include "database/rdb_result.h"
#include "database/rdbms.h"
#include "database/sql_literal.h"
#include "settings/contract.h"
#include "settings/string_helper.h"
#include "settings/text_encoding.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <vector>

// Id 0, which fi answers for an unknown name, fails the range test and is dropped here, so put
// needs no check of its own.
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
        // Names and tables are indexed from 0 but result cells from 1, hence i + 1. In a join of
        // two tables that both have a column id, the table test keeps the other table's id from
        // overwriting this row's key.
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
    // The row class must answer its foreign key as an integer, since as_integer takes no other
    // kind, void included.
    return static_cast<int>(item(head().id_parent_id()).as_integer());
}

// Picks out this one row in UPDATEs and in read_back, for instance id=17 where the key column is
// called id. The head must have a primary key, as fn answers nothing for id 0.
std::string RDB_TABLE_ROW::id_condition() const {
    return *head().fn(head().id_id()) + "=" + sql::integer_literal(id_);
}

bool RDB_TABLE_ROW::fits(int column_id, const RDB_VALUE& value) const {
    // Image bytes are no text; every other value but a text is a number.
    return value.kind() != RDB_VALUE::KIND::text || head().fits(column_id, value.plain_text());
}

int RDB_TABLE_ROW::first_unfit_column() const {
    const RDB_TABLE_HEAD& h = head();
    for (int column_id : h.column_ids()) {
        if (h.include_in_store(column_id) && !fits(column_id, item(column_id))) return column_id;
    }
    return 0;
}

// Called after the contracts and before the first early return, so that the flags describe this
// write and not the one before.
void RDB_TABLE_ROW::begin_write() {
    has_error_occurred_ = false;
    outcome_unknown_ = false;
    refused_column_ = 0;
}

void RDB_TABLE_ROW::refuse(int column_id) {
    has_error_occurred_ = true;
    refused_column_ = column_id;
}

// The caller has already set table, pairs and condition. As matched rows are counted, an UPDATE
// that repeats the stored values still counts 1 and succeeds.
void RDB_TABLE_ROW::execute_update(RDBMS& db) {
    db.form_update_query();
    db.execute();
    // The connection counts matched rows: 0 means the row is gone.
    has_error_occurred_ = db.has_error_occurred() || db.affected_rows() < 1;
    outcome_unknown_ = db.outcome_unknown();
}

void RDB_TABLE_ROW::store(RDBMS& db) {
    require(db.is_connected(), "RDB_TABLE_ROW.store: db_connected");
    begin_write();
    const RDB_TABLE_HEAD& h = head();
    if (const int unfit = first_unfit_column(); unfit != 0) {
        refuse(unfit);
        return;
    }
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
        execute_update(db);
        return;
    }
    db.form_insert_query();
    db.execute();
    outcome_unknown_ = db.outcome_unknown();
    // INSERT IGNORE skips a row with a duplicate key or a refused value
    // without an error: no row stored, no id given. The row stays new.
    const long new_id = db.has_error_occurred() ? 0 : db.last_insert_id();
    // A skipped row shows as 0 affected rows. The upper bound keeps the cast to int below exact,
    // as the id arrives as a long.
    const bool stored = !db.has_error_occurred() && db.affected_rows() == 1 && new_id > 0 && new_id <= INT_MAX;
    if (stored) set_id(static_cast<int>(new_id));
    has_error_occurred_ = !stored;
    require(has_error_occurred_ || is_known(), "RDB_TABLE_ROW.store: is_known_in_db");
}

// The one-column path behind store_field and the two binary writers. It does not ask
// include_in_store, which would exclude image columns.
void RDB_TABLE_ROW::store_value(RDBMS& db, const RDB_VALUE& value, int column_id) {
    require(db.is_connected(), "RDB_TABLE_ROW.store_value: db_connected");
    require(is_known(), "RDB_TABLE_ROW.store_value: is_known_in_db");
    std::optional<std::string> column = head().fn(column_id);
    require(column.has_value(), "RDB_TABLE_ROW.store_value: column_exists");
    begin_write();
    if (value.is_void()) {
        has_error_occurred_ = true;  // a column without a value is not written
        return;
    }
    if (!fits(column_id, value)) {
        refuse(column_id);
        return;
    }
    db.reset_query();
    db.set_table_name(head().name());
    db.set_value_pairs({{*column, value.literal(db)}});
    db.set_equality_condition(id_condition());
    execute_update(db);
}

bool RDB_TABLE_ROW::change_counts(RDBMS& db, std::initializer_list<COUNT_CHANGE> changes) {
    require(db.is_connected(), "RDB_TABLE_ROW.change_counts: db_connected");
    require(is_known(), "RDB_TABLE_ROW.change_counts: is_known_in_db");
    require(changes.size() > 0, "RDB_TABLE_ROW.change_counts: changes_given");
    const RDB_TABLE_HEAD& h = head();
    std::vector<RDBMS::VALUE_PAIR> pairs;
    std::vector<int> columns;
    for (const COUNT_CHANGE& change : changes) {
        std::optional<std::string> column = h.fn(change.column_id);
        require(column.has_value() && change.column_id != h.id_id(), "RDB_TABLE_ROW.change_counts: counter_column");
        for (int earlier : columns) require(earlier != change.column_id, "RDB_TABLE_ROW.change_counts: columns_distinct");
        // Widened first, because the lowest int has no positive counterpart in int and -by below
        // would overflow.
        const std::int64_t by = change.by;
        // The database gets an expression instead of a value: by = 2 on a column stock gives
        // stock+2, by = -3 gives GREATEST(stock-3,0), which turns a stored 2 into 0.
        std::string expression = by >= 0 ? *column + "+" + sql::integer_literal(by)
                                         : "GREATEST(" + *column + "-" + sql::integer_literal(-by) + ",0)";
        pairs.emplace_back(*column, std::move(expression));
        columns.push_back(change.column_id);
    }
    begin_write();
    db.reset_query();
    db.set_table_name(h.name());
    db.set_value_pairs(std::move(pairs));
    db.set_equality_condition(id_condition());
    execute_update(db);
    if (has_error_occurred_) return false;
    // Until the read below answers, the best knowledge is the change itself.
    for (const COUNT_CHANGE& change : changes) {
        // Mirrors the SQL: a held count of 2 changed by -3 gives max(-1, 0) = 0. The row class
        // must answer its counters as integers.
        const std::int64_t count = std::max<std::int64_t>(item(change.column_id).as_integer() + change.by, 0);
        put_byid(sql::integer_literal(count), change.column_id);
    }
    // A failed read does not change the answer, since the UPDATE has already worked; the counts
    // computed above then stay.
    read_back(db, columns);
    return true;
}

void RDB_TABLE_ROW::read_back(RDBMS& db, const std::vector<int>& column_ids) {
    const RDB_TABLE_HEAD& h = head();
    std::vector<std::string> names;
    // Same order as column_ids, so that cell i + 1 of the answer belongs to column_ids[i].
    for (int column_id : column_ids) names.push_back(*h.fn(column_id));
    db.reset_query();
    db.set_projected_fields(names);
    db.set_equijoined_tables({h.name()});
    db.set_equality_condition(id_condition());
    // The order text survives reset_query; one left by a frame query names
    // tables this statement does not read, and the server would refuse it.
    db.set_order({});
    db.form_join_query();
    std::shared_ptr<RDB_RESULT> answer = db.get_result();
    if (db.has_error_occurred() || !answer->data_exist() || answer->is_off()) return;
    for (std::size_t i = 0; i < column_ids.size(); ++i) put_byid(answer->item(static_cast<int>(i) + 1), column_ids[i]);
}

void RDB_TABLE_ROW::store_field(RDBMS& db, int column_id) {
    store_value(db, item(column_id), column_id);
}

void RDB_TABLE_ROW::store_binary_string(RDBMS& db, std::string_view bytes, int column_id) {
    store_value(db, RDB_VALUE::bytes(std::string(bytes)), column_id);
}

void RDB_TABLE_ROW::store_binary_file(RDBMS& db, std::istream& file, int column_id) {
    require(static_cast<bool>(file), "RDB_TABLE_ROW.store_binary_file: file_accessible");
    // Stream-buffer iterators skip no white space, so the bytes arrive unaltered. A file already
    // at its end gives an empty value, which is not void and is written as ''.
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    store_binary_string(db, bytes, column_id);
}

std::string RDB_TABLE_ROW::item_out(int column_id) const {
    return item(column_id).plain_text();
}

std::string RDB_TABLE_ROW::item_short(int column_id) const {
    constexpr std::size_t shown_chars = 20;
    std::string text = item_out(column_id);
    // Counts characters, not bytes, so a text with umlauts is not cut early. A text of 21
    // characters becomes 20 plus three dots, 23 in all.
    if (text::char_count(text) <= shown_chars) return text;
    return text::first_chars(text, shown_chars) + "...";
}
