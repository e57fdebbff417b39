#pragma once
// Base of the test fixtures that talk to the throwaway server: one
// connection per test, and small helpers to run a statement and read one
// cell. A fixture that derives from it makes its tables in its own SetUp
// after DB_TEST::SetUp, and returns early when that skipped or failed:
//
//     void SetUp() override {
//         DB_TEST::SetUp();
//         if (IsSkipped() || HasFatalFailure()) return;
//         test_db::create_tables({...});
//     }
//
// Header only: the test programs that use it link the database library.
#include "database/mysql_db.h"
#include "database/rdb_result.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <string>

class DB_TEST : public ::testing::Test {
protected:
    MYSQL_DB db;

    void SetUp() override {
        STUDIO_REQUIRE_TEST_DB();
        db.login(test_db::socket_settings());
        ASSERT_TRUE(db.is_connected()) << db.error_msg();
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
};
