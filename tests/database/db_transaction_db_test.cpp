// Steps run together on the throwaway server: committed together, rolled
// back together, and never resent on a new link once the old one is gone.
#include "database/db_transaction.h"
#include "support/db_test.h"

#include <gtest/gtest.h>

namespace {

class DbTransaction : public DB_TEST {
protected:
    void SetUp() override {
        DB_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("CREATE OR REPLACE TABLE steps (n INT) ENGINE=InnoDB");
        db.set_waiter([](int) {});
    }
    bool insert(int n) {
        db.set_query("INSERT INTO steps VALUES (" + std::to_string(n) + ")");
        db.execute();
        return !db.has_error_occurred();
    }
    std::string steps() { return cell("SELECT COUNT(*) FROM steps"); }
};

TEST_F(DbTransaction, CommitKeepsEveryStep) {
    {
        DB_TRANSACTION transaction(db);
        ASSERT_TRUE(transaction.has_begun());
        EXPECT_TRUE(db.is_transaction_open());
        EXPECT_TRUE(insert(1));
        EXPECT_TRUE(insert(2));
        EXPECT_TRUE(transaction.commit());
        EXPECT_FALSE(transaction.is_outcome_unknown());
        EXPECT_FALSE(db.is_transaction_open());
    }
    EXPECT_EQ(steps(), "2");
}

TEST_F(DbTransaction, GoingWithoutCommitRollsBack) {
    {
        DB_TRANSACTION transaction(db);
        EXPECT_TRUE(insert(1));
    }
    EXPECT_EQ(steps(), "0");
    EXPECT_FALSE(db.is_transaction_open());
}

TEST_F(DbTransaction, LostLinkFailsTheStepAndIsNotHealedInside) {
    {
        DB_TRANSACTION transaction(db);
        EXPECT_TRUE(insert(1));
        test_db::admin_execute("KILL CONNECTION " + std::to_string(db.thread_id()));
        // Resent on a new link, the step would land on its own.
        EXPECT_FALSE(insert(2));
        EXPECT_FALSE(insert(3));
    }
    EXPECT_EQ(steps(), "0");
    // Afterwards the connection heals itself again.
    EXPECT_TRUE(insert(4));
    EXPECT_EQ(steps(), "1");
}

TEST_F(DbTransaction, LinkLostBeforeItBeginsIsHealedFirst) {
    test_db::admin_execute("KILL CONNECTION " + std::to_string(db.thread_id()));
    DB_TRANSACTION transaction(db);
    ASSERT_TRUE(transaction.has_begun());
    EXPECT_TRUE(insert(1));
    EXPECT_TRUE(transaction.commit());
    EXPECT_EQ(steps(), "1");
}

}  // namespace
