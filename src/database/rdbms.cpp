/*
 * Keeps the login settings and composes SQL text from parts set beforehand on the connection.
 * Callers clear the parts with reset_query, set the ones they need and call a form method, which
 * checks them and starts query_ anew; the append helpers and form_simple_from_where only extend
 * it. Names, conditions and values go in verbatim, so values must arrive as finished literals or
 * expressions. Forming a statement leaves its parts set until they are replaced or reset.
 */
#include "database/rdbms.h"

#include <iostream>

#include "database/rdb_result.h"
#include "settings/contract.h"
#include "settings/debug_line.h"
#include "settings/string_helper.h"
#include "settings/text_encoding.h"

namespace {

// Entries joined by a separator (the select list, the equi-joined tables);
// no entries give an empty text.
std::string joined(const std::vector<std::string>& entries, std::string_view separator) {
    return STRING_HELPER::concatenate(entries, separator).value_or("");
}

}  // namespace

// The statement never holds a password: the login goes through the client
// library, not through composed SQL.
void RDBMS::trace_statement(std::string_view heading, std::string_view statement) {
    std::cerr << heading << STRING_HELPER::short_text(statement) << '\n';
}

RDBMS::RDBMS() : server_path_(default_server_path), admin_program_(default_admin_program) {
    reset_query();
}

RDBMS::~RDBMS() = default;

void RDBMS::set_host_user_and_password(std::string host, std::string user, std::string password) {
    set_host(std::move(host));
    set_user(std::move(user));
    set_password(std::move(password));
}

void RDBMS::apply_settings(const DB_CONNECTION_SETTINGS& settings) {
    set_host(settings.host);
    set_user(settings.user);
    set_password(settings.password);
    set_database(settings.database);
    set_socket(settings.socket);
    set_port_no(settings.port);
    set_server_path(settings.server_path);
    set_admin_program(settings.admin_program);
}

// Host, port and socket keep the values set before, whereas the overload below replaces them too.
void RDBMS::login(std::string user, std::string password, std::string database) {
    require(!is_connected(), "RDBMS.login: not_connected");
    set_user(std::move(user));
    set_password(std::move(password));
    set_database(std::move(database));
    connect();
}

void RDBMS::login(const DB_CONNECTION_SETTINGS& settings) {
    require(!is_connected(), "RDBMS.login: not_connected");
    apply_settings(settings);
    connect();
}

bool RDBMS::is_localhost() const {
    return host_.empty() || text::ascii_lower(host_) == localhost_name;
}

std::string RDBMS::hostname() const {
    return is_localhost() ? localhost_name : host_;
}

bool RDBMS::is_remote_host() const {
    return hostname().find('.') != std::string::npos;
}

const std::string& RDBMS::server_programm() {
    if (!server_programm_) server_programm_ = STRING_HELPER::full_fn(server_path_, admin_program_);
    return *server_programm_;
}

// ---------------------------------------------------------------- query parts

void RDBMS::set_output_filter_limits(std::optional<ROW_WINDOW> window) {
    // No window lifts the limit. Zero rows is allowed: offset 0 with 0 rows gives LIMIT 0, 0,
    // which selects nothing.
    require(!window || (window->offset >= 0 && window->rows >= 0),
            "RDBMS.set_output_filter_limits: no_requested_rows_positive");
    output_filter_limits_ = window;
}

// The ORDER BY expression, its direction and the text in query_ are not cleared, so a statement
// that must not inherit an order has to set an empty one, as read_back does.
void RDBMS::reset_query() {
    value_pairs_.clear();
    projected_fields_.clear();
    equijoined_tables_.clear();
    leftjoined_tables_ = {};
    equality_condition_.clear();
    innerjoin_clause_.clear();
    leftjoin_condition_.clear();
    output_filter_limits_.reset();
    active_field_name_.clear();
    active_table_name_.clear();
}

// With one of the three parts missing the left join counts as not set, and form_join_query leaves
// it out.
bool RDBMS::are_leftjoined_tables_set() const {
    return !leftjoined_tables_.first.empty() && !leftjoined_tables_.second.empty() && !leftjoin_condition_.empty();
}

void RDBMS::form_simple_query() {
    require(is_active_table_set(), "RDBMS.form_simple_query: all_parts_set");
    query_ = "SELECT ";
    if (is_active_field_name_set()) {
        query_ += active_table_name_ + qdot + active_field_name_;
    } else {
        query_ += "*";
    }
    form_simple_from_where();
    // The switch is a compile-time constant, so a disabled trace costs nothing at run time.
    if constexpr (debug_switch::any_on("query", "simple")) trace_statement("*** Simple Query: ", query_);
}

void RDBMS::form_simple_from_where() {
    require(query_.size() > 1, "RDBMS.form_simple_from_where: is_attached");
    require(is_active_table_set(), "RDBMS.form_simple_from_where: table_is_set");
    query_ += " FROM ";
    // Equi-joined tables replace the active table in FROM; the active one must then be among them
    // if the select list is qualified with it.
    query_ += are_equijoined_tables_set() ? joined(equijoined_tables_, ",") : active_table_name_;
    if (is_equality_condition_set()) query_ += " WHERE " + equality_condition_;
}

void RDBMS::append_order() {
    if (!is_order_set()) return;
    query_ += " ORDER BY " + order_expr_;
    // In SQL the DESC applies to the last term only: an order of a,b sorts a ascending and b
    // descending.
    if (is_order_desc_) query_ += " DESC ";
}

void RDBMS::form_join_query() {
    require(are_projected_fields_set() && (are_equijoined_tables_set() || are_leftjoined_tables_set()),
            "RDBMS.form_join_query: all_parts_set");
    query_ = "SELECT " + joined(projected_fields_, ",") + " FROM ";
    bool left_join_written = are_leftjoined_tables_set();
    if (left_join_written) {
        query_ += leftjoined_tables_.first + " LEFT JOIN " + leftjoined_tables_.second + " ON " + leftjoin_condition_;
    }
    if (are_equijoined_tables_set()) {
        // In MySQL a comma binds more loosely than JOIN, so the ON condition can name only the two
        // left-joined tables, not the ones added here.
        if (left_join_written) query_ += ", ";
        query_ += joined(equijoined_tables_, ",");
    }
    if (is_equality_condition_set()) query_ += " WHERE " + equality_condition_;
    append_order();
    if (are_output_filter_limits_set()) {
        // The offset comes first: a window with offset 20 and 10 rows gives LIMIT 20, 10, that is
        // rows 21 to 30.
        query_ += " LIMIT " + std::to_string(output_filter_limits_->offset) + ", " +
                  std::to_string(output_filter_limits_->rows);
    }
    if constexpr (debug_switch::any_on("query", "join")) trace_statement("*** Equi-Leftjoin Query: ", query_);
}

void RDBMS::form_innerjoin_query() {
    require(is_innerjoin_clause_set(), "RDBMS.form_innerjoin_query: innerjoin_set");
    query_ = "SELECT " + joined(projected_fields_, ",") + " FROM " + innerjoin_clause_;
    // Here the active field names the grouping column. The equality condition and the row window
    // are not used by this form, so a WHERE has to be part of the clause.
    if (is_active_field_name_set()) query_ += " GROUP BY " + active_field_name_;
    append_order();
    if constexpr (debug_switch::any_on("query", "join")) trace_statement("*** Innerjoin Query: ", query_);
}

void RDBMS::append_value_pairs() {
    for (std::size_t i = 0; i < value_pairs_.size(); ++i) {
        if (i > 0) query_ += ",";
        // The second part may be an expression as well as a literal, as in stock=stock+2 from
        // change_counts.
        query_ += value_pairs_[i].first + "=" + value_pairs_[i].second;
    }
}

void RDBMS::form_insert_query() {
    require(is_active_table_set(), "RDBMS.form_insert_query: all_parts_set");
    require(!value_pairs_.empty(), "RDBMS.form_insert_query: value_pairs_set");
    query_ = "INSERT IGNORE INTO " + active_table_name_ + " SET ";
    append_value_pairs();
    if constexpr (debug_switch::any_on("query", "insert")) trace_statement("*** Insert Query: ", query_);
}

void RDBMS::form_update_query() {
    // Without a condition the UPDATE would change every row of the table, so one is required.
    require(is_active_table_set() && is_equality_condition_set(), "RDBMS.form_update_query: all_parts_set");
    require(!value_pairs_.empty(), "RDBMS.form_update_query: value_pairs_set");
    query_ = "UPDATE " + active_table_name_ + " SET ";
    append_value_pairs();
    query_ += " WHERE " + equality_condition_;
    if constexpr (debug_switch::any_on("query", "update")) trace_statement("*** Update Query: ", query_);
}
