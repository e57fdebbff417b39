#pragma once
// A connection to the throwaway server with table kunde made afresh for
// every test, and small helpers to store and read customers.
#include "database/mysql_db.h"
#include "database/rdb_result.h"
#include "records/kunde.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <string>

class CUSTOMER_DB : public ::testing::Test {
protected:
    MYSQL_DB db;

    void SetUp() override {
        STUDIO_REQUIRE_TEST_DB();
        db.login(test_db::socket_settings());
        ASSERT_TRUE(db.is_connected()) << db.error_msg();
        test_db::create_tables({"kunde"});
    }

    // The first cell of a statement's answer; "<no row>" when it has none,
    // "<null>" for SQL NULL.
    std::string cell(const std::string& statement) {
        db.set_query("SELECT IFNULL((" + statement + "), '<null>')");
        auto answer = db.get_result();
        EXPECT_FALSE(db.has_error_occurred()) << statement << ": " << db.error_msg();
        return answer->is_off() ? "<no row>" : answer->item(1);
    }

    // A stored customer; answers its id.
    int new_kunde(const std::string& vorname, const std::string& name, B_KUNDE::TEXT kundennr = std::nullopt) {
        KUNDEN_RDBO record(db);
        record.kunde().set_name(vorname, name);
        record.kunde().set_kundennr(std::move(kundennr));
        record.store();
        EXPECT_FALSE(record.has_error_occurred()) << db.query() << ": " << db.error_msg();
        return record.kunde().id();
    }
};
