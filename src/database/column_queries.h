#pragma once
// Ready-made queries on the connection that answer a single value, one
// column of values, or which tables the database has. Each composes its
// statement from the query parts the caller set (reset_query, set_table_name,
// set_field_name, and for a subset set_equijoined_tables and
// set_equality_condition), runs it with get_result and copies its answer out,
// so the answer stays valid after the next statement.
//
// A statement that fails (after the connection's retries) leaves
// has_error_occurred set and an answer without data: `count` then answers 0,
// `get_statistics` leaves the column as it was, the others answer nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RDBMS;
class RDB_FIELD_REAL;

namespace column_queries {

// SELECT COUNT(table.column) FROM … [WHERE …]: the number of non-NULL values
// of the active column. Requires a connection and the active column.
int count(RDBMS& db);

// select MIN(q), MAX(q), AVG(q), STD(q) FROM … [WHERE …] for q = the column's
// table "." name, in one statement; the four values go to the column (0 for
// an aggregate over no rows). Requires a connection.
void get_statistics(RDBMS& db, RDB_FIELD_REAL& column);

// select column from table where key_column=key: the first cell, byte for
// byte (frame photographs come this way); the empty text for a NULL cell,
// nothing when no row matches. Requires a connection and the active table
// and column; the key column's name comes from a head.
std::optional<std::string> get_data_string(RDBMS& db, std::string_view key_column, std::int64_t key);

// The distinct values of the active column, in ascending order (the table's
// collation). Requires a connection and the active table and column.
std::optional<std::vector<std::string>> get_assumed_values(RDBMS& db);

// SHOW TABLES: the names of the database's tables.
std::optional<std::vector<std::string>> get_table_names(RDBMS& db);
// Whether the database has a table of that name, ignoring letter case.
bool table_found(RDBMS& db, std::string_view table_name);

}  // namespace column_queries
