// The catalogue heads: one shared head per table, linked to its parent's,
// the database head that numbers the tables, and every head's columns.
#include "records/bildarchiv.h"
#include "records/catalogue_heads.h"
#include "records/hersteller.h"
#include "records/kollektion.h"
#include "records/modell.h"
#include "records/produkt.h"
#include "records/zusatzinfo.h"
#include "settings/contract.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using A = GLASSES_HEADS_ACCESSOR;

TEST(CatalogueHeads, AskingForAChildFirstMakesItsAncestorsAndLinksThem) {
    // Asked first in this program: the archive head makes the model,
    // collection, manufacturer and database heads on its way.
    const H_BILDARCHIV& archive = A::h_bildarchiv();
    // Parents are compared by address: each link has to lead to the very object the accessor
    // returns, so a second head with the same name and columns would fail here.
    EXPECT_EQ(archive.parent(), &A::h_modell());
    EXPECT_EQ(A::h_modell().parent(), &A::h_kollektion());
    EXPECT_EQ(A::h_kollektion().parent(), &A::h_hersteller());
    EXPECT_EQ(A::h_hersteller().parent(), &A::h_glasses());
    EXPECT_EQ(A::h_produkt().parent(), &A::h_modell());
    EXPECT_EQ(A::h_zusatzinfo().parent(), &A::h_modell());
    EXPECT_EQ(&A::h_modell(), &A::h_modell());
    // The database head ends the chain that starts at the archive head, five heads long, and is
    // the one without a parent.
    EXPECT_TRUE(A::h_hersteller().has_parent());
    EXPECT_FALSE(A::h_glasses().has_parent());
    EXPECT_TRUE(A::h_glasses().is_root());
    EXPECT_TRUE(A::h_modell().only_one_instance());
}

TEST(CatalogueHeads, DatabaseHeadNumbersTheSixTables) {
    const H_GLASSES& glasses = A::h_glasses();
    EXPECT_EQ(glasses.name(), "brillen");
    // Table numbers run from 1 to 6 without a gap, which leaves 0 free to mean "no such table".
    EXPECT_EQ(glasses.lower(), 1);
    EXPECT_EQ(glasses.no(), 6);
    EXPECT_EQ(glasses.ti("modell"), 1);
    EXPECT_EQ(glasses.ti("zusatzinfo"), 2);
    EXPECT_EQ(glasses.ti("produkt"), 3);
    EXPECT_EQ(glasses.ti("hersteller"), 4);
    EXPECT_EQ(glasses.ti("kollektion"), 5);
    EXPECT_EQ(glasses.ti("bildarchiv"), 6);
    EXPECT_EQ(glasses.ti("kunde"), 0);
    EXPECT_EQ(glasses.ti(""), 0);
    // The database head has no id column and no parent column, and 0 says so for both.
    EXPECT_EQ(glasses.id_id(), 0);
    EXPECT_EQ(glasses.id_parent_id(), 0);
    // Names are looked up in lower case: an unknown name gives 0, but a capital letter breaks the
    // contract and throws.
    EXPECT_THROW(glasses.ti("Modell"), CONTRACT_VIOLATION);
    // Its tables are the table heads' names.
    for (int n : glasses.column_ids()) {
        const std::string table = *glasses.table_name(n);
        // The list follows the table numbers, one place lower: n = 3 reads heads[2], the product
        // head. A table that gets another number has to move here too.
        const std::vector<const RDB_TABLE_HEAD*> heads = {&A::h_modell(),  &A::h_zusatzinfo(), &A::h_produkt(),
                                                          &A::h_hersteller(), &A::h_kollektion(), &A::h_bildarchiv()};
        EXPECT_EQ(heads[static_cast<std::size_t>(n - 1)]->name(), table);
    }
}

struct HEAD_CASE {
    const RDB_TABLE_HEAD* head;
    std::string name;
    // Column numbers start at 1; an id_parent_id of 0 says that the table has no parent column.
    int no, id_id, id_parent_id, id_zeitstempel;
    std::vector<int> blobs;
    std::vector<int> counters;  // kept by the database, changed relatively
};

TEST(CatalogueHeads, EveryHeadNamesItsColumnsBothWays) {
    // Column places differ by table: the id is column 1 in four tables, but 11 in modell and 6 in
    // bildarchiv, so code has to ask the head for it.
    const HEAD_CASE cases[] = {
        {&A::h_hersteller(), "hersteller", 17, 1, 0, 17, {}, {}},
        {&A::h_kollektion(), "kollektion", 10, 1, 4, 2, {}, {}},
        {&A::h_modell(), "modell", 23, 11, 14, 23, {2, 4}, {}},
        {&A::h_produkt(), "produkt", 12, 1, 12, 11, {}, {8, 9}},
        {&A::h_zusatzinfo(), "zusatzinfo", 20, 1, 20, 19, {}, {2}},
        {&A::h_bildarchiv(), "bildarchiv", 8, 6, 7, 8, {1}, {}},
    };
    for (const HEAD_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const RDB_TABLE_HEAD& h = *c.head;
        EXPECT_EQ(h.name(), c.name);
        EXPECT_EQ(h.no(), c.no);
        EXPECT_EQ(h.id_id(), c.id_id);
        EXPECT_EQ(*h.fn(h.id_id()), "id");
        EXPECT_EQ(h.id_parent_id(), c.id_parent_id);
        EXPECT_EQ(h.id_zeitstempel(), c.id_zeitstempel);
        EXPECT_EQ(*h.fn(h.id_zeitstempel()), "angelegt_am");
        for (int n : h.column_ids()) {
            // Going from number to name and back must end at the same number, which also rules out
            // two columns of one table sharing a name.
            EXPECT_EQ(h.fi(*h.fn(n)), n);
            const bool blob = std::find(c.blobs.begin(), c.blobs.end(), n) != c.blobs.end();
            EXPECT_EQ(h.is_blob_id(n), blob) << n;
            const bool counter = std::find(c.counters.begin(), c.counters.end(), n) != c.counters.end();
            EXPECT_EQ(h.is_counter_id(n), counter) << n;
            EXPECT_FALSE(h.is_secret_id(n)) << n;
            // The whole-row store leaves out images, counters, the id and the time stamp, while
            // the parent id stays in. For produkt that drops columns 1, 8, 9 and 11 of 12 and
            // leaves eight.
            EXPECT_EQ(h.include_in_store(n), !blob && !counter && n != c.id_id && n != c.id_zeitstempel) << n;
        }
        EXPECT_FALSE(h.fn(0).has_value());
        EXPECT_FALSE(h.fn(c.no + 1).has_value());
    }
}

TEST(CatalogueHeads, ColumnNamesThatDifferFromTheAttributes) {
    // The attribute is called marke, the column mark. Lookups go by the column's name, so the
    // attribute's name finds nothing and gives 0.
    EXPECT_EQ(A::h_modell().fi("mark"), H_MODELL::id_marke);
    EXPECT_EQ(A::h_modell().fi("marke"), 0);
    EXPECT_EQ(*A::h_modell().fn(H_MODELL::id_zeitstempel), "angelegt_am");
    EXPECT_EQ(*A::h_zusatzinfo().fn(H_ZUSATZINFO::id_lens_rgb), "lens_rgb");
    EXPECT_EQ(*A::h_kollektion().fn(H_KOLLEKTION::id_hersteller_id), "hersteller_id");
}

TEST(ModellHead, ValueListsAndTheirTests) {
    // A dollar sign stands on both sides of each value, the first and last included, so a value's
    // ends can be told wherever it stands in the list.
    EXPECT_EQ(H_MODELL::brillengruppe_all(), "$Normal$Halb$Sonnen$");
    EXPECT_EQ(&H_MODELL::brillengruppe_all(), &H_MODELL::brillengruppe_all());
    EXPECT_EQ(H_MODELL::material_all(), "$Metall$Titan$Kunststoff$randlos$andere$");
    EXPECT_EQ(H_MODELL::gestalt_all(), "$Oval$Rechteck$Pilot$Katzenauge$Brauen$");
    EXPECT_EQ(H_BILDARCHIV::bildtyp_all(), "$Original$Teilbild$glaslos$");

    struct CASE {
        bool (*test)(const std::optional<std::string>&);
        std::optional<std::string> value;
        bool valid;
    };
    // Case and blanks are ignored, even a blank inside the word, but the word must be whole:
    // "Sonnenbrille" does not pass for "Sonnen". Unset and empty values both fail.
    const CASE cases[] = {
        {H_MODELL::is_material_valid, "Kunststoff", true},   {H_MODELL::is_material_valid, "kunststoff", true},
        {H_MODELL::is_material_valid, "Kunst stoff", true},  {H_MODELL::is_material_valid, "andere", true},
        {H_MODELL::is_material_valid, "Holz", false},        {H_MODELL::is_material_valid, "", false},
        {H_MODELL::is_material_valid, std::nullopt, false},  {H_MODELL::is_brillengruppe_valid, "Sonnen", true},
        {H_MODELL::is_brillengruppe_valid, "Sonnenbrille", false},
        {H_MODELL::is_gestalt_valid, "rechteck", true},      {H_MODELL::is_gestalt_valid, " Oval ", true},
        {H_BILDARCHIV::is_bildtyp_valid, "teilbild", true},  {H_BILDARCHIV::is_bildtyp_valid, " Original ", true},
        {H_BILDARCHIV::is_bildtyp_valid, "", false},         {H_BILDARCHIV::is_bildtyp_valid, "Kopie", false},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.test(c.value), c.valid) << c.value.value_or("<unset>");

    // The customer groups, reached through the model head.
    EXPECT_EQ(H_MODELL::kundengruppe_damen, "Damen");
    EXPECT_TRUE(H_MODELL::is_kundengruppe_valid("kinder"));
    // "Normal" is a frame group; the customer groups are a list of their own and do not accept it.
    EXPECT_FALSE(H_MODELL::is_kundengruppe_valid("Normal"));
}
