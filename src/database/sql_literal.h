#pragma once
// Values written into SQL text. A text becomes a string literal escaped on
// the connection; integers are decimal, booleans 1 and 0, reals in general
// format with six significant digits, whatever the locale. Table and column
// names are never made from values: they come from the table heads.
#include <cstdint>
#include <string>
#include <string_view>

class RDBMS;

namespace sql {

// 'escaped text' ('' for the empty text). Also right for BLOB bytes.
std::string text_literal(const RDBMS& db, std::string_view text);
std::string integer_literal(std::int64_t value);
std::string boolean_literal(bool value);
// "%g" without the locale ("0.5", "1e+06"); NaN and infinity, which SQL
// cannot hold, become NULL.
std::string real_literal(double value);

}  // namespace sql
