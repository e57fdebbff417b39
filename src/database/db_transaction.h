#pragma once
// DB_TRANSACTION: steps that must succeed together on one connection (a
// sale with its customer and its booking) run between its making and its
// `commit`. A guard that goes without a commit rolls the steps back.
//
// While it is open the connection does not heal a lost link (see
// RDBMS::is_transaction_open): the server ends the transaction with the
// link, and a statement resent on a new link would run on its own. Before
// it begins, a link that was lost earlier is healed once (a ping), so that
// a transaction never starts on a dead link it could have replaced.
//
// Outcomes: `has_begun` false when START TRANSACTION failed (nothing was
// written); `commit` false when the COMMIT failed; then `is_outcome_unknown`
// tells that its answer was lost on its way back: the server may have
// committed. The caller finds out before it tells the user anything or
// writes again (for example by looking up a row the transaction inserted).
#include <string>

class RDBMS;

class DB_TRANSACTION {
public:
    // Heals the link, then START TRANSACTION. Contract "connected".
    explicit DB_TRANSACTION(RDBMS& db);
    // ROLLBACK unless committed or rolled back; the link heals itself again.
    ~DB_TRANSACTION();
    DB_TRANSACTION(const DB_TRANSACTION&) = delete;
    DB_TRANSACTION& operator=(const DB_TRANSACTION&) = delete;

    bool has_begun() const { return has_begun_; }
    // COMMIT; whether it answered success. Contract "begun"; the guard is
    // closed afterwards whatever the answer.
    bool commit();
    // ROLLBACK (a failure is of no consequence: the server rolls back an
    // unfinished transaction whose link is gone); the guard is closed.
    void rollback();
    bool is_outcome_unknown() const { return is_outcome_unknown_; }
    bool is_open() const { return has_begun_ && !is_closed_; }

private:
    bool run(const std::string& statement);
    void close();

    RDBMS& db_;
    bool has_begun_ = false;
    bool is_closed_ = false;
    bool is_outcome_unknown_ = false;
};
