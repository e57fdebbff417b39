// A step of several statements waits for a lost server once: on a
// connection to the throwaway server through a link of the test's own to
// its socket, which the test takes away (with the connection's session) as
// if the server had stopped, while the server runs on for the test's other
// connections.
#include "database/db_one_wait.h"
#include "database/mysql_db.h"
#include "database/rdb_result.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class DbOneWait : public ::testing::Test {
protected:
    void SetUp() override {
        STUDIO_REQUIRE_TEST_DB();
        std::filesystem::create_symlink(test_db::socket_settings().socket, link());
        DB_CONNECTION_SETTINGS settings = test_db::socket_settings();
        settings.socket = link().string();
        db.login(settings);
        ASSERT_TRUE(db.is_connected()) << db.error_msg();
        db.set_waiter([this](int) { ++waits; });
        run("CREATE OR REPLACE TABLE counted (id INT PRIMARY KEY, hits INT)");
        run("INSERT INTO counted VALUES (1, 0), (2, 0)");
    }

    std::filesystem::path link() const { return folder.path() / "server.sock"; }
    void stop_server() {
        std::filesystem::remove(link());
        test_db::admin_execute("KILL CONNECTION " + std::to_string(db.thread_id()));
    }
    void run(const std::string& statement) {
        db.set_query(statement);
        db.execute();
        ASSERT_FALSE(db.has_error_occurred()) << statement << ": " << db.error_msg();
    }
    // Sends the statement; whether it failed.
    bool fails(const std::string& statement) {
        db.set_query(statement);
        db.execute();
        return db.has_error_occurred();
    }

    TEMP_DIR folder;
    MYSQL_DB db;
    int waits = 0;
};

// The first statement goes through all its retries; the step's others fail
// at once, each counted as failed and with the first one's error. Once the
// step is over, a statement waits for the server again.
TEST_F(DbOneWait, AfterOneStatementWaitedInVainTheStepsOthersAreNotSent) {
    stop_server();
    const int failed_before = db.failed_statements();
    {
        DB_ONE_WAIT step(db);
        EXPECT_TRUE(fails("UPDATE counted SET hits=hits+1 WHERE id=1"));
        EXPECT_EQ(waits, RDBMS::max_retries + 1);
        EXPECT_TRUE(step.has_given_up());
        const std::string error = db.error_msg();
        EXPECT_TRUE(fails("UPDATE counted SET hits=hits+1 WHERE id=2"));
        db.set_query("SELECT hits FROM counted");
        const std::shared_ptr<RDB_RESULT> answer = db.get_result();
        EXPECT_TRUE(db.has_error_occurred());
        EXPECT_TRUE(answer->is_off());
        EXPECT_EQ(waits, RDBMS::max_retries + 1) << "one wait for the whole step";
        EXPECT_EQ(db.error_msg(), error);
        EXPECT_FALSE(db.outcome_unknown()) << "not sent: nothing stored";
    }
    EXPECT_EQ(db.failed_statements() - failed_before, 3);
    EXPECT_FALSE(db.is_waiting_once());
    EXPECT_TRUE(fails("UPDATE counted SET hits=hits+1 WHERE id=2"));
    EXPECT_EQ(waits, 2 * (RDBMS::max_retries + 1)) << "a statement after the step waits again";
}

// Only a wait in vain ends the step: a statement the server refuses for its
// content fails without waiting and the next one is sent; a guard made
// inside the step joins it, and its going does not end it.
TEST_F(DbOneWait, ARefusedStatementAndAJoinedGuardLeaveTheStepGoing) {
    {
        DB_ONE_WAIT step(db);
        EXPECT_TRUE(fails("UPDATE no_such_table SET hits=1"));
        EXPECT_FALSE(step.has_given_up());
        EXPECT_FALSE(fails("UPDATE counted SET hits=hits+1 WHERE id=1"));
        {
            DB_ONE_WAIT inner(db);
            stop_server();
            EXPECT_TRUE(fails("UPDATE counted SET hits=hits+1 WHERE id=2"));
        }
        EXPECT_TRUE(db.is_waiting_once());
        EXPECT_TRUE(step.has_given_up());
        EXPECT_TRUE(fails("UPDATE counted SET hits=hits+1 WHERE id=1"));
        EXPECT_EQ(waits, RDBMS::max_retries + 1);
    }
    EXPECT_FALSE(db.is_waiting_once());
    EXPECT_FALSE(db.has_given_up_waiting());
}

}  // namespace
