#pragma once
// DB_ONE_WAIT: a step of several statements on one connection (the end of a
// visit: its row and the try-on count of every frame tried on) that waits
// for a lost server once. The connection retries a statement whose link
// failed for some seconds (MYSQL_DB::execute), blocking the program; a step
// of several statements would keep the user waiting that long for each of
// them. While the guard is open, once a statement has failed on the link
// after all its retries, the step's later statements fail at once, unsent,
// with that statement's error (has_error_occurred, failed_statements and
// error_msg read as for a statement that failed). A statement refused for
// its content, or one whose answer was lost, fails without that wait and
// lets the next one try.
//
// A guard made while another is open on the same connection joins that
// step; the outer guard ends it.
class RDBMS;

class DB_ONE_WAIT {
public:
    explicit DB_ONE_WAIT(RDBMS& db);
    ~DB_ONE_WAIT();
    DB_ONE_WAIT(const DB_ONE_WAIT&) = delete;
    DB_ONE_WAIT& operator=(const DB_ONE_WAIT&) = delete;

    // A statement of the step failed after all its retries: the rest are
    // not sent.
    bool has_given_up() const;

private:
    RDBMS& db_;
    bool owns_step_ = false;
};
