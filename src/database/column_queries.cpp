/*
 * Each query writes its SQL into the connection, runs it with get_result and copies text or
 * numbers out of the answer. The count and the statistics leave FROM and WHERE to
 * form_simple_from_where; the others spell out their whole statement. Single-row answers pass
 * through first_row and lists through first_column, which both turn an answer without data into an
 * empty result for the caller to handle.
 */
#include "database/column_queries.h"

#include "database/rdb_field.h"
#include "database/rdb_result.h"
#include "database/rdbms.h"
#include "database/sql_literal.h"
#include "settings/contract.h"
#include "settings/debug_line.h"
#include "settings/string_helper.h"
#include "settings/text_encoding.h"

namespace column_queries {

namespace {

// The answer of the statement just run when it holds a current row.
const RDB_RESULT* first_row(const std::shared_ptr<RDB_RESULT>& reply) {
    // The tests run in this order so that a null reply is never dereferenced and the row position
    // is asked only of an answer that has data.
    return reply && reply->data_exist() && !reply->is_off() ? reply.get() : nullptr;
}

// Column 1 of every row of the statement in `query`, or nothing when the
// statement brought no data.
std::optional<std::vector<std::string>> first_column(RDBMS& db) {
    std::shared_ptr<RDB_RESULT> reply = db.get_result();
    // No data gives nullopt and not an empty list, which lets table_found stop before its loop.
    // Columns count from 1, so at least one must exist.
    if (!reply->data_exist() || reply->field_count() < 1) return std::nullopt;
    return reply->column(1);
}

}  // namespace

int count(RDBMS& db) {
    require(db.is_connected(), "RDBMS.count: connected");
    require(db.is_active_field_name_set(), "RDBMS.count: active_field_set");
    // COUNT of a named column skips NULLs, unlike COUNT(*): the values 3, NULL and 5 give 2.
    db.set_query("SELECT COUNT(" + db.active_table_name() + RDBMS::qdot + db.active_field_name() + ")");
    db.form_simple_from_where();
    if constexpr (debug_switch::any_on("query", "statistical")) RDBMS::trace_statement("*** Count Query: ", db.query());
    // Without a row the result is 0 as well, so only has_error_occurred tells a failed statement
    // from an empty column.
    const RDB_RESULT* answer = first_row(db.get_result());
    // A cell that is no number (it never is) counts nothing.
    return answer ? STRING_HELPER::conv_to_int_safe(answer->item(1)) : 0;
}

void get_statistics(RDBMS& db, RDB_FIELD_REAL& column) {
    require(db.is_connected(), "RDBMS.get_statistics: connected");
    // The name comes from the column's own head and not from the active field, so that table must
    // be among those the FROM clause names.
    const std::string q = column.head().name() + RDBMS::qdot + column.name();
    // STD is MySQL's population standard deviation, which divides by the count and not by the
    // count less one: 2 and 4 give 1, not 1.41.
    db.set_query("select MIN(" + q + "), MAX(" + q + "), AVG(" + q + "), STD(" + q + ")");
    db.form_simple_from_where();
    if constexpr (debug_switch::any_on("query", "statistical")) RDBMS::trace_statement("*** Statistical Query: ", db.query());
    const RDB_RESULT* answer = first_row(db.get_result());
    // Leaving before the first put keeps the four figures consistent: the column takes all of them
    // or keeps its old ones.
    if (answer == nullptr) return;
    // Over no rows the aggregates are NULL, read as the empty text: 0.
    column.put_min(STRING_HELPER::conv_to_real_safe(answer->item(1)));
    column.put_max(STRING_HELPER::conv_to_real_safe(answer->item(2)));
    column.put_mean(STRING_HELPER::conv_to_real_safe(answer->item(3)));
    column.put_stddev(STRING_HELPER::conv_to_real_safe(answer->item(4)));
}

std::optional<std::string> get_data_string(RDBMS& db, std::string_view key_column, std::int64_t key) {
    require(db.is_connected(), "RDBMS.get_data_string: db_is_connected");
    require(db.is_location_set(), "RDBMS.get_data_string: all_parts_set");
    require(!key_column.empty(), "RDBMS.get_data_string: key_column_set");
    // There is no ORDER BY, so if several rows share the key, the server decides whose cell comes
    // first; a unique key column gives a definite answer.
    db.set_query("select " + db.active_field_name() + " from " + db.active_table_name() + " where " +
                 std::string(key_column) + "=" + sql::integer_literal(key));
    const RDB_RESULT* answer = first_row(db.get_result());
    if (answer == nullptr) return std::nullopt;
    return answer->item(1);
}

std::optional<std::vector<std::string>> get_assumed_values(RDBMS& db) {
    require(db.is_connected(), "RDBMS.get_assumed_values: db_is_connected");
    require(db.is_location_set(), "RDBMS.get_assumed_values: all_parts_set");
    const std::string& f = db.active_field_name();
    // Grouping folds equal values into one row: b, a, b comes back as a, b. NULLs form one group
    // too, which MySQL sorts first.
    db.set_query("select " + f + " from " + db.active_table_name() + " group by " + f + " order by " + f);
    return first_column(db);
}

std::optional<std::vector<std::string>> get_table_names(RDBMS& db) {
    require(db.is_connected(), "RDBMS.get_table_names: db_is_connected");
    db.set_query("SHOW TABLES");
    return first_column(db);
}

bool table_found(RDBMS& db, std::string_view table_name) {
    std::optional<std::vector<std::string>> names = get_table_names(db);
    // A failed SHOW TABLES ends here too, so false alone does not prove that the table is absent.
    if (!names) return false;
    const std::string wanted = text::ascii_lower(table_name);
    for (const std::string& name : *names) {
        if (text::ascii_lower(name) == wanted) return true;
    }
    return false;
}

}  // namespace column_queries
