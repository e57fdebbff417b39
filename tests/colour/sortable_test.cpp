// Sorting, selection and order statistics of sortable arrays, for integer
// items and for colour bins (ordered most frequent first).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "colour/color.h"
#include "colour/sortable.h"

namespace {

// The size is cast to int before 1 is subtracted, so an empty vector gives an upper end one below
// lower, which is a valid empty array. values[k] lands at index lower + k.
SORTABLE_ARRAY<int> array_of(const std::vector<int>& values, int lower = 1) {
    SORTABLE_ARRAY<int> a(lower, lower + static_cast<int>(values.size()) - 1);
    for (std::size_t k = 0; k < values.size(); ++k) a.put(values[k], lower + static_cast<int>(k));
    return a;
}

// Reads from lower to upper and ignores the sort range, so a change outside that range is seen
// too.
std::vector<int> items_of(const SORTABLE_ARRAY<int>& a) {
    std::vector<int> result;
    for (int i = a.lower(); i <= a.upper(); ++i) result.push_back(a.item(i));
    return result;
}

// Colour is the same for every bin, so only the frequency can order them. Bins of equal frequency
// also share a name and can be told apart only by their pointer.
std::shared_ptr<COLOR> bin_with_freq(int f) {
    auto c = std::make_shared<COLOR>("bin" + std::to_string(f), 0, 0, 0);
    c->set_freq(f);
    return c;
}

}  // namespace

TEST(SortableArray, RandomRangesWithDuplicatesAgreeWithStdSortAndLeaveTheRestAlone) {
    // A fixed seed gives the same number sequence on each run, so a round that fails can be
    // repeated.
    std::mt19937 random(20261216);
    for (int round = 0; round < 400; ++round) {
        const int size = std::uniform_int_distribution<int>(1, 70)(random);
        const int spread = std::uniform_int_distribution<int>(1, 12)(random);  // small spreads give many ties
        const int lower = std::uniform_int_distribution<int>(-5, 5)(random);
        std::vector<int> values(static_cast<std::size_t>(size));
        for (int& v : values) v = std::uniform_int_distribution<int>(-spread, spread)(random);
        auto a = array_of(values, lower);
        // Both ends are zero-based and inclusive, and to is drawn from from upwards, so the range
        // holds at least one item. Adding lower turns them into array indices.
        const int from = std::uniform_int_distribution<int>(0, size - 1)(random);
        const int to = std::uniform_int_distribution<int>(from, size - 1)(random);
        a.set_sort_lower(lower + from);
        a.set_sort_upper(lower + to);

        a.sort();

        std::vector<int> expected = values;
        // std::sort takes an exclusive end, hence the + 1 for the inclusive to.
        std::sort(expected.begin() + from, expected.begin() + to + 1);
        ASSERT_EQ(items_of(a), expected) << "round " << round;
        EXPECT_TRUE(a.has_been_sorted());
        // Items outside the range usually stay unsorted, so this holds only because is_sorted
        // looks at the sort range alone.
        EXPECT_TRUE(a.is_sorted());
    }
}

TEST(SortableArray, MedianByPartialSortMatchesTheMiddleOfAFullSort) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int size = std::uniform_int_distribution<int>(1, 50)(random);
        std::vector<int> values(static_cast<std::size_t>(size));
        for (int& v : values) v = std::uniform_int_distribution<int>(0, 9)(random);
        auto a = array_of(values);
        std::vector<int> sorted = values;
        std::sort(sorted.begin(), sorted.end());

        // size / 2 is a zero-based position: 5 items give the third smallest, 4 items also the
        // third, the upper of the two middle ones.
        ASSERT_EQ(a.median(), sorted[static_cast<std::size_t>(size / 2)]) << "round " << round;
        auto after = items_of(a);
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, sorted) << "the range is only reordered";
        // Finding the median may leave the range only partly ordered, so it must not set the flag
        // that the _of_sorted methods rely on.
        EXPECT_FALSE(a.has_been_sorted());
    }
}

TEST(SortableArray, SmallRangesAndAllEqualItems) {
    struct CASE {
        std::vector<int> input;
        std::vector<int> sorted;
    };
    // One to four items cover the ranges too short for a normal partition step. With nine equal
    // items no scan can count on a strictly smaller or larger one to stop it.
    const CASE cases[] = {
        {{5}, {5}},
        {{2, 1}, {1, 2}},
        {{1, 2}, {1, 2}},
        {{3, 1, 2}, {1, 2, 3}},
        {{4, 3, 2, 1}, {1, 2, 3, 4}},
        {{7, 7, 7, 7, 7, 7, 7, 7, 7}, {7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        auto a = array_of(c.input);
        a.sort();
        EXPECT_EQ(items_of(a), c.sorted);
    }
}

TEST(SortableArray, MedianQuantileAndCdf) {
    auto a = array_of({40, 10, 30, 20});
    EXPECT_EQ(a.median(), 30) << "even count: the upper middle value";
    EXPECT_EQ(array_of({5, 1, 3}).median(), 3);

    // The median call above has reordered items but not set the flag, so all three methods still
    // refuse.
    EXPECT_THROW(a.median_of_sorted(), CONTRACT_VIOLATION);
    EXPECT_THROW(a.quantile_of_sorted(0.5), CONTRACT_VIOLATION);
    EXPECT_THROW(a.cdf_of_sorted(10), CONTRACT_VIOLATION);

    a.sort();
    EXPECT_EQ(a.median_of_sorted(), 30);
    // The quantile is the item at zero-based position q * count, rounded down: 0.5 * 4 is 2 and
    // gives 30, 0.99 * 4 is 3.96 and gives 40. For 1.0 the position would be 4, one past the last
    // item.
    EXPECT_EQ(a.quantile_of_sorted(0.0), 10);
    EXPECT_EQ(a.quantile_of_sorted(0.5), 30);
    EXPECT_EQ(a.quantile_of_sorted(0.99), 40);
    EXPECT_THROW(a.quantile_of_sorted(1.0), CONTRACT_VIOLATION) << "would read past the range";
    EXPECT_THROW(a.quantile_of_sorted(-0.1), CONTRACT_VIOLATION);

    // The result is the position of the first item not below the value, divided by the count. For
    // 25 that is 30, the third of four, so 0.75; for 5 it is the first item, so 0.25 and not 0.
    EXPECT_DOUBLE_EQ(a.cdf_of_sorted(10), 0.25);
    EXPECT_DOUBLE_EQ(a.cdf_of_sorted(5), 0.25);
    EXPECT_DOUBLE_EQ(a.cdf_of_sorted(25), 0.75);
    EXPECT_DOUBLE_EQ(a.cdf_of_sorted(40), 1.0);
    EXPECT_DOUBLE_EQ(a.cdf_of_sorted(99), 1.0) << "a value above every item is capped at 1";

    auto b = array_of({3, 1, 2});
    EXPECT_FALSE(b.is_sorted());
    // With the flag set by hand the method trusts it and returns the item at position 3 / 2 = 1 of
    // the unsorted 3, 1, 2. The true median would be 2.
    b.set_has_been_sorted(true);
    EXPECT_EQ(b.median_of_sorted(), 1) << "the flag is the caller's word";
}

TEST(SortableArray, MinMaxAndText) {
    auto a = array_of({3, 1, 2, -4, 9});
    EXPECT_EQ(a.min(), -4);
    EXPECT_EQ(a.max(), 9);
    EXPECT_EQ(a.out(), "<<3, 1, 2, -4, 9>>");
    // From here on only indices 2 and 3 count: the 9 at index 5 is no longer the maximum.
    a.set_sort_lower(2);
    a.set_sort_upper(3);
    EXPECT_EQ(a.out(), "<<1, 2>>");
    EXPECT_EQ(a.max(), 2);
}

TEST(SortableArray, RangeEndsAndEmptyArrays) {
    auto a = array_of({1, 2, 3});
    EXPECT_THROW(a.set_sort_lower(0), CONTRACT_VIOLATION);
    EXPECT_THROW(a.set_sort_upper(4), CONTRACT_VIOLATION);
    EXPECT_THROW(a.quicksort(3, 2), CONTRACT_VIOLATION);
    EXPECT_THROW(a.quicksort(1, 4), CONTRACT_VIOLATION);
    EXPECT_THROW(a.item(4), CONTRACT_VIOLATION);
    EXPECT_THROW(SORTABLE_ARRAY<int>(3, 1), CONTRACT_VIOLATION);

    SORTABLE_ARRAY<int> empty(1, 0);
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.sort_count(), 0);
    // Sorting nothing is allowed and sets the flag, so the quantile and cdf calls below are
    // refused for the empty range and not for a missing sort.
    empty.sort();
    EXPECT_TRUE(empty.has_been_sorted());
    EXPECT_EQ(empty.out(), "<<>>");
    EXPECT_THROW(empty.median(), CONTRACT_VIOLATION);
    EXPECT_THROW(empty.min(), CONTRACT_VIOLATION);
    EXPECT_THROW(empty.quantile_of_sorted(0.0), CONTRACT_VIOLATION);
    EXPECT_THROW(empty.cdf_of_sorted(1), CONTRACT_VIOLATION);
}

TEST(SortableArray, ColourBinsSortMostFrequentFirstAndMoveTheObjects) {
    SORTABLE_ARRAY<std::shared_ptr<COLOR>> a(1, 6);
    const int freqs[] = {3, 9, 1, 9, 5, 0};
    std::vector<std::shared_ptr<COLOR>> bins;
    for (int k = 0; k < 6; ++k) {
        bins.push_back(bin_with_freq(freqs[k]));
        a.put(bins.back(), k + 1);
    }
    // Bins order by falling frequency, so the smallest is the one with the highest count. bins[1]
    // and bins[3] both have 9, and the earlier one is returned.
    EXPECT_EQ(a.min(), bins[1]) << "min is the most frequent, the first of equals";
    EXPECT_EQ(a.max(), bins[5]) << "max is the least frequent";

    a.sort();
    std::vector<int> sorted;
    for (int i = 1; i <= 6; ++i) sorted.push_back(a.item(i)->freq());
    EXPECT_EQ(sorted, (std::vector<int>{9, 9, 5, 3, 1, 0}));
    for (int i = 1; i <= 6; ++i) {
        // find compares the pointers, so a copied bin with the same name and frequency would not
        // pass.
        EXPECT_NE(std::find(bins.begin(), bins.end(), a.item(i)), bins.end()) << "objects, not copies";
    }
    // Six items put the median at zero-based position 3 of 9, 9, 5, 3, 1, 0.
    EXPECT_EQ(a.median()->freq(), 3);
    EXPECT_EQ(a.out().substr(0, 2), "<<");
}

TEST(SortableArray, VoidBinIsNotSortedAndCannotBeCompared) {
    SORTABLE_ARRAY<std::shared_ptr<COLOR>> a(1, 3);
    // Slot 2 is never filled and holds a null pointer, which has no frequency to compare. Even
    // with the flag set by hand, both queries answer false and sort refuses.
    a.put(bin_with_freq(5), 1);
    a.put(bin_with_freq(2), 3);
    a.set_has_been_sorted(true);
    EXPECT_FALSE(a.is_sorted());
    EXPECT_FALSE(a.has_been_sorted());
    EXPECT_THROW(a.sort(), CONTRACT_VIOLATION);
}

TEST(SortableArray, EqualBinsEndWhereTheMedianOfThreeQuicksortPutsThem) {
    // The order of equally frequent bins is observable (it decides the
    // dominant colour), so it must be this quicksort's: a stable sort would
    // give c e a b d.
    SORTABLE_ARRAY<std::shared_ptr<COLOR>> a(1, 5);
    const std::pair<const char*, int> bins[] = {{"a", 1}, {"b", 1}, {"c", 2}, {"d", 1}, {"e", 2}};
    for (int k = 0; k < 5; ++k) {
        auto c = std::make_shared<COLOR>(bins[k].first, 0, 0, 0);
        c->set_freq(bins[k].second);
        a.put(c, k + 1);
    }
    a.sort();
    std::string order;
    for (int i = 1; i <= 5; ++i) order += a.item(i)->name();
    // c and e, with frequency 2, keep their input order, while a, b and d, with frequency 1, come
    // out reversed. A change to the pivot choice or the swaps can alter this string even though
    // the frequencies stay correctly sorted.
    EXPECT_EQ(order, "cedba");
}
