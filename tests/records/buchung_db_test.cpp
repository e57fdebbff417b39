// Bookings written to the throwaway server: the one insert a confirmed sale
// makes, what it names, and what reaches the table.
#include "records/buchung.h"

#include "visit_db_fixture.h"

namespace {

using namespace std::chrono;
using H = H_BUCHUNG;

// Fills booking rows, stores them and compares the table's contents with what was set. One test
// stores an untouched row to pin the exact insert; the other goes through the closing form's
// setters and reads the columns back in groups. The class adds a helper to the visit fixture that
// reads from the row just stored, so a row must be stored before its columns are asked for.
class BUCHUNG_DB : public VISIT_DB {
protected:
    BUCHUNG_DB() : VISIT_DB({"buchung"}) {}

    std::string column(const B_BUCHUNG& row, const std::string& name) {
        // The name goes into the statement unescaped, which is what lets callers pass a whole
        // CONCAT_WS expression; pass fixed text, not input.
        return cell("SELECT " + name + " FROM buchung WHERE id=" + std::to_string(row.id()));
    }
};

TEST_F(BUCHUNG_DB, EmptyRowInsertsNameProductNumberAndEveryNumber) {
    B_BUCHUNG row;
    row.store(db);
    ASSERT_FALSE(row.has_error_occurred()) << db.query() << ": " << db.error_msg();
    // Numbers are sent even when zero, and the two texts that start out empty are sent as ''.
    // Other texts are void and left out, so email stays null below.
    EXPECT_EQ(db.query(),
              "INSERT IGNORE INTO buchung SET name='',produktnr_extern='',preis_rglas=0,preis_lglas=0,"
              "preis_sonstiges=0,preis_kk_anteil=0,anzahlung=0,preis_fassung=0,mwstsatz=0,kunden_id=0,"
              "l_y=0,l_sphere=0,l_cyl=0,l_a=0,l_pd=0,l_add=0,r_y=0,r_sphere=0,r_cyl=0,r_a=0,r_pd=0,r_add=0,"
              "produkt_id=0");
    EXPECT_GT(row.id(), 0);
    EXPECT_EQ(row.out(), std::to_string(row.id()));
    EXPECT_EQ(column(row, "email"), "<null>");
    EXPECT_NE(column(row, "angelegt_am"), "<null>");
}

// What the closing page puts into a booking of a catalogue frame.
TEST_F(BUCHUNG_DB, ClosingFormBookingReachesTheTable) {
    B_BUCHUNG row;
    row.set_name("Anna", "O'Brien\\");
    row.set_place("50667", "Köln");
    row.set_street("Hohe Straße", "1");
    row.set_tel("0221 42");
    row.set_anrede("Herrn");
    // The second call replaces the first, so "Frau" is stored.
    row.set_anrede("Frau");
    row.set_kunden_id(0);
    row.set_kundennr("");
    row.set_assistant("Berger");
    // The order is frame, left lens, right lens, other, insurance share. "12,50" has a comma and
    // is not taken as a number, so preis_sonstiges keeps its 0.
    row.set_price("199.00", "80", "80.50", "12,50", "0");
    row.set_para("Einstärken", "Hartschicht", "");
    row.set_left_eye("0", "-1.50", "-0.25", "90", "32", "2.25");
    row.set_right_eye("0", "-1.75", "", "85", "31.5", "2.25");
    row.set_date(2006y / December / 24d);
    row.set_mwst("16");
    row.set_warentyp("Fassung");
    row.set_produkt_id(815);
    row.set_produktnr("4711");
    row.set_groesse("52.0 x 38.5, 140");
    row.set_kollektion("Sol");
    row.set_hersteller("Acme");
    row.set_farbkode("05");
    row.store(db);
    ASSERT_FALSE(row.has_error_occurred()) << db.query() << ": " << db.error_msg();
    ASSERT_TRUE(row.is_known());

    EXPECT_EQ(db.query().find("email"), std::string::npos);
    EXPECT_EQ(db.query().find("angelegt_am"), std::string::npos);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM buchung"), "1");
    EXPECT_EQ(column(row, "name"), "O'Brien\\");
    // CONCAT_WS skips nulls, so the two bars before Berger prove that the empty customer number
    // was stored as an empty text and not as null.
    EXPECT_EQ(column(row, "CONCAT_WS('|', vorname, anrede, plz, ort, str, hausnr, tel, kundennr, berater)"),
              "Anna|Frau|50667|Köln|Hohe Straße|1|0221 42||Berger");
    EXPECT_EQ(column(row, "CONCAT_WS('|', preis_fassung, preis_lglas, preis_rglas, preis_sonstiges, preis_kk_anteil,"
                          " anzahlung, mwstsatz)"),
              "199|80|80.5|0|0|0|16");
    // The columns hold numbers, so the typed "-1.50" comes back as -1.5, and the right eye's empty
    // cylinder as 0.
    EXPECT_EQ(column(row, "CONCAT_WS('|', l_y, l_sphere, l_cyl, l_a, l_pd, l_add)"), "0|-1.5|-0.25|90|32|2.25");
    EXPECT_EQ(column(row, "CONCAT_WS('|', r_y, r_sphere, r_cyl, r_a, r_pd, r_add)"), "0|-1.75|0|85|31.5|2.25");
    EXPECT_EQ(column(row, "CONCAT_WS('|', glasart, verguetung, sonstiges, datum, warentyp)"),
              "Einstärken|Hartschicht||2006/12/24|Fassung");
    EXPECT_EQ(column(row, "CONCAT_WS('|', kunden_id, produkt_id, produktnr_extern, farbkode, groesse,"
                          " kollektion_kurzname, hersteller_kurzname)"),
              "0|815|4711|05|52.0 x 38.5, 140|Sol|Acme");
}

}  // namespace
