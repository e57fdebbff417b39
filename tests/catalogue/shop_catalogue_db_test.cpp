// A shop's own catalogue database, made without the frame search's table,
// its triggers or the photo flag (or restored from a dump without
// triggers): the frame search and the collection list give the same
// answers there as on a catalogue that has them, only through the joined
// catalogue tables; and a table or flag without its triggers counts as
// missing.
#include "catalogue/cat_factory.h"
#include "catalogue/glasses_factory.h"
#include "catalogue/search_table.h"
#include "records/records_test_support.h"
#include "search_setups.h"
#include "seeded_catalogue.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const auto* const fox = ::testing::AddGlobalTestEnvironment(new records_test::FOX_ENVIRONMENT);

class ShopCatalogue : public SEEDED_CATALOGUE {
protected:
    // What the pages see of the catalogue: for every wish set-up the product
    // ids of each page of five frames, and the collection list.
    struct ANSWERS {
        std::vector<std::vector<int>> pages;
        std::vector<std::string> collections;
        bool operator==(const ANSWERS&) const = default;
    };

    ANSWERS answers(bool expect_search_table) {
        ANSWERS seen;
        for (const search_setups::SETUP& setup : search_setups::all()) {
            GLASSES_FACTORY factory(db);
            setup.wishes(factory);
            EXPECT_EQ(factory.uses_search_table(), expect_search_table) << setup.name;
            for (int offset = 0;; offset += 5) {
                std::vector<int> page;
                for (const auto& frame : factory.new_catalogue(offset, 5)) page.push_back(frame->id());
                EXPECT_FALSE(db.has_error_occurred()) << setup.name << ": " << db.error_msg();
                seen.pages.push_back(page);
                if (page.size() < 5) break;
            }
        }
        CAT_FACTORY collections(db);
        const std::optional<CAT_FACTORY::OBJECTS> list = collections.new_nonempty_catalogues();
        EXPECT_TRUE(list.has_value()) << db.error_msg();
        for (const auto& folder : list.value_or(CAT_FACTORY::OBJECTS{})) {
            seen.collections.push_back(folder->kollektion()->kurzname.value_or("") + " " +
                                       std::to_string(folder->kollektion()->id()) + " " +
                                       std::to_string(folder->hersteller()->id()));
        }
        return seen;
    }

    // The catalogue as a shop's own database has it: no search table, no
    // source view, no photo flag, no trigger of either.
    void make_shop_catalogue() {
        for (std::string_view trigger : SEARCH_TABLE::triggers()) run("DROP TRIGGER " + std::string(trigger));
        run("DROP VIEW produkt_suche_quelle");
        run("DROP TABLE produkt_suche");
        run("ALTER TABLE modell DROP COLUMN hat_bild");
    }

    bool is_kept() {
        SEARCH_TABLE check;
        return check.is_kept(db);
    }
};

TEST_F(ShopCatalogue, GivesTheSameFramesPageByPageAndTheSameCollections) {
    const ANSWERS with_table = answers(true);
    ASSERT_GT(with_table.pages.size(), search_setups::all().size());
    make_shop_catalogue();
    EXPECT_FALSE(is_kept());
    EXPECT_TRUE(answers(false) == with_table);
    // A model without photo is still left out: the photo column is tested itself.
    CAT_FACTORY collections(db);
    collections.new_nonempty_catalogues();
    EXPECT_NE(db.query().find("modell.bild IS NOT NULL"), std::string::npos) << db.query();
}

TEST_F(ShopCatalogue, EveryPieceWithoutWhichTheTableCountsAsMissing) {
    EXPECT_TRUE(is_kept());
    // Each piece alone, taken away and put back by the schema file.
    const std::vector<std::string> missing = {
        "DROP TRIGGER produkt_suche_zusatzinfo_update",  // the table without one trigger
        "DROP TRIGGER modell_hat_bild_insert",           // the flag without one trigger
        "DROP VIEW produkt_suche_quelle",
        "DROP TABLE produkt_suche",
        "ALTER TABLE modell DROP COLUMN hat_bild",
    };
    for (const std::string& statement : missing) {
        run(statement);
        EXPECT_FALSE(is_kept()) << statement;
        test_db::create_tables({"produkt_suche"});
        EXPECT_TRUE(is_kept()) << "after " << statement << " and the schema file";
    }
}

TEST_F(ShopCatalogue, TheSchemaFileMakesAShopCatalogueFastAndRight) {
    make_shop_catalogue();
    // modell without the flag; the file adds it with its triggers and fills it.
    test_db::create_tables({"produkt_suche"});
    EXPECT_TRUE(is_kept());
    EXPECT_EQ(cell("SELECT COUNT(*) FROM modell WHERE hat_bild <> (bild IS NOT NULL)"), "0");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM modell WHERE hat_bild = 0"), "1");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM produkt_suche"), cell("SELECT COUNT(*) FROM produkt"));
}

TEST(SearchTableTriggers, AreTheTriggersTheSchemaFilesMake) {
    // The word after "TRIGGER " in every line that makes one.
    std::set<std::string> made;
    for (const char* file : {"modell.sql", "produkt_suche.sql"}) {
        std::ifstream in(source_dir() / "resources" / "schema" / file);
        ASSERT_TRUE(in) << file;
        for (std::string line; std::getline(in, line);) {
            const std::size_t at = line.find("TRIGGER ");
            if (line.rfind("CREATE ", 0) != 0 || at == std::string::npos) continue;
            const std::size_t name = at + 8;
            made.insert(line.substr(name, line.find(' ', name) - name));
        }
    }
    const std::set<std::string> expected(SEARCH_TABLE::triggers().begin(), SEARCH_TABLE::triggers().end());
    EXPECT_EQ(made, expected);
}

}  // namespace
