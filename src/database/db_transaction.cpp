/*
 * Sends START TRANSACTION, COMMIT and ROLLBACK through one helper, and keeps the connection's
 * transaction flag raised from just before the start until close lowers it.
 */
#include "database/db_transaction.h"

#include "database/rdbms.h"
#include "settings/contract.h"

DB_TRANSACTION::DB_TRANSACTION(RDBMS& db) : db_(db) {
    require(db_.is_connected(), "DB_TRANSACTION.make: connected");
    // A link the server dropped meanwhile comes back here, before the
    // connection stops healing itself.
    db_.ping();
    db_.set_transaction_open(true);
    has_begun_ = run("START TRANSACTION");
    // A failed start lowers the flag at once, so that later statements may heal their link again.
    if (!has_begun_) close();
}

DB_TRANSACTION::~DB_TRANSACTION() {
    if (is_open()) rollback();
    close();
}

bool DB_TRANSACTION::run(const std::string& statement) {
    // On a closed connection nothing is sent and the step counts as failed, which also covers a
    // rollback from the destructor.
    if (!db_.is_connected()) return false;
    db_.set_query(statement);
    db_.execute();
    return !db_.has_error_occurred();
}

bool DB_TRANSACTION::commit() {
    require(is_open(), "DB_TRANSACTION.commit: begun");
    const bool committed = run("COMMIT");
    is_outcome_unknown_ = !committed && db_.outcome_unknown();
    close();
    return committed;
}

void DB_TRANSACTION::rollback() {
    if (is_open()) run("ROLLBACK");
    close();
}

void DB_TRANSACTION::close() {
    if (db_.is_transaction_open()) db_.set_transaction_open(false);
    is_closed_ = true;
}
