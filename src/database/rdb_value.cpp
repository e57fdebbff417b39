/*
 * Renders a value by its kind tag, which tells which type the variant holds: literal for
 * statements, plain_text for display and width checks. The constructors set tag and variant
 * together, so std::get finds the type it asks for.
 */
#include "database/rdb_value.h"

#include "database/sql_literal.h"
#include "settings/contract.h"

std::string RDB_VALUE::literal(const RDBMS& db) const {
    switch (kind_) {
        case KIND::text:
        case KIND::bytes: return sql::text_literal(db, std::get<std::string>(value_));
        case KIND::integer: return sql::integer_literal(std::get<std::int64_t>(value_));
        case KIND::real: return sql::real_literal(std::get<double>(value_));
        case KIND::boolean: return sql::boolean_literal(std::get<bool>(value_));
        case KIND::none: break;
    }
    // A void value has no literal; store and store_value sort it out before calling.
    contract_broken("RDB_VALUE.literal: value_set");
}

std::string RDB_VALUE::plain_text() const {
    switch (kind_) {
        case KIND::text:
        case KIND::bytes: return std::get<std::string>(value_);
        case KIND::integer: return sql::integer_literal(std::get<std::int64_t>(value_));
        case KIND::real: return sql::real_literal(std::get<double>(value_));
        case KIND::boolean: return sql::boolean_literal(std::get<bool>(value_));
        case KIND::none: break;
    }
    return {};
}

std::int64_t RDB_VALUE::as_integer() const {
    // No conversion takes place: a real or a boolean breaks the contract.
    require(kind_ == KIND::integer, "RDB_VALUE.as_integer: is_integer");
    return std::get<std::int64_t>(value_);
}
