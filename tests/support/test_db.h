#pragma once
// The throwaway MariaDB server of the tests (scripts/testdb.sh start prints
// the variables read here). Each test program gets a database of its own,
// created on first use and dropped when the program ends.
//
// In a test body or SetUp, STUDIO_REQUIRE_TEST_DB() skips the test when no
// server was started, except under continuous integration (CI=true), where
// a missing server fails the test instead.
#include "database/connection_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_db {

// Whether scripts/testdb.sh start has told us where a server listens.
bool configured();
// Whether a missing server is a failure (continuous integration).
bool required();

// studio_test_<program>_<pid>: created (empty) on the first call.
const std::string& database_name();
// studio_test_<program>_<pid>_b: a second database of this program, for
// tests that move work from one database to another; created (empty) on the
// first call and dropped when the program ends, like the first.
const std::string& second_database_name();

// The test user over the server's socket (host empty, so "localhost").
DB_CONNECTION_SETTINGS socket_settings();
// The test user over the loopback port (host 127.0.0.1).
DB_CONNECTION_SETTINGS port_settings();

// Makes the named tables afresh in this program's database from the
// program's own schema, resources/schema/<table>.sql (one CREATE TABLE
// statement a file, statements ending with ';' at a line end). Throws
// std::runtime_error when a file is missing or a statement fails.
void create_tables(const std::vector<std::string>& tables);
// The same in the given database of this program.
void create_tables(const std::vector<std::string>& tables, const std::string& database);

// Runs one statement as the server's administrator (ending sessions,
// changing global settings). Throws std::runtime_error when it fails.
void admin_execute(const std::string& statement);

}  // namespace test_db

#define STUDIO_REQUIRE_TEST_DB()                                                                   \
    do {                                                                                           \
        if (!::test_db::configured()) {                                                            \
            if (::test_db::required()) {                                                           \
                FAIL() << "no test database server (scripts/testdb.sh start did not run or failed)"; \
            }                                                                                      \
            GTEST_SKIP() << "no test database server; run ./test.sh";                              \
        }                                                                                          \
    } while (0)
