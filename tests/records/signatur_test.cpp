// The owner-profile heads, rows and owner object without a database.
#include "records/signatur.h"

#include "database/mysql_db.h"

#include <gtest/gtest.h>

namespace {

using HS = H_SIGNATUR;
using HG = H_SIGNATUR_GRUPPE;

// Checks the mapping between column ids, column names and values in both tables, first on the
// heads, then on single rows, then on an owner object that holds one row of each. Cell text enters
// as it would from a query result, so the rows can be tried without a server. Column ids count
// from 1 in the order out() lists the names, and the other tests build on that numbering.
TEST(Signatur, HeadsNameTheirColumns) {
    H_SIGNATUR signatur;
    EXPECT_EQ(signatur.name(), "signatur");
    EXPECT_EQ(signatur.out(), "(keyword, keyval, language, angelegt_am, id)");
    const RDB_TABLE_HEAD& signatur_keys = signatur;  // the base answers the key ids at run time
    // Fifth and fourth place in the list above; the time stamp's column is called angelegt_am in
    // the table.
    EXPECT_EQ(signatur_keys.id_id(), 5);
    EXPECT_EQ(signatur_keys.id_zeitstempel(), 4);

    H_SIGNATUR_GRUPPE gruppe;
    EXPECT_EQ(gruppe.name(), "signatur_gruppe");
    EXPECT_EQ(gruppe.out(),
              "(ansprechpartner, name, telefon, fax, email, url, ort, plz, strasse, pwd, neues, verkauf, angelegt_am, "
              "id)");
    EXPECT_EQ(gruppe.fi("pwd"), 10);
    EXPECT_EQ(gruppe.fn(14), "id");
    const RDB_TABLE_HEAD& gruppe_keys = gruppe;
    EXPECT_EQ(gruppe_keys.id_id(), 14);
    EXPECT_EQ(gruppe_keys.id_zeitstempel(), 13);
    // Neither table hangs below another one, and 0 stands for the missing parent column.
    for (const RDB_TABLE_HEAD* head : {&signatur_keys, &gruppe_keys}) {
        EXPECT_FALSE(head->has_parent());
        EXPECT_EQ(head->id_parent_id(), 0);
    }
}

TEST(Signatur, RowsStartEmptyWithTheirOwnHeads) {
    B_SIGNATUR_GRUPPE first, second;
    // Each row carries a head of its own, unlike the owner object, whose heads are shared.
    EXPECT_NE(&first.head(), &second.head());
    EXPECT_TRUE(first.item(HG::id_name).is_void());
    // The id starts as the number 0, while text columns start void.
    EXPECT_EQ(first.item(HG::id_id), RDB_VALUE::integer(0));
    EXPECT_TRUE(first.item(99).is_void());
    first.put_byid("Optik Hell", HG::id_name);
    EXPECT_EQ(first.item(HG::id_name), RDB_VALUE::text("Optik Hell"));
    EXPECT_EQ(first.out(), "Optik Hell");
    // Cells for an unknown id or name are dropped without an exception. The first column is
    // checked afterwards to show that "x" did not slip into it.
    first.put_byid("x", 0);
    first.put("x", "no_such_column");
    EXPECT_FALSE(first.ansprechpartner.has_value());

    B_SIGNATUR signatur;
    EXPECT_TRUE(signatur.item(HS::id_keyword).is_void());
    signatur.put("gruppe", "keyword");
    signatur.put("ja", "keyval");
    EXPECT_EQ(signatur.out(), "gruppe=ja");
    // Text that is no number leaves the id at 0.
    signatur.put("nine", "id");
    EXPECT_EQ(signatur.id(), 0);
}

TEST(Signatur, CopiedEntryKeepsItsOwnHead) {
    B_SIGNATUR given;
    given.put("12", "id");
    given.put("Name", "keyword");
    given.put("Optik Hell", "keyval");
    given.put("DE", "language");
    // Values are copied but the head is not shared, so the copy does not depend on the life of the
    // original.
    B_SIGNATUR copy(given);
    EXPECT_NE(&copy.head(), &given.head());
    EXPECT_EQ(copy.id(), 12);
    EXPECT_EQ(copy.out(), "Name=Optik Hell");
    EXPECT_EQ(copy.language, "DE");
    EXPECT_FALSE(copy.zeitstempel.has_value());
}

TEST(Signatur, OwnerObjectRoutesCellsByTable) {
    MYSQL_DB db;  // never connected: the object only keeps it
    SIGNATUR_RDBO owner(db);
    EXPECT_EQ(&owner.brillen(), &db);
    EXPECT_TRUE(owner.is_root_known());
    // The tree holds the keyword row alone; the group row gets its cells although it is not in the
    // tree.
    EXPECT_EQ(owner.table_tree().count(), 1u);
    EXPECT_EQ(&owner.table_tree().row(0), &owner.signatur());

    owner.put_item("www.optik.de", "signatur_gruppe", "url");
    owner.put_item("4", "signatur_gruppe", "id");
    owner.put_item("name", "signatur", "keyword");
    owner.put_item("Hell", "signatur", "keyval");
    // Cells of a foreign table are dropped, and table names are compared exactly, so "Signatur"
    // does not match either. The checks below would show "dropped" in name or keyword otherwise.
    owner.put_item("dropped", "kunde", "name");
    owner.put_item("dropped", "Signatur", "keyword");
    EXPECT_EQ(owner.signatur_gruppe().url, "www.optik.de");
    EXPECT_EQ(owner.signatur_gruppe().id(), 4);
    EXPECT_EQ(owner.signatur().out(), "name=Hell");
    EXPECT_FALSE(owner.signatur_gruppe().name.has_value());
    // Both calls have to accept a partly filled object without throwing.
    owner.establish_invariant();
    owner.reestablish_invariant();

    B_SIGNATUR other;
    other.put("sprache", "keyword");
    // The whole row is replaced: keyval, void in other, no longer says "Hell". The tree still
    // points to the same row object, so the contents are copied into it.
    owner.set_signatur(other);
    EXPECT_EQ(owner.signatur().out(), "sprache=");
    EXPECT_EQ(&owner.table_tree().row(0), &owner.signatur());

    // Empties both rows, so that values of one result row cannot show up in the next.
    owner.prepare_for_data(db);
    EXPECT_FALSE(owner.signatur().keyword.has_value());
    EXPECT_FALSE(owner.signatur_gruppe().url.has_value());
}

TEST(Signatur, OwnerObjectsShareOneHeadPerTable) {
    // Asking twice gives the same address, so a reference to the head can be kept between calls.
    EXPECT_EQ(&SIGNATUR_RDBO::h_signatur(), &SIGNATUR_RDBO::h_signatur());
    EXPECT_EQ(&SIGNATUR_RDBO::h_signatur_gruppe(), &SIGNATUR_RDBO::h_signatur_gruppe());
    EXPECT_EQ(SIGNATUR_RDBO::h_signatur_gruppe().name(), "signatur_gruppe");
}

}  // namespace
