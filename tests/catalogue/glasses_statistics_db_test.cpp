// The frame search's services for the search controls on a small catalogue:
// the relative setters over the statistics of a subset (made once per
// subset), the value lists, and the sale booked from two connections.
#include "catalogue/glasses_factory.h"
#include "records/records_test_support.h"
#include "seeded_catalogue.h"
#include "support/broken_contract.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

[[maybe_unused]] auto* const fox = ::testing::AddGlobalTestEnvironment(new records_test::FOX_ENVIRONMENT);

// Five models for women, Oval or Rechteck, with thicknesses 2 … 6, widths
// 48, 50.5 (stored rounded: the column is whole) and 52, colours named and
// one unnamed; one model for men (thickness 9) and one Brauen model without
// a product.
class SearchControls : public CATALOGUE_DB_TEST {
protected:
    void SetUp() override {
        CATALOGUE_DB_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test_db::create_tables({"hersteller", "kollektion", "modell", "produkt", "zusatzinfo", "produkt_suche"});
        run("INSERT INTO hersteller (id, name, kurzname) VALUES (1, 'Acme Brillen', 'ACME')");
        run("INSERT INTO kollektion (id, hersteller_id, name, kurzname) VALUES (1, 1, 'Sommer', 'SO')");
        for (int m = 1; m <= 5; ++m) add_model(m, 0, 1, m <= 2 ? "Oval" : "Rechteck", 1 + m, m % 2 ? "rot" : "blau");
        add_model(6, 1, 0, "Pilot", 9, "");
        run("INSERT INTO modell (id, kollektion_id, produktnr_extern, gestalt, bild) VALUES (7, 1, 'B7', 'Brauen', 'x')");
        run("INSERT INTO produkt (modell_id, scheibenbreite, preis_euro, anzahl_lager) VALUES "
            "(1, 48, 80, 1), (2, 52, 120, 0), (3, 50, 100, 3), (4, 48, 90, 2), (5, 52, 110, 2), (6, 56, 300, 2)");
    }

    void add_model(int id, int herren, int damen, const std::string& shape, int thickness, const std::string& colour) {
        const std::string m = std::to_string(id);
        run("INSERT INTO modell (id, kollektion_id, produktnr_extern, herren, damen, gestalt, bild) VALUES (" + m +
            ", 1, 'P" + m + "', " + std::to_string(herren) + ", " + std::to_string(damen) + ", '" + shape + "', 'x')");
        run("INSERT INTO zusatzinfo (modell_id, thickness, color) VALUES (" + m + ", " + std::to_string(thickness) +
            ", " + (colour.empty() ? std::string("NULL") : "'" + colour + "'") + ")");
    }
};

TEST_F(SearchControls, RelativeThicknessLiesBetweenTheSubsetsSmallestAndLargest) {
    GLASSES_FACTORY factory(db);  // customer group "Damen" wanted
    struct CASE {
        float x, soll;
        bool wichtig;
    };
    for (const CASE& c : {CASE{0.5f, 4.0f, true}, CASE{0.0f, 2.0f, true}, CASE{1.0f, 6.0f, true}}) {
        factory.set_dicke(c.x);
        EXPECT_FLOAT_EQ(factory.soll_dicke(), c.soll) << c.x;
        EXPECT_EQ(factory.wichtig_dicke(), c.wichtig) << c.x;
    }
    // No frame in the subset: 0 and switched off, not NULL.
    factory.set_gestalt(std::string("Brauen"));
    factory.set_dicke(0.5f);
    EXPECT_FLOAT_EQ(factory.dicke()->min(), 0.0f);
    EXPECT_FLOAT_EQ(factory.dicke()->max(), 0.0f);
    EXPECT_FLOAT_EQ(factory.soll_dicke(), 0.0f);
    EXPECT_FALSE(factory.wichtig_dicke());
    // Without any subset wish every extra-values row counts.
    factory.set_unwichtig_kgruppe();
    factory.set_unwichtig_gestalt();
    EXPECT_EQ(factory.subset_cond_on_modell_and_produkt(), "");
    factory.set_dicke(1.0f);
    EXPECT_FLOAT_EQ(factory.soll_dicke(), 9.0f);
}

TEST_F(SearchControls, TheOtherRelativeSettersUseTheirProductColumns) {
    GLASSES_FACTORY factory(db);
    factory.set_scheibenbreite(0.5f);
    EXPECT_FLOAT_EQ(factory.soll_scheibenbreite(), 50.0f);
    EXPECT_TRUE(factory.wichtig_scheibenbreite());
    factory.set_preis(1.0f);
    EXPECT_FLOAT_EQ(factory.soll_preis_euro(), 120.0f);
    EXPECT_TRUE(factory.wichtig_preis_euro());
    // No height is stored: 0 switches the wish off.
    factory.set_scheibenhoehe(1.0f);
    EXPECT_FALSE(factory.wichtig_scheibenhoehe());
    for (float x : {-0.01f, 1.01f}) {
        EXPECT_EQ(broken_contract([&] { factory.set_dicke(x); }), "GLASSES_FACTORY.set_dicke: normalized");
        EXPECT_EQ(broken_contract([&] { factory.set_preis(x); }), "GLASSES_FACTORY.set_preis: normalized");
    }
}

TEST_F(SearchControls, StatisticsAreMadeOncePerSubset) {
    GLASSES_FACTORY factory(db);
    factory.set_unwichtig_kgruppe();
    factory.set_gestalt(std::string("Oval"));
    EXPECT_EQ(factory.subset_cond_on_modell_and_produkt(), "modell.gestalt='oval'");
    factory.set_dicke(1.0f);
    EXPECT_FLOAT_EQ(factory.soll_dicke(), 3.0f);
    const RDB_FIELD_REAL* made = factory.dicke();
    // The catalogue changes; the same subset asks nothing and keeps its values,
    // whatever the colour and collection wishes say.
    run("UPDATE zusatzinfo SET thickness=thickness+10");
    factory.set_farbname(std::string("rot"));
    factory.set_kollektion(std::string("SO"));
    factory.set_dicke(1.0f);
    EXPECT_EQ(factory.dicke(), made);
    EXPECT_FLOAT_EQ(factory.soll_dicke(), 3.0f);
    // Another customer group is another subset: new statistics.
    factory.set_kgruppe("Damen", true);
    factory.set_dicke(1.0f);
    EXPECT_FLOAT_EQ(factory.soll_dicke(), 13.0f);
    factory.set_kgruppe("Herren", true);
    factory.set_unwichtig_gestalt();
    factory.set_dicke(1.0f);
    EXPECT_FLOAT_EQ(factory.soll_dicke(), 19.0f);
    EXPECT_EQ(factory.dicke()->subset_cond(), "modell.herren=1");
}

TEST_F(SearchControls, ValueListsHoldTheDistinctStoredValuesInOrder) {
    GLASSES_FACTORY factory(db);
    EXPECT_EQ(factory.assumed_sizes(), (std::vector<std::string>{"48", "50", "52", "56"}));
    EXPECT_EQ(factory.assumed_color_names(), (std::vector<std::string>{"blau", "rot"}));
    run("DELETE FROM produkt");
    EXPECT_EQ(factory.assumed_sizes(), std::nullopt);
}

// A frame without a colour name (NULL, an empty or a blank text) is found
// by no name: the colour list offers no empty entry for it, and no list at
// all when no frame has a name.
TEST_F(SearchControls, TheColourListHasNoEmptyEntry) {
    GLASSES_FACTORY factory(db);
    for (const char* nameless : {"NULL", "''", "'  '"}) {
        run(std::string("UPDATE zusatzinfo SET color=") + nameless + " WHERE modell_id IN (5, 6)");
        EXPECT_EQ(factory.assumed_color_names(), (std::vector<std::string>{"blau", "rot"})) << nameless;
    }
    run("UPDATE zusatzinfo SET color=''");
    EXPECT_EQ(factory.assumed_color_names(), std::nullopt);
}

// Two workstations book a sale of the same frame from their own
// connections: both count, and the stock never falls below 0.
TEST_F(SearchControls, SalesFromTwoConnectionsBothCount) {
    MYSQL_DB other;
    other.login(test_db::socket_settings());
    ASSERT_TRUE(other.is_connected()) << other.error_msg();
    GLASSES_FACTORY here(db), there(other);
    for (GLASSES_FACTORY* factory : {&here, &there}) {
        factory->set_unwichtig_kgruppe();
        factory->set_order_by_produktnr(true);
    }
    GLASSES_FACTORY::OBJECTS mine = here.new_catalogue(0, 0), theirs = there.new_catalogue(0, 0);
    ASSERT_EQ(mine.size(), 6u);
    ASSERT_EQ(theirs.size(), 6u);
    // P4: stock 2, none sold.
    EXPECT_TRUE(here.commit_sale(*mine[3]));
    EXPECT_TRUE(there.commit_sale(*theirs[3]));
    EXPECT_EQ(cell("SELECT CONCAT(anzahl_verkauft, '/', anzahl_lager) FROM produkt WHERE modell_id=4"), "2/0");
    EXPECT_EQ(mine[3]->produkt().anzahl_verkauft, 1);
    EXPECT_EQ(theirs[3]->produkt().anzahl_verkauft, 2);
    EXPECT_EQ(theirs[3]->produkt().anzahl_lager, 0);
    // P2 has no stock: sold rises, stock stays 0.
    EXPECT_TRUE(here.commit_sale(*mine[1]));
    EXPECT_TRUE(there.commit_sale(*theirs[1]));
    EXPECT_EQ(cell("SELECT CONCAT(anzahl_verkauft, '/', anzahl_lager) FROM produkt WHERE modell_id=2"), "2/0");
    // A product gone from the catalogue is no sale.
    run("DELETE FROM produkt WHERE modell_id=5");
    EXPECT_FALSE(here.commit_sale(*mine[4]));
    // A frame not from the database cannot be sold.
    auto unknown = here.new_glasses();
    EXPECT_EQ(broken_contract([&] { (void)here.commit_sale(*unknown); }), "GLASSES_FACTORY.commit_sale: is_known_in_db");
}

}  // namespace
