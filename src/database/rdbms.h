#pragma once
// The relational database as the program sees it: one connection with its
// settings, and the query parts from which every SQL statement is composed.
// A caller clears the parts (reset_query), sets the ones it needs, calls one
// builder, runs the statement (execute or get_result) and reads `data()`
// before anything else uses the connection. MYSQL_DB implements the
// operations that need the client library.
#include "database/connection_settings.h"
#include "imaging/data_source.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class RDB_RESULT;

// An expected-to-be-impossible database failure that ends the program (the
// client handle cannot be allocated, a result cannot be fetched, the database
// cannot be selected). Its text is also the connection's last_exception.
class DB_EXCEPTION : public std::runtime_error {
public:
    explicit DB_EXCEPTION(const std::string& what) : std::runtime_error(what) {}
};

class RDBMS : public DATA_SOURCE {
public:
    // Row window of join queries: first row (from 0) and number of rows.
    struct ROW_WINDOW {
        int offset = 0;
        int rows = 0;
    };
    using VALUE_PAIR = std::pair<std::string, std::string>;  // column, SQL value text

    // Client error numbers for a server that does not answer: 2003 for a
    // refused or unreachable TCP port, 2002 for a missing local socket.
    static constexpr int no_server_errno = 2003;
    static constexpr int no_local_server_errno = 2002;
    static constexpr int max_retries = 10;
    inline static const std::string localhost_name = "localhost";
    // No local server start is configured unless the settings name one.
    inline static const std::string default_server_path;
    inline static const std::string default_admin_program;

    // SQL vocabulary for callers that build conditions and select lists.
    inline static const std::string and_symbol = " and ";
    inline static const std::string or_symbol = " or ";
    inline static const std::string qdot = ".";
    inline static const std::string qstar = "*";
    inline static const std::string qmarks = "'";
    inline static const std::string random_func = "RAND()";
    inline static const std::string count_func = "COUNT(*)";
    inline static const std::string innerjoin_symbol = "INNER JOIN";
    inline static const std::string join_on_symbol = "ON";
    inline static const std::string null_word = "NULL";
    inline static const std::string is_not_null = " IS NOT NULL ";
    inline static const std::string is_null = " IS NULL ";

    ~RDBMS() override;
    RDBMS(const RDBMS&) = delete;
    RDBMS& operator=(const RDBMS&) = delete;

    // --- connection settings ---
    void set_host(std::string host) { host_ = std::move(host); }
    void set_user(std::string user) { user_ = std::move(user); }
    void set_password(std::string password) { password_ = std::move(password); }
    void set_database(std::string database) { database_ = std::move(database); }
    void set_socket(std::string socket) { socket_ = std::move(socket); }
    void set_port_no(int port) { port_no_ = port; }
    void set_flags(unsigned long flags) { flags_ = flags; }
    void set_host_user_and_password(std::string host, std::string user, std::string password);
    void set_server_path(std::string path) { server_path_ = std::move(path); }
    void set_admin_program(std::string program) { admin_program_ = std::move(program); }
    // Host, user, password, database, socket, port and the server start.
    void apply_settings(const DB_CONNECTION_SETTINGS& settings);

    const std::string& host() const { return host_; }
    const std::string& user() const { return user_; }
    const std::string& database() const { return database_; }
    const std::string& socket() const { return socket_; }
    int port_no() const { return port_no_; }
    unsigned long flags() const { return flags_; }
    const std::string& server_path() const { return server_path_; }
    const std::string& admin_program() const { return admin_program_; }

    // Stores user, password and database, then connects.
    void login(std::string user, std::string password, std::string database);
    // Takes every setting, then connects.
    void login(const DB_CONNECTION_SETTINGS& settings);

    bool is_localhost() const;
    std::string hostname() const;
    bool is_remote_host() const;
    bool is_server_start_permitted() const { return is_localhost(); }
    // The server start program: folder and file name with one separator
    // between them, fixed at its first computation.
    const std::string& server_programm();
    bool is_server_program_configured() const { return !admin_program_.empty(); }

    // The last execute sent a statement that may change data and lost its
    // answer (the link broke or the session was ended while it ran): the
    // server may or may not have carried it out. has_error_occurred holds as
    // well; the statement is not sent again, and a caller that wants to write
    // again first looks whether the data arrived.
    bool outcome_unknown() const { return outcome_unknown_; }

    // A transaction is open (DB_TRANSACTION). Its statements must not be
    // resent on a new link: the server ended the transaction with the old
    // one, so a resent statement would run on its own, in autocommit. While
    // the flag is set a statement that meets a lost link fails at once, and
    // the connection does not reconnect by itself.
    bool is_transaction_open() const { return is_transaction_open_; }
    virtual void set_transaction_open(bool open) { is_transaction_open_ = open; }

    // A step of several statements waits for a lost server once
    // (DB_ONE_WAIT). While the flag is set, a statement that failed on the
    // link after all its retries makes the connection give up: the later
    // statements fail at once, unsent, until the flag is set again.
    bool is_waiting_once() const { return is_waiting_once_; }
    void set_waiting_once(bool once) {
        is_waiting_once_ = once;
        has_given_up_waiting_ = false;
    }
    bool has_given_up_waiting() const { return has_given_up_waiting_; }

    const std::string& last_exception() const { return last_exception_; }
    void set_last_exception(std::string text) { last_exception_ = std::move(text); }
    int no_of_reconnection_attempts() const { return no_of_reconnection_attempts_; }
    // Statements that failed (after their retries) since the connection was
    // made: a caller that reads it before and after a piece of work learns
    // whether any statement of that work failed.
    int failed_statements() const { return failed_statements_; }

    // --- operations of the client library ---
    virtual void ping() = 0;
    // The error of the last connect or execute that failed (it stays
    // readable after the link was checked again), else the library's last
    // error; 0 and "0 ()" after success.
    virtual int error_no() const = 0;
    virtual std::string error_msg() const = 0;
    // Rows the last statement changed; for an UPDATE the rows it matched,
    // changed or not (the connection counts found rows), so that 0 means
    // that no row satisfied the condition.
    virtual long affected_rows() const = 0;
    virtual long last_insert_id() const = 0;
    // The text escaped for use between two `qmarks`; requires a non-empty text.
    virtual std::string encode_string(std::string_view text) const = 0;
    virtual void select_database() = 0;
    // Executes `query` and makes its answer the new `data()`.
    virtual std::shared_ptr<RDB_RESULT> get_result() = 0;
    // The answer of the last result-producing statement (may be empty).
    const std::shared_ptr<RDB_RESULT>& data() const { return reply_; }

    // --- query parts ---
    void set_table_name(std::string name) { active_table_name_ = std::move(name); }
    void set_field_name(std::string name) { active_field_name_ = std::move(name); }
    void set_projected_fields(std::vector<std::string> fields) { projected_fields_ = std::move(fields); }
    void set_equijoined_tables(std::vector<std::string> tables) { equijoined_tables_ = std::move(tables); }
    void set_equality_condition(std::string condition) { equality_condition_ = std::move(condition); }
    void set_leftjoined_tables(std::pair<std::string, std::string> tables) { leftjoined_tables_ = std::move(tables); }
    void set_leftjoin_condition(std::string condition) { leftjoin_condition_ = std::move(condition); }
    void set_innerjoin_clause(std::string clause) { innerjoin_clause_ = std::move(clause); }
    void set_order(std::string order) { order_expr_ = std::move(order); }
    void set_order_desc(bool desc) { is_order_desc_ = desc; }
    void set_output_filter_limits(std::optional<ROW_WINDOW> window);
    void set_value_pairs(std::vector<VALUE_PAIR> pairs) { value_pairs_ = std::move(pairs); }
    void set_query(std::string query) { query_ = std::move(query); }
    void append_query(std::string_view text) { query_ += text; }
    void prepend_query(std::string_view text) { query_.insert(0, text); }
    // Clears every part except the ordering, its descending flag and `query`:
    // the descending flag stays in force until it is set again.
    void reset_query();

    const std::string& active_table_name() const { return active_table_name_; }
    const std::string& active_field_name() const { return active_field_name_; }
    const std::string& equality_condition() const { return equality_condition_; }
    const std::string& order_expr() const { return order_expr_; }
    bool is_order_desc() const { return is_order_desc_; }
    const std::string& query() const { return query_; }

    bool is_active_table_set() const { return !active_table_name_.empty(); }
    bool is_active_field_name_set() const { return !active_field_name_.empty(); }
    bool is_location_set() const { return is_active_field_name_set() && is_active_table_set(); }
    bool are_projected_fields_set() const { return !projected_fields_.empty() && !projected_fields_.front().empty(); }
    bool are_equijoined_tables_set() const { return !equijoined_tables_.empty() && !equijoined_tables_.front().empty(); }
    bool is_equality_condition_set() const { return !equality_condition_.empty(); }
    bool are_leftjoined_tables_set() const;
    bool is_innerjoin_clause_set() const { return !innerjoin_clause_.empty(); }
    bool is_order_set() const { return !order_expr_.empty(); }
    bool are_output_filter_limits_set() const { return output_filter_limits_ && output_filter_limits_->rows > 0; }

    // --- builders: each replaces `query` ---
    void form_simple_query();
    // Writes a composed statement, shortened, to the error stream; callers
    // guard it with their debug switches.
    static void trace_statement(std::string_view heading, std::string_view statement);
    void form_simple_from_where();
    void form_join_query();
    void form_innerjoin_query();
    void form_insert_query();
    void form_update_query();

protected:
    RDBMS();
    void set_reply(std::shared_ptr<RDB_RESULT> reply) { reply_ = std::move(reply); }
    void count_failed_ping() { ++no_of_reconnection_attempts_; }
    void count_failed_statement() { ++failed_statements_; }
    void set_outcome_unknown(bool unknown) { outcome_unknown_ = unknown; }
    // A statement failed after all its retries: inside a step that waits
    // once, the step gives up.
    void give_up_waiting() { has_given_up_waiting_ = is_waiting_once_; }
    const std::string& password() const { return password_; }

private:
    std::string host_, user_, password_, database_, socket_;
    int port_no_ = 0;
    unsigned long flags_ = 0;
    std::string server_path_, admin_program_;
    std::optional<std::string> server_programm_;
    std::string last_exception_;
    int no_of_reconnection_attempts_ = 0;
    int failed_statements_ = 0;
    bool outcome_unknown_ = false;
    bool is_transaction_open_ = false;
    bool is_waiting_once_ = false;
    bool has_given_up_waiting_ = false;
    std::shared_ptr<RDB_RESULT> reply_;

    std::string active_table_name_, active_field_name_;
    std::vector<std::string> projected_fields_, equijoined_tables_;
    std::string equality_condition_;
    std::pair<std::string, std::string> leftjoined_tables_;
    std::string leftjoin_condition_, innerjoin_clause_;
    std::string order_expr_;
    bool is_order_desc_ = false;
    std::optional<ROW_WINDOW> output_filter_limits_;
    std::vector<VALUE_PAIR> value_pairs_;
    std::string query_;

    void append_order();
    void append_value_pairs();
};
