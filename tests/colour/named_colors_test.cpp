// The table of named colours: how the standard table is built from the
// colour list, its distances and lookups.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "colour/histogram_named_colors.h"

namespace {

// A listed colour that the standard table must not hold, with its channels after conversion to
// 0..255, the entry it comes closest to and the squared L*a*b* distance to it. Navy has distance
// 0.
struct REJECTED {
    const char* name;
    int red, green, blue;
    const char* nearest;
    int distance;
};

// The colours of the list that lie closer than 3 squared L*a*b* units to a
// colour already in the table, and the entry each comes closest to.
const REJECTED rejected[] = {
    {"AliceBlue", 240, 248, 255, "White", 2},   {"Azure", 240, 255, 255, "White", 1},
    {"BlanchedAlmond", 255, 235, 205, "Bisque", 2}, {"Eggshell", 252, 230, 201, "Bisque", 1},
    {"Ghost", 248, 248, 255, "White", 2},       {"Ivory", 255, 255, 240, "Floral", 2},
    {"LawnGreen", 124, 252, 0, "Chartreuse", 1}, {"MintCream", 245, 255, 250, "White", 2},
    {"Navy", 0, 0, 128, "NavyBlue", 0},         {"PapayaWhip", 255, 239, 213, "Cornsilk", 1},
    {"Seashell", 255, 245, 238, "Floral", 1},   {"Snow", 255, 250, 250, "White", 2},
    {"Wheat", 245, 222, 179, "Moccasin", 2},    {"LightYellow", 255, 255, 224, "Cornsilk", 2},
    {"Zinc", 252, 247, 255, "White", 2},
};

// Basic colours come before fine ones, the order in which the table takes them. It matters because
// a colour is judged only against entries already present, so another order could keep other
// colours.
std::vector<named_colors::LISTED_COLOR> whole_list() {
    std::vector<named_colors::LISTED_COLOR> list(named_colors::basic.begin(), named_colors::basic.end());
    list.insert(list.end(), named_colors::fine.begin(), named_colors::fine.end());
    return list;
}

// Built once at the first call and shared by the tests that only read. A test that changes a table
// or computes its separations makes its own.
const HISTOGRAM_NAMED_COLORS& standard() {
    static const HISTOGRAM_NAMED_COLORS table;
    return table;
}

int index_of(const HISTOGRAM_NAMED_COLORS& t, const std::string& name) {
    for (int i = t.lower(); i <= t.last_index(); ++i) {
        if (t.item(i)->name() == name) return i;
    }
    // Entries start at index 1, so 0 can mean that the name was not found.
    return 0;
}

}  // namespace

TEST(NamedColorTable, StandardTableHas178EntriesInListOrder) {
    const auto& t = standard();
    EXPECT_EQ(t.lower(), 1);
    EXPECT_EQ(t.upper(), 300);
    // 193 listed colours less the 15 dropped ones. The remaining slots up to 300 stay free.
    EXPECT_EQ(t.last_index(), 178);
    EXPECT_EQ(t.dropped(), 15);
    EXPECT_EQ(t.count_bins(), 178);
    EXPECT_EQ(t.colorspace_sqrdiameter(), 61886);
    EXPECT_EQ(whole_list().size(), 193u);
    EXPECT_TRUE(t.is_last_index_valid());

    std::set<std::string> rejected_names;
    for (const auto& r : rejected) rejected_names.insert(r.name);
    // Moves on only for colours that were kept, so the names must follow each other without gaps,
    // and it ends one past the last entry, at 179.
    int i = t.lower();
    for (const auto& listed : whole_list()) {
        if (rejected_names.count(listed.name)) continue;
        ASSERT_EQ(t.item(i)->name(), listed.name) << "entry " << i;
        EXPECT_EQ(t.item(i)->freq(), 0);
        EXPECT_FALSE(t.item(i)->is_marked());
        ++i;
    }
    EXPECT_EQ(i, 179);

    const COLOR& brown = *t.item(5);
    EXPECT_EQ(brown.name(), "Brown");
    EXPECT_TRUE(brown.pixel().has_rgb(128, 42, 42)) << "0.5 * 255 + 0.5 rounds up";
    EXPECT_EQ(brown.pixel().alpha(), 0);
    EXPECT_EQ(index_of(t, "YellowOchre"), 178);
    EXPECT_EQ(index_of(t, "NavyBlue"), 122);
}

TEST(NamedColorTable, EachRejectedColourLiesTooCloseToItsEarlierNeighbour) {
    const auto& t = standard();
    const auto list = whole_list();
    HISTOGRAM_NAMED_COLORS unfiltered(300);  // every listed colour kept
    // A colour is dropped when its squared distance is below the limit, and no square is below 0.
    // This must be set before the colours are added, since the check is made on adding.
    unfiltered.set_undistinguishable_dist(0);
    unfiltered.add_basic_colors();
    unfiltered.add_fine_colors();
    for (const auto& r : rejected) {
        EXPECT_EQ(index_of(t, r.name), 0) << r.name << " is not an entry";
        // The entries that were in the table when the colour came: those
        // listed before it.
        std::set<std::string> earlier;
        // Collects the names listed before this colour. Rejected names get in as well, but do no
        // harm, as the search below walks only over entries of the table.
        for (const auto& listed : list) {
            if (std::string(listed.name) == r.name) break;
            earlier.insert(listed.name);
        }
        COLOR c(r.name, r.red, r.green, r.blue);
        // Without this the distances would be measured from (0, 0, 0) instead of from the colour.
        c.set_lab();
        // Larger than the distances that occur here, so the first earlier entry always replaces
        // it.
        int best = 1000000;
        std::string nearest;
        for (int i = t.lower(); i <= t.last_index(); ++i) {
            if (!earlier.count(t.item(i)->name())) continue;
            int d = c.lab_sqrmetric(*t.item(i));
            // The strict comparison keeps the lower index on a tie, the same rule closest_color
            // follows.
            if (d < best) {
                best = d;
                nearest = t.item(i)->name();
            }
        }
        EXPECT_EQ(nearest, r.nearest) << r.name;
        EXPECT_EQ(best, r.distance) << r.name;
        // Finds the colour by its converted channels in the table without rejections, which proves
        // that the numbers in the list above match the listed fractions.
        EXPECT_TRUE(unfiltered.has(c)) << r.name << ": listed channels converted as stated";
    }
}

TEST(NamedColorTable, TheLastRejectedColourStaysInTheSlotAfterTheEntries) {
    const auto& t = standard();
    // A colour on trial sits in the slot after the last entry, and a rejected one is left there
    // until the next overwrites it. That is why 15 were dropped but only one remains.
    ASSERT_NE(t.item(179), nullptr);
    EXPECT_EQ(t.item(179)->name(), "Zinc");
    EXPECT_TRUE(t.item(179)->pixel().has_rgb(252, 247, 255));
    for (int i = 180; i <= 300; ++i) ASSERT_EQ(t.item(i), nullptr) << i;
    // The lookup also sees the leftover slot, so has can be true for a colour that is not an
    // entry. Use is_color_index to tell whether an index belongs to one.
    EXPECT_TRUE(t.has(COLOR(PIXEL(252, 247, 255))));
    EXPECT_FALSE(t.is_color_index(179));
    EXPECT_FALSE(t.is_color_index(0));
    EXPECT_TRUE(t.is_color_index(178));
    EXPECT_FALSE(t.has(COLOR(PIXEL(1, 2, 3))));
}

TEST(NamedColorTable, SeparationsOfTheStandardTable) {
    HISTOGRAM_NAMED_COLORS t;
    EXPECT_EQ(t.max_color_sqrseparation(), 0) << "not computed yet";
    // The constructor does not compute the separations; before this call they read 0, although the
    // diameter is already known.
    t.determine_namedcolors_distribution();
    EXPECT_EQ(t.median_color_sqrseparation(), 57);
    // Equal to the rejection limit: distances below 3 are refused, exactly 3 is kept.
    EXPECT_EQ(t.min_color_sqrseparation(), 3);
    EXPECT_EQ(t.max_color_sqrseparation(), 2038);
    EXPECT_EQ(t.colorspace_sqrdiameter(), 61886);
    EXPECT_LT(t.colorspace_sqrdiameter(), t.item(1)->lab_sqrmetric(*t.item(2)))
        << "an estimate: Blue and Green lie further apart";
}

TEST(NamedColorTable, EveryEntrysOwnColourIsClosestToItself) {
    const auto& t = standard();
    for (int i = t.lower(); i <= t.last_index(); ++i) {
        const COLOR& c = *t.item(i);
        // Holds because no two entries share a colour; a duplicate would be found at its lower
        // index instead.
        ASSERT_EQ(t.closest_color(c.pixel()), i) << c.name();
        EXPECT_EQ(t.closest_color_name(c.pixel()), c.name());
        EXPECT_EQ(t.bin(c.pixel()), t.item(i)) << "the entry itself";
        EXPECT_TRUE(t.is_bin(c));
    }
}

TEST(NamedColorTable, LookupsOfColoursFarFromEveryEntryAndOfTies) {
    const auto& t = standard();
    const PIXEL far(0, 0, 51);  // 597 squared units from its nearest entry
    // The index after the last entry means that nothing is near enough. Slot 179 is not empty
    // here, so using this result unchecked would yield Zinc.
    EXPECT_EQ(t.closest_color(far), 179);
    EXPECT_EQ(t.closest_color_name(far), "");
    EXPECT_EQ(t.bin(far), nullptr);

    // Snow is as near to Smoke (160) as to White (8): the lower index wins.
    EXPECT_EQ(t.item(160)->name(), "Smoke");
    // Makes sure that the tie is real before the next checks rely on it.
    EXPECT_EQ(t.item(8)->lab_sqrmetric_pix(PIXEL(255, 250, 250)), t.item(160)->lab_sqrmetric_pix(PIXEL(255, 250, 250)));
    EXPECT_EQ(t.closest_color(PIXEL(255, 250, 250)), 8);
    EXPECT_EQ(t.closest_color_name(PIXEL(255, 250, 250)), "White");
}

TEST(NamedColorTable, BasicColoursAndBuildingByHand) {
    HISTOGRAM_NAMED_COLORS basic(1);
    // Replaces the single slot asked for above with a table of 10 slots, 8 of them filled.
    basic.make_empty_sample_basic_colors();
    EXPECT_EQ(basic.upper(), 10);
    EXPECT_EQ(basic.last_index(), 8);
    EXPECT_EQ(basic.dropped(), 0);
    EXPECT_EQ(basic.count_bins(), 8);
    EXPECT_EQ(basic.sort_upper(), 8);
    // The 185 fine colours cannot fit. The call fails before adding any, as the two additions
    // below still find both slots free.
    EXPECT_THROW(basic.add_fine_colors(), CONTRACT_VIOLATION) << "2 free slots";
    // Channels are given as fractions from 0 to 1, not as 0..255.
    basic.add("Extra", 0.5, 0.5, 0.5);
    basic.add("Extra2", 0.25, 0.25, 0.25);
    EXPECT_EQ(basic.last_index(), 10);
    EXPECT_THROW(basic.add("Full", 0.1, 0.2, 0.3), CONTRACT_VIOLATION) << "no free slot";

    HISTOGRAM_NAMED_COLORS all(300);
    all.set_undistinguishable_dist(0);
    all.add_basic_colors();
    all.add_fine_colors();
    EXPECT_EQ(all.last_index(), 193) << "distances are never negative";
    EXPECT_EQ(all.dropped(), 0);

    HISTOGRAM_NAMED_COLORS one(5);
    EXPECT_EQ(one.last_index(), 0);
    // Fills the slot without raising last_index, so the table still counts as empty and the
    // nearest distance is the large start value.
    one.put(std::make_shared<COLOR>("Red", 255, 0, 0), 1);
    EXPECT_EQ(one.lab_sqrdistnn(1), 1000000) << "no entry yet";
    EXPECT_THROW(one.lab_sqrdistnn(2), CONTRACT_VIOLATION) << "a void slot";
    EXPECT_THROW(HISTOGRAM_NAMED_COLORS(0), CONTRACT_VIOLATION);
}

TEST(NamedColorTable, SharedColours) {
    EXPECT_EQ(HISTOGRAM_NAMED_COLORS::white().name(), "White");
    EXPECT_TRUE(HISTOGRAM_NAMED_COLORS::white().is_white());
    // A distance measured from this object would start at (0, 0, 0), which is black. Make a copy
    // and call set_lab on it before measuring.
    EXPECT_EQ(HISTOGRAM_NAMED_COLORS::white().l(), 0) << "made without set_lab";
    EXPECT_EQ(HISTOGRAM_NAMED_COLORS::na().name(), "n.a.");
    // It has the same channels as white, so only the name tells the two apart.
    EXPECT_TRUE(HISTOGRAM_NAMED_COLORS::na().is_white());
    // Every caller gets the same object, so a result that is to be marked or counted has to be a
    // copy.
    EXPECT_EQ(&HISTOGRAM_NAMED_COLORS::white(), &HISTOGRAM_NAMED_COLORS::white());
    EXPECT_TRUE(standard().has(HISTOGRAM_NAMED_COLORS::white()));
}
