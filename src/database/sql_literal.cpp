#include "database/sql_literal.h"

#include "database/rdbms.h"

#include <charconv>
#include <cmath>

namespace sql {

std::string text_literal(const RDBMS& db, std::string_view text) {
    if (text.empty()) return RDBMS::qmarks + RDBMS::qmarks;
    return RDBMS::qmarks + db.encode_string(text) + RDBMS::qmarks;
}

std::string integer_literal(std::int64_t value) {
    return std::to_string(value);
}

std::string boolean_literal(bool value) {
    return value ? "1" : "0";
}

std::string real_literal(double value) {
    if (!std::isfinite(value)) return RDBMS::null_word;
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    (void)error;  // 32 characters always hold six significant digits and an exponent
    return std::string(buffer, end);
}

}  // namespace sql
