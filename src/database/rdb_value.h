#pragma once
// The value of one column as a row object holds it, before it becomes SQL
// text. A row answers one of these per column; the whole-row and one-column
// writes turn it into a literal on the connection (database/sql_literal.h),
// so a value never reaches a statement in any other form.
//
// A void value is one the row has not been given: a whole-row write leaves it
// out of the statement (the database's default, or the stored value, stays).
// An empty text is a value and is written as ''.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

class RDBMS;

class RDB_VALUE {
public:
    enum class KIND { none, text, integer, real, boolean, bytes };

    RDB_VALUE() = default;  // void
    static RDB_VALUE none() { return RDB_VALUE(); }
    static RDB_VALUE text(std::string value) { return RDB_VALUE(KIND::text, std::move(value)); }
    static RDB_VALUE integer(std::int64_t value) { return RDB_VALUE(value); }
    static RDB_VALUE real(double value) { return RDB_VALUE(value); }
    static RDB_VALUE boolean(bool value) { return RDB_VALUE(value); }
    // Image bytes (a BLOB column): any byte, zero included.
    static RDB_VALUE bytes(std::string value) { return RDB_VALUE(KIND::bytes, std::move(value)); }

    KIND kind() const { return kind_; }
    bool is_void() const { return kind_ == KIND::none; }

    // The SQL literal: texts and bytes escaped on the connection between
    // single quotes ('' when empty), integers in decimal, reals with six
    // significant digits (NULL for NaN and infinity), booleans 1 and 0.
    // Requires a value (not void).
    std::string literal(const RDBMS& db) const;
    // The value as plain text: texts and bytes as they are, numbers as their
    // literals; the empty text for a void value.
    std::string plain_text() const;
    // The integer of an integer value. Requires kind integer.
    std::int64_t as_integer() const;

    bool operator==(const RDB_VALUE& other) const = default;

private:
    KIND kind_ = KIND::none;
    std::variant<std::monostate, std::string, std::int64_t, double, bool> value_;

    RDB_VALUE(KIND kind, std::string value) : kind_(kind), value_(std::move(value)) {}
    explicit RDB_VALUE(std::int64_t value) : kind_(KIND::integer), value_(value) {}
    explicit RDB_VALUE(double value) : kind_(KIND::real), value_(value) {}
    explicit RDB_VALUE(bool value) : kind_(KIND::boolean), value_(value) {}
};
