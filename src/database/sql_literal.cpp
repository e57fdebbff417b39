/*
 * Turns typed values into the text that stands for them in an SQL statement; only a text needs the
 * connection, which escapes it.
 */
#include "database/sql_literal.h"

#include "database/rdbms.h"
#include "settings/string_helper.h"

#include <cmath>

namespace sql {

std::string text_literal(const RDBMS& db, std::string_view text) {
    // encode_string requires a non-empty text, so the empty literal is made without it.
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
    return STRING_HELPER::general_text(value);
}

}  // namespace sql
