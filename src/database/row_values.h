#pragma once
// The conversions every record row applies between the text of a result cell
// and its typed attribute, and from the attribute to the value a write puts
// into SQL. A database NULL arrives as the empty text. Cells are outside
// input: a text that spells no number reads as 0 (never a broken contract),
// as does the empty text. A text attribute is void until it is given one,
// and a void text is written as no value. RDB_ROW_FIELDS applies these to
// the attributes a row binds to its columns.
#include "database/rdb_value.h"
#include "settings/string_helper.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace row_values {

// A text column: the text itself; void while the column was never given one.
inline RDB_VALUE text(const std::optional<std::string>& value) {
    return value ? RDB_VALUE::text(*value) : RDB_VALUE::none();
}

inline std::int32_t integer_of(std::string_view cell) { return STRING_HELPER::conv_to_int_safe(cell); }
inline float real_of(std::string_view cell) { return STRING_HELPER::conv_to_real_safe(cell); }
// A real column whose NULL means something of its own: none for a NULL cell.
inline std::optional<float> nullable_real_of(std::string_view cell) {
    if (cell.empty()) return std::nullopt;
    return real_of(cell);
}
// True for every integer other than 0 ("2" included).
inline bool boolean_of(std::string_view cell) { return integer_of(cell) != 0; }
// The nearest integer of a real text, halves away from zero (52.5 gives 53).
inline std::int32_t rounded_of(std::string_view cell) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(real_of(cell))));
}

// A single-precision real as SQL gets it: widened to double, which prints
// with six significant digits, so 129.95f comes back as 129.95.
inline RDB_VALUE real(float value) { return RDB_VALUE::real(static_cast<double>(value)); }
// A nullable real column: none stays NULL, as a void text does.
inline RDB_VALUE real(const std::optional<float>& value) { return value ? real(*value) : RDB_VALUE::none(); }

// A value-list test: the value set and "$" + value + "$" found in the list,
// blanks and letter case ignored.
inline bool is_in_value_list(std::string_view list, const std::optional<std::string>& value) {
    if (!value) return false;
    const std::string sep(STRING_HELPER::encaps_sep);
    const std::string encapsulated = sep + *value + sep;
    return STRING_HELPER::contains(list, std::string_view(encapsulated));
}

}  // namespace row_values
