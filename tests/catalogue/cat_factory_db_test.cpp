// The collection list and the manufacturer and collection search on a small
// catalogue: only collections with a model that has a photo, one entry per
// short name, valid under ONLY_FULL_GROUP_BY, and a failing statement told
// apart from an empty list.
#include "catalogue/cat_factory.h"
#include "seeded_catalogue.h"
#include "support/broken_contract.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Manufacturers ACME (1), NORD (2) and LEER (3, no collections). ACME's SO
// (1) and WI (2), NORD's KL (3) with photos; NORD's SO (4) shares ACME's
// short name; NORD's OF (5) has models only without photo.
class CollectionList : public CATALOGUE_DB_TEST {
protected:
    void SetUp() override {
        CATALOGUE_DB_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test_db::create_tables({"hersteller", "kollektion", "modell", "produkt", "zusatzinfo", "produkt_suche"});
        run("INSERT INTO hersteller (id, name, kurzname) VALUES "
            "(1, 'Acme Brillen', 'ACME'), (2, 'Optik Nord', 'NORD'), (3, 'Leer', 'LEER')");
        run("INSERT INTO kollektion (id, hersteller_id, name, kurzname) VALUES "
            "(1, 1, 'Sommer', 'SO'), (2, 1, 'Winter', 'WI'), (3, 2, 'Klassik', 'KL'), (4, 2, 'Sonne', 'SO'), "
            "(5, 2, 'Ohne Foto', 'OF')");
        run("INSERT INTO modell (kollektion_id, produktnr_extern, bild) VALUES "
            "(1, 'A', 'x'), (1, 'B', 'x'), (2, 'C', 'x'), (3, 'D', 'x'), (4, 'E', 'x'), (5, 'F', NULL)");
    }

    static std::vector<std::string> short_names(const CAT_FACTORY::OBJECTS& list) {
        std::vector<std::string> names;
        for (const auto& folder : list) names.push_back(folder->kollektion()->kurzname.value_or("<none>"));
        return names;
    }

    void set_global_sql_mode(const std::string& mode) { test_db::admin_execute("SET GLOBAL sql_mode='" + mode + "'"); }
};

TEST_F(CollectionList, OneEntryPerShortNameOfCollectionsWithPhotos) {
    CAT_FACTORY factory(db);
    const std::optional<CAT_FACTORY::OBJECTS> list = factory.new_nonempty_catalogues();
    ASSERT_TRUE(list.has_value()) << db.error_msg();
    EXPECT_EQ(short_names(*list), (std::vector<std::string>{"KL", "SO", "WI"}));
    EXPECT_EQ(factory.count(), 3);
    // The photos are never read: the flag column stands for them.
    EXPECT_EQ(db.query().find("modell.bild"), std::string::npos) << db.query();
    for (const auto& folder : *list) {
        // The ids of an entry belong to one collection and its manufacturer.
        EXPECT_GT(folder->kollektion()->id(), 0);
        EXPECT_EQ(folder->kollektion()->hersteller_id, folder->hersteller()->id());
        EXPECT_TRUE(folder->hersteller()->kurzname.has_value());
    }
    EXPECT_EQ((*list)[1]->kollektion()->id(), 1);  // SO: the smaller id, ACME's
    EXPECT_EQ((*list)[1]->hersteller()->kurzname, "ACME");
}

TEST_F(CollectionList, AnEmptyCatalogueGivesAnEmptyList) {
    run("DELETE FROM modell");
    CAT_FACTORY factory(db);
    const std::optional<CAT_FACTORY::OBJECTS> list = factory.new_nonempty_catalogues();
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->empty());
}

TEST_F(CollectionList, WorksWithOnlyFullGroupBySetOnTheServer) {
    db.set_query("SELECT @@GLOBAL.sql_mode");
    auto answer = db.get_result();
    ASSERT_FALSE(answer->is_off());
    const std::string before = answer->item(1);
    set_global_sql_mode("ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES");
    MYSQL_DB strict;
    strict.login(test_db::socket_settings());
    ASSERT_TRUE(strict.is_connected()) << strict.error_msg();
    CAT_FACTORY factory(strict);
    const std::optional<CAT_FACTORY::OBJECTS> list = factory.new_nonempty_catalogues();
    set_global_sql_mode(before);
    ASSERT_TRUE(list.has_value()) << strict.error_msg() << "\n" << strict.query();
    EXPECT_EQ(short_names(*list), (std::vector<std::string>{"KL", "SO", "WI"}));
}

TEST_F(CollectionList, AFailingStatementIsReportedNotAnEmptyList) {
    run("DROP TABLE modell");
    CAT_FACTORY factory(db);
    EXPECT_EQ(factory.new_nonempty_catalogues(), std::nullopt);
    EXPECT_EQ(factory.count(), 0);
}

TEST_F(CollectionList, ManufacturersAndCollectionsByWantedNames) {
    CAT_FACTORY factory(db);
    EXPECT_EQ(short_names(factory.new_catalogues(7, 0)), (std::vector<std::string>{"KL", "OF", "SO", "SO", "WI"}));
    EXPECT_EQ(factory.new_catalogues(3, 2).size(), 2u);

    factory.set_hersteller_kname("NORD");
    factory.set_kollektion_kname("SO");
    std::shared_ptr<CAT_GLASSES> hit = factory.wanted_catalogue();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->kollektion()->id(), 4);
    EXPECT_EQ(hit->hersteller()->name, "Optik Nord");
    // A name wins over a short name; a quote in it stays text.
    factory.set_hersteller_name("Acme Brillen");
    EXPECT_EQ(factory.wanted_catalogue()->kollektion()->id(), 1);
    factory.set_kollektion_name("Winter' OR '1'='1");
    EXPECT_EQ(factory.wanted_catalogue(), nullptr);

    factory.reset_wanted();
    EXPECT_FALSE(factory.is_hersteller_set());
    EXPECT_EQ(broken_contract([&] { (void)factory.wanted_catalogue(); }), "CAT_FACTORY.wanted_catalogue: names_are_set");
    EXPECT_EQ(broken_contract([&] { (void)factory.new_catalogues(-1, 0); }), "CAT_FACTORY.new_catalogues: offset_nneg");
    EXPECT_EQ(broken_contract([&] { (void)factory.new_catalogues(0, -1); }), "CAT_FACTORY.new_catalogues: size_pos");
    EXPECT_EQ(broken_contract([&] { factory.set_kollektion(std::make_shared<B_KOLLEKTION>()); }),
              "CAT_FACTORY.set_kollektion: valid_kollektion");
}

}  // namespace
