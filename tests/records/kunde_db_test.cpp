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

// The password column is read with the customer but never written back,
// so no statement (which a debug switch could print) carries it.
TEST_F(KUNDE_STORE, SavedCustomerStatementHoldsNoPassword) {
    run("INSERT INTO kunde SET id=5, name='Berg', passwort='Geheim-42'");
    db.set_query("SELECT * FROM kunde WHERE id=5");
    KUNDEN_RDBO record(db);
    record.set_kunde(B_KUNDE(*db.get_result()));
    ASSERT_EQ(record.kunde().passwort, "Geheim-42");
    record.kunde().set_tel("0221 123");
    record.store();
    EXPECT_FALSE(record.has_error_occurred()) << db.error_msg();
    EXPECT_EQ(db.query().find("Geheim"), std::string::npos) << db.query();
    EXPECT_EQ(db.query().find("passwort"), std::string::npos) << db.query();
    EXPECT_EQ(cell("SELECT CONCAT(tel, '/', passwort) FROM kunde WHERE id=5"), "0221 123/Geheim-42");

    KUNDEN_RDBO fresh(db);
    fresh.kunde().set_name("Anna", "Cramer");
    fresh.kunde().passwort = "Neu-1";
    fresh.store();
    EXPECT_FALSE(fresh.has_error_occurred()) << db.error_msg();
    EXPECT_EQ(db.query().find("Neu-1"), std::string::npos) << db.query();
    EXPECT_EQ(cell("SELECT passwort FROM kunde WHERE name='Cramer'"), "<null>");
}

// A name the column cannot hold as it is (too long, or Windows-1252 bytes
// that the server would turn into "?") is refused before anything is
// stored: a new customer is not inserted, a known one keeps its name.
TEST_F(KUNDE_STORE, NamesThatDoNotFitAreRefusedInsertAndUpdate) {
    const std::string too_long(256, 'x');
    const std::string windows_1252 = "M\xFCller";
    const std::string too_long_umlauts = std::string(255, 'x') + "\xC3\xBC";
    for (const std::string& name : {too_long, windows_1252, too_long_umlauts}) {
        KUNDEN_RDBO record(db);
        record.kunde().set_name("Anna", name);
        record.store();
        EXPECT_TRUE(record.has_error_occurred()) << name.size();
        EXPECT_EQ(record.kunde().refused_column(), H_KUNDE::id_name);
        EXPECT_FALSE(record.kunde().is_known());
        EXPECT_EQ(cell("SELECT COUNT(*) FROM kunde"), "0");
    }
    const int id = new_kunde("Anna", "Berg");
    for (const std::string& name : {too_long, windows_1252, too_long_umlauts}) {
        KUNDEN_RDBO record(db);
        record.kunde().set_id(id);
        record.kunde().set_name("Anna", name);
        record.kunde().set_tel("0221 123");
        record.store();
        EXPECT_TRUE(record.has_error_occurred()) << name.size();
        EXPECT_EQ(record.kunde().refused_column(), H_KUNDE::id_name);
        EXPECT_EQ(cell("SELECT CONCAT(name, '/', IFNULL(tel, '-')) FROM kunde"), "Berg/-");
    }
    // As wide as the column, in characters, an umlaut counting once.
    std::string widest;
    for (int i = 0; i < 255; ++i) widest += "\xC3\xBC";
    KUNDEN_RDBO record(db);
    record.kunde().set_name("Anna", widest);
    record.store();
    EXPECT_FALSE(record.has_error_occurred()) << db.error_msg();
    EXPECT_EQ(cell("SELECT name FROM kunde WHERE id=" + std::to_string(record.kunde().id())), widest);
}

// The customer was deleted at another workstation: saving the changes
// fails instead of reporting a success that stored nothing.
TEST_F(KUNDE_STORE, UpdateOfADeletedCustomerFails) {
    KUNDE k;
    k.make_stammdaten(db);
    k.stammdaten()->kunde().set_name("Anna", "Berg");
    k.store();
    ASSERT_TRUE(k.stammdaten()->kunde().is_known());
    k.store();  // nothing changed: still a success
    EXPECT_FALSE(k.stammdaten()->has_error_occurred()) << db.error_msg();
    run("DELETE FROM kunde");
    k.stammdaten()->kunde().set_tel("0221 123");
    k.store();
    EXPECT_TRUE(k.stammdaten()->has_error_occurred());
    EXPECT_EQ(cell("SELECT COUNT(*) FROM kunde"), "0");
}

}  // namespace
