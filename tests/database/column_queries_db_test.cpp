// Single values, single columns and column statistics against the throwaway
// server.
#include "database/column_queries.h"
#include "database/rdb_field.h"
#include "fixture_db.h"
#include "settings/contract.h"
#include "settings/text_encoding.h"

namespace {

using fixture::B_MARKE;
using fixture::H_MARKE;
using fixture::h_artikel;
using fixture::h_marke;

using COLUMN_QUERIES = FIXTURE_DB;

TEST_F(COLUMN_QUERIES, count_with_and_without_condition) {
    // Every statement (a row's store too) replaces the shared query parts:
    // each count sets its own first.
    auto count_notiz = [this](const std::string& condition) {
        db.reset_query();
        db.set_table_name("marke");
        db.set_field_name("notiz");
        db.set_equality_condition(condition);
        return column_queries::count(db);
    };
    EXPECT_EQ(count_notiz(""), 0);  // empty table
    EXPECT_EQ(db.query(), "SELECT COUNT(marke.notiz) FROM marke");
    new_marke("a", "x");
    new_marke("b", "y");
    new_marke("c");  // NULL is not counted
    EXPECT_EQ(count_notiz(""), 2);
    EXPECT_EQ(count_notiz("marke.name <> 'a'"), 1);
    EXPECT_EQ(db.query(), "SELECT COUNT(marke.notiz) FROM marke WHERE marke.name <> 'a'");
    db.set_field_name("");
    EXPECT_THROW(column_queries::count(db), CONTRACT_VIOLATION);
}

TEST_F(COLUMN_QUERIES, data_string_by_integer_key) {
    std::string every_byte;
    for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
    B_MARKE marke;
    marke.name = "Acme";
    marke.store(db);
    marke.store_binary_string(db, every_byte, H_MARKE::id_logo);
    int without_logo = new_marke("Ohne");

    db.reset_query();
    db.set_table_name(h_marke().name());
    db.set_field_name(*h_marke().fn(H_MARKE::id_logo));
    const std::string key = *h_marke().fn(H_MARKE::id_id);
    EXPECT_EQ(column_queries::get_data_string(db, key, marke.id()), every_byte);
    EXPECT_EQ(db.query(), "select logo from marke where id=" + std::to_string(marke.id()));
    EXPECT_EQ(column_queries::get_data_string(db, key, without_logo), "");  // NULL cell
    EXPECT_EQ(column_queries::get_data_string(db, key, 9999), std::nullopt);
}

TEST_F(COLUMN_QUERIES, assumed_values_are_distinct_and_sorted) {
    int acme = new_marke("Acme");
    for (const char* name : {"b", "a", "B", "c", "a"}) new_artikel(acme, name, 1.0f);
    db.reset_query();
    db.set_table_name("artikel");
    db.set_field_name("bezeichnung");
    std::optional<std::vector<std::string>> values = column_queries::get_assumed_values(db);
    ASSERT_TRUE(values.has_value());
    ASSERT_EQ(values->size(), 3u);  // b and B are one value under the _ci collation
    EXPECT_EQ((*values)[0], "a");
    EXPECT_EQ(text::ascii_lower((*values)[1]), "b");
    EXPECT_EQ((*values)[2], "c");
    run("DELETE FROM artikel");
    EXPECT_EQ(column_queries::get_assumed_values(db), std::vector<std::string>{});
}

TEST_F(COLUMN_QUERIES, tables_of_the_database) {
    std::optional<std::vector<std::string>> names = column_queries::get_table_names(db);
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(names->size(), 2u);
    EXPECT_TRUE(column_queries::table_found(db, "MARKE"));
    EXPECT_FALSE(column_queries::table_found(db, "mark"));
}

// A statement that fails leaves no data: the queries answer nothing, and
// nothing ends the program.
TEST_F(COLUMN_QUERIES, failed_statement_answers_nothing) {
    db.set_waiter([](int) {});
    db.reset_query();
    db.set_table_name("gibt_es_nicht");
    db.set_field_name("x");
    EXPECT_EQ(column_queries::count(db), 0);
    EXPECT_TRUE(db.has_error_occurred());
    EXPECT_EQ(column_queries::get_data_string(db, "id", 1), std::nullopt);
    EXPECT_EQ(column_queries::get_assumed_values(db), std::nullopt);
}

// The session ended under the connection: the read is run once more on the
// re-established link and answers as before.
TEST_F(COLUMN_QUERIES, read_after_a_lost_session) {
    int acme = new_marke("Acme", "notiz");
    db.set_waiter([](int) {});
    db.simulate_connection_loss();
    db.reset_query();
    db.set_table_name("marke");
    db.set_field_name("notiz");
    EXPECT_EQ(column_queries::get_data_string(db, "id", acme), "notiz");
    EXPECT_FALSE(db.has_error_occurred());
}

class COLUMN_STATISTICS : public FIXTURE_DB {
protected:
    void SetUp() override {
        FIXTURE_DB::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        int acme = new_marke("Acme");
        int zeta = new_marke("Zeta");
        new_artikel(acme, "a1", 10.0f);
        new_artikel(acme, "a2", 20.0f);
        new_artikel(zeta, "z1", 60.0f);
        run("UPDATE artikel SET vorraetig=1 WHERE bezeichnung='a1'");
    }

    static void expect_four(const RDB_FIELD_REAL& field, float min, float max, float mean, float stddev) {
        EXPECT_FLOAT_EQ(field.min(), min);
        EXPECT_FLOAT_EQ(field.max(), max);
        EXPECT_FLOAT_EQ(field.mean(), mean);
        EXPECT_NEAR(field.stddev(), stddev, 1e-3);
    }
};

TEST_F(COLUMN_STATISTICS, over_the_whole_table) {
    for (std::optional<std::string_view> no_subset : {std::optional<std::string_view>(), std::optional<std::string_view>("")}) {
        RDB_FIELD_REAL preis(no_subset, "PREIS", h_artikel(), db);
        EXPECT_EQ(preis.name(), "preis");
        EXPECT_EQ(db.query(), "select MIN(artikel.preis), MAX(artikel.preis), AVG(artikel.preis), STD(artikel.preis)"
                              " FROM artikel");
        expect_four(preis, 10, 60, 30, 21.602);
        EXPECT_EQ(preis.count(), 3);
        EXPECT_EQ(preis.range(), (std::vector<float>{10, 20, 60}));
    }
}

// The condition names the parent table: it is applied through the join, in
// lower case (the _ci collation still finds 'Acme').
TEST_F(COLUMN_STATISTICS, over_a_subset_through_the_join) {
    RDB_FIELD_REAL preis("Marke.Name = 'ACME'", "preis", h_artikel(), db);
    EXPECT_EQ(preis.subset_cond(), "marke.name = 'acme'");
    EXPECT_EQ(db.query(), "select MIN(artikel.preis), MAX(artikel.preis), AVG(artikel.preis), STD(artikel.preis)"
                          " FROM artikel,marke WHERE artikel.marke_id=marke.id and marke.name = 'acme'");
    expect_four(preis, 10, 20, 15, 5);
    EXPECT_EQ(preis.count(), 2);
}

TEST_F(COLUMN_STATISTICS, over_an_empty_subset_gives_four_zeros) {
    RDB_FIELD_REAL preis("marke.name = 'niemand'", "preis", h_artikel(), db);
    expect_four(preis, 0, 0, 0, 0);
    EXPECT_EQ(preis.count(), 0);
    EXPECT_TRUE(preis.range().empty());
}

// A condition on the column's own table does not name the parent: it is not
// applied.
TEST_F(COLUMN_STATISTICS, condition_without_the_parent_is_not_applied) {
    RDB_FIELD_REAL preis("artikel.vorraetig = 1", "preis", h_artikel(), db);
    expect_four(preis, 10, 60, 30, 21.602);
}

}  // namespace
