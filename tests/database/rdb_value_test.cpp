// Column values as SQL literals (escaped without a live link here; the
// database tests cover the escaping on the connection).
#include "database/mysql_db.h"
#include "database/rdb_value.h"
#include "settings/contract.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RDB_VALUE, literals_of_every_kind) {
    MYSQL_DB db;  // not connected
    struct CASE {
        RDB_VALUE value;
        std::string literal;
        std::string plain;
    };
    const CASE cases[] = {
        {RDB_VALUE::text("O'Brien\\"), "'O\\'Brien\\\\'", "O'Brien\\"},
        {RDB_VALUE::text(""), "''", ""},
        {RDB_VALUE::bytes(std::string("a\0b", 3)), "'a\\0b'", std::string("a\0b", 3)},
        {RDB_VALUE::integer(-42), "-42", "-42"},
        {RDB_VALUE::real(12.5), "12.5", "12.5"},
        {RDB_VALUE::real(1234567.0), "1.23457e+06", "1.23457e+06"},
        {RDB_VALUE::real(std::numeric_limits<double>::quiet_NaN()), "NULL", "NULL"},
        {RDB_VALUE::boolean(true), "1", "1"},
        {RDB_VALUE::boolean(false), "0", "0"},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(c.value.literal(db), c.literal);
        EXPECT_EQ(c.value.plain_text(), c.plain);
        EXPECT_FALSE(c.value.is_void());
    }
}

TEST(RDB_VALUE, void_value_has_no_literal) {
    MYSQL_DB db;
    RDB_VALUE none;
    EXPECT_TRUE(none.is_void());
    EXPECT_EQ(none, RDB_VALUE::none());
    EXPECT_NE(RDB_VALUE::text(""), none);  // an empty text is a value
    EXPECT_EQ(none.plain_text(), "");
    // Void and empty text give the same plain text, so callers must ask is_void() before
    // literal(), which throws on void. as_integer() likewise checks the kind and parses nothing.
    EXPECT_THROW(none.literal(db), CONTRACT_VIOLATION);
    EXPECT_EQ(RDB_VALUE::integer(7).as_integer(), 7);
    EXPECT_THROW(RDB_VALUE::text("7").as_integer(), CONTRACT_VIOLATION);
}

}  // namespace
