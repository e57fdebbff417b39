// Visit rows written to the throwaway server.
#include "records/besuche.h"

#include "visit_db_fixture.h"

namespace {

// Stores visit rows through the fixture's connection, then checks both the statement sent and the
// values read back.
class BESUCHE_DB : public VISIT_DB {
protected:
    BESUCHE_DB() : VISIT_DB({"besuche"}) {}
};

TEST_F(BESUCHE_DB, VisitIsInsertedWithItsThreeValues) {
    B_BESUCHE row;
    row.set_brillen_aufgesetzt(3);
    // 61 seconds have begun a second minute, hence dauer_min=2 below.
    row.set_dauer_min(B_BESUCHE::minutes_begun(std::chrono::seconds(61)));
    row.set_instid(B_BESUCHE::installation_id(std::nullopt, "2.2", "O'Hara Optik\\"));
    row.store(db);
    ASSERT_FALSE(row.has_error_occurred()) << db.query() << ": " << db.error_msg();
    // The quote and the backslash are escaped in the statement but come back plain from the table.
    // The timestamp is not sent, yet is filled after the insert.
    EXPECT_EQ(db.query(),
              "INSERT IGNORE INTO besuche SET dauer_min=2,brillen_aufgesetzt=3,besucher_id='2.2-O\\'Hara Optik\\\\'");
    ASSERT_TRUE(row.is_known());
    EXPECT_EQ(cell("SELECT CONCAT_WS('|', dauer_min, brillen_aufgesetzt, besucher_id) FROM besuche WHERE id=" +
                   std::to_string(row.id())),
              "2|3|2.2-O'Hara Optik\\");
    EXPECT_NE(cell("SELECT angelegt_am FROM besuche"), "<null>");
}

TEST_F(BESUCHE_DB, VisitWithoutValuesStoresZeros) {
    B_BESUCHE row;
    row.store(db);
    ASSERT_FALSE(row.has_error_occurred()) << db.query() << ": " << db.error_msg();
    // The unset besucher_id is left out altogether, while the unset counts are sent as zeros.
    EXPECT_EQ(db.query(), "INSERT IGNORE INTO besuche SET dauer_min=0,brillen_aufgesetzt=0");
    EXPECT_EQ(cell("SELECT CONCAT_WS('|', dauer_min, brillen_aufgesetzt) FROM besuche"), "0|0");
}

}  // namespace
