#pragma once
// The typed attributes of a row class bound to their column ids, with the
// conversions that row classes share, so that a row class lists its
// attributes once and answers put_column and column_item through the list.
// The conversions are those of row_values:
// - a text attribute takes a copy of the cell text (a NULL cell arrives as
//   the empty text); until it is given one it is void, and a whole-row write
//   leaves it out;
// - an integer attribute takes the integer the text spells, a real attribute
//   the number in plain decimal notation; an empty text, and a text that
//   spells no number (a damaged cell, a decimal comma), give 0.
//
// ROW is the class that holds the attributes (the row class itself or a
// struct of its column values).
#include "database/rdb_value.h"
#include "database/row_values.h"
#include "settings/contract.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

template <class ROW>
class RDB_ROW_FIELDS {
public:
    using TEXT = std::optional<std::string> ROW::*;
    using INTEGER = int ROW::*;
    using REAL = float ROW::*;
    using MEMBER = std::variant<TEXT, INTEGER, REAL>;
    struct FIELD {
        int column_id;
        MEMBER member;
    };

    // Column ids must be positive and each bound once.
    RDB_ROW_FIELDS(std::initializer_list<FIELD> fields) {
        for (const FIELD& field : fields) {
            require(field.column_id > 0, "RDB_ROW_FIELDS.make: column_id_valid");
            const auto index = static_cast<std::size_t>(field.column_id);
            if (index >= members_.size()) members_.resize(index + 1);
            require(!members_[index].has_value(), "RDB_ROW_FIELDS.make: column_bound_once");
            members_[index] = field.member;
        }
    }

    // Whether the column has an attribute here.
    bool is_bound(int column_id) const { return find(column_id) != nullptr; }

    // Sets the column's attribute from the text; nothing for an unbound id.
    void put(ROW& row, std::string_view value, int column_id) const {
        const MEMBER* member = find(column_id);
        if (member == nullptr) return;
        std::visit(
            [&](auto pointer) {
                using TYPE = std::remove_cvref_t<decltype(row.*pointer)>;
                if constexpr (std::is_same_v<TYPE, int>) {
                    row.*pointer = row_values::integer_of(value);
                } else if constexpr (std::is_same_v<TYPE, float>) {
                    row.*pointer = row_values::real_of(value);
                } else {
                    row.*pointer = std::string(value);
                }
            },
            *member);
    }

    // The column's value; void for an unbound id and for a void text.
    RDB_VALUE item(const ROW& row, int column_id) const {
        const MEMBER* member = find(column_id);
        if (member == nullptr) return RDB_VALUE::none();
        return std::visit(
            [&](auto pointer) {
                const auto& attribute = row.*pointer;
                using TYPE = std::remove_cvref_t<decltype(attribute)>;
                if constexpr (std::is_same_v<TYPE, int>) {
                    return RDB_VALUE::integer(attribute);
                } else if constexpr (std::is_same_v<TYPE, float>) {
                    return row_values::real(attribute);
                } else {
                    return row_values::text(attribute);
                }
            },
            *member);
    }

private:
    std::vector<std::optional<MEMBER>> members_;  // index: column id

    const MEMBER* find(int column_id) const {
        if (column_id <= 0 || static_cast<std::size_t>(column_id) >= members_.size()) return nullptr;
        const std::optional<MEMBER>& member = members_[static_cast<std::size_t>(column_id)];
        return member ? &*member : nullptr;
    }
};
