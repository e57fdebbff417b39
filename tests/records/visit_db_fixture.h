#pragma once
// A connection to the throwaway server with the given tables made afresh
// from the program's schema for every test.
#include "support/db_test.h"

#include <string>
#include <utility>
#include <vector>

class VISIT_DB : public DB_TEST {
protected:
    explicit VISIT_DB(std::vector<std::string> tables) : tables_(std::move(tables)) {}

    void SetUp() override {
        DB_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test_db::create_tables(tables_);
    }

private:
    std::vector<std::string> tables_;
};
