// The frame search's table kept by the database: after every kind of write
// on each of its five source tables it holds one row per product with the
// values of the joined catalogue, listed exactly when the frame query lists
// the product; both statement forms still agree afterwards; and a database
// made before the table existed gets it, filled and kept, from the schema.
#include "catalogue/glasses_query.h"
#include "demo_catalogue.h"
#include "search_setups.h"
#include "seeded_catalogue.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class SearchTable : public SEEDED_CATALOGUE {
protected:
    // The products whose row in the search table differs from the joined
    // catalogue (or is missing), and the rows without a product; 0 when the
    // table is right. Written out here, apart from the schema's own view.
    std::string wrong_rows() {
        static const std::vector<std::pair<const char*, const char*>> copies = {
            {"modell_id", "produkt.modell_id"},
            {"kollektion_id", "modell.kollektion_id"},
            {"hersteller_id", "kollektion.hersteller_id"},
            {"gelistet",
             "modell.bild IS NOT NULL AND kollektion.id IS NOT NULL AND hersteller.id IS NOT NULL"},
            {"produkt_anzahl_lager", "produkt.anzahl_lager"},
            {"produkt_scheibenbreite", "produkt.scheibenbreite"},
            {"produkt_filiale", "produkt.filiale"},
            {"modell_produktnr_extern", "modell.produktnr_extern"},
            {"modell_herren", "modell.herren"},
            {"modell_damen", "modell.damen"},
            {"modell_kinder", "modell.kinder"},
            {"modell_brillengruppe", "modell.brillengruppe"},
            {"modell_material", "modell.material"},
            {"modell_gestalt", "modell.gestalt"},
            {"modell_maxdiop", "modell.maxdiop"},
            {"modell_mindiop", "modell.mindiop"},
            {"kollektion_kurzname", "kollektion.kurzname"},
            {"hersteller_kurzname", "hersteller.kurzname"},
            {"zusatzinfo_color", "zusatzinfo.color"},
            {"zusatzinfo_fg_hue", "zusatzinfo.fg_hue"},
            {"zusatzinfo_thickness", "zusatzinfo.thickness"},
        };
        std::string same = "s.produkt_id IS NOT NULL";
        for (const auto& [copy, source] : copies) {
            // Texts compared byte for byte: a copy differing only in case is wrong too.
            same += std::string(" AND BINARY s.") + copy + " <=> BINARY (" + source + ")";
        }
        return cell(
            "SELECT (SELECT COUNT(*) FROM produkt LEFT JOIN modell ON modell.id=produkt.modell_id "
            "LEFT JOIN kollektion ON kollektion.id=modell.kollektion_id "
            "LEFT JOIN hersteller ON hersteller.id=kollektion.hersteller_id "
            "LEFT JOIN zusatzinfo ON zusatzinfo.modell_id=modell.id "
            "LEFT JOIN produkt_suche s ON s.produkt_id=produkt.id WHERE NOT (" +
            same +
            ")) + (SELECT COUNT(*) FROM produkt_suche WHERE produkt_id NOT IN (SELECT id FROM produkt))");
    }
};

TEST_F(SearchTable, FilledFromTheCatalogue) {
    EXPECT_EQ(cell("SELECT COUNT(*) FROM produkt_suche"), cell("SELECT COUNT(*) FROM produkt"));
    EXPECT_EQ(wrong_rows(), "0");
}

TEST_F(SearchTable, EveryWriteOnEverySourceTableKeepsItRight) {
    const std::vector<std::string> writes = {
        // products
        "INSERT INTO produkt (id, modell_id, scheibenbreite, anzahl_lager, filiale) VALUES (100, 2, 51, 7, 'Süd')",
        "INSERT INTO produkt (id, modell_id, anzahl_lager) VALUES (101, 60, 1)",  // its model comes later
        "UPDATE produkt SET anzahl_lager=9, scheibenbreite=47, filiale='West' WHERE id=1",
        "UPDATE produkt SET modell_id=3 WHERE id=2",
        "UPDATE produkt SET id=200 WHERE id=3",
        "DELETE FROM produkt WHERE id=4",
        // models
        "INSERT INTO modell (id, kollektion_id, produktnr_extern, damen, bild) VALUES (60, 2, 'N60', 1, 'x')",
        "UPDATE modell SET produktnr_extern='p1', material='Holz', gestalt='Rund', brillengruppe='Sport', herren=1, "
        "damen=0, kinder=1, maxdiop=9, mindiop=-9 WHERE id=5",
        "UPDATE modell SET bild=NULL WHERE id=6",
        "UPDATE modell SET bild='y' WHERE id=" + std::to_string(model_without_photo),
        "UPDATE modell SET kollektion_id=3 WHERE id=7",
        "UPDATE modell SET id=70 WHERE id=9",
        "DELETE FROM modell WHERE id=10",
        // collections
        "UPDATE kollektion SET kurzname='SOMMER' WHERE id=1",
        "UPDATE kollektion SET hersteller_id=2 WHERE id=2",
        "UPDATE kollektion SET id=30 WHERE id=3",
        "DELETE FROM kollektion WHERE id=30",
        "INSERT INTO kollektion (id, hersteller_id, kurzname) VALUES (3, 1, 'NEU')",
        // manufacturers
        "UPDATE hersteller SET kurzname='acme' WHERE id=1",
        "DELETE FROM hersteller WHERE id=2",
        "INSERT INTO hersteller (id, kurzname) VALUES (2, 'WIEDER')",
        "UPDATE hersteller SET id=20 WHERE id=2",
        // extra values
        "UPDATE zusatzinfo SET fg_hue=4.5, thickness=3, color='grün' WHERE modell_id=12",
        "UPDATE zusatzinfo SET modell_id=11 WHERE modell_id=13",
        "DELETE FROM zusatzinfo WHERE modell_id=14",
        "INSERT INTO zusatzinfo (modell_id, fg_hue, thickness, color) VALUES (60, 1, 2, 'rot')",
        "INSERT INTO zusatzinfo (modell_id, fg_hue) VALUES (99, 1)",  // of no model
    };
    for (const std::string& write : writes) {
        run(write);
        ASSERT_EQ(wrong_rows(), "0") << "after " << write;
    }
    // The frame query over the changed catalogue, both forms alike.
    expect_equal_forms(*this, 4);
}

TEST_F(SearchTable, DatabaseMadeBeforeTheTableGetsItFilledAndKept) {
    // An older database: the catalogue without the search table, its view
    // and its triggers.
    const std::vector<std::string> triggers = {"produkt", "modell", "kollektion", "hersteller", "zusatzinfo"};
    for (const std::string& table : triggers) {
        for (const char* event : {"insert", "update", "delete"}) {
            run("DROP TRIGGER IF EXISTS produkt_suche_" + table + "_" + event);
        }
    }
    run("DROP TRIGGER IF EXISTS produkt_suche_produkt_update_id");
    run("DROP VIEW IF EXISTS produkt_suche_quelle");
    run("DROP TABLE produkt_suche");
    run("UPDATE produkt SET anzahl_lager=5 WHERE id=1");

    EXPECT_EQ(demo_catalogue::create_missing_tables(db, source_dir() / "resources" / "schema"), "");
    EXPECT_EQ(wrong_rows(), "0");
    run("UPDATE modell SET gestalt='Rund' WHERE id=2");
    EXPECT_EQ(wrong_rows(), "0");
    expect_equal_forms(*this, 5);
}

}  // namespace
