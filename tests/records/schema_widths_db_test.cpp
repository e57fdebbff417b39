// The text widths the heads know against the tables the schema makes: every
// head knows the width of every text column of its table, and one field is
// equally wide in every table that holds it, so that whatever one table
// holds can be copied into another without being refused.
#include "records/besuche.h"
#include "records/bildarchiv.h"
#include "records/buchung.h"
#include "records/catalogue_heads.h"
#include "records/hersteller.h"
#include "records/kollektion.h"
#include "records/kunde_table.h"
#include "records/modell.h"
#include "records/produkt.h"
#include "records/signatur.h"
#include "records/zusatzinfo.h"
#include "support/db_test.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using A = GLASSES_HEADS_ACCESSOR;

// Makes the tables of the eleven heads on the test server and lets the server itself say how wide
// their columns came out. One test holds these answers against the widths the heads give, the
// other compares columns of different tables with each other. Both look columns up by the key
// "table.column" in the map from declared_columns(), which reads the schema anew at each call and
// needs the tables to exist by then.
class SchemaWidths : public DB_TEST {
protected:
    void SetUp() override {
        DB_TEST::SetUp();
        // A skip or fatal failure in the base SetUp() only leaves that function, not this one.
        // Without the check the tables would be created even though the base had given up.
        if (IsSkipped() || HasFatalFailure()) return;
        test_db::create_tables({"hersteller", "kollektion", "modell", "produkt", "zusatzinfo", "bildarchiv", "kunde",
                                "buchung", "besuche", "signatur", "signatur_gruppe"});
    }

    // The length counts characters and is 0 for types that have none, such as numbers, because the
    // query turns their NULL into 0.
    struct DECLARED {
        std::string type;
        long long length = 0;
    };

    // table.column → data type and maximum length, as the server made them.
    std::map<std::string, DECLARED> declared_columns() {
        // DATABASE() limits the answer to the schema in use, so that tables of the same name in
        // other schemas on the server do not overwrite entries in the map.
        db.set_query(
            "SELECT CONCAT(table_name, '.', column_name), data_type, IFNULL(character_maximum_length, 0) "
            "FROM information_schema.columns WHERE table_schema = DATABASE()");
        auto answer = db.get_result();
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_FALSE(db.has_error_occurred()) << db.error_msg();
        std::map<std::string, DECLARED> columns;
        // Items of a result row count from 1: the key, the data type, then the length as text.
        for (; !answer->is_off(); answer->next_row()) {
            columns[answer->item(1)] = {answer->item(2), std::stoll(answer->item(3))};
        }
        return columns;
    }
};

TEST_F(SchemaWidths, EveryHeadKnowsTheWidthOfEveryTextColumn) {
    const H_KUNDE kunde;
    const H_BUCHUNG buchung;
    const H_BESUCHE besuche;
    const H_SIGNATUR signatur;
    const H_SIGNATUR_GRUPPE signatur_gruppe;
    // The array holds plain pointers, so the five heads made above must live as long as the loop.
    // The other six come from the shared accessor.
    const RDB_TABLE_HEAD* heads[] = {&A::h_hersteller(), &A::h_kollektion(), &A::h_modell(), &A::h_produkt(),
                                     &A::h_zusatzinfo(), &A::h_bildarchiv(), &kunde,         &buchung,
                                     &besuche,           &signatur,          &signatur_gruppe};
    const std::map<std::string, DECLARED> columns = declared_columns();
    std::size_t text_columns = 0;
    for (const RDB_TABLE_HEAD* head : heads) {
        for (int id : head->column_ids()) {
            // For the head of signatur, id 1 gives "signatur.keyword".
            const std::string name = head->name() + "." + *head->fn(id);
            const auto found = columns.find(name);
            // Must stop the test: going on would dereference the end of the map.
            ASSERT_NE(found, columns.end()) << name;
            const DECLARED& column = found->second;
            // For types other than varchar and text this stays as constructed, so the head must
            // answer exactly the same for a number or date column and may not claim a text width
            // there.
            RDB_TABLE_HEAD::WIDTH expected;
            if (column.type == "varchar") expected = RDB_TABLE_HEAD::varchar(static_cast<int>(column.length));
            if (column.type == "text") expected = RDB_TABLE_HEAD::text_type;
            if (expected.is_known()) ++text_columns;
            EXPECT_EQ(head->width(id).chars, expected.chars) << name << " " << column.type;
            EXPECT_EQ(head->width(id).bytes, expected.bytes) << name << " " << column.type;
        }
    }
    // Keeps the test from passing for nothing, for instance if the server spelled the type names
    // differently and no column were taken for text.
    EXPECT_GT(text_columns, 50u);
}

TEST_F(SchemaWidths, OneFieldIsEquallyWideInEveryTable) {
    // Each set is one field under the names it goes by. The names may differ between tables, as
    // with kunde.str and signatur_gruppe.strasse; only type and width are compared. A new column
    // that receives copies of one of these fields belongs in its set.
    const std::vector<std::set<std::string>> same_fields = {
        {"kunde.name", "kunde.vorname", "buchung.name", "buchung.vorname", "buchung.berater",
         "hersteller.ansprechpartner", "signatur_gruppe.ansprechpartner"},
        {"kunde.ort", "buchung.ort", "hersteller.ort", "signatur_gruppe.ort"},
        {"kunde.plz", "buchung.plz", "hersteller.plz", "signatur_gruppe.plz"},
        {"kunde.str", "buchung.str", "hersteller.str", "signatur_gruppe.strasse"},
        {"kunde.hausnr", "buchung.hausnr", "hersteller.hausnr"},
        {"kunde.tel", "buchung.tel", "hersteller.tel", "hersteller.fax", "signatur_gruppe.telefon",
         "signatur_gruppe.fax"},
        {"kunde.email", "buchung.email", "hersteller.email", "signatur_gruppe.email"},
        {"hersteller.url", "signatur_gruppe.url"},
        {"kunde.kundennr", "buchung.kundennr"},
        {"kunde.anrede", "buchung.anrede"},
        {"modell.produktnr_extern", "buchung.produktnr_extern"},
        {"modell.farbkode", "bildarchiv.farbkode", "buchung.farbkode"},
        {"hersteller.kurzname", "kollektion.kurzname", "buchung.hersteller_kurzname", "buchung.kollektion_kurzname"},
        {"modell.verfuegbarkeit", "produkt.verfuegbarkeit"},
        {"modell.bild_format", "modell.bildchen_format", "bildarchiv.bild_format"},
    };
    const std::map<std::string, DECLARED> columns = declared_columns();
    for (const std::set<std::string>& field : same_fields) {
        std::set<long long> widths;
        for (const std::string& name : field) {
            const auto found = columns.find(name);
            ASSERT_NE(found, columns.end()) << name;
            EXPECT_EQ(found->second.type, "varchar") << name;
            // The set keeps distinct widths only: 30 and 30 would leave one entry, 30 and 40 two,
            // and the check below would fail.
            widths.insert(found->second.length);
        }
        // The message names the alphabetically first column of the field, not the first one listed
        // above.
        EXPECT_EQ(widths.size(), 1u) << *field.begin();
    }
}

}  // namespace
