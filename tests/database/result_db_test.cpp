// Result cursors, cells, column metadata, views and dumps over real answers.
#include "database/mysql_db.h"
#include "database/mysql_result.h"
#include "settings/contract.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using strings = std::vector<std::string>;

// The tables are made once for the suite over a connection of their own; each test then logs in
// through db_ and reads by answer(). The rows of Kunde are shared, so a test that changes them has
// to put them back.
class RESULT : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!test_db::configured()) return;
        MYSQL_DB db;
        db.login(test_db::socket_settings());
        for (const char* statement : {
                 "CREATE TABLE Kunde (ID INT PRIMARY KEY, Name VARCHAR(40), Vorname VARCHAR(40), Bild BLOB)",
                 "INSERT INTO Kunde VALUES (1,'Müller','Anna',NULL),(2,'Schmidt','',NULL),(3,NULL,'Jörg',NULL),"
                 "(4,'Weber','Eva',NULL),(5,'Koch','Max',NULL)",
                 "CREATE TABLE leer (a INT, b TEXT)",
             }) {
            db.set_query(statement);
            db.execute();
            // ASSERT leaves the function, so nothing is sent after a failed statement; the INSERT
            // needs the table created before it.
            ASSERT_FALSE(db.has_error_occurred()) << statement << ": " << db.error_msg();
        }
    }

    void SetUp() override {
        STUDIO_REQUIRE_TEST_DB();
        db_.login(test_db::socket_settings());
        ASSERT_TRUE(db_.is_connected()) << db_.error_msg();
    }

    std::shared_ptr<MYSQL_RESSTORED> answer(const std::string& statement) {
        db_.set_query(statement);
        auto result = std::dynamic_pointer_cast<MYSQL_RESSTORED>(db_.get_result());
        // EXPECT, because ASSERT compiles only in functions that return void.
        EXPECT_FALSE(db_.has_error_occurred()) << statement << ": " << db_.error_msg();
        return result;
    }

    MYSQL_DB db_;
};

// Looks for the tag in the exception's text, so a test proves which precondition was broken, not
// merely that one was. An exception of another type is not caught here and fails the test.
template <class ACTION>
void expect_violation(ACTION action, const std::string& tag) {
    try {
        action();
        ADD_FAILURE() << "no contract violation, expected " << tag;
    } catch (const CONTRACT_VIOLATION& violation) {
        EXPECT_NE(std::string(violation.what()).find(tag), std::string::npos) << violation.what();
    }
}

TEST_F(RESULT, first_row_is_current_at_once_and_cursor_walks_to_the_end) {
    auto r = answer("SELECT ID, Name FROM Kunde ORDER BY ID");
    EXPECT_TRUE(r->data_exist());
    EXPECT_EQ(r->field_count(), 2);
    EXPECT_EQ(r->row_count(), 5);
    EXPECT_FALSE(r->is_off());
    EXPECT_EQ(r->current_row_index(), 1);
    EXPECT_EQ(r->current_col_index(), 1);
    EXPECT_EQ(r->item(1), "1");
    EXPECT_EQ(r->item(2), "Müller");
    for (int row = 2; row <= 5; ++row) {
        r->next_row();
        ASSERT_FALSE(r->is_off());
        EXPECT_EQ(r->current_row_index(), row);
        EXPECT_EQ(r->item(1), std::to_string(row));
    }
    r->next_row();
    EXPECT_TRUE(r->is_off());
    // The index stays on the last row after the cursor has run off, so only is_off() tells the two
    // states apart. A further next_row() is allowed and changes nothing.
    EXPECT_EQ(r->current_row_index(), 5);
    r->next_row();
    EXPECT_TRUE(r->is_off());
    EXPECT_EQ(r->current_row_index(), 5);
    expect_violation([&] { r->item(1); }, "has_current_row");
}

TEST_F(RESULT, null_and_empty_cells_both_read_empty) {
    auto r = answer("SELECT Name, Vorname, Bild FROM Kunde WHERE ID IN (2,3) ORDER BY ID");
    EXPECT_EQ(r->row(), (strings{"Schmidt", "", ""}));
    r->next_row();
    EXPECT_EQ(r->row(), (strings{"", "Jörg", ""}));
}

TEST_F(RESULT, names_tables_and_types_in_lower_case) {
    auto r = answer("SELECT Kunde.ID, Kunde.Name, Kunde.Bild, COUNT(*) AS Anzahl FROM Kunde GROUP BY ID");
    EXPECT_EQ(r->field_name_row(), (strings{"id", "name", "bild", "anzahl"}));
    // A computed column such as COUNT(*) belongs to no table and gets an empty table name.
    EXPECT_EQ(r->table_name_row(), (strings{"kunde", "kunde", "kunde", ""}));
    EXPECT_EQ(r->field_type_row(), (strings{"long", "var_string", "blob", "longlong"}));
    EXPECT_EQ(r->field_declared_length(2), 160);  // 40 characters of up to 4 bytes
    // Müller has six characters but seven bytes, as ü takes two in UTF-8, and so ties with
    // Schmidt.
    EXPECT_EQ(r->field_max_length_present(2), 7);  // bytes: "Schmidt", "Müller"
    EXPECT_EQ(MYSQL_RESULT::type_name(15), "?");
    // Columns count from 1; with four of them, 0 and 5 are the nearest positions outside.
    expect_violation([&] { r->field_name(0); }, "valid_pos");
    expect_violation([&] { r->field_name(5); }, "valid_pos");
}

TEST_F(RESULT, empty_answer_is_off_at_once_but_has_its_columns) {
    auto r = answer("SELECT a, b FROM leer");
    // data_exist() tells that the answer has columns, not that it has rows.
    EXPECT_TRUE(r->data_exist());
    EXPECT_EQ(r->field_count(), 2);
    EXPECT_TRUE(r->is_off());
    EXPECT_EQ(r->current_row_index(), 0);
    EXPECT_EQ(r->row_count(), 0);
    EXPECT_EQ(r->field_name_row(), (strings{"a", "b"}));
    EXPECT_TRUE(r->column(1).empty());
    EXPECT_TRUE(r->matrix().empty());
    expect_violation([&] { r->item(1); }, "has_current_row");
}

TEST_F(RESULT, statement_without_columns_gives_an_empty_result) {
    auto r = answer("UPDATE Kunde SET Name=Name WHERE ID=0");
    EXPECT_FALSE(r->data_exist());
    EXPECT_FALSE(r->failed());
    EXPECT_EQ(r->field_count(), 0);
    EXPECT_TRUE(r->is_off());
    EXPECT_EQ(r->row_count(), 0);
    EXPECT_TRUE(r->field_name_row().empty());
    // With no columns the position is already invalid, so item(1) breaks valid_pos; in an empty
    // answer that has columns the same call breaks has_current_row.
    expect_violation([&] { r->item(1); }, "valid_pos");
    expect_violation([&] { r->next_row(); }, "got_data");
}

TEST_F(RESULT, stored_rows_are_reached_by_number) {
    auto r = answer("SELECT ID, Vorname FROM Kunde ORDER BY ID");
    EXPECT_FALSE(r->is_valid_pos(0));
    EXPECT_TRUE(r->is_valid_pos(1));
    EXPECT_TRUE(r->is_valid_pos(5));
    EXPECT_FALSE(r->is_valid_pos(6));
    // Moves the column cursor off 1 first, so that the check below shows goto_row() setting it
    // back.
    r->next_col();
    r->goto_row(3);
    EXPECT_EQ(r->current_row_index(), 3);
    EXPECT_EQ(r->current_col_index(), 1);
    EXPECT_EQ(r->item(1), "3");
    // finish() stops on the last row, not behind it; one more step turns the cursor off, and
    // start() brings it back from there.
    r->finish();
    EXPECT_EQ(r->current_row_index(), 5);
    EXPECT_EQ(r->item(1), "5");
    r->next_row();
    EXPECT_TRUE(r->is_off());
    r->start();
    EXPECT_EQ(r->item(2), "Anna");
    expect_violation([&] { r->goto_row(6); }, "valid_pos");
}

TEST_F(RESULT, column_cursor) {
    auto r = answer("SELECT ID, Name, Vorname FROM Kunde WHERE ID=1");
    EXPECT_FALSE(r->col_is_off());
    std::string cells;
    for (r->start_col(); !r->col_is_off(); r->next_col()) cells += r->curr_item() + ";";
    EXPECT_EQ(cells, "1;Müller;Anna;");
    // Unlike the row index, the column index does run one past the end: 4 for three columns.
    EXPECT_EQ(r->current_col_index(), 4);
    EXPECT_TRUE(r->col_is_off());
}

TEST_F(RESULT, column_and_matrix_consume_the_rows) {
    auto r = answer("SELECT ID FROM Kunde WHERE ID<5 ORDER BY ID");
    // column() reads from the current row to the end and leaves the cursor off, so a second call
    // finds no rows and returns an empty list instead of throwing.
    EXPECT_EQ(r->column(1), (strings{"1", "2", "3", "4"}));
    EXPECT_TRUE(r->is_off());
    EXPECT_TRUE(r->column(1).empty());

    auto m = answer("SELECT ID, Name, Vorname FROM Kunde WHERE ID IN (4,5) ORDER BY ID");
    EXPECT_EQ(m->matrix(), (std::vector<strings>{{"4", "Weber", "Eva"}, {"5", "Koch", "Max"}}));
    EXPECT_TRUE(m->is_off());
}

TEST_F(RESULT, blob_bytes_come_back_exactly) {
    // The length is given because the first zero byte would otherwise end the string. 17 covers
    // the sixteen bytes written and the literal's closing zero, so a zero at the very end must
    // survive too.
    std::string jpeg_like("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\0\0\xff\xd9", 17);
    db_.set_query("UPDATE Kunde SET Bild=" + std::string("'") + db_.encode_string(jpeg_like) + "' WHERE ID=5");
    db_.execute();
    ASSERT_FALSE(db_.has_error_occurred()) << db_.error_msg();
    auto r = answer("SELECT Bild FROM Kunde WHERE ID=5");
    EXPECT_EQ(r->item(1), jpeg_like);
    // Sets the shared row back to what SetUpTestSuite stored.
    db_.set_query("UPDATE Kunde SET Bild=NULL WHERE ID=5");
    db_.execute();
}

TEST_F(RESULT, row_form_dump) {
    auto r = answer("SELECT Name, Vorname FROM Kunde WHERE ID=2");
    EXPECT_EQ(r->head_out(), "| kunde.name | kunde.vorname | ");
    // An empty cell is shown as a dash in row form.
    EXPECT_EQ(r->this_row_out(), "|Schmidt|-|");

    // Cells are cut after 37 characters, not bytes: 38 ä (76 bytes) become 37 and three dots,
    // while 37 b stay whole.
    auto longer = answer("SELECT REPEAT('ä', 38), REPEAT('b', 37)");
    EXPECT_EQ(longer->this_row_out(), "|" + [] {
        std::string s;
        for (int i = 0; i < 37; ++i) s += "ä";
        return s;
    }() + "...|" + std::string(37, 'b') + "|");

    auto two = answer("SELECT Name FROM Kunde WHERE ID IN (4,5) ORDER BY ID");
    EXPECT_EQ(two->out(), "| kunde.name | \n\n|Weber|\t\n|Koch|\t\n");
    // out() walks through the rows, so the result is used up afterwards.
    EXPECT_TRUE(two->is_off());

    // A quote escapes to two characters; the line keeps its length.
    auto quoted = answer("SELECT 'a''b' AS q");
    // Unescaped, the line |a'b| has five characters; with the backslash added, five characters
    // reach only to the b and the closing bar drops out. The head starts with a dot because the
    // table name is empty.
    EXPECT_EQ(quoted->out(), "| .q | \n\n|a\\'b\t\n");
}

TEST_F(RESULT, column_form_dump_pads_with_tabs) {
    auto r = answer("SELECT 'x' AS name, 'abcdefg' AS vorname7, '' AS leer, REPEAT('z', 40) AS n23456789012345");
    r->set_column_form();
    EXPECT_EQ(r->shift_str(), "\n");
    // With tab stops every 8 characters, names fill 24 columns and values 48. "|name" takes 5 and
    // needs three tabs, "|vorname7" takes 9 and needs two; "|x" needs six. The empty column leer
    // gets no line at all.
    EXPECT_EQ(r->this_row_out(), "|"
                                 "\n|name\t\t\t|x\t\t\t\t\t\t|"
                                 "\n|vorname7\t\t|abcdefg\t\t\t\t\t|"
                                 "\n|n23456789012345\t|" +
                                     std::string(37, 'z') + "...\t|");
    auto empty = answer("SELECT '' AS a, NULL AS b");
    empty->set_column_form();
    // With every cell empty only the leading bar is left. The dump does not move the cursor, so
    // the same row can be shown again in row form.
    EXPECT_EQ(empty->this_row_out(), "|");
    empty->set_row_form();
    EXPECT_EQ(empty->this_row_out(), "|-|-|");
}

}  // namespace
