// Storing the customer's master record in table kunde: a new customer is
// inserted and takes the id the database gave it, a known one is updated,
// void texts stay out of the statement, and every value comes back as it
// was typed.
#include "customer_db_fixture.h"

namespace {

using KUNDE_STORE = CUSTOMER_DB;

TEST_F(KUNDE_STORE, NewCustomerIsInsertedThenUpdated) {
    KUNDE k;
    k.make_stammdaten(db);
    B_KUNDE& row = k.stammdaten()->kunde();
    row.set_name("Anna", "O'Neil \\ Berg");
    row.set_place("12345", "Köln");
    row.set_street("Ringstraße", "7a");
    row.set_anreden("Frau", "Sehr geehrte Frau");
    row.set_kundennr("K-1");
    row.set_tel("");  // typed empty: written as ''
    // e-mail never given: left out, the column keeps its default (NULL)
    row.set_left_eye("-1.25", "-0.5", "175", "31.5", "0");
    row.set_right_eye("2", "0,5", "", "32", "1.75");
    k.store();
    EXPECT_FALSE(k.stammdaten()->has_error_occurred()) << db.query() << ": " << db.error_msg();
    ASSERT_TRUE(row.is_known());
    const std::string where = " FROM kunde WHERE id=" + std::to_string(row.id());
    EXPECT_EQ(cell("SELECT name" + where), "O'Neil \\ Berg");
    EXPECT_EQ(cell("SELECT vorname" + where), "Anna");
    EXPECT_EQ(cell("SELECT ort" + where), "Köln");
    EXPECT_EQ(cell("SELECT tel" + where), "");
    EXPECT_EQ(cell("SELECT email" + where), "<null>");
    EXPECT_EQ(cell("SELECT passwort" + where), "<null>");
    EXPECT_EQ(cell("SELECT CONCAT_WS(' ', l_sphere, l_cyl, l_a, l_pd, l_add)" + where), "-1.25 -0.5 175 31.5 0");
    EXPECT_EQ(cell("SELECT CONCAT_WS(' ', r_sphere, r_cyl, r_a, r_pd, r_add)" + where), "2 0 0 32 1.75");
    EXPECT_NE(cell("SELECT angelegt_am" + where), "<null>");

    // A second store of the known customer changes the row, adds none.
    const int id = row.id();
    row.set_email("anna@example.org");
    row.set_tel(std::nullopt);  // left out: the stored '' stays
    k.store();
    EXPECT_FALSE(k.stammdaten()->has_error_occurred()) << db.error_msg();
    EXPECT_EQ(row.id(), id);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM kunde"), "1");
    EXPECT_EQ(cell("SELECT email" + where), "anna@example.org");
    EXPECT_EQ(cell("SELECT tel" + where), "");
}

// The next customer on the same portrait is a new row, not an update.
TEST_F(KUNDE_STORE, RemakeStoresANewCustomer) {
    KUNDE k;
    k.make_stammdaten(db);
    k.stammdaten()->kunde().set_name("Anna", "Berg");
    k.store();
    const int first = k.stammdaten()->kunde().id();
    ASSERT_GT(first, 0);
    k.remake();
    k.stammdaten()->kunde().set_name("Bert", "Cramer");
    k.store();
    EXPECT_NE(k.stammdaten()->kunde().id(), first);
    EXPECT_EQ(cell("SELECT GROUP_CONCAT(name ORDER BY id) FROM kunde"), "Berg,Cramer");
}

// A row read back from the table equals the row that was stored.
TEST_F(KUNDE_STORE, RowFromAResultRow) {
    const int id = new_kunde("Anna", "Berg", "K-7");
    db.set_query("SELECT * FROM kunde WHERE id=" + std::to_string(id));
    auto answer = db.get_result();
    ASSERT_FALSE(answer->is_off());
    const B_KUNDE row(*answer);
    EXPECT_EQ(row.id(), id);
    EXPECT_EQ(row.name, "Berg");
    EXPECT_EQ(row.vorname, "Anna");
    EXPECT_EQ(row.kundennr, "K-7");
    EXPECT_EQ(row.email, "");  // NULL arrives as the empty text
    EXPECT_TRUE(row.zeitstempel.has_value());
    EXPECT_FALSE(row.zeitstempel->empty());
}

}  // namespace
