/*
 * Translates a column, its table and an optional condition into the query parts of a shared
 * connection, then runs a count, a value list or statistics from them. Each of these calls
 * set_query_options first, because the connection keeps one set of parts for all its users.
 */
#include "database/rdb_field.h"

#include "database/column_queries.h"
#include "database/rdb_result.h"
#include "database/rdbms.h"
#include "settings/contract.h"
#include "settings/string_helper.h"

// Head and connection are kept as pointers, not copied, so both must outlive the field.
RDB_FIELD::RDB_FIELD(std::optional<std::string_view> subset, std::string_view field_name, const RDB_TABLE_HEAD& head,
                     RDBMS& db)
    : head_(&head), database_(&db) {
    require(db.is_connected(), "RDB_FIELD.make: is_connected");
    set_subset(subset);
    set_field_name(field_name);
}

// An empty condition is stored but counts as not set in is_subset_set.
void RDB_FIELD::set_subset(std::optional<std::string_view> subset) {
    if (subset) subset_cond_ = STRING_HELPER::case_convention(*subset);
    else subset_cond_.reset();
}

void RDB_FIELD::set_field_name(std::string_view field_name) {
    name_ = STRING_HELPER::case_convention(field_name);
}

void RDB_FIELD::set_query_options() const {
    RDBMS& db = database();
    db.reset_query();
    db.set_field_name(name_);
    db.set_table_name(head().name());
    const RDB_TABLE_HEAD* parent = head().parent();
    if (is_subset_set() && parent != nullptr && STRING_HELPER::contains(*subset_cond_, parent->name())) {
        // The id equality ties each child row to its parent row; without it the join would pair
        // every child with every parent that meets the condition.
        db.set_equality_condition(id_equality(head(), *parent) + RDBMS::and_symbol + *subset_cond_);
        db.set_equijoined_tables({head().name(), parent->name()});
    }
}

int RDB_FIELD::count() const {
    require(database().is_connected(), "RDB_FIELD.count: is_connected");
    set_query_options();
    return column_queries::count(database());
}

std::vector<std::string> RDB_FIELD::range_texts() const {
    require(database().is_connected(), "RDB_FIELD.range: is_connected");
    set_query_options();
    database().form_simple_query();
    std::shared_ptr<RDB_RESULT> reply = database().get_result();
    // A statement that failed also leaves no data, so an empty list alone does not prove that the
    // column has no values.
    if (!reply->data_exist()) return {};
    return reply->column(1);
}

RDB_FIELD_REAL::RDB_FIELD_REAL(std::optional<std::string_view> subset, std::string_view field_name,
                               const RDB_TABLE_HEAD& head, RDBMS& db)
    : RDB_FIELD(subset, field_name, head, db) {
    new_statistics();
}

// The setters do not call this: after a change of subset, column, head or connection, the old
// figures stay until it runs again.
void RDB_FIELD_REAL::new_statistics() {
    set_query_options();
    column_queries::get_statistics(database(), *this);
}

float RDB_FIELD_REAL::convert_to_type(std::string_view text) {
    return STRING_HELPER::conv_to_real_safe(text);
}

// Each text gives one value, so positions match: "5", "" and "7" become 5, 0 and 7.
std::vector<float> RDB_FIELD_REAL::range() const {
    std::vector<float> values;
    for (const std::string& text : range_texts()) values.push_back(convert_to_type(text));
    return values;
}
