// Counting an image rectangle into the named-colour table, the searches for
// the most frequent unmarked entry and the dominant colour.
#include <gtest/gtest.h>

#include "colour/histogram_named_colors.h"
#include "sampled_image_fixture.h"

namespace {

const PIXEL black(0, 0, 0);
const PIXEL red(255, 0, 0);

int index_of(const HISTOGRAM_NAMED_COLORS& t, const std::string& name) {
    for (int i = t.lower(); i <= t.last_index(); ++i) {
        if (t.item(i)->name() == name) return i;
    }
    return 0;
}

// A grey whose L* is l (greys have a* = b* = 0).
PIXEL grey_with_lightness(int l) {
    for (int v = 0; v <= 255; ++v) {
        if (PIXEL(v, v, v).lab()[0] == l) return PIXEL(v, v, v);
    }
    ADD_FAILURE() << "no grey of lightness " << l;
    return PIXEL();
}

// A table whose entries are greys of the given lightnesses, in that order.
void add_greys(HISTOGRAM_NAMED_COLORS& t, std::initializer_list<int> lightnesses) {
    for (int l : lightnesses) {
        PIXEL p = grey_with_lightness(l);
        t.add("L" + std::to_string(l), p.red() / 255.0, p.green() / 255.0, p.blue() / 255.0);
    }
}

}  // namespace

TEST(NamedColorSampling, UniformBlackRectangleIsBlack) {
    FIXTURE_IMAGE image(10, 10, black);
    HISTOGRAM_NAMED_COLORS t;
    t.make(image);
    EXPECT_EQ(t.count_sample(), 100);
    EXPECT_EQ(t.count_sample_ignored(), 0);
    EXPECT_EQ(t.count_sample_weighted(), 200);
    EXPECT_TRUE(t.has_been_sorted());
    ASSERT_EQ(t.item(t.lower())->name(), "Black") << "sorted first";
    EXPECT_EQ(t.item(t.lower())->freq(), 200) << "no earlier entry lies within the similar distance";
    EXPECT_EQ(t.freq(COLOR(black)), 200);
    EXPECT_EQ(t.most_freq_item()->name(), "Black");
    EXPECT_EQ(t.most_freq_val(), 200);
    EXPECT_EQ(t.count_non_empty_bins(), 1);
    EXPECT_EQ(t.count_bins_freq_geq(0), 178);
    EXPECT_EQ(t.median_color_sqrseparation(), 57) << "computed at the first sample";

    auto dominant = t.dominant_color();
    EXPECT_EQ(dominant, t.item(t.lower())) << "the entry itself";
    EXPECT_EQ(dominant->freq(), 200) << "the table keeps the counts of the sample";
    EXPECT_FALSE(dominant->is_marked());
}

TEST(NamedColorSampling, ExcludedColoursEntryIsMarkedAndNeverDominant) {
    FIXTURE_IMAGE image(10, 10, black);
    image.fill_rect(red, 0, 0, 3, 9);  // 40 red pixels, 60 black
    image.set_excluded_pix(PIXEL(1, 1, 1));
    HISTOGRAM_NAMED_COLORS t;
    t.make(image);
    const int black_entry = index_of(t, "Black");
    ASSERT_EQ(black_entry, t.lower()) << "still the most frequent";
    EXPECT_TRUE(t.item(black_entry)->is_marked());
    EXPECT_EQ(t.item(black_entry)->freq(), 120);
    EXPECT_EQ(t.most_frequent_unmarked(), index_of(t, "Red"));
    EXPECT_EQ(t.dominant_color()->name(), "Red");

    FIXTURE_IMAGE only_excluded(4, 4, black);
    PIXEL opaque_black = black;  // all four channels 0 would mean "none set"
    opaque_black.put_alpha(255);
    only_excluded.set_excluded_pix(opaque_black);
    HISTOGRAM_NAMED_COLORS u;
    u.make(only_excluded);
    EXPECT_EQ(u.most_frequent_unmarked(), u.last_index() + 1);
    auto none = u.dominant_color();
    EXPECT_EQ(none->name(), "White");
    EXPECT_TRUE(none->is_marked()) << "a marked result: no dominant colour";
    EXPECT_NE(none.get(), &HISTOGRAM_NAMED_COLORS::white()) << "a copy";
    EXPECT_FALSE(HISTOGRAM_NAMED_COLORS::white().is_marked());
}

TEST(NamedColorSampling, HueSearchSkipsGreys) {
    FIXTURE_IMAGE image(10, 10, black);
    image.fill_rect(red, 0, 0, 1, 9);  // 20 red pixels
    HISTOGRAM_NAMED_COLORS t;
    t.make(image);
    EXPECT_EQ(t.item(t.most_frequent_unmarked())->name(), "Black");
    EXPECT_EQ(t.item(t.most_frequent_unmarked_with_hue())->name(), "Red");
}

TEST(NamedColorSampling, NearestEntryGainsTwiceAndEarlierSimilarEntriesOnce) {
    struct CASE {
        std::initializer_list<int> entries;  // lightness of each entry, in table order
        int sample;                          // lightness of the registered grey
        std::vector<int> freqs;              // the entries' counts afterwards
    };
    const CASE cases[] = {
        {{47, 52}, 50, {3, 6}},  // distance 9, then 4: both similar, the later one nearest
        {{52, 47}, 50, {6, 0}},  // nearer one first: the other is never the running nearest
        {{45, 54}, 50, {0, 6}},  // distances 25 and 16: the nearest is not similar
        {{50, 60}, 50, {6, 0}},  // exact colour
    };
    for (const auto& c : cases) {
        HISTOGRAM_NAMED_COLORS t(5);
        add_greys(t, c.entries);
        t.register_color(grey_with_lightness(c.sample), 3);
        std::vector<int> freqs;
        int weighted = 0;
        for (int i = t.lower(); i <= t.last_index(); ++i) {
            freqs.push_back(t.item(i)->freq());
            weighted += t.item(i)->freq();
        }
        EXPECT_EQ(freqs, c.freqs);
        EXPECT_EQ(t.count_sample(), 3);
        EXPECT_EQ(t.count_sample_weighted(), weighted);
    }
}

TEST(NamedColorSampling, AColourBeyondTheRegisterLimitIsOnlyCountedAsIgnored) {
    HISTOGRAM_NAMED_COLORS t(3);
    t.add("Black", 0, 0, 0);  // one entry: no diameter yet, so the limit is 10000
    t.register_color(PIXEL(255, 255, 255), 4);  // exactly 10000 away
    EXPECT_EQ(t.count_sample(), 4);
    EXPECT_EQ(t.count_sample_ignored(), 4);
    EXPECT_EQ(t.count_sample_weighted(), 0);
    EXPECT_EQ(t.color_index(), 0);
    EXPECT_EQ(t.color_of_index().name(), "n.a.");
    t.register_color(PIXEL(250, 250, 250), 1);
    EXPECT_EQ(t.color_index(), 1);
    EXPECT_EQ(t.count_sample_ignored(), 4);
    EXPECT_EQ(t.item(1)->freq(), 2);
    EXPECT_THROW(t.register_color(black, -1), CONTRACT_VIOLATION);
    t.register_color(black, 0);
    EXPECT_EQ(t.item(1)->freq(), 2) << "a weight of 0 adds nothing";
}

TEST(NamedColorSampling, DominantColourOfTheLastUnmarkedEntryIsACopy) {
    FIXTURE_IMAGE image(4, 4, black);
    HISTOGRAM_NAMED_COLORS t(10);
    t.make_empty_sample_basic_colors();
    t.take_sample(image, 0, 0, 3, 3);
    for (int i = t.lower(); i < t.last_index(); ++i) t.mark_index(i, true);
    t.item(t.last_index())->set_freq(50);
    t.item(t.last_index())->set_marked(false);
    auto dominant = t.dominant_color();
    EXPECT_NE(dominant, t.item(t.last_index()));
    EXPECT_EQ(dominant->name(), t.item(t.last_index())->name());
    EXPECT_FALSE(dominant->is_marked());
}

TEST(NamedColorSampling, SecondEntryOvertakesTheFirstWithItsCloseNeighbours) {
    // Greys: A (L 50), B (L 70) and C (L 72) lie 400 and 4 apart; the
    // separations' median is 400, so entries closer than 200 gather.
    HISTOGRAM_NAMED_COLORS t(20);
    add_greys(t, {50, 70, 72, 21, 95});
    FIXTURE_IMAGE image(10, 10, grey_with_lightness(50));  // 50 pixels of A
    image.fill_rect(grey_with_lightness(70), 0, 0, 4, 4);    // 25 of B
    image.fill_rect(grey_with_lightness(72), 5, 5, 9, 9);    // 25 of C
    t.make_rectangle(image, 0, 0, 9, 9);
    EXPECT_EQ(t.count_bins(), 178) << "make_rectangle starts from the standard table";

    t.make_bins(20);
    add_greys(t, {50, 70, 72, 21, 95});
    t.take_sample(image, 0, 0, 9, 9);
    EXPECT_EQ(t.median_color_sqrseparation(), 400);
    // A: 2 x 50; B: 2 x 25 and once more for each C pixel; C: 2 x 25.
    ASSERT_EQ(t.item(1)->name(), "L50");
    ASSERT_EQ(t.item(2)->name(), "L70");
    ASSERT_EQ(t.item(3)->name(), "L72");
    EXPECT_EQ(t.item(1)->freq(), 100);
    EXPECT_EQ(t.item(2)->freq(), 75);
    EXPECT_EQ(t.item(3)->freq(), 50);

    EXPECT_EQ(t.dominant_color(), t.item(2)) << "B gathers C: 125 against 100";
    EXPECT_EQ(t.item(1)->freq(), 100) << "the sums are not written into the table";
    EXPECT_EQ(t.item(2)->freq(), 75);
    EXPECT_EQ(t.dominant_color(), t.item(2)) << "asking twice gives the same answer";

    t.mark_index(2, true);
    EXPECT_EQ(t.dominant_color(), t.item(1)) << "a marked second entry gathers nothing";
}

TEST(NamedColorSampling, MostFrequentItemOfAnUnsortedTableIsTheFirstOfEquals) {
    HISTOGRAM_NAMED_COLORS t;
    EXPECT_EQ(t.most_freq_item(), nullptr) << "no positive frequency";
    EXPECT_EQ(t.most_freq_val(), 0);
    t.item(7)->set_freq(50);
    t.item(3)->set_freq(50);
    t.item(5)->set_freq(20);
    EXPECT_EQ(t.most_freq_item(), t.item(3));
}

// With no rejection distance two entries may share a colour: the most
// frequent value is the most frequent entry's own count, not that of the
// first entry of its colour.
TEST(NamedColorSampling, MostFrequentValueIsTheCountOfTheMostFrequentEntry) {
    HISTOGRAM_NAMED_COLORS t(5);
    t.set_undistinguishable_dist(0);
    t.add("Grey", 0.5, 0.5, 0.5);
    t.add("Grey again", 0.5, 0.5, 0.5);
    ASSERT_EQ(t.last_index(), 2);
    t.item(2)->set_freq(30);
    ASSERT_EQ(t.most_freq_item(), t.item(2));
    EXPECT_EQ(t.most_freq_val(), 30);
}

TEST(NamedColorSampling, RemakeEmptiesCountsAndMarksAndKeepsTheOrder) {
    FIXTURE_IMAGE image(10, 10, black);
    image.fill_rect(red, 0, 0, 3, 9);
    image.set_excluded_pix(PIXEL(1, 1, 1));
    HISTOGRAM_NAMED_COLORS t;
    t.make(image);
    const auto first = t.item(1);
    t.remake();
    EXPECT_EQ(t.count_sample(), 0);
    EXPECT_EQ(t.count_sample_ignored(), 0);
    EXPECT_EQ(t.count_non_empty_bins(), 0);
    EXPECT_EQ(t.count_sample_weighted(), 200) << "kept";
    EXPECT_EQ(t.item(1), first);
    for (int i = t.lower(); i <= t.last_index(); ++i) {
        EXPECT_EQ(t.item(i)->freq(), 0);
        EXPECT_FALSE(t.item(i)->is_marked());
    }
}

TEST(NamedColorSampling, Contracts) {
    HISTOGRAM_NAMED_COLORS t;
    FIXTURE_IMAGE image(5, 5, black);
    EXPECT_THROW(t.dominant_color(), CONTRACT_VIOLATION) << "nothing sampled";
    EXPECT_THROW(t.most_frequent_unmarked(), CONTRACT_VIOLATION) << "not sorted";
    EXPECT_THROW(t.mark_index(179, true), CONTRACT_VIOLATION);
    EXPECT_THROW(t.mark_index(0, true), CONTRACT_VIOLATION);
    EXPECT_THROW(t.take_sample(image, 0, 0, 0, 4), CONTRACT_VIOLATION);
    EXPECT_THROW(t.make_rectangle(image, 0, 0, 4, 5), CONTRACT_VIOLATION);
    t.mark_closest(PIXEL(0, 0, 51), true);  // nothing near enough: nothing marked
    for (int i = t.lower(); i <= t.last_index(); ++i) ASSERT_FALSE(t.item(i)->is_marked());
}
