#include "database/mysql_db.h"

#include "database/mysql_result.h"
#include "settings/contract.h"
#include "settings/debug_line.h"
#include "settings/text_encoding.h"

#include <mysql.h>
#include <errmsg.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// Takes NO_BACKSLASH_ESCAPES out of the session's sql_mode, whatever the
// server's global mode is, so that backslash escapes always count. Run by the
// client library after every (re)connect.
constexpr const char* init_command =
    "SET SESSION sql_mode=TRIM(BOTH ',' FROM REPLACE(CONCAT(',',@@SESSION.sql_mode,','),"
    "',NO_BACKSLASH_ESCAPES,',','))";

constexpr unsigned connect_timeout_secs = 10;
constexpr unsigned read_write_timeout_secs = 120;

const char* c_str_or_null(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

// Errors of the link rather than of the statement: the client library's own
// (2000 … 2999: no server, server gone, answer lost, …) and the server's
// "session ended" and "shutting down". Everything else is the server's
// verdict on the statement, which a resend would only repeat.
constexpr int connection_killed = 1927;  // the server ended the session during the statement
constexpr int server_shutdown = 1053;

bool is_link_error(int error) {
    return (error >= 2000 && error < 3000) || error == connection_killed || error == server_shutdown;
}

// The link broke after the statement went out: the server may have run it.
bool is_answer_lost(int error) {
    return error == CR_SERVER_LOST || error == CR_SERVER_LOST_EXTENDED || error == connection_killed;
}

// Whether a statement only reads, so that sending it again cannot change
// anything. Leading blanks and comments are not expected: the builders and
// the callers write the keyword first.
bool is_read_only(std::string_view statement) {
    std::size_t start = statement.find_first_not_of(" \t\r\n(");
    if (start == std::string_view::npos) return true;
    std::string head = text::ascii_lower(statement.substr(start, 8));
    for (std::string_view word : {"select", "show", "describe", "explain"}) {
        if (head.compare(0, word.size(), word) == 0) return true;
    }
    return false;
}

}  // namespace

MYSQL_DB::MYSQL_DB() : waiter_(&MYSQL_DB::wait_secs) {
    open_handle();
    set_is_initialized(mysql_conn_ != nullptr);
    if (mysql_conn_ == nullptr) {
        set_last_exception("MySQL initialisation failed (probably out of memory).");
        throw DB_EXCEPTION(last_exception());
    }
    require(is_initialized(), "MYSQL_DB.make: init_ok");
}

MYSQL_DB::~MYSQL_DB() {
    set_reply(nullptr);
    release_stored_result();
    close_handle();
    if (server_start_pid_ > 0) waitpid(server_start_pid_, nullptr, WNOHANG);
}

void MYSQL_DB::open_handle() {
    mysql_conn_ = mysql_init(nullptr);
    if (mysql_conn_ == nullptr) return;
    my_bool reconnect = is_transaction_open() ? 0 : 1;
    mysql_options(mysql_conn_, MYSQL_OPT_RECONNECT, &reconnect);
    mysql_options(mysql_conn_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(mysql_conn_, MYSQL_INIT_COMMAND, init_command);
    mysql_options(mysql_conn_, MYSQL_OPT_CONNECT_TIMEOUT, &connect_timeout_secs);
    mysql_options(mysql_conn_, MYSQL_OPT_READ_TIMEOUT, &read_write_timeout_secs);
    mysql_options(mysql_conn_, MYSQL_OPT_WRITE_TIMEOUT, &read_write_timeout_secs);
}

void MYSQL_DB::close_handle() {
    if (mysql_conn_ != nullptr) mysql_close(mysql_conn_);
    mysql_conn_ = nullptr;
}

void MYSQL_DB::please_wait_msg() const {
    if (please_wait_msg_proc_) please_wait_msg_proc_();
}

void MYSQL_DB::set_waiter(WAITER waiter) {
    waiter_ = waiter ? std::move(waiter) : WAITER(&MYSQL_DB::wait_secs);
}

void MYSQL_DB::wait_secs(int n) {
    // Reading the clock in whole seconds at the start and waking at the first
    // whole second more than n later makes the wait last more than n and at
    // most n + 1 seconds; the monotonic clock ignores changes of the wall clock.
    using namespace std::chrono;
    auto start = floor<seconds>(steady_clock::now());
    std::this_thread::sleep_until(start + seconds(n + 1));
}

void MYSQL_DB::set_transaction_open(bool open) {
    RDBMS::set_transaction_open(open);
    if (mysql_conn_ == nullptr) return;
    my_bool reconnect = open ? 0 : 1;
    mysql_options(mysql_conn_, MYSQL_OPT_RECONNECT, &reconnect);
}

// ----------------------------------------------------------------- connecting

bool MYSQL_DB::attempt_connect() {
    if (mysql_conn_ == nullptr) open_handle();  // after a disconnect
    if (mysql_conn_ == nullptr) return false;
    // Found rows, not changed rows: an UPDATE of a row whose values are
    // already stored counts as done, one that matched no row does not.
    MYSQL* answer = mysql_real_connect(mysql_conn_, c_str_or_null(host()), c_str_or_null(user()),
                                       c_str_or_null(password()), c_str_or_null(database()),
                                       static_cast<unsigned>(port_no()), c_str_or_null(socket()),
                                       flags() | CLIENT_FOUND_ROWS);
    set_is_connected(answer == mysql_conn_);
    return is_connected();
}

void MYSQL_DB::connect() {
    require(!is_connected(), "MYSQL_DB.connect: not_connected");
    failure_.reset();
    set_outcome_unknown(false);
    please_wait_msg();
    attempt_connect();
    int error = is_connected() ? 0 : library_error_no();
    // A local server that does not answer shows as a refused port (2003) or,
    // over the socket, as a missing socket (2002).
    bool no_local_server = (error == no_server_errno || error == no_local_server_errno) &&
                           is_server_start_permitted() && is_server_program_configured();
    if (no_local_server) {
        if constexpr (debug_switch::is_on("server")) std::cerr << "Trying to start server on local host ... ";
        start_server();
        waiter_(5);
        attempt_connect();
    } else {
        for (int i = 0; i <= max_retries && !is_connected();) {
            please_wait_msg();
            ++i;
            waiter_(1);
            attempt_connect();
        }
    }
    set_has_error_occurred(!is_connected());
    if constexpr (debug_switch::is_on("server")) std::cerr << (is_connected() ? "CONNECTED !" : "NO CONNECTION!") << '\n';
}

void MYSQL_DB::start_server() {
    require(is_server_start_permitted(), "RDBMS.start_server: is_permitted");
    // The program runs directly, without a shell, and is not waited for: a
    // server start program may keep running as the server itself.
    if (server_start_pid_ > 0 && waitpid(server_start_pid_, nullptr, WNOHANG) != 0) server_start_pid_ = 0;
    std::string program = server_programm();
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
        server_start_pid_ = pid;
    } else if constexpr (debug_switch::is_on("server")) {
        std::cerr << "(cannot run the server start program) ";
    }
}

void MYSQL_DB::disconnect() {
    require(is_connected(), "MYSQL_DB.disconnect: connected");
    release_stored_result();
    close_handle();
    set_is_connected(false);
}

void MYSQL_DB::ping() {
    require(is_connected(), "MYSQL_DB.ping: is_connected");
    if (mysql_ping(mysql_conn_) != 0) count_failed_ping();
}

void MYSQL_DB::select_database() {
    require(is_connected(), "MYSQL_DB.select_database: connected");
    if (mysql_select_db(mysql_conn_, database().c_str()) != 0) {
        set_last_exception("Could not select database:");
        throw DB_EXCEPTION(last_exception());
    }
}

// ------------------------------------------------------------------ executing

void MYSQL_DB::release_stored_result() {
    if (stored_result_ != nullptr) mysql_free_result(stored_result_);
    stored_result_ = nullptr;
}

MYSQL_RES* MYSQL_DB::take_stored_result() {
    MYSQL_RES* taken = stored_result_;
    stored_result_ = nullptr;
    return taken;
}

bool MYSQL_DB::send_query() {
    release_stored_result();
    last_field_count_ = 0;
    if (mysql_real_query(mysql_conn_, query().data(), query().size()) != 0) return false;
    unsigned field_count = mysql_field_count(mysql_conn_);
    if (field_count > 0) {
        stored_result_ = mysql_store_result(mysql_conn_);
        if (stored_result_ == nullptr) return false;  // the answer was lost on its way
    }
    // Further answers (a procedure call) are fetched and dropped so that the
    // next statement finds the connection ready.
    while (mysql_more_results(mysql_conn_) && mysql_next_result(mysql_conn_) == 0) {
        if (MYSQL_RES* extra = mysql_store_result(mysql_conn_)) mysql_free_result(extra);
    }
    last_field_count_ = field_count;
    return true;
}

void MYSQL_DB::keep_failure() {
    failure_ = FAILURE{library_error_no(), mysql_conn_ ? mysql_error(mysql_conn_) : ""};
}

void MYSQL_DB::execute() {
    require(is_connected(), "MYSQL_DB.execute: connected");
    set_outcome_unknown(false);
    if (has_given_up_waiting()) {
        // The step waited for the server once already: the statement is not
        // sent, and the failure that ended that wait stays its error.
        release_stored_result();
        last_field_count_ = 0;
        set_has_error_occurred(true);
        count_failed_statement();
        return;
    }
    failure_.reset();
    int i = 0;
    bool sent = false;
    while (i <= max_retries) {
        sent = send_query();
        if (sent) break;
        keep_failure();
        const bool read_only = is_read_only(query());
        if (!is_link_error(failure_->number)) break;  // the server's verdict on the statement
        if (is_transaction_open()) {
            // The server rolled the transaction back with the link; only a
            // COMMIT whose answer was lost may have landed before.
            set_outcome_unknown(is_answer_lost(failure_->number) && !read_only);
            break;
        }
        if (is_answer_lost(failure_->number) && !read_only) {
            // Sent again, the write might be stored twice.
            set_outcome_unknown(true);
            ping();  // let the next statement find the link re-established
            break;
        }
        please_wait_msg();
        ++i;
        waiter_(1);
        ping();
    }
    set_has_error_occurred(!sent);
    if (!sent) count_failed_statement();
    if (i > max_retries) give_up_waiting();
}

std::shared_ptr<RDB_RESULT> MYSQL_DB::get_result() {
    require(is_connected(), "MYSQL_DB.get_result: connected");
    set_reply(nullptr);  // release the previous answer first
    execute();
    auto result = std::make_shared<MYSQL_RESSTORED>(*this);
    set_reply(result);
    require(data() != nullptr, "MYSQL_DB.get_result: data_created");
    return result;
}

void MYSQL_DB::simulate_connection_loss() {
    require(is_connected(), "MYSQL_DB.simulate_connection_loss: connected");
    std::string kill = "KILL CONNECTION " + std::to_string(thread_id());
    mysql_real_query(mysql_conn_, kill.data(), kill.size());
}

// ---------------------------------------------------------- status and escaping

int MYSQL_DB::library_error_no() const {
    return mysql_conn_ ? static_cast<int>(mysql_errno(mysql_conn_)) : 0;
}

int MYSQL_DB::error_no() const {
    return failure_ ? failure_->number : library_error_no();
}

std::string MYSQL_DB::error_msg() const {
    if (failure_) return std::to_string(failure_->number) + " (" + failure_->text + ")";
    const char* message = mysql_conn_ ? mysql_error(mysql_conn_) : "";
    return std::to_string(error_no()) + " (" + (message ? message : "") + ")";
}

long MYSQL_DB::affected_rows() const {
    return mysql_conn_ ? static_cast<long>(static_cast<std::int32_t>(mysql_affected_rows(mysql_conn_))) : 0;
}

long MYSQL_DB::last_insert_id() const {
    return mysql_conn_ ? static_cast<long>(static_cast<std::uint32_t>(mysql_insert_id(mysql_conn_))) : 0;
}

unsigned long MYSQL_DB::thread_id() const {
    return mysql_conn_ ? mysql_thread_id(mysql_conn_) : 0;
}

std::string MYSQL_DB::encode_string(std::string_view text) const {
    require(!text.empty(), "MYSQL_DB.encode_string: not_empty");
    std::string escaped(2 * text.size() + 1, '\0');
    unsigned long length;
    if (is_connected() && mysql_conn_ != nullptr) {
        // On the live link: the connection's character set and sql_mode count.
        length = mysql_real_escape_string(mysql_conn_, escaped.data(), text.data(), text.size());
    } else {
        length = mysql_escape_string(escaped.data(), text.data(), text.size());
    }
    require(length <= 2 * text.size(), "MYSQL_DB.encode_string: escaped");
    escaped.resize(length);
    return escaped;
}
