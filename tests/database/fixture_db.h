#pragma once
// A connection to the throwaway server with the two fixture tables made
// afresh for every test.
#include "database/mysql_db.h"
#include "database/rdb_result.h"
#include "fixture_tables.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <string>

class FIXTURE_DB : public ::testing::Test {
protected:
    MYSQL_DB db;

    void SetUp() override {
        STUDIO_REQUIRE_TEST_DB();
        db.login(test_db::socket_settings());
        ASSERT_TRUE(db.is_connected()) << db.error_msg();
        for (const char* statement : fixture::create_statements) run(statement);
    }

    void run(const std::string& statement) {
        db.set_query(statement);
        db.execute();
        ASSERT_FALSE(db.has_error_occurred()) << statement << ": " << db.error_msg();
    }

    // The first cell of a statement's answer; "<no row>" when it has none,
    // "<null>" for SQL NULL.
    std::string cell(const std::string& statement) {
        db.set_query("SELECT IFNULL((" + statement + "), '<null>')");
        auto answer = db.get_result();
        EXPECT_FALSE(db.has_error_occurred()) << statement << ": " << db.error_msg();
        return answer->is_off() ? "<no row>" : answer->item(1);
    }

    // A stored maker of that name with that note.
    int new_marke(const std::string& name, std::optional<std::string> notiz = std::nullopt) {
        fixture::B_MARKE marke;
        marke.name = name;
        marke.notiz = std::move(notiz);
        marke.store(db);
        EXPECT_FALSE(marke.has_error_occurred()) << db.query() << ": " << db.error_msg();
        return marke.id();
    }

    int new_artikel(int marke_id, const std::string& bezeichnung, float preis) {
        fixture::B_ARTIKEL artikel;
        artikel.marke_id = marke_id;
        artikel.bezeichnung = bezeichnung;
        artikel.preis = preis;
        artikel.store(db);
        EXPECT_FALSE(artikel.has_error_occurred()) << db.query() << ": " << db.error_msg();
        return artikel.id();
    }
};
