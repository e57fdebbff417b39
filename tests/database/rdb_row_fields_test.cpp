/*
 * Checks the binding of column ids to members of a plain struct, through which cell texts are
 * written into a row and read back as typed values. The tests share one binding table, while each
 * builds its own rows, so no value carries over. Unreadable numbers become zero, unbound ids are
 * ignored, and a faulty binding is refused when the table is made.
 */
#include "database/rdb_row_fields.h"

#include "support/broken_contract.h"

#include <gtest/gtest.h>

namespace {

// The optional text tells an unset column from an empty one; the numbers have no such state and
// start at zero.
struct VALUES {
    std::optional<std::string> text;
    int integer = 0;
    float real = 0.0f;
};

const RDB_ROW_FIELDS<VALUES>& fields() {
    // Id 3 is left out on purpose of the tests: a gap between bound ids must behave like an id
    // outside the range.
    static const RDB_ROW_FIELDS<VALUES> bound{{1, &VALUES::text}, {2, &VALUES::integer}, {4, &VALUES::real}};
    return bound;
}

TEST(RdbRowFields, CellTextsBecomeTypedValues) {
    struct CASE {
        int column_id;
        std::string_view cell;
        RDB_VALUE expected;
    };
    // A number must fill the whole cell apart from surrounding blanks: 4x gives 0, not 4, and
    // 12,50 gives 0 because only a point separates decimals.
    const CASE cases[] = {
        {1, "O'Neil", RDB_VALUE::text("O'Neil")},
        {1, "", RDB_VALUE::text("")},
        {2, "42", RDB_VALUE::integer(42)},
        {2, "-7", RDB_VALUE::integer(-7)},
        {2, "", RDB_VALUE::integer(0)},
        {2, "4x", RDB_VALUE::integer(0)},
        {4, "2.25", RDB_VALUE::real(2.25)},
        {4, " -1.50 ", RDB_VALUE::real(-1.5)},
        {4, "12,50", RDB_VALUE::real(0.0)},
        {4, "", RDB_VALUE::real(0.0)},
    };
    for (const CASE& c : cases) {
        VALUES row;
        fields().put(row, c.cell, c.column_id);
        EXPECT_EQ(fields().item(row, c.column_id), c.expected) << c.column_id << " <- " << c.cell;
    }
}

TEST(RdbRowFields, UnboundIdsAndUnsetTextsGiveNoValue) {
    VALUES row;
    EXPECT_TRUE(fields().item(row, 1).is_void());
    for (int unbound : {0, -1, 3, 5, 99}) {
        fields().put(row, "9", unbound);
        EXPECT_TRUE(fields().item(row, unbound).is_void()) << unbound;
        EXPECT_FALSE(fields().is_bound(unbound)) << unbound;
    }
    EXPECT_FALSE(row.text.has_value());
    EXPECT_EQ(row.integer, 0);
    EXPECT_EQ(row.real, 0.0f);
}

TEST(RdbRowFields, EachColumnIsBoundOnceToAPositiveId) {
    EXPECT_EQ(broken_contract([] { RDB_ROW_FIELDS<VALUES>({{1, &VALUES::text}, {1, &VALUES::integer}}); }),
              "RDB_ROW_FIELDS.make: column_bound_once");
    EXPECT_EQ(broken_contract([] { RDB_ROW_FIELDS<VALUES>({{0, &VALUES::text}}); }),
              "RDB_ROW_FIELDS.make: column_id_valid");
}

}  // namespace
