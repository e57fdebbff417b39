/*
 * Only the guard that finds the waiting flag clear sets it and later clears it; nested guards
 * leave it alone.
 */
#include "database/db_one_wait.h"

#include "database/rdbms.h"

DB_ONE_WAIT::DB_ONE_WAIT(RDBMS& db) : db_(db), owns_step_(!db.is_waiting_once()) {
    if (owns_step_) db_.set_waiting_once(true);
}

DB_ONE_WAIT::~DB_ONE_WAIT() {
    if (owns_step_) db_.set_waiting_once(false);
}

bool DB_ONE_WAIT::has_given_up() const { return db_.has_given_up_waiting(); }
