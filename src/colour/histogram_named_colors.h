#pragma once
// The table of named colours: an array of colour bins, one per named colour,
// that is at the same time a sortable array (most frequent first once
// sorted) and a histogram that counts the colours of an image rectangle into
// its nearest named colours and derives a dominant colour.
//
// The standard table holds 178 colours: the 8 basic and 185 fine colours of
// the colour list, less the 15 that lie closer than the undistinguishable
// distance to a colour already in the table. Entries lower..last_index hold
// the named colours in insertion order until a sample sorts them; slot
// last_index + 1 may hold the last rejected colour; later slots are void.
//
// All distances are squared Euclidean distances between integer L*a*b*
// triples, compared against squared thresholds.
#include <memory>
#include <span>
#include <string>

#include "colour/color.h"
#include "colour/histogram.h"
#include "colour/named_color_list.h"
#include "colour/sortable.h"

class HISTOGRAM_NAMED_COLORS : public SORTABLE_ARRAY<std::shared_ptr<COLOR>>, public HISTOGRAM {
public:
    static constexpr int standard_undistinguishable_dist = 3;
    static constexpr int standard_similar_dist = 10;
    static constexpr int standard_too_different_to_compare = 100;
    static constexpr int standard_min_freq = 10;

    // The standard table (make_empty_sample).
    HISTOGRAM_NAMED_COLORS();
    // A table of n void slots with the standard settings, to be filled with add.
    explicit HISTOGRAM_NAMED_COLORS(int n);
    HISTOGRAM_NAMED_COLORS(const HISTOGRAM_NAMED_COLORS&) = delete;
    HISTOGRAM_NAMED_COLORS& operator=(const HISTOGRAM_NAMED_COLORS&) = delete;

    using HISTOGRAM::make;

    // ---- building

    // Re-makes the table: 300 slots, the basic and the fine colours.
    void make_empty_sample();
    // Re-makes the table: 10 slots, the basic colours only.
    void make_empty_sample_basic_colors();
    // n void slots 1..n and the standard settings; the table is empty.
    void make_bins(int n);
    // Appends the colour (channels as fractions 0..1) unless it lies closer
    // than undistinguishable_dist to an entry; then it is only counted in dropped.
    void add(const std::string& name, double r, double g, double b);
    void add_basic_colors();
    void add_fine_colors();

    void set_undistinguishable_dist(int d) { undistinguishable_dist_ = d; }
    void set_similar_dist(int d) { similar_dist_ = d; }
    void set_too_different_to_compare(int d) { too_different_to_compare_ = d; }
    void set_min_freq(int f) { min_freq_ = f; }

    int undistinguishable_dist() const { return undistinguishable_dist_; }
    int similar_dist() const { return similar_dist_; }
    int too_different_to_compare() const { return too_different_to_compare_; }
    int min_freq() const { return min_freq_; }
    int last_index() const { return last_index_; }
    int dropped() const { return dropped_; }
    int colorspace_sqrdiameter() const { return colorspace_sqrdiameter_; }
    int median_color_sqrseparation() const { return median_color_sqrseparation_; }
    int min_color_sqrseparation() const { return min_color_sqrseparation_; }
    int max_color_sqrseparation() const { return max_color_sqrseparation_; }
    int count_sample_ignored() const { return count_sample_ignored_; }
    int color_index() const { return color_index_; }

    // ---- lookups

    // Index of the entry nearest to pix closer than too_different_to_compare
    // (the lowest index among equally near ones), or last_index + 1.
    int closest_color(const PIXEL& pix) const;
    // Name of that entry, or "" when there is none.
    std::string closest_color_name(const PIXEL& pix) const;
    // That entry itself, or none.
    std::shared_ptr<COLOR> bin(const PIXEL& pix) const override;
    // Whether some slot of the array holds a colour with c's red, green and blue.
    bool has(const COLOR& c) const;
    bool is_bin(const COLOR& c) const override { return has(c); }
    bool is_color_index(int i) const { return lower() <= i && i <= last_index_; }
    bool is_found(int i) const { return is_color_index(i); }
    bool is_last_index_valid() const;
    // Squared distance from the colour in slot k to the nearest other entry;
    // 1000000 for an empty table. Raises colorspace_sqrdiameter as it goes.
    int lab_sqrdistnn(int k);

    // Shared colours: "White" and "n.a." (no colour found), both white.
    static const COLOR& white();
    static const COLOR& na();

    // ---- sampling

    // Re-makes the standard table and samples the rectangle.
    void make_rectangle(const SAMPLED_IMAGE& image, int first_row, int first_column, int last_row,
                        int last_column) override;
    // Adds the rectangle's pixels (through an exact-colour histogram), after
    // marking the entry nearest to the image's excluded colour; sorts.
    void take_sample(const SAMPLED_IMAGE& image, int first_row, int first_column, int last_row, int last_column);
    // Registers every colour of histo with its count, then sorts.
    void take_sample_from_histo(const HISTOGRAM_COLORS& histo);
    // Counts one colour with weight mult into its nearest entries.
    void register_color(const PIXEL& pix, int mult);
    // Empties the sample and the marks, keeps the entries in their order.
    void remake();

    // ---- histogram queries

    int count_bins() const override { return count_bins_; }
    int count_sample_weighted() const override { return count_sample_weighted_; }
    // freq of the first entry with c's red, green and blue; 0 when none.
    int freq(const COLOR& c) const override;
    int count_bins_freq_geq(int f) const override;
    // Entry lower when sorted; else the first entry of highest positive
    // frequency; none when no entry has one.
    std::shared_ptr<COLOR> most_freq_item() override;
    // The count of that entry itself (two entries may share a colour when
    // nothing is rejected); 0 when there is none.
    int most_freq_val() override;
    // The entry that took the last registered colour, or na().
    const COLOR& color_of_index() const;

    // ---- analysis, searches and marking

    // Median, smallest and largest nearest-neighbour distance of the
    // entries, computed once per table.
    void determine_namedcolors_distribution();
    // First entry from lower on that is unmarked with freq > min_freq
    // (and, for the second, has a hue); last_index + 1 when none.
    int most_frequent_unmarked() const;
    int most_frequent_unmarked_with_hue() const;
    // The dominant colour of the sample: an entry of the table, a copy of
    // the last entry, or a marked copy of white when none was found.
    std::shared_ptr<COLOR> dominant_color() const;
    void mark_index(int i, bool m);
    void mark_closest(const PIXEL& pix, bool m);

private:
    void add_list(std::span<const named_colors::LISTED_COLOR> list, int needed_space, const char* where);
    int first_unmarked_frequent(bool with_hue) const;
    const COLOR& entry(int i) const { return *item(i); }

    int count_sample_ignored_ = 0;
    int undistinguishable_dist_ = standard_undistinguishable_dist;
    int similar_dist_ = standard_similar_dist;
    int too_different_to_compare_ = standard_too_different_to_compare;
    int min_freq_ = standard_min_freq;
    int last_index_ = 0;
    int median_color_sqrseparation_ = 0;
    int min_color_sqrseparation_ = 0;
    int max_color_sqrseparation_ = 0;
    int colorspace_sqrdiameter_ = 0;
    int color_index_ = 0;
    int dropped_ = 0;
    int count_bins_ = 0;
    int count_sample_weighted_ = 0;
};
