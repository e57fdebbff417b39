#pragma once
// The program's one database connection, over MariaDB Connector/C.
//
// The options that must survive a lost link are set on the handle, not by
// statements: automatic reconnection, the utf8mb4 character set, an init
// command that takes NO_BACKSLASH_ESCAPES out of the session's sql_mode (so
// the escaping below is always read the way it was written), and connect,
// read and write timeouts. Statements go out with their length; every result
// is stored, so the next statement never meets "commands out of sync".
//
// connect and execute retry on the calling thread. Before each wait they call
// the please-wait procedure; the waiting itself goes through a waiter that
// tests replace so that they do not sleep. execute retries only where a
// retry can help: after a failure of the link. A statement the server
// refused for its content (syntax, unknown column or table, duplicate key,
// data too long, a trigger's refusal) fails at once; a write whose answer
// was lost is not sent again and leaves its outcome unknown. The error of a
// failed statement stays readable after the link is checked again. Inside a
// step that waits once (DB_ONE_WAIT), the statements after one that failed
// all its retries are not sent.
//
// Inside a transaction (DB_TRANSACTION) a lost link is not healed: the
// statement fails at once and the library does not reconnect, since the
// server has already ended the transaction and a resent statement would run
// outside it.
//
// The connection counts found rows: an UPDATE that matched a row reports it
// even when the values were already stored, so that 0 affected rows means
// that no row matched.
#include "database/rdbms.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

typedef struct st_mysql MYSQL;
typedef struct st_mysql_res MYSQL_RES;

class MYSQL_DB final : public RDBMS {
public:
    using PLEASE_WAIT_PROC = std::function<void()>;
    using WAITER = std::function<void(int seconds)>;

    // Obtains the client handle; throws DB_EXCEPTION when it cannot.
    MYSQL_DB();
    // Closes the link and releases the handle, connected or not.
    ~MYSQL_DB() override;

    void set_please_wait_msg(PLEASE_WAIT_PROC proc) { please_wait_msg_proc_ = std::move(proc); }
    void please_wait_msg() const;
    // Replaces the waits of the retry loops (default: wait_secs).
    void set_waiter(WAITER waiter);
    // Blocks for more than n and at most n + 1 seconds of monotonic time.
    static void wait_secs(int n);

    // Reconnection by the client library off while a transaction is open.
    void set_transaction_open(bool open) override;

    void connect() override;
    void disconnect() override;
    void execute() override;
    void ping() override;
    void select_database() override;
    std::shared_ptr<RDB_RESULT> get_result() override;

    int error_no() const override;
    std::string error_msg() const override;
    long affected_rows() const override;
    long last_insert_id() const override;
    std::string encode_string(std::string_view text) const override;

    // The server's id of this session (for tests that end it from outside).
    unsigned long thread_id() const;
    // Ends this session on the server; the next execute re-establishes it.
    void simulate_connection_loss() override;

    // The stored answer of the last statement, handed to the result that
    // get_result creates (null when the statement had no result columns).
    MYSQL_RES* take_stored_result();
    unsigned last_field_count() const { return last_field_count_; }

private:
    MYSQL* mysql_conn_ = nullptr;
    PLEASE_WAIT_PROC please_wait_msg_proc_;
    WAITER waiter_;
    MYSQL_RES* stored_result_ = nullptr;
    unsigned last_field_count_ = 0;
    pid_t server_start_pid_ = 0;
    // The error of the last failed connect or execute, kept across the
    // liveness check that follows it; cleared by the next connect or execute.
    struct FAILURE {
        int number = 0;
        std::string text;
    };
    std::optional<FAILURE> failure_;

    void open_handle();
    bool attempt_connect();
    void start_server();
    bool send_query();
    int library_error_no() const;
    void keep_failure();
    void release_stored_result();
    void close_handle();
};
