// The head and row of table kunde without a database: column numbering,
// which columns a whole-row write includes, values by column id, and the
// conversions of the customer form's setters.
#include "records/kunde_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using K = H_KUNDE;

TEST(KundeHead, ColumnsKeysAndWrites) {
    const H_KUNDE head;
    EXPECT_EQ(head.name(), "kunde");
    EXPECT_FALSE(head.has_parent());
    // The numbering starts at 1 and follows the column list below, so name is 1, angelegt_am 23
    // and id 24. The loops over id ranges in these tests rely on that order.
    EXPECT_EQ(head.no(), 24);
    EXPECT_EQ(head.out(),
              "(name, vorname, ort, plz, str, hausnr, tel, email, kundennr, passwort, l_sphere, l_cyl, l_a, l_pd, "
              "l_add, r_sphere, r_cyl, r_a, r_pd, r_add, anrede, briefanrede, angelegt_am, id)");
    const RDB_TABLE_HEAD& base = head;
    // Asked through the base class, the head must still point to its own key and timestamp
    // columns. The parent column is 0 because the table has no parent.
    EXPECT_EQ(base.id_id(), 24);
    EXPECT_EQ(base.id_zeitstempel(), 23);
    EXPECT_EQ(base.id_parent_id(), 0);
    EXPECT_EQ(head.fi("briefanrede"), K::id_briefanrede);
    // The column's name in the database differs from the name of its constant, so the lookup has
    // to go by the database name.
    EXPECT_EQ(head.fi("angelegt_am"), K::id_zeitstempel);
    // The password is never written back.
    for (int id : head.column_ids()) EXPECT_EQ(head.include_in_store(id), id <= 22 && id != K::id_passwort) << id;
    // Besides the password, a whole-row write leaves out columns 23 and 24, the creation time and
    // the key.
    EXPECT_TRUE(head.is_secret_id(K::id_passwort));
}

TEST(KundeRow, EmptyRow) {
    const B_KUNDE row;
    EXPECT_EQ(row.id(), 0);
    EXPECT_FALSE(row.is_known());
    // Void and empty text are different values: a void column is left out of the statement, an
    // empty one is written as ''. The surname alone among the texts starts as empty, not void.
    EXPECT_EQ(row.item(K::id_name), RDB_VALUE::text(""));  // the surname is the empty text
    for (int id = K::id_vorname; id <= K::id_passwort; ++id) EXPECT_TRUE(row.item(id).is_void()) << id;
    for (int id : {K::id_anrede, K::id_briefanrede, K::id_zeitstempel}) EXPECT_TRUE(row.item(id).is_void()) << id;
    // The eye values have no void state. An untouched row therefore holds 0.0 in all ten columns
    // from l_sphere to r_add.
    for (int id = K::id_l_sphere; id <= K::id_r_add; ++id) EXPECT_EQ(row.item(id), RDB_VALUE::real(0.0)) << id;
    EXPECT_EQ(row.item(K::id_id), RDB_VALUE::integer(0));
    // The text form is the surname, a blank and the id. With an empty surname and id 0 only " 0"
    // is left.
    EXPECT_EQ(row.out(), " 0");
    EXPECT_TRUE(row.is_valid());
}

TEST(KundeRow, ValuesByColumn) {
    B_KUNDE row;
    row.put_byid("Müller", K::id_name);
    row.put_byid("-1.25", K::id_l_sphere);
    row.put_byid("17", K::id_id);
    row.put("Sehr geehrte Frau", "briefanrede");
    row.put("2024-05-01 10:00:00", "angelegt_am");
    row.put_byid("", K::id_r_pd);
    row.put_byid("kaputt", K::id_r_cyl);  // a damaged cell reads as 0
    EXPECT_EQ(row.name, "Müller");
    // Values such as -1.25 and 31.5 have an exact binary form, so these tests can compare floats
    // with plain equality.
    EXPECT_EQ(row.l_sphere, -1.25f);
    EXPECT_EQ(row.id(), 17);
    EXPECT_EQ(row.briefanrede, "Sehr geehrte Frau");
    EXPECT_EQ(row.zeitstempel, "2024-05-01 10:00:00");
    EXPECT_EQ(row.r_pd, 0.0f);
    EXPECT_EQ(row.r_cyl, 0.0f);
    EXPECT_EQ(row.item_out(K::id_l_sphere), "-1.25");
    EXPECT_EQ(row.out(), "Müller 17");
    // An empty key cell takes the id from 17 back to 0, the value of a row that is not stored yet.
    row.put_byid("", K::id_id);
    EXPECT_EQ(row.id(), 0);

    // Ids that are no column: ignored, and no value.
    const B_KUNDE before = row;
    // 0 and 25 lie directly beside the valid ids 1 to 24. Comparing every column with the copy
    // afterwards shows that "x" did not land in a neighbouring one.
    for (int outside : {0, 25, -1}) {
        row.put_byid("x", outside);
        EXPECT_TRUE(row.item(outside).is_void()) << outside;
    }
    for (int id : row.head().column_ids()) EXPECT_EQ(row.item(id), before.item(id)) << id;
}

TEST(KundeRow, FormSettersKeepTheirOrder) {
    B_KUNDE row;
    // The first name comes first here, although the table lists the surname first. All parameters
    // are texts, so swapped arguments would compile; set_place likewise takes the postcode before
    // the town.
    row.set_name("Anna", "Berg");
    row.set_place("12345", "Hamm");
    row.set_street("Ringstraße", "7a");
    row.set_anreden("Frau", "Sehr geehrte Frau");
    row.set_tel("");
    row.set_email(std::nullopt);
    row.set_kundennr("K-1");
    EXPECT_EQ(row.vorname, "Anna");
    EXPECT_EQ(row.name, "Berg");
    EXPECT_EQ(row.plz, "12345");
    EXPECT_EQ(row.ort, "Hamm");
    EXPECT_EQ(row.str, "Ringstraße");
    EXPECT_EQ(row.hausnr, "7a");
    EXPECT_EQ(row.anrede, "Frau");
    EXPECT_EQ(row.briefanrede, "Sehr geehrte Frau");
    // The setter keeps a typed empty text apart from a value that was never given: "" stays a
    // text, std::nullopt becomes void.
    EXPECT_EQ(row.item(K::id_tel), RDB_VALUE::text(""));
    EXPECT_TRUE(row.item(K::id_email).is_void());
    EXPECT_EQ(row.kundennr, "K-1");
    row.set_name(std::nullopt, std::nullopt);
    EXPECT_FALSE(row.name.has_value());
    // A void surname prints just like an empty one, so the text form cannot tell the two apart.
    EXPECT_EQ(row.out(), " 0");
}

TEST(KundeRow, EyeTextsArePlainDecimalNumbers) {
    B_KUNDE row;
    // Only a point counts as the decimal sign. "0,5" gives 0 and not 0.5, the blanks around 32 are
    // ignored, and empty or unreadable text gives 0 without an error.
    row.set_left_eye("-1.25", "0,5", "", " 32 ", "abc");
    EXPECT_EQ(row.l_sphere, -1.25f);
    EXPECT_EQ(row.l_cyl, 0.0f);
    EXPECT_EQ(row.l_a, 0.0f);
    EXPECT_EQ(row.l_pd, 32.0f);
    EXPECT_EQ(row.l_add, 0.0f);
    row.set_right_eye("+2", "-0.75", "175", "31.5", std::nullopt);
    EXPECT_EQ(row.r_sphere, 2.0f);
    EXPECT_EQ(row.r_cyl, -0.75f);
    EXPECT_EQ(row.r_a, 175.0f);
    EXPECT_EQ(row.r_pd, 31.5f);
    EXPECT_EQ(row.r_add, 0.0f);
    EXPECT_EQ(row.l_sphere, -1.25f);  // the other eye is left alone
}

// Every row has a head of its own, also a copy; copying values into a row
// keeps that row's head.
TEST(KundeRow, CopiesCarryValuesNotHeads) {
    B_KUNDE row;
    row.set_name("Anna", "Berg");
    row.l_pd = 31.0f;
    row.put_byid("5", K::id_id);
    const B_KUNDE copy = row;
    EXPECT_NE(&copy.head(), &row.head());
    EXPECT_EQ(copy.name, "Berg");
    EXPECT_EQ(copy.l_pd, 31.0f);
    EXPECT_EQ(copy.id(), 5);
    B_KUNDE target;
    // The address is taken before the assignment, since afterwards nothing would show whether the
    // head had been exchanged.
    const RDB_TABLE_HEAD* own = &target.head();
    target = row;
    EXPECT_EQ(&target.head(), own);
    EXPECT_EQ(target.vorname, "Anna");
    EXPECT_EQ(target.id(), 5);
}

}  // namespace
