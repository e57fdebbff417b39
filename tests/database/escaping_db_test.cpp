// Text and byte values written as SQL literals come back unchanged, also when
// the server's global sql_mode has NO_BACKSLASH_ESCAPES.
#include "database/mysql_db.h"
#include "database/rdb_result.h"
#include "database/sql_literal.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The name only labels a failed comparison. The value is a std::string, not a C string, because it
// may contain zero bytes.
struct ROUND_TRIP {
    const char* name;
    std::string value;
};

const std::vector<ROUND_TRIP>& texts() {
    // Built on the first call and kept, so the returned reference stays valid. The "nul" entry
    // needs its s suffix: "a\0b"s has three bytes, while a plain literal converted to std::string
    // would stop after "a".
    static const std::vector<ROUND_TRIP> cases = {
        {"quote", "O'Neil's"},
        {"double_quote", "say \"hi\""},
        {"backslash", "C:\\brillen\\"},
        {"quote_then_trailing_backslash", "x'\\"},
        {"nul", "a\0b"s},
        {"line_feed", "line\nnext"},
        {"carriage_return", "line\r\n"},
        {"ctrl_z", "end\x1a"},
        {"umlauts", "Größe Müller Äöü ß €"},
        {"sql_like", "'; DROP TABLE values_kept; --"},
        {"percent_and_underscore", "50%_off"},
        {"empty", ""},
    };
    return cases;
}

std::string all_bytes() {
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes + bytes;  // twice, so that every pair of neighbours also occurs
}

// Every test here runs twice; the parameter says whether the server's global sql_mode gets
// NO_BACKSLASH_ESCAPES for the test.
class ESCAPING : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        STUDIO_REQUIRE_TEST_DB();
        // Kept for TearDown, which runs even when SetUp is left early. The flag is still false if
        // that happens before this line, so nothing is undone that was not done.
        no_backslash_escapes_ = GetParam();
        if (no_backslash_escapes_) {
            // This must precede the login, because a new session takes its sql_mode from the
            // global one.
            test_db::admin_execute("SET GLOBAL sql_mode=CONCAT(@@GLOBAL.sql_mode, ',NO_BACKSLASH_ESCAPES')");
        }
        db_ = std::make_unique<MYSQL_DB>();
        db_->login(test_db::socket_settings());
        ASSERT_TRUE(db_->is_connected()) << db_->error_msg();
        run("CREATE TABLE IF NOT EXISTS values_kept (id INT AUTO_INCREMENT PRIMARY KEY, t TEXT, b LONGBLOB)");
    }

    void TearDown() override {
        db_.reset();
        if (no_backslash_escapes_) {
            // Commas are put around the list so that the mode matches as a whole word in any
            // position: "A,NO_BACKSLASH_ESCAPES" becomes ",A,NO_BACKSLASH_ESCAPES,", then ",A,",
            // and trimming leaves "A".
            test_db::admin_execute(
                "SET GLOBAL sql_mode=TRIM(BOTH ',' FROM REPLACE(CONCAT(',',@@GLOBAL.sql_mode,','),"
                "',NO_BACKSLASH_ESCAPES,',','))");
        }
    }

    // A failed ASSERT leaves only this helper; the caller goes on. The statement is cut to 200
    // characters to keep the message readable.
    void run(const std::string& statement) {
        db_->set_query(statement);
        db_->execute();
        ASSERT_FALSE(db_->has_error_occurred()) << statement.substr(0, 200) << ": " << db_->error_msg();
    }

    // Stores the value in the given column and reads it back.
    std::string round_trip(const std::string& column, const std::string& value) {
        db_->reset_query();
        db_->set_table_name("values_kept");
        db_->set_value_pairs({{column, sql::text_literal(*db_, value)}});
        db_->form_insert_query();
        db_->execute();
        EXPECT_FALSE(db_->has_error_occurred()) << db_->error_msg();
        // Taken before the next statement. The table is kept between tests and gathers rows, so
        // the id is what finds the row just written.
        long id = db_->last_insert_id();
        db_->reset_query();
        db_->set_table_name("values_kept");
        db_->set_field_name(column);
        db_->set_equality_condition("id=" + sql::integer_literal(id));
        db_->form_simple_query();
        auto result = db_->get_result();
        // A missing row gives a marker text that equals none of the test values, so it can't pass
        // for an empty text.
        if (result->is_off()) return "<no row>";
        return result->item(1);
    }

    bool no_backslash_escapes_ = false;
    std::unique_ptr<MYSQL_DB> db_;
};

TEST_P(ESCAPING, session_mode_never_has_no_backslash_escapes) {
    db_->set_query("SELECT @@SESSION.sql_mode, @@GLOBAL.sql_mode");
    auto result = db_->get_result();
    ASSERT_FALSE(result->is_off());
    EXPECT_EQ(result->item(1).find("NO_BACKSLASH_ESCAPES"), std::string::npos) << result->item(1);
    // Confirms that SetUp really changed the server, without which the "true" runs would prove
    // nothing.
    EXPECT_EQ(result->item(2).find("NO_BACKSLASH_ESCAPES") != std::string::npos, no_backslash_escapes_);
}

TEST_P(ESCAPING, texts_survive_the_round_trip) {
    for (const ROUND_TRIP& text : texts()) {
        EXPECT_EQ(round_trip("t", text.value), text.value) << text.name;
    }
}

TEST_P(ESCAPING, every_byte_value_survives_in_a_blob) {
    std::string bytes = all_bytes();
    // All byte values go only into the BLOB column, as a TEXT column has a character set and many
    // of these sequences, such as 0x80 0x81, are not valid UTF-8.
    EXPECT_EQ(round_trip("b", bytes), bytes);
    for (const ROUND_TRIP& text : texts()) {
        EXPECT_EQ(round_trip("b", text.value), text.value) << text.name;
    }
}

TEST_P(ESCAPING, escaped_text_stays_one_literal) {
    // The value ends in a backslash. If that escaped the closing quote, the literal would run on
    // into ", 'next'"; two separate fields show that it ended in the right place.
    std::string statement = "SELECT " + sql::text_literal(*db_, "x'\\") + ", 'next'";
    db_->set_query(statement);
    auto result = db_->get_result();
    ASSERT_FALSE(db_->has_error_occurred()) << db_->error_msg();
    ASSERT_EQ(result->field_count(), 2);
    EXPECT_EQ(result->item(1), "x'\\");
    EXPECT_EQ(result->item(2), "next");
}

INSTANTIATE_TEST_SUITE_P(server_mode, ESCAPING, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "no_backslash_escapes" : "default"; });

}  // namespace
