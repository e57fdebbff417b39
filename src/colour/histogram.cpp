/*
 * Counts how often each colour occurs in a rectangle of an image. Each distinct colour has one
 * shared bin in a vector, and a map leads from the pixel's packed key to the bin's position there.
 * make covers the whole image through make_rectangle, which empties the histogram and then calls
 * take_sample; calling take_sample directly adds to the counts already present. The most frequent
 * bin is searched for on demand and remembered until the next sample or remake.
 */
#include "colour/histogram.h"

#include <algorithm>
#include <cmath>

namespace {

// Puts the calling method's name into the message, so that the rectangle check shared by several
// methods still reports where it failed.
void check(bool holds, const char* where, const char* tag) {
    if (!holds) contract_broken((std::string(where) + ": " + tag).c_str());
}

}  // namespace

// ---- HISTOGRAM

void HISTOGRAM::set_sample_size(int n) {
    require(n >= 0, "HISTOGRAM.set_sample_size: is_non_neg");
    count_sample_ = n;
}

void HISTOGRAM::make(const SAMPLED_IMAGE& image) {
    make_rectangle(image, image.lower_row, image.lower_column, image.upper_row(), image.upper_column());
}

// An empty histogram has no top bin and yields 0.
int HISTOGRAM::most_freq_val() {
    auto top = most_freq_item();
    return top ? freq(*top) : 0;
}

float HISTOGRAM::rel_freq(const COLOR& b) const {
    // Keeps the divisor above zero. With a frequency of 50 and a weighted sample size of 200 the
    // result is 0.25.
    require(count_sample_weighted() > 0, "HISTOGRAM.rel_freq: positive_sample_size");
    return static_cast<float>(freq(b)) / static_cast<float>(count_sample_weighted());
}

// Both ends belong to the rectangle, and the strict comparisons demand at least two rows and two
// columns.
void HISTOGRAM::require_rectangle(const SAMPLED_IMAGE& image, int first_row, int first_column, int last_row,
                                  int last_column, const char* where) {
    check(image.lower_column <= first_column && first_column < last_column && last_column <= image.upper_column(),
          where, "is_column_interval");
    check(image.lower_row <= first_row && first_row < last_row && last_row <= image.upper_row(), where,
          "is_row_interval");
}

int HISTOGRAM::table_size_for(int first_row, int first_column, int last_row, int last_column) {
    constexpr long long colours = 16777216;  // there cannot be more distinct 24-bit colours
    // Guesses one distinct colour per 50 pixels, multiplying in long long so that large images do
    // not overflow. Rows 0 to 499 and columns 0 to 399 give 499 * 399 / 50 = 3982; a 10 by 10 area
    // gives 1, which is raised to 8. The result only reserves space, so a low guess costs time but
    // loses no colours.
    long long t = static_cast<long long>(last_row - first_row) * (last_column - first_column) / 50;
    return static_cast<int>(std::clamp(t, 8LL, colours));
}

// ---- HISTOGRAM_COLORS

HISTOGRAM_COLORS::HISTOGRAM_COLORS(int n) {
    require(n > 0, "HISTOGRAM_COLORS.make_empty_sample: pos_size");
    index_of_key_.reserve(static_cast<std::size_t>(n));
    bins_.reserve(static_cast<std::size_t>(n));
}

// The map holds positions in bins_, so both must be emptied together. A bin that a caller still
// holds stays alive through its shared pointer.
void HISTOGRAM_COLORS::remake() {
    set_sample_size(0);
    index_of_key_.clear();
    bins_.clear();
    cache_most_freq_item_.reset();
}

void HISTOGRAM_COLORS::make_rectangle(const SAMPLED_IMAGE& image, int first_row, int first_column, int last_row,
                                      int last_column) {
    // Checked before remake, so a bad rectangle is caught while the old counts still exist.
    require_rectangle(image, first_row, first_column, last_row, last_column, "HISTOGRAM_COLORS.make_rectangle");
    remake();
    auto size = static_cast<std::size_t>(table_size_for(first_row, first_column, last_row, last_column));
    index_of_key_.reserve(size);
    bins_.reserve(size);
    take_sample(image, first_row, first_column, last_row, last_column);
}

void HISTOGRAM_COLORS::take_sample(const SAMPLED_IMAGE& image, int first_row, int first_column, int last_row,
                                   int last_column) {
    require_rectangle(image, first_row, first_column, last_row, last_column, "HISTOGRAM_COLORS.take_sample");
    // The counts are about to change, so the remembered top bin may no longer be the top.
    cache_most_freq_item_.reset();
    const bool negative = image.is_negative();
    const bool with_alpha = image.has_external_alpha();
    for (int row = first_row; row <= last_row; ++row) {
        for (int column = first_column; column <= last_column; ++column) {
            PIXEL p = image.item(row, column);
            // Done first, so that the foreground test and the map key both see the complemented
            // colour.
            if (negative) p = p.complement();
            bool counts = true;
            if (ignore_background()) {
                // With an alpha channel only pixels of full alpha count. Without one, the pixel
                // must be foreground and its n8_count must be 8; that count is asked only for
                // foreground pixels.
                if (with_alpha) {
                    counts = image.alpha_item(row, column) == SAMPLED_IMAGE::max_byte;
                } else {
                    counts = image.is_foreground(p) && image.n8_count(row, column) == 8;
                }
            }
            // Skipped pixels do not enlarge the sample either, so they do not dilute the relative
            // frequencies.
            if (!counts) continue;
            add_to_sample(1);
            // The current size is the position the next push_back will fill: the third distinct
            // colour gets 2. For a known key try_emplace ignores this value and returns the
            // existing entry.
            auto [slot, is_new] = index_of_key_.try_emplace(p.byte_adic(), bins_.size());
            if (is_new) bins_.push_back(std::make_shared<COLOR>(p));
            bins_[slot->second]->inc_freq();
        }
    }
}

// The number of possible colours, which does not depend on what was sampled or how many bins are
// stored.
int HISTOGRAM_COLORS::count_bins() const {
    return static_cast<int>(std::floor(std::pow(PIXEL::max_color + 1.0, PIXEL::bytes_per_dib_pixel)));
}

int HISTOGRAM_COLORS::count_bins_freq_geq(int f) const {
    // With f = 0 every stored bin counts, but colours that were never sampled do not.
    require(f >= 0, "HISTOGRAM_COLORS.count_bins_freq_geq: is_possible_freq");
    int result = 0;
    for (const auto& b : bins_) {
        if (b->freq() >= f) ++result;
    }
    return result;
}

const COLOR* HISTOGRAM_COLORS::find(const PIXEL& p) const {
    auto found = index_of_key_.find(p.byte_adic());
    return found == index_of_key_.end() ? nullptr : bins_[found->second].get();
}

// Looks up by pixel alone; the frequency carried by the argument itself is ignored.
int HISTOGRAM_COLORS::freq(const COLOR& b) const {
    const COLOR* stored = find(b.pixel());
    return stored ? stored->freq() : 0;
}

// Never null, unlike find. A known colour returns the stored bin, so changes to it show in the
// histogram; an unknown one returns a new bin of frequency 0 that is not stored.
std::shared_ptr<COLOR> HISTOGRAM_COLORS::bin(const PIXEL& p) const {
    auto found = index_of_key_.find(p.byte_adic());
    if (found != index_of_key_.end()) return bins_[found->second];
    return std::make_shared<COLOR>(p);
}

std::shared_ptr<COLOR> HISTOGRAM_COLORS::most_freq_item() {
    if (cache_most_freq_item_) return cache_most_freq_item_;
    int best = 0;
    for (const auto& b : bins_) {
        // The strict comparison lets the colour met first win a tie: frequencies 3, 7, 7 choose
        // the second bin. With no bin above 0 the result stays null.
        if (b->freq() > best) {
            best = b->freq();
            cache_most_freq_item_ = b;
        }
    }
    return cache_most_freq_item_;
}
