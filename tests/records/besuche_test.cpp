// The visit head and row without a database, and the two values a visit row
// receives from the end of a consultation: its duration and the installation.
#include "records/besuche.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace std::chrono_literals;
using H = H_BESUCHE;

// Checks the visit table's head, then the row that carries one value for each of its columns, then
// the two static helpers that prepare values for it. Column ids count from 1 in the order in which
// the head prints the names, so angelegt_am is 3 and id is 5. A row can be filled by id, by name
// or through setters, and all three are read back with item.
TEST(Besuche, HeadNamesFiveColumnsWithTheirKeys) {
    H_BESUCHE head;
    EXPECT_EQ(head.name(), "besuche");
    EXPECT_EQ(head.out(), "(dauer_min, brillen_aufgesetzt, angelegt_am, besucher_id, id)");
    const RDB_TABLE_HEAD& keys = head;  // the base answers the key ids at run time
    EXPECT_EQ(keys.id_id(), 5);
    EXPECT_EQ(keys.id_zeitstempel(), 3);
    EXPECT_EQ(keys.id_parent_id(), 0);
    EXPECT_EQ(head.fi("besucher_id"), H::id_instid);
    EXPECT_FALSE(head.has_parent());
}

TEST(Besuche, EveryRowHasItsOwnHead) {
    B_BESUCHE first, second;
    EXPECT_NE(&first.head(), &second.head());
    EXPECT_EQ(first.head().out(), second.head().out());
}

TEST(Besuche, NewRowHasZeroCountsAndNoTexts) {
    B_BESUCHE row;
    EXPECT_EQ(row.item(H::id_dauer_min), RDB_VALUE::integer(0));
    EXPECT_EQ(row.item(H::id_brillen_aufgesetzt), RDB_VALUE::integer(0));
    EXPECT_TRUE(row.item(H::id_zeitstempel).is_void());
    EXPECT_TRUE(row.item(H::id_instid).is_void());
    // There are five columns, so 6 lies just past the end; reading it gives a void value and no
    // error.
    EXPECT_TRUE(row.item(6).is_void());
    // The row's printed form is its timestamp, so a new row has none.
    EXPECT_FALSE(row.out().has_value());
}

TEST(Besuche, CellsAndSettersFillTheColumns) {
    B_BESUCHE row;
    row.put_byid("7", H::id_dauer_min);
    // An empty cell becomes 0 in a number column; further down it also overwrites the 7 set
    // before.
    row.put_byid("", H::id_brillen_aufgesetzt);
    row.put("2006-12-24 10:00:00", "angelegt_am");
    row.put("shop 1", "besucher_id");
    // Writing to an id past the last column is ignored.
    row.put_byid("3", 6);
    EXPECT_EQ(row.item(H::id_dauer_min), RDB_VALUE::integer(7));
    EXPECT_EQ(row.item(H::id_brillen_aufgesetzt), RDB_VALUE::integer(0));
    EXPECT_EQ(row.item(H::id_instid), RDB_VALUE::text("shop 1"));
    EXPECT_EQ(row.out(), "2006-12-24 10:00:00");
    row.put_byid("", H::id_dauer_min);
    EXPECT_EQ(row.item(H::id_dauer_min), RDB_VALUE::integer(0));

    row.set_dauer_min(12);
    row.set_brillen_aufgesetzt(4);
    row.set_instid("2.2-Optik");
    EXPECT_EQ(row.item(H::id_dauer_min), RDB_VALUE::integer(12));
    EXPECT_EQ(row.item(H::id_brillen_aufgesetzt), RDB_VALUE::integer(4));
    EXPECT_EQ(row.item(H::id_instid), RDB_VALUE::text("2.2-Optik"));
}

TEST(Besuche, DurationCountsEveryMinuteBegun) {
    // Minutes are rounded up: 60 s are still 1, 61 s are 2. Negative spans give 0, and a span too
    // large for an int stops at its maximum instead of wrapping.
    const std::pair<std::chrono::seconds, int> cases[] = {
        {0s, 0}, {1s, 1}, {59s, 1}, {60s, 1}, {61s, 2}, {3600s, 60}, {-5s, 0},
        {std::chrono::seconds::max(), std::numeric_limits<int>::max()},
    };
    for (const auto& [elapsed, minutes] : cases) {
        EXPECT_EQ(B_BESUCHE::minutes_begun(elapsed), minutes) << elapsed.count();
    }
}

TEST(Besuche, InstallationIsTheConfiguredIdElseVersionAndBusinessName) {
    EXPECT_EQ(B_BESUCHE::installation_id("Filiale 7", "2.2", "Optik Hell"), "Filiale 7");
    // An empty configured id counts as none, just like a missing one.
    EXPECT_EQ(B_BESUCHE::installation_id("", "2.2", "Optik Hell"), "2.2-Optik Hell");
    EXPECT_EQ(B_BESUCHE::installation_id(std::nullopt, "2.2", "O'Hara Optik"), "2.2-O'Hara Optik");
}

}  // namespace
