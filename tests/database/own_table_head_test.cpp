// A head owned by one row: copies of the row get heads of their own, and
// values copied into a row leave its head in place.
#include "database/own_table_head.h"
#include "fixture_tables.h"

#include <gtest/gtest.h>

namespace {

struct ROW_WITH_OWN_HEAD {
    OWN_TABLE_HEAD<fixture::H_MARKE> head;
    int value = 0;
};

TEST(OwnTableHead, NeverShared) {
    ROW_WITH_OWN_HEAD row{{}, 1};
    ROW_WITH_OWN_HEAD copy = row;
    EXPECT_NE(&*copy.head, &*row.head);
    EXPECT_EQ(copy.value, 1);
    EXPECT_EQ(copy.head->name(), "marke");

    ROW_WITH_OWN_HEAD target;
    const fixture::H_MARKE* own = &*target.head;
    row.value = 2;
    target = row;
    EXPECT_EQ(&*target.head, own);
    EXPECT_EQ(target.value, 2);
    EXPECT_NE(&*target.head, &fixture::h_marke());
}

}  // namespace
