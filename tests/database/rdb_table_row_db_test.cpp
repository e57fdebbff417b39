// Table rows against the throwaway server: INSERT IGNORE and UPDATE of the
// whole row, one-column writes of images, filling from a joined result, and
// the failures a write can meet.
#include "database/rdb_table_row.h"
#include "database/sql_literal.h"
#include "fixture_db.h"
#include "settings/contract.h"

#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using fixture::B_ARTIKEL;
using fixture::B_MARKE;
using fixture::H_ARTIKEL;
using fixture::H_MARKE;

using TABLE_ROW = FIXTURE_DB;

std::string all_byte_values() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST_F(TABLE_ROW, insert_gives_the_new_id_and_writes_only_the_set_columns) {
    B_MARKE marke;
    marke.name = "Acme";
    marke.angelegt_am = "2001-01-01 00:00:00";  // filled by the database, never written
    marke.logo = "bytes";                         // images go by store_field
    EXPECT_FALSE(marke.is_known());
    marke.store(db);
    EXPECT_FALSE(marke.has_error_occurred()) << db.error_msg();
    EXPECT_EQ(db.query(), "INSERT IGNORE INTO marke SET name='Acme'");
    ASSERT_TRUE(marke.is_known());
    EXPECT_EQ(cell("SELECT name FROM marke WHERE id=" + std::to_string(marke.id())), "Acme");
    EXPECT_EQ(cell("SELECT logo FROM marke"), "<null>");
    EXPECT_NE(cell("SELECT angelegt_am FROM marke"), "2001-01-01 00:00:00");
}

TEST_F(TABLE_ROW, update_of_a_known_row_names_every_storable_column_in_id_order) {
    int marke_id = new_marke("Acme");
    B_ARTIKEL artikel;
    artikel.set_id(7);
    artikel.marke_id = marke_id;
    artikel.bezeichnung = "Brille";
    artikel.preis = 12.5f;
    artikel.vorraetig = true;
    artikel.angelegt_am = "2001-01-01 00:00:00";
    artikel.bild = "bytes";
    run("INSERT INTO artikel SET id=7");
    artikel.store(db);
    EXPECT_FALSE(artikel.has_error_occurred()) << db.error_msg();
    EXPECT_EQ(db.query(), "UPDATE artikel SET marke_id=" + std::to_string(marke_id) +
                              ",bezeichnung='Brille',preis=12.5,vorraetig=1 WHERE id=7");
    EXPECT_EQ(cell("SELECT CONCAT(bezeichnung, '/', preis, '/', vorraetig) FROM artikel WHERE id=7"), "Brille/12.5/1");
    EXPECT_EQ(cell("SELECT bild FROM artikel WHERE id=7"), "<null>");
}

// A text never given is left out (the database default or the stored value
// stays); a text given as empty is written as ''.
TEST_F(TABLE_ROW, void_text_is_left_out_and_empty_text_is_written) {
    B_MARKE marke;
    marke.name = "Acme";
    marke.store(db);
    EXPECT_EQ(cell("SELECT notiz FROM marke"), "<null>");
    marke.notiz = "";
    marke.store(db);
    EXPECT_EQ(db.query(), "UPDATE marke SET name='Acme',notiz='' WHERE id=" + std::to_string(marke.id()));
    EXPECT_EQ(cell("SELECT COUNT(*) FROM marke WHERE notiz = ''"), "1");
    marke.notiz.reset();
    marke.name = "Acme AG";
    marke.store(db);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM marke WHERE notiz = '' AND name = 'Acme AG'"), "1");
}

// A quote and a trailing backslash must not end the literal early: the
// next column's value stays its own.
TEST_F(TABLE_ROW, texts_that_could_break_a_literal_round_trip) {
    const std::string tricky[] = {"O'Brien\\", "\\", "'", "a\"b", std::string("nul\0byte", 8), "line\nfeed\r\x1a",
                                  "ümlaut ß €", "x', notiz='gotcha"};
    for (const std::string& text : tricky) {
        B_MARKE marke;
        marke.name = text;
        marke.notiz = "after";
        marke.store(db);
        ASSERT_FALSE(marke.has_error_occurred()) << db.query() << ": " << db.error_msg();
        std::string where = " FROM marke WHERE id=" + std::to_string(marke.id());
        EXPECT_EQ(cell("SELECT name" + where), text);
        EXPECT_EQ(cell("SELECT notiz" + where), "after");
    }
}

TEST_F(TABLE_ROW, image_column_of_every_byte_value_round_trips) {
    B_MARKE marke;
    marke.name = "Acme";
    marke.store(db);
    marke.logo = all_byte_values();
    marke.store_field(db, H_MARKE::id_logo);
    EXPECT_FALSE(marke.has_error_occurred()) << db.error_msg();
    EXPECT_EQ(cell("SELECT logo FROM marke"), all_byte_values());

    const std::string bytes = all_byte_values();
    std::string reversed(bytes.rbegin(), bytes.rend());
    marke.store_binary_string(db, reversed, H_MARKE::id_logo);
    EXPECT_EQ(cell("SELECT logo FROM marke"), reversed);

    std::istringstream file(all_byte_values() + all_byte_values());
    file.ignore(256);  // from the file's current position on
    marke.store_binary_file(db, file, H_MARKE::id_logo);
    EXPECT_EQ(cell("SELECT logo FROM marke"), all_byte_values());
}

TEST_F(TABLE_ROW, one_column_writes_need_a_known_row) {
    B_MARKE marke;
    marke.notiz = "x";
    EXPECT_THROW(marke.store_field(db, H_MARKE::id_notiz), CONTRACT_VIOLATION);
    EXPECT_THROW(marke.set_id(0), CONTRACT_VIOLATION);
    EXPECT_THROW(marke.set_parent_id(0), CONTRACT_VIOLATION);
}

// INSERT IGNORE skips a duplicate key without an error from the server; the
// row must still count as not written.
TEST_F(TABLE_ROW, duplicate_unique_key_is_a_visible_failure) {
    new_marke("Acme");
    B_MARKE twin;
    twin.name = "ACME";  // the same name under the case-insensitive collation
    twin.notiz = "second";
    twin.store(db);
    EXPECT_TRUE(twin.has_error_occurred());
    EXPECT_FALSE(twin.is_known());
    EXPECT_EQ(twin.id(), 0);
    EXPECT_FALSE(db.has_error_occurred());  // the server saw no error
    EXPECT_EQ(cell("SELECT COUNT(*) FROM marke"), "1");
    // The next write of another row works as before.
    EXPECT_GT(new_marke("Other"), 0);
}

TEST_F(TABLE_ROW, nothing_to_write_sends_nothing_and_reports_it) {
    B_MARKE empty;
    db.set_query("SELECT 1");
    empty.store(db);
    EXPECT_TRUE(empty.has_error_occurred());
    EXPECT_EQ(db.query(), "SELECT 1");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM marke"), "0");
}

TEST_F(TABLE_ROW, refused_statement_is_reported) {
    B_MARKE marke;
    marke.name = "Acme";
    marke.store(db);
    run("DROP TABLE marke");
    db.set_waiter([](int) {});
    marke.notiz = "x";
    marke.store(db);
    EXPECT_TRUE(marke.has_error_occurred());
    B_MARKE fresh;
    fresh.name = "New";
    fresh.store(db);
    EXPECT_TRUE(fresh.has_error_occurred());
    EXPECT_FALSE(fresh.is_known());
}

TEST_F(TABLE_ROW, filling_from_a_joined_result_takes_only_the_own_tables_cells) {
    int marke_id = new_marke("Acme", "notiz");
    new_artikel(marke_id, "Brille", 99.5f);
    db.set_query("SELECT marke.id, marke.name, artikel.id, artikel.bezeichnung, artikel.preis, artikel.marke_id, "
                 "1 AS name FROM marke, artikel WHERE artikel.marke_id = marke.id");
    auto answer = db.get_result();
    B_MARKE marke;
    marke.put_fields(*answer);
    B_ARTIKEL artikel;
    artikel.put_fields(*answer);
    EXPECT_EQ(marke.id(), marke_id);
    EXPECT_EQ(marke.name, "Acme");
    EXPECT_EQ(marke.notiz, std::nullopt);
    EXPECT_TRUE(artikel.is_known());
    EXPECT_EQ(artikel.bezeichnung, "Brille");
    EXPECT_FLOAT_EQ(artikel.preis, 99.5f);
    EXPECT_EQ(artikel.parent_id(), marke_id);
    EXPECT_EQ(answer->current_row_index(), 1);  // the cursor did not move

    artikel.put("x", "keine_spalte");  // no such column: ignored
    EXPECT_EQ(artikel.bezeichnung, "Brille");
    EXPECT_THROW(marke.parent_id(), CONTRACT_VIOLATION);  // marke has no foreign key
}

TEST_F(TABLE_ROW, text_forms) {
    B_MARKE marke;
    marke.name = "123456789012345678901";
    EXPECT_EQ(marke.item_short(H_MARKE::id_name), "12345678901234567890...");
    marke.name = "12345678901234567890";
    EXPECT_EQ(marke.item_short(H_MARKE::id_name), "12345678901234567890");
    marke.name = "äöü";
    EXPECT_EQ(marke.item_out(H_MARKE::id_name), "äöü");
    EXPECT_EQ(marke.item(99), RDB_VALUE::none());
    EXPECT_EQ(marke.item(H_MARKE::id_name).literal(db), "'äöü'");
}

// The connection counts matched rows: storing the same values again is a
// success; a row deleted meanwhile makes the update fail, whole row and
// one column alike.
TEST_F(TABLE_ROW, update_of_a_deleted_row_fails) {
    B_MARKE marke;
    marke.name = "Acme";
    marke.store(db);
    ASSERT_TRUE(marke.is_known());
    marke.store(db);
    EXPECT_FALSE(marke.has_error_occurred()) << db.error_msg();
    marke.store_field(db, H_MARKE::id_name);
    EXPECT_FALSE(marke.has_error_occurred()) << db.error_msg();

    run("DELETE FROM marke");
    marke.notiz = "x";
    marke.store(db);
    EXPECT_TRUE(marke.has_error_occurred());
    EXPECT_FALSE(marke.outcome_unknown());
    marke.store_field(db, H_MARKE::id_notiz);
    EXPECT_TRUE(marke.has_error_occurred());
    EXPECT_EQ(cell("SELECT COUNT(*) FROM marke"), "0");
}

// A text that is not UTF-8 would be changed by the server ("?" for each
// bad byte): it is refused and nothing is sent, insert and update alike.
TEST_F(TABLE_ROW, text_that_is_not_utf8_is_refused_before_sending) {
    B_MARKE marke;
    marke.name = "M\xFCller";  // Windows-1252
    db.set_query("SELECT 1");
    marke.store(db);
    EXPECT_TRUE(marke.has_error_occurred());
    EXPECT_EQ(marke.refused_column(), H_MARKE::id_name);
    EXPECT_FALSE(marke.is_known());
    EXPECT_EQ(db.query(), "SELECT 1");

    marke.name = "Müller";
    marke.store(db);
    ASSERT_FALSE(marke.has_error_occurred()) << db.error_msg();
    EXPECT_EQ(marke.refused_column(), 0);
    marke.notiz = "Gr\xFC\xDF" "e";
    db.set_query("SELECT 1");
    marke.store(db);
    EXPECT_TRUE(marke.has_error_occurred());
    EXPECT_EQ(marke.refused_column(), H_MARKE::id_notiz);
    marke.store_field(db, H_MARKE::id_notiz);
    EXPECT_TRUE(marke.has_error_occurred());
    EXPECT_EQ(db.query(), "SELECT 1");
    EXPECT_EQ(cell("SELECT CONCAT(name, '/', IFNULL(notiz, '-')) FROM marke"), "Müller/-");
    // Image bytes are no text: any byte goes.
    marke.store_binary_string(db, all_byte_values(), H_MARKE::id_logo);
    EXPECT_FALSE(marke.has_error_occurred()) << db.error_msg();
}

// The session ends while the INSERT runs: the row cannot know whether it
// was stored, stays new and says so; the statement is not sent again.
TEST_F(TABLE_ROW, write_whose_answer_was_lost_has_an_unknown_outcome) {
    run("CREATE TRIGGER marke_slow BEFORE INSERT ON marke FOR EACH ROW SET NEW.notiz = CONCAT(SLEEP(3), 'slow')");
    const unsigned long session = db.thread_id();
    std::thread killer([session] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        test_db::admin_execute("KILL CONNECTION " + std::to_string(session));
    });
    std::vector<int> waits;
    db.set_waiter([&waits](int seconds) { waits.push_back(seconds); });
    B_MARKE marke;
    marke.name = "Acme";
    marke.store(db);
    killer.join();
    EXPECT_TRUE(marke.has_error_occurred());
    EXPECT_TRUE(marke.outcome_unknown());
    EXPECT_FALSE(marke.is_known());
    EXPECT_TRUE(waits.empty());
    const std::string stored = cell("SELECT COUNT(*) FROM marke");
    EXPECT_TRUE(stored == "0" || stored == "1") << stored;
}

}  // namespace
