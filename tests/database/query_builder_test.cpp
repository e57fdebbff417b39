// SQL composition from query parts, host tests and literal helpers: no
// server needed (the connection is created but never connected).
#include "database/mysql_db.h"
#include "database/sql_literal.h"
#include "settings/contract.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// One composition case: parts fills a fresh connection object, builder points to the composing
// member function, and sql is the exact text expected, spaces included.
struct BUILD_CASE {
    const char* name;
    std::function<void(RDBMS&)> parts;
    void (RDBMS::*builder)();
    const char* sql;
};

const BUILD_CASE build_cases[] = {
    {"simple_all_columns", [](RDBMS& db) { db.set_table_name("kunde"); }, &RDBMS::form_simple_query,
     "SELECT * FROM kunde"},
    {"simple_one_column",
     [](RDBMS& db) {
         db.set_table_name("kunde");
         db.set_field_name("name");
     },
     &RDBMS::form_simple_query, "SELECT kunde.name FROM kunde"},
    {"simple_equijoin_with_condition",
     [](RDBMS& db) {
         db.set_table_name("a");
         // The equijoined list replaces the table name in FROM instead of adding to it, so the
         // text reads a,b and not a,a,b.
         db.set_equijoined_tables({"a", "b"});
         db.set_equality_condition("x");
     },
     &RDBMS::form_simple_query, "SELECT * FROM a,b WHERE x"},
    {"simple_empty_condition_writes_no_where",
     [](RDBMS& db) {
         db.set_table_name("t");
         // An empty condition counts as not set, so no WHERE is written.
         db.set_equality_condition("");
     },
     &RDBMS::form_simple_query, "SELECT * FROM t"},
    {"simple_blank_condition_is_written",
     [](RDBMS& db) {
         db.set_table_name("t");
         // Only emptiness is tested, not content: the single blank counts as a condition, and the
         // text ends in WHERE, its separating space and the blank itself.
         db.set_equality_condition(" ");
     },
     &RDBMS::form_simple_query, "SELECT * FROM t WHERE  "},
    {"simple_equijoin_first_entry_empty_uses_table",
     [](RDBMS& db) {
         db.set_table_name("t");
         // The first entry decides whether the list counts as set. With it empty the table name is
         // used alone and b is dropped.
         db.set_equijoined_tables({"", "b"});
     },
     &RDBMS::form_simple_query, "SELECT * FROM t"},
    {"join_left_equi_order_desc_limit",
     [](RDBMS& db) {
         db.set_projected_fields({"modell.id", "zusatzinfo.treffer"});
         // The first table stands directly after FROM and the second after LEFT JOIN; the
         // equijoined tables then follow behind a comma.
         db.set_leftjoined_tables({"modell", "zusatzinfo"});
         db.set_leftjoin_condition("c");
         db.set_equijoined_tables({"t1", "t2"});
         db.set_equality_condition("w");
         db.set_order("o");
         // DESC is written with a space behind it and LIMIT with one before it, hence the two
         // spaces between them in the expected text.
         db.set_order_desc(true);
         db.set_output_filter_limits(RDBMS::ROW_WINDOW{0, 20});
     },
     &RDBMS::form_join_query,
     "SELECT modell.id,zusatzinfo.treffer FROM modell LEFT JOIN zusatzinfo ON c, t1,t2 WHERE w ORDER BY o DESC  "
     "LIMIT 0, 20"},
    {"join_equi_only_ascending",
     [](RDBMS& db) {
         db.set_projected_fields({"a.x"});
         db.set_equijoined_tables({"a", "b"});
         db.set_order("a.x");
         // The window is offset first, then row count: 40 rows are skipped and up to 10 returned.
         db.set_output_filter_limits(RDBMS::ROW_WINDOW{40, 10});
     },
     &RDBMS::form_join_query, "SELECT a.x FROM a,b ORDER BY a.x LIMIT 40, 10"},
    {"join_window_of_no_rows_writes_no_limit",
     [](RDBMS& db) {
         db.set_projected_fields({"a.x"});
         db.set_equijoined_tables({"a"});
         // A row count of zero means no limit at all, whatever the offset; the 40 is dropped too.
         db.set_output_filter_limits(RDBMS::ROW_WINDOW{40, 0});
     },
     &RDBMS::form_join_query, "SELECT a.x FROM a"},
    {"join_desc_without_order_writes_no_desc",
     [](RDBMS& db) {
         db.set_projected_fields({"a.x"});
         db.set_leftjoined_tables({"a", "b"});
         db.set_leftjoin_condition("a.id=b.a_id");
         // The flag only qualifies an existing ORDER BY; without an order column it leaves no
         // trace in the text.
         db.set_order_desc(true);
     },
     &RDBMS::form_join_query, "SELECT a.x FROM a LEFT JOIN b ON a.id=b.a_id"},
    {"innerjoin_group_and_order",
     [](RDBMS& db) {
         db.set_projected_fields({"h.name", RDBMS::count_func});
         db.set_innerjoin_clause("h " + RDBMS::innerjoin_symbol + " k " + RDBMS::join_on_symbol + " h.id=k.h_id");
         // Here the field name becomes the GROUP BY column, whereas form_simple_query uses it as
         // the selected column.
         db.set_field_name("h.name");
         db.set_order("h.name");
     },
     &RDBMS::form_innerjoin_query,
     "SELECT h.name,COUNT(*) FROM h INNER JOIN k ON h.id=k.h_id GROUP BY h.name ORDER BY h.name"},
    {"insert_pairs",
     [](RDBMS& db) {
         db.set_table_name("t");
         db.set_value_pairs({{"a", "1"}, {"b", "'x'"}});
         // An INSERT has no WHERE: the condition is left out of the text and is not refused.
         db.set_equality_condition("ignored=1");
     },
     &RDBMS::form_insert_query, "INSERT IGNORE INTO t SET a=1,b='x'"},
    {"update_pairs",
     [](RDBMS& db) {
         db.set_table_name("t");
         // Values go into the text verbatim, so they must already be SQL literals: 'x' brings its
         // own quotes.
         db.set_value_pairs({{"a", "1"}, {"b", "'x'"}});
         db.set_equality_condition("id=7");
     },
     &RDBMS::form_update_query, "UPDATE t SET a=1,b='x' WHERE id=7"},
};

class QUERY_BUILDER : public ::testing::TestWithParam<BUILD_CASE> {};

// Each case gets its own MYSQL_DB, so parts set by one case cannot leak into the next. The builder
// returns nothing; its text is read back through query().
TEST_P(QUERY_BUILDER, composes_exact_sql) {
    MYSQL_DB db;
    GetParam().parts(db);
    (db.*GetParam().builder)();
    EXPECT_EQ(db.query(), GetParam().sql);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(cases, QUERY_BUILDER, ::testing::ValuesIn(build_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// One case of a broken precondition: action must throw, and tag is the part of the violation
// message that tells which contract was broken.
struct REFUSED_CASE {
    const char* name;
    std::function<void(RDBMS&)> action;
    const char* tag;
};

const REFUSED_CASE refused_cases[] = {
    {"simple_without_table", [](RDBMS& db) { db.form_simple_query(); }, "all_parts_set"},
    {"join_select_list_first_entry_empty",
     [](RDBMS& db) {
         // As with table lists, an empty first entry makes the whole select list count as unset,
         // although a.x follows.
         db.set_projected_fields({"", "a.x"});
         db.set_equijoined_tables({"a"});
         db.form_join_query();
     },
     "all_parts_set"},
    {"join_without_tables",
     [](RDBMS& db) {
         db.set_projected_fields({"a.x"});
         db.form_join_query();
     },
     "all_parts_set"},
    {"innerjoin_without_clause", [](RDBMS& db) { db.form_innerjoin_query(); }, "innerjoin_set"},
    {"update_without_condition",
     [](RDBMS& db) {
         db.set_table_name("t");
         // Table and values are there, so the missing condition alone causes the refusal. An
         // UPDATE without WHERE would change every row of the table.
         db.set_value_pairs({{"a", "1"}});
         db.form_update_query();
     },
     "all_parts_set"},
    {"insert_without_pairs",
     [](RDBMS& db) {
         db.set_table_name("t");
         db.form_insert_query();
     },
     "value_pairs_set"},
    {"negative_offset", [](RDBMS& db) { db.set_output_filter_limits(RDBMS::ROW_WINDOW{-1, 5}); },
     "no_requested_rows_positive"},
    {"negative_row_count", [](RDBMS& db) { db.set_output_filter_limits(RDBMS::ROW_WINDOW{0, -1}); },
     "no_requested_rows_positive"},
    {"escaping_empty_text", [](RDBMS& db) { db.encode_string(""); }, "not_empty"},
    {"execute_unconnected", [](RDBMS& db) { db.execute(); }, "connected"},
    {"disconnect_unconnected", [](RDBMS& db) { db.disconnect(); }, "connected"},
};

class REFUSED_PARTS : public ::testing::TestWithParam<REFUSED_CASE> {};

TEST_P(REFUSED_PARTS, violate_their_contract) {
    MYSQL_DB db;
    try {
        GetParam().action(db);
        // Reached only if the action returned normally. An exception of another type is not caught
        // below and fails the test through the framework.
        FAIL() << "no contract violation";
    } catch (const CONTRACT_VIOLATION& violation) {
        EXPECT_NE(std::string(violation.what()).find(GetParam().tag), std::string::npos) << violation.what();
    }
}

INSTANTIATE_TEST_SUITE_P(cases, REFUSED_PARTS, ::testing::ValuesIn(refused_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Resetting clears the table name and the condition, but neither the composed query nor the sort
// direction.
TEST(query_parts, reset_keeps_descending_order_flag_and_query) {
    MYSQL_DB db;
    db.set_order_desc(true);
    db.set_table_name("old");
    db.set_equality_condition("x=1");
    db.set_query("kept");
    db.reset_query();
    EXPECT_EQ(db.query(), "kept");
    EXPECT_FALSE(db.is_active_table_set());
    EXPECT_FALSE(db.is_equality_condition_set());

    // The direction is not set again, yet the next ordered query comes out with DESC. Code that
    // reuses a connection after a reset must set the direction itself if it wants ascending order.
    db.set_projected_fields({"t.a"});
    db.set_equijoined_tables({"t"});
    db.set_order("t.a");
    db.form_join_query();
    EXPECT_EQ(db.query(), "SELECT t.a FROM t ORDER BY t.a DESC ");
}

TEST(query_parts, text_literal_keeps_following_sql_outside) {
    MYSQL_DB db;  // unconnected: the library's plain escaping
    // The text is it's followed by one backslash. Left single, that backslash would escape the
    // closing quote and draw the following SQL into the literal; doubled, it stays data.
    std::string literal = sql::text_literal(db, "it's\\");
    EXPECT_EQ(literal, "'it\\'s\\\\'");
    EXPECT_EQ(sql::text_literal(db, ""), "''");
    // The explicit length of 7 is needed because the text holds a zero byte, at which a plain C
    // string would end.
    EXPECT_EQ(db.encode_string(std::string("a\0b\n\r\x1a\"", 7)), "a\\0b\\n\\r\\Z\\\"");
}

TEST(sql_literals, numbers_are_locale_free) {
    // Six significant digits are kept, so 1234567 is rounded to 1.23457e+06. Exponent form starts
    // at 1e6 and below 0.0001: 123456 and 0.0001 are still written plainly.
    struct {
        double value;
        const char* text;
    } reals[] = {{0.5, "0.5"},         {1e6, "1e+06"},   {123456.0, "123456"},  {1234567.0, "1.23457e+06"},
                 {0.0001, "0.0001"},    {0.00001, "1e-05"}, {-2.25, "-2.25"},     {1.0 / 3.0, "0.333333"},
                 {0.0, "0"}};
    for (const auto& real : reals) EXPECT_EQ(sql::real_literal(real.value), real.text) << real.value;
    // NaN and the infinities have no SQL number literal, so they are stored as NULL.
    EXPECT_EQ(sql::real_literal(std::nan("")), "NULL");
    EXPECT_EQ(sql::real_literal(std::numeric_limits<double>::infinity()), "NULL");
    EXPECT_EQ(sql::real_literal(-std::numeric_limits<double>::infinity()), "NULL");
    EXPECT_EQ(sql::integer_literal(-42), "-42");
    EXPECT_EQ(sql::boolean_literal(true), "1");
    EXPECT_EQ(sql::boolean_literal(false), "0");
}

TEST(host, local_and_remote_names) {
    struct {
        const char* host;
        bool local;
        const char* hostname;
        bool remote;
    } hosts[] = {
        {"", true, "localhost", false},
        {"LocalHost", true, "localhost", false},
        {"localhost", true, "localhost", false},
        {"127.0.0.1", false, "127.0.0.1", true},
        {"db.example.org", false, "db.example.org", true},
        {"shopserver", false, "shopserver", false},
    };
    for (const auto& h : hosts) {
        MYSQL_DB db;
        db.set_host(h.host);
        EXPECT_EQ(db.is_localhost(), h.local) << h.host;
        EXPECT_EQ(db.is_server_start_permitted(), h.local) << h.host;
        EXPECT_EQ(db.hostname(), h.hostname) << h.host;
        EXPECT_EQ(db.is_remote_host(), h.remote) << h.host;
    }
}

TEST(host, server_program_is_fixed_at_first_use) {
    MYSQL_DB db;
    EXPECT_FALSE(db.is_server_program_configured());
    db.set_server_path("/opt/db/bin/");
    db.set_admin_program("start-server");
    EXPECT_EQ(db.server_programm(), "/opt/db/bin/start-server");
    // The first call of server_programm() fixed the joined path, so a later change of directory
    // has no effect.
    db.set_server_path("/elsewhere");
    EXPECT_EQ(db.server_programm(), "/opt/db/bin/start-server");

    // Exactly one slash joins the two parts, whether the directory ends with it, as above, or the
    // program name starts with it, as here.
    MYSQL_DB joined;
    joined.set_server_path("/opt/db/bin");
    joined.set_admin_program("/start-server");
    EXPECT_EQ(joined.server_programm(), "/opt/db/bin/start-server");
}

TEST(connection, fresh_object_state) {
    MYSQL_DB db;
    EXPECT_TRUE(db.is_initialized());
    EXPECT_FALSE(db.is_connected());
    EXPECT_FALSE(db.has_error_occurred());
    EXPECT_EQ(db.no_of_reconnection_attempts(), 0);
    EXPECT_EQ(db.data(), nullptr);
}

TEST(connection, wait_secs_lasts_more_than_n_and_at_most_n_plus_one) {
    // A steady clock is used because an adjustment of the system time during the wait would
    // falsify the measured span.
    auto start = std::chrono::steady_clock::now();
    MYSQL_DB::wait_secs(0);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GT(elapsed, std::chrono::seconds(0));
    // At most one second, plus what a busy machine adds to waking up.
    EXPECT_LE(elapsed, std::chrono::milliseconds(1250));
}

}  // namespace
