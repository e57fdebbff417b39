#pragma once
// A connection to the throwaway server with tables made afresh from the
// program's schema for every test, and a reader of single cells.
#include "database/mysql_db.h"
#include "database/rdb_result.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class VISIT_DB : public ::testing::Test {
protected:
    MYSQL_DB db;

    explicit VISIT_DB(std::vector<std::string> tables) : tables_(std::move(tables)) {}

    void SetUp() override {
        STUDIO_REQUIRE_TEST_DB();
        test_db::create_tables(tables_);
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

private:
    std::vector<std::string> tables_;
};
