// The connection against the throwaway server: login, retries with a fake
// waiter, the local-server start, lost sessions, statements in sequence,
// failures as the user is told them.
#include "database/db_error_text.h"
#include "database/mysql_db.h"
#include "database/rdb_result.h"
#include "settings/contract.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Records the waits and please-wait calls instead of sleeping; an optional
// action runs at each wait (to change the world between two attempts).
struct RETRY_LOG {
    std::vector<int> waits;
    int please_wait_calls = 0;
    std::function<void(std::size_t)> at_wait;

    void attach(MYSQL_DB& db) {
        db.set_waiter([this](int seconds) {
            waits.push_back(seconds);
            if (at_wait) at_wait(waits.size());
        });
        db.set_please_wait_msg([this] { ++please_wait_calls; });
    }
};

std::string first_cell(MYSQL_DB& db, const std::string& statement) {
    db.set_query(statement);
    auto result = db.get_result();
    EXPECT_FALSE(db.has_error_occurred()) << statement << ": " << db.error_msg();
    return result->is_off() ? std::string("<no row>") : result->item(1);
}

class CONNECTION : public ::testing::Test {
protected:
    void SetUp() override { STUDIO_REQUIRE_TEST_DB(); }

    void run(MYSQL_DB& db, const std::string& statement) {
        db.set_query(statement);
        db.execute();
        ASSERT_FALSE(db.has_error_occurred()) << statement << ": " << db.error_msg();
    }
};

TEST_F(CONNECTION, login_over_socket_and_over_loopback_port) {
    for (const DB_CONNECTION_SETTINGS& settings : {test_db::socket_settings(), test_db::port_settings()}) {
        MYSQL_DB db;
        RETRY_LOG log;
        log.attach(db);
        db.login(settings);
        ASSERT_TRUE(db.is_connected()) << settings.host << ": " << db.error_msg();
        EXPECT_FALSE(db.has_error_occurred());
        EXPECT_TRUE(log.waits.empty());
        EXPECT_EQ(log.please_wait_calls, 1);
        EXPECT_EQ(first_cell(db, "SELECT DATABASE()"), test_db::database_name());
        EXPECT_EQ(first_cell(db, "SELECT @@character_set_connection"), "utf8mb4");
        EXPECT_EQ(db.error_msg(), "0 ()");
        EXPECT_THROW(db.login(settings), CONTRACT_VIOLATION);
        db.disconnect();
        EXPECT_FALSE(db.is_connected());
    }
}

TEST_F(CONNECTION, wrong_password_fails_after_all_retries) {
    MYSQL_DB db;
    RETRY_LOG log;
    log.attach(db);
    DB_CONNECTION_SETTINGS settings = test_db::socket_settings();
    settings.password += "-wrong";
    db.login(settings);
    EXPECT_FALSE(db.is_connected());
    EXPECT_TRUE(db.has_error_occurred());
    EXPECT_EQ(db.error_no(), 1045);
    EXPECT_EQ(log.waits, std::vector<int>(11, 1));  // first attempt and 11 retries
    EXPECT_EQ(log.please_wait_calls, 12);
}

TEST_F(CONNECTION, refused_port_at_an_address_is_not_a_local_server) {
    MYSQL_DB db;
    RETRY_LOG log;
    log.attach(db);
    DB_CONNECTION_SETTINGS settings = test_db::port_settings();
    settings.port = 1;  // nothing listens there
    settings.server_path = "/bin";
    settings.admin_program = "false";
    db.login(settings);
    EXPECT_TRUE(db.has_error_occurred());
    // Connector/C answers a refused port with 2002 as well as 2003.
    EXPECT_TRUE(db.error_no() == 2002 || db.error_no() == 2003) << db.error_no();
    EXPECT_EQ(log.waits, std::vector<int>(11, 1));
}

// A local server that is not there: the configured start program runs once,
// without a shell, then one more attempt follows after five seconds.
TEST_F(CONNECTION, missing_local_server_runs_the_start_program_once) {
    TEMP_DIR dir;
    std::filesystem::path socket = dir.path() / "server.sock";
    std::filesystem::path marker = dir.path() / "started";
    // The "server start" puts the real server's socket where the connection looks.
    std::filesystem::path program = dir.write(
        "start server.sh", "#!/bin/sh\necho run >> '" + marker.string() + "'\nln -s '" +
                               test_db::socket_settings().socket + "' '" + socket.string() + "'\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    MYSQL_DB db;
    RETRY_LOG log;
    log.attach(db);
    log.at_wait = [&](std::size_t) {
        // The start program is not waited for; give it a moment here.
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) std::this_thread::sleep_for(50ms);
    };
    DB_CONNECTION_SETTINGS settings = test_db::socket_settings();
    settings.socket = socket.string();
    settings.server_path = dir.path().string();
    settings.admin_program = "start server.sh";
    db.login(settings);
    EXPECT_TRUE(db.is_connected()) << db.error_msg();
    EXPECT_FALSE(db.has_error_occurred());
    EXPECT_EQ(log.waits, std::vector<int>{5});
    std::ifstream in(marker);
    std::stringstream runs;
    runs << in.rdbuf();
    EXPECT_EQ(runs.str(), "run\n");
}

TEST_F(CONNECTION, missing_local_server_with_a_start_program_that_cannot_run) {
    TEMP_DIR dir;
    MYSQL_DB db;
    RETRY_LOG log;
    log.attach(db);
    DB_CONNECTION_SETTINGS settings = test_db::socket_settings();
    settings.socket = (dir.path() / "none.sock").string();
    settings.server_path = dir.path().string();
    settings.admin_program = "no-such-program";
    db.login(settings);
    EXPECT_TRUE(db.has_error_occurred());
    EXPECT_EQ(db.error_no(), 2002);
    EXPECT_EQ(log.waits, std::vector<int>{5});  // exactly one more attempt, no retry loop
}

TEST_F(CONNECTION, missing_local_server_without_start_program_retries) {
    TEMP_DIR dir;
    MYSQL_DB db;
    RETRY_LOG log;
    log.attach(db);
    DB_CONNECTION_SETTINGS settings = test_db::socket_settings();
    settings.socket = (dir.path() / "none.sock").string();
    db.login(settings);
    EXPECT_TRUE(db.has_error_occurred());
    EXPECT_EQ(log.waits, std::vector<int>(11, 1));
    // An error box says first that the server cannot be reached, then the
    // library's words.
    EXPECT_EQ(db_error::for_user(db), "Der Datenbankserver ist nicht erreichbar.\nMeldung der Datenbanksoftware: " +
                                          db.error_msg());
}

TEST_F(CONNECTION, killed_session_is_re_established_on_next_execute) {
    MYSQL_DB db;
    RETRY_LOG log;
    log.attach(db);
    db.login(test_db::socket_settings());
    ASSERT_TRUE(db.is_connected());
    run(db, "CREATE TABLE killed (v INT)");
    unsigned long before = db.thread_id();
    test_db::admin_execute("KILL CONNECTION " + std::to_string(before));
    run(db, "INSERT INTO killed SET v=1");
    EXPECT_NE(db.thread_id(), before);
    db.simulate_connection_loss();
    EXPECT_EQ(first_cell(db, "SELECT COUNT(*) FROM killed"), "1");
    // The session options came back with the new session.
    EXPECT_EQ(first_cell(db, "SELECT @@character_set_connection"), "utf8mb4");
    EXPECT_TRUE(db.is_connected());
}

// The link breaks while a statement runs: a read is sent again, a write is
// not (it may have stored its rows already) and its outcome is unknown.
TEST_F(CONNECTION, statement_whose_answer_was_lost) {
    MYSQL_DB db;
    RETRY_LOG log;
    log.attach(db);
    db.login(test_db::socket_settings());
    run(db, "CREATE TABLE partly (v INT) ENGINE=Aria");
    auto kill_soon = [&db] {
        unsigned long id = db.thread_id();
        return std::thread([id] {
            std::this_thread::sleep_for(400ms);
            test_db::admin_execute("KILL CONNECTION " + std::to_string(id));
        });
    };

    std::thread killer = kill_soon();
    db.set_query("INSERT INTO partly (v) VALUES (1),(SLEEP(3))");
    db.execute();
    killer.join();
    EXPECT_TRUE(db.has_error_occurred());
    EXPECT_TRUE(db.outcome_unknown());
    // The error stays readable after the link was checked again.
    EXPECT_TRUE(db.error_no() == 2013 || db.error_no() == 1927) << db.error_msg();
    EXPECT_TRUE(log.waits.empty());
    EXPECT_EQ(first_cell(db, "SELECT COUNT(*) FROM partly WHERE v=1"), "1");
    EXPECT_FALSE(db.outcome_unknown());

    killer = kill_soon();
    db.set_query("SELECT SLEEP(1), 'answered'");
    auto result = db.get_result();
    killer.join();
    EXPECT_FALSE(db.has_error_occurred());
    EXPECT_FALSE(db.outcome_unknown());
    EXPECT_EQ(log.waits, std::vector<int>{1});
    ASSERT_FALSE(result->is_off());
    EXPECT_EQ(result->item(2), "answered");
}

// A statement the server refused for what it says fails at once: sent
// once, no please-wait, no wait, and the server's error stays readable.
TEST_F(CONNECTION, statement_refused_for_its_content_is_not_resent) {
    MYSQL_DB db;
    RETRY_LOG log;
    log.attach(db);
    db.login(test_db::socket_settings());
    run(db, "CREATE TABLE refusing (id INT PRIMARY KEY, v VARCHAR(3))");
    run(db, "INSERT INTO refusing SET id=1, v='a'");
    run(db, "CREATE TRIGGER refusing_check BEFORE UPDATE ON refusing FOR EACH ROW "
            "IF NEW.v = 'no' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'not with no'; END IF");
    struct CASE {
        const char* statement;
        int error;
        const char* message_part;
    };
    const CASE cases[] = {
        {"SELEC 1", 1064, "syntax"},
        {"SELECT no_such_column FROM refusing", 1054, "no_such_column"},
        {"INSERT INTO no_such_table SET v=1", 1146, "no_such_table"},
        {"INSERT INTO refusing SET id=1, v='b'", 1062, "Duplicate"},
        {"UPDATE refusing SET v='abcd' WHERE id=1", 1406, "too long"},
        {"UPDATE refusing SET v='no' WHERE id=1", 1644, "not with no"},
    };
    const int please_waits_of_login = log.please_wait_calls;
    for (const CASE& c : cases) {
        db.set_query(c.statement);
        db.execute();
        EXPECT_TRUE(db.has_error_occurred()) << c.statement;
        EXPECT_FALSE(db.outcome_unknown()) << c.statement;
        EXPECT_EQ(db.error_no(), c.error) << c.statement;
        EXPECT_NE(db.error_msg().find(c.message_part), std::string::npos) << db.error_msg();
    }
    EXPECT_TRUE(log.waits.empty());
    EXPECT_EQ(log.please_wait_calls, please_waits_of_login);
    EXPECT_EQ(first_cell(db, "SELECT v FROM refusing"), "a");
    EXPECT_EQ(db.error_msg(), "0 ()");  // a success clears the kept error
    EXPECT_TRUE(db.is_connected());
    EXPECT_EQ(db.no_of_reconnection_attempts(), 0);
}

// The failures as an error box tells them: a link that broke and a
// statement the server refused are each said in German before the
// connection's text (a server that is not there: above).
TEST_F(CONNECTION, a_broken_link_and_a_refused_statement_are_said_in_german_first) {
    MYSQL_DB db;
    db.login(test_db::socket_settings());
    db.set_query("SELECT * FROM no_such_table");
    db.execute();
    EXPECT_EQ(db.error_no(), 1146);
    EXPECT_EQ(db_error::for_user(db),
              "Die Datenbank hat die Anweisung abgelehnt.\nMeldung der Datenbanksoftware: " + db.error_msg());
    // In a transaction the link is not made again: the statement after the
    // session was ended fails.
    db.set_transaction_open(true);
    test_db::admin_execute("KILL CONNECTION " + std::to_string(db.thread_id()));
    db.set_query("SELECT 1");
    db.execute();
    ASSERT_TRUE(db.has_error_occurred());
    EXPECT_EQ(db_error::for_user(db),
              "Die Verbindung zur Datenbank ist unterbrochen.\nMeldung der Datenbanksoftware: " + db.error_msg());
    db.set_transaction_open(false);
}

// An UPDATE counts the rows it matched, changed or not: the same values
// again are a success, a row that is gone is none.
TEST_F(CONNECTION, update_counts_matched_rows) {
    MYSQL_DB db;
    db.login(test_db::socket_settings());
    run(db, "CREATE TABLE matched (id INT PRIMARY KEY, v INT)");
    run(db, "INSERT INTO matched SET id=1, v=5");
    run(db, "UPDATE matched SET v=5 WHERE id=1");
    EXPECT_EQ(db.affected_rows(), 1);
    run(db, "UPDATE matched SET v=6 WHERE id=2");
    EXPECT_EQ(db.affected_rows(), 0);
}

TEST_F(CONNECTION, statements_in_sequence_and_answers_replaced) {
    MYSQL_DB db;
    db.login(test_db::socket_settings());
    run(db, "CREATE TABLE seq (id INT AUTO_INCREMENT PRIMARY KEY, v INT)");
    // A SELECT run with execute alone must not block the next statement.
    run(db, "SELECT * FROM seq");
    run(db, "INSERT INTO seq SET v=10");
    EXPECT_EQ(db.last_insert_id(), 1);
    EXPECT_EQ(db.affected_rows(), 1);
    run(db, "INSERT IGNORE INTO seq SET id=1, v=11");
    EXPECT_EQ(db.affected_rows(), 0);
    EXPECT_EQ(db.last_insert_id(), 0);

    db.set_query("SELECT v FROM seq");
    std::shared_ptr<RDB_RESULT> first = db.get_result();
    db.set_query("INSERT INTO seq SET v=20");
    db.execute();
    EXPECT_FALSE(db.has_error_occurred());
    db.set_query("SELECT v FROM seq ORDER BY v");
    std::shared_ptr<RDB_RESULT> second = db.get_result();
    EXPECT_EQ(db.data(), second);
    // A reader that still holds the earlier answer can go on reading it.
    EXPECT_EQ(first->row_count(), 1);
    EXPECT_EQ(first->item(1), "10");
    EXPECT_EQ(second->column(1), (std::vector<std::string>{"10", "20"}));
}

TEST_F(CONNECTION, failed_select_gives_an_empty_answer) {
    MYSQL_DB db;
    RETRY_LOG log;
    log.attach(db);
    db.login(test_db::socket_settings());
    db.set_query("SELECT * FROM no_such_table");
    auto result = db.get_result();
    EXPECT_TRUE(db.has_error_occurred());
    EXPECT_FALSE(result->data_exist());
    EXPECT_FALSE(result->failed());
    EXPECT_TRUE(result->is_off());
}

TEST_F(CONNECTION, escaping_follows_the_live_connection) {
    MYSQL_DB db;
    db.login(test_db::socket_settings());
    EXPECT_EQ(db.encode_string("O'Neil \"\\\""), "O\\'Neil \\\"\\\\\\\"");
    EXPECT_THROW(db.encode_string(""), CONTRACT_VIOLATION);
}

}  // namespace
