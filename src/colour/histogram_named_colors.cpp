/*
 * Builds a table of reference colours, spreads the counts of an image's colours over the nearest
 * of them and picks a dominant colour. Sampling first gathers exact colours in a HISTOGRAM_COLORS,
 * then registers each with its count and sorts. The searches and dominant_color need that sorted
 * state, and dominant_color also needs the separations computed at the start of sampling. Sorting
 * moves entries, so an index obtained before a sample may name another colour after it, whereas
 * marks and counts travel with their entry.
 */
#include "colour/histogram_named_colors.h"

#include <cmath>

namespace {

// A listed channel value (a fraction 0..1) as a byte, halves going up.
int channel_byte(double x) {
    return static_cast<int>(std::floor(x * PIXEL::max_color + 0.5));
}

// A bin holding the L*a*b* of a pixel, so that a lookup converts the pixel once.
COLOR with_lab(const PIXEL& pix) {
    COLOR c(pix);
    c.set_lab();
    return c;
}

}  // namespace

// ---- building

HISTOGRAM_NAMED_COLORS::HISTOGRAM_NAMED_COLORS() : SORTABLE_ARRAY(1, 0) {
    make_empty_sample();
}

HISTOGRAM_NAMED_COLORS::HISTOGRAM_NAMED_COLORS(int n) : SORTABLE_ARRAY(1, 0) {
    make_bins(n);
}

void HISTOGRAM_NAMED_COLORS::make_empty_sample() {
    // 300 slots hold all 193 listed colours even when none is rejected, and leave more than the
    // 200 free slots that add_fine_colors asks for.
    make_bins(300);
    add_basic_colors();
    add_fine_colors();
}

void HISTOGRAM_NAMED_COLORS::make_empty_sample_basic_colors() {
    make_bins(10);
    add_basic_colors();
}

void HISTOGRAM_NAMED_COLORS::make_bins(int n) {
    require(n > 0, "HISTOGRAM_NAMED_COLORS.make_bins: n_pos");
    // The thresholds go back to standard too, so values set before make_rectangle, which gets here
    // through make_empty_sample, are lost. To sample with other distance thresholds, set them on a
    // built table and call take_sample.
    undistinguishable_dist_ = standard_undistinguishable_dist;
    similar_dist_ = standard_similar_dist;
    min_freq_ = standard_min_freq;
    too_different_to_compare_ = standard_too_different_to_compare;
    SORTABLE_ARRAY::make(1, n);
    set_has_been_sorted(false);
    last_index_ = 0;
    set_sample_size(0);
    count_sample_ignored_ = 0;
    median_color_sqrseparation_ = 0;
    min_color_sqrseparation_ = 0;
    max_color_sqrseparation_ = 0;
    colorspace_sqrdiameter_ = 0;
    color_index_ = 0;
    dropped_ = 0;
    count_bins_ = 0;
    count_sample_weighted_ = 0;
}

void HISTOGRAM_NAMED_COLORS::add(const std::string& name, double r, double g, double b) {
    require(lower() <= last_index_ + 1 && last_index_ + 1 <= upper(), "HISTOGRAM_NAMED_COLORS.add: last_index_valid");
    auto c = std::make_shared<COLOR>(name, channel_byte(r), channel_byte(g), channel_byte(b));
    c->set_lab();
    // The candidate goes into the slot behind the entries before it is judged, so that
    // lab_sqrdistnn can compare it by index. If it is rejected, last_index_ stays and the next add
    // overwrites the slot. At the standard threshold of 3 a squared distance of 2 is rejected and
    // 3 is kept; the first colour meets no entries, gets 1000000 and stays.
    put(c, last_index_ + 1);
    if (lab_sqrdistnn(last_index_ + 1) < undistinguishable_dist_) {
        ++dropped_;
    } else {
        ++last_index_;
    }
}

void HISTOGRAM_NAMED_COLORS::add_list(std::span<const named_colors::LISTED_COLOR> list, int needed_space,
                                      const char* where) {
    require(upper() - last_index_ >= needed_space, where);
    for (const auto& listed : list) add(listed.name, listed.red, listed.green, listed.blue);
    count_bins_ = last_index_ - lower() + 1;
    set_sort_upper(last_index_);
}

void HISTOGRAM_NAMED_COLORS::add_basic_colors() {
    add_list(named_colors::basic, 9, "HISTOGRAM_NAMED_COLORS.add_basic_colors: enough_space");
}

void HISTOGRAM_NAMED_COLORS::add_fine_colors() {
    add_list(named_colors::fine, 200, "HISTOGRAM_NAMED_COLORS.add_fine_colors: enough_space");
}

// ---- lookups

int HISTOGRAM_NAMED_COLORS::closest_color(const PIXEL& pix) const {
    const COLOR probe = with_lab(pix);
    // Starting from the threshold with a strict comparison leaves out an entry at exactly that
    // distance: at the standard 100, a distance of 99 is found and 100 is not.
    int best = too_different_to_compare_;
    int result = last_index_ + 1;
    for (int i = lower(); i <= last_index_; ++i) {
        int d = entry(i).lab_sqrmetric(probe);
        if (d < best) {
            result = i;
            best = d;
        }
    }
    return result;
}

std::string HISTOGRAM_NAMED_COLORS::closest_color_name(const PIXEL& pix) const {
    int i = closest_color(pix);
    return is_color_index(i) ? entry(i).name() : std::string();
}

std::shared_ptr<COLOR> HISTOGRAM_NAMED_COLORS::bin(const PIXEL& pix) const {
    int i = closest_color(pix);
    return is_color_index(i) ? item(i) : nullptr;
}

bool HISTOGRAM_NAMED_COLORS::has(const COLOR& c) const {
    // Runs to upper, past the last entry, hence the test for void slots. A rejected colour still
    // lying there is found here, although freq does not look that far.
    for (int i = lower(); i <= upper(); ++i) {
        if (item(i) && item(i)->is_rgb_equal(c)) return true;
    }
    return false;
}

bool HISTOGRAM_NAMED_COLORS::is_last_index_valid() const {
    if (last_index_ > upper()) return false;
    for (int i = lower(); i <= last_index_; ++i) {
        if (!item(i)) return false;
    }
    return true;
}

int HISTOGRAM_NAMED_COLORS::lab_sqrdistnn(int k) {
    require(valid_index(k) && item(k) != nullptr, "HISTOGRAM_NAMED_COLORS.lab_sqrdistnn: is_color_slot");
    const COLOR& c = entry(k);
    int result = 1000000;
    for (int i = lower(); i <= last_index_; ++i) {
        int d = c.lab_sqrmetric(entry(i));
        if (i != k && d < result) {
            result = d;
        } else if (d > colorspace_sqrdiameter_) {
            // A distance that became the running minimum is not offered here,
            // so the diameter is an estimate that may stay below the true one.
            colorspace_sqrdiameter_ = d;
        }
    }
    return result;
}

const COLOR& HISTOGRAM_NAMED_COLORS::white() {
    static const COLOR shared("White", 255, 255, 255);
    return shared;
}

// Has the same channels as white, so only the name tells the two apart.
const COLOR& HISTOGRAM_NAMED_COLORS::na() {
    static const COLOR shared("n.a.", 255, 255, 255);
    return shared;
}

// ---- sampling

void HISTOGRAM_NAMED_COLORS::make_rectangle(const SAMPLED_IMAGE& image, int first_row, int first_column,
                                            int last_row, int last_column) {
    // Checked before the table is rebuilt, so a refused rectangle leaves the previous table and
    // sample in place.
    require_rectangle(image, first_row, first_column, last_row, last_column,
                      "HISTOGRAM_NAMED_COLORS.make_rectangle");
    make_empty_sample();
    take_sample(image, first_row, first_column, last_row, last_column);
}

void HISTOGRAM_NAMED_COLORS::take_sample(const SAMPLED_IMAGE& image, int first_row, int first_column,
                                         int last_row, int last_column) {
    require_rectangle(image, first_row, first_column, last_row, last_column, "HISTOGRAM_NAMED_COLORS.take_sample");
    // A mark does not stop an entry from being counted; it keeps the entry out of the later
    // searches for a frequent colour. Nothing is marked when no entry is near enough.
    if (image.is_excluded_pix_set()) mark_closest(image.excluded_pix(), true);
    HISTOGRAM_COLORS histo(table_size_for(first_row, first_column, last_row, last_column));
    histo.set_ignore_background(ignore_background());
    histo.take_sample(image, first_row, first_column, last_row, last_column);
    take_sample_from_histo(histo);
}

void HISTOGRAM_NAMED_COLORS::take_sample_from_histo(const HISTOGRAM_COLORS& histo) {
    // Must come before the registering: comparing all pairs may raise the diameter from which
    // register_color takes its limit.
    determine_namedcolors_distribution();
    // A limit given to set_min_freq before this point is lost; set it after sampling and before
    // the searches.
    min_freq_ = standard_min_freq;
    for (const auto& c : histo.stored_bins()) register_color(c->pixel(), c->freq());
    // The entries, whatever range the array was made with.
    set_sort_lower(lower());
    set_sort_upper(last_index_);
    sort();
}

void HISTOGRAM_NAMED_COLORS::register_color(const PIXEL& pix, int mult) {
    require(mult >= 0, "HISTOGRAM_NAMED_COLORS.register: mult_non_neg");
    const COLOR probe = with_lab(pix);
    // Counts are only raised by a positive weight; a weight of 0 changes no count.
    auto add_weight = [&](COLOR& c, int w) {
        if (w <= 0) return;
        c.inc_freq_by_weight(w);
        count_sample_weighted_ += w;
    };
    // A colour is ignored when no entry lies within a quarter of the squared diameter, which is
    // half the diameter as a plain distance: 40000 gives a limit of 10000. The fixed limit serves
    // tables whose diameter is still 0, such as those with one or two entries.
    int limit = colorspace_sqrdiameter_ > 0 ? colorspace_sqrdiameter_ / 4 : 10000;
    color_index_ = lower() - 1;
    // Each entry nearer than all before it becomes the candidate, and a similar one gains the
    // weight at once. With weight 4, similar distance 10 and distances 60, 8, 5, the second entry
    // gains 4 and the third gains 4 here and 4 below, so the weighted count rises by 12 and the
    // sample count by 4. In the order 5, 8, 60 only the first gains, 8 in all, so the result
    // depends on the order of the entries.
    for (int i = lower(); i <= last_index_; ++i) {
        int d = entry(i).lab_sqrmetric(probe);
        if (d < limit) {
            color_index_ = i;
            limit = d;
            if (d < similar_dist_) add_weight(*item(i), mult);
        }
    }
    if (color_index_ < lower()) {
        count_sample_ignored_ += mult;
    } else {
        // The nearest entry gains twice the weight in all.
        add_weight(*item(color_index_), limit < similar_dist_ ? mult : 2 * mult);
    }
    add_to_sample(mult);
}

void HISTOGRAM_NAMED_COLORS::remake() {
    require(is_last_index_valid(), "HISTOGRAM_NAMED_COLORS.remake: last_index_valid");
    set_sample_size(0);
    count_sample_ignored_ = 0;
    count_bins_ = last_index_ - lower() + 1;
    for (int i = lower(); i <= last_index_; ++i) item(i)->reset();
}

// ---- histogram queries

int HISTOGRAM_NAMED_COLORS::freq(const COLOR& c) const {
    for (int i = lower(); i <= last_index_; ++i) {
        if (entry(i).is_rgb_equal(c)) return entry(i).freq();
    }
    return 0;
}

int HISTOGRAM_NAMED_COLORS::count_bins_freq_geq(int f) const {
    require(f >= 0, "HISTOGRAM_NAMED_COLORS.count_bins_freq_geq: is_possible_freq");
    int result = 0;
    for (int i = lower(); i <= last_index_; ++i) {
        // Asks by colour, so entries with equal channels all answer with the count of the first of
        // them.
        if (freq(entry(i)) >= f) ++result;
    }
    return result;
}

std::shared_ptr<COLOR> HISTOGRAM_NAMED_COLORS::most_freq_item() {
    if (has_been_sorted()) return item(lower());
    std::shared_ptr<COLOR> result;
    int best = 0;
    for (int i = lower(); i <= last_index_; ++i) {
        if (entry(i).freq() > best) {
            result = item(i);
            best = result->freq();
        }
    }
    return result;
}

int HISTOGRAM_NAMED_COLORS::most_freq_val() {
    auto top = most_freq_item();
    return top ? top->freq() : 0;
}

const COLOR& HISTOGRAM_NAMED_COLORS::color_of_index() const {
    return is_color_index(color_index_) ? entry(color_index_) : na();
}

// ---- analysis, searches and marking

void HISTOGRAM_NAMED_COLORS::determine_namedcolors_distribution() {
    // The maximum doubles as the flag that the work is done, and it stands until make_bins clears
    // it.
    if (max_color_sqrseparation_ > 0) return;
    SORTABLE_ARRAY<int> separations(1, last_index_);
    for (int i = lower(); i <= last_index_; ++i) separations.put(lab_sqrdistnn(i), i);
    median_color_sqrseparation_ = separations.median();
    min_color_sqrseparation_ = separations.min();
    max_color_sqrseparation_ = separations.max();
    require(max_color_sqrseparation_ > 0,
            "HISTOGRAM_NAMED_COLORS.determine_namedcolors_distribution: color_separations_set");
}

int HISTOGRAM_NAMED_COLORS::first_unmarked_frequent(bool with_hue) const {
    require(has_been_sorted(), "HISTOGRAM_NAMED_COLORS.most_frequent_unmarked: is_sorted");
    for (int i = lower(); i <= last_index_; ++i) {
        const COLOR& c = entry(i);
        // The order by frequency makes the first hit the most frequent one. A count equal to the
        // limit is not enough: at the standard 10 an entry needs 11.
        if (!c.is_marked() && c.freq() > min_freq_ && (!with_hue || c.has_hue())) return i;
    }
    return last_index_ + 1;
}

int HISTOGRAM_NAMED_COLORS::most_frequent_unmarked() const {
    return first_unmarked_frequent(false);
}

int HISTOGRAM_NAMED_COLORS::most_frequent_unmarked_with_hue() const {
    return first_unmarked_frequent(true);
}

std::shared_ptr<COLOR> HISTOGRAM_NAMED_COLORS::dominant_color() const {
    require(count_sample() > 0, "HISTOGRAM_NAMED_COLORS.dominant_color: is_sampled");
    require(has_been_sorted(), "HISTOGRAM_NAMED_COLORS.dominant_color: is_sorted");
    require(max_color_sqrseparation_ > 0, "HISTOGRAM_NAMED_COLORS.dominant_color: distribution_of_bins_analyzed");
    // White is shared and constant, so a copy takes the mark, which tells a caller that no colour
    // was found.
    auto marked_white = [] {
        auto c = std::make_shared<COLOR>(white());
        c->set_marked(true);
        return c;
    };
    const int i1 = most_frequent_unmarked();
    const int i2 = i1 + 1;
    if (is_found(i1) && is_found(i2)) {
        const COLOR& e1 = entry(i1);
        const COLOR& e2 = entry(i2);
        // Each of the two gathers the counts of the unmarked leading entries
        // close to it. The sums are compared here and not written back, so the
        // table's counts stay the counts of the sample.
        int f1 = e1.freq();
        int f2 = e2.freq();
        if (!e2.is_marked()) {
            const int n = std::min(last_index_, 10);
            // Half the median separation confines the gathering to close neighbours, and no entry
            // beyond the tenth is looked at. With candidates at 1 and 2 counting 100 and 90, a
            // third entry of 30 close only to the second makes it 100 to 120, and the second wins.
            const int h = median_color_sqrseparation_ / 2;
            for (int j = lower() + 2; j <= n; ++j) {
                const COLOR& ej = entry(j);
                if (ej.is_marked()) continue;
                if (e1.lab_sqrmetric(ej) < h) f1 += ej.freq();
                if (e2.lab_sqrmetric(ej) < h) f2 += ej.freq();
            }
        }
        // The more frequent first; the first entry wins a tie in both roles.
        const int first = f2 > f1 ? i2 : i1;
        const int second = f1 > f2 ? i2 : i1;
        if (!entry(first).is_marked()) return item(first);
        if (!entry(second).is_marked()) return item(second);
        return marked_white();
    }
    // Reached when the entry found is the last of the table and has no successor to compete with.
    if (is_found(i1)) {
        auto c = std::make_shared<COLOR>(entry(i1));
        c->set_marked(false);
        return c;
    }
    return marked_white();
}

void HISTOGRAM_NAMED_COLORS::mark_index(int i, bool m) {
    require(is_color_index(i), "HISTOGRAM_NAMED_COLORS.mark_index: is_color_index");
    item(i)->set_marked(m);
}

// Passing false lifts a mark; a pixel with no entry near enough changes nothing.
void HISTOGRAM_NAMED_COLORS::mark_closest(const PIXEL& pix, bool m) {
    int i = closest_color(pix);
    if (is_color_index(i)) mark_index(i, m);
}
