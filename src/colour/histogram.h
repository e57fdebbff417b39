#pragma once
// Colour histograms of a sample of pixels taken from a rectangle of an image.
//
// HISTOGRAM is the protocol every histogram answers (bins, frequencies, the
// most frequent bin, counts of bins) with the sample counter and the switch
// that leaves background pixels out. HISTOGRAM_COLORS counts every distinct
// 24-bit colour in a bin of its own.
//
// Background rule (when ignore_background is set): with an alpha plane a
// pixel counts when it is fully opaque; without one it counts when it and
// all eight of its neighbours are foreground by the image's own test.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "colour/color.h"
#include "colour/sampled_image.h"

class HISTOGRAM {
public:
    virtual ~HISTOGRAM() = default;

    bool ignore_background() const { return ignore_background_; }
    // Takes effect at the next sampling.
    void set_ignore_background(bool b) { ignore_background_ = b; }
    int count_sample() const { return count_sample_; }
    void set_sample_size(int n);

    // Empties the histogram and samples the whole image.
    void make(const SAMPLED_IMAGE& image);
    // Empties the histogram and samples the rectangle first_row..last_row by
    // first_column..last_column (bounds inclusive, each first below its last).
    virtual void make_rectangle(const SAMPLED_IMAGE& image, int first_row, int first_column, int last_row,
                                int last_column) = 0;

    // Number of possible bins.
    virtual int count_bins() const = 0;
    // Number of bins whose frequency is at least f (f >= 0).
    virtual int count_bins_freq_geq(int f) const = 0;
    // Frequency of the histogram's bin for the colour of b; 0 when it has none.
    virtual int freq(const COLOR& b) const = 0;
    // The bin into which p falls (see the histogram for when there is none).
    virtual std::shared_ptr<COLOR> bin(const PIXEL& p) const = 0;
    // The bin of highest frequency; none when nothing has been counted.
    virtual std::shared_ptr<COLOR> most_freq_item() = 0;
    virtual bool is_bin(const COLOR& b) const = 0;

    virtual int count_sample_weighted() const { return count_sample_; }
    virtual int count_non_empty_bins() const { return count_bins_freq_geq(1); }
    // Frequency of the most frequent bin; 0 when there is none.
    virtual int most_freq_val();
    // freq(b) / count_sample_weighted; needs a non-empty sample.
    float rel_freq(const COLOR& b) const;

protected:
    HISTOGRAM() = default;
    HISTOGRAM(const HISTOGRAM&) = default;
    HISTOGRAM& operator=(const HISTOGRAM&) = default;

    void add_to_sample(int n) { count_sample_ += n; }
    // Checks that the rectangle lies inside the image with at least two rows
    // and two columns; `where` names the routine ("CLASS.routine").
    static void require_rectangle(const SAMPLED_IMAGE& image, int first_row, int first_column, int last_row,
                                  int last_column, const char* where);
    // Hash-table size for a rectangle: about one distinct colour per 50
    // pixels (from the differences of the bounds), at least 8 and at most
    // the number of 24-bit colours.
    static int table_size_for(int first_row, int first_column, int last_row, int last_column);

private:
    bool ignore_background_ = false;
    int count_sample_ = 0;
};

class HISTOGRAM_COLORS : public HISTOGRAM {
public:
    // An empty histogram whose table is made for about n colours (n > 0).
    explicit HISTOGRAM_COLORS(int n);

    // Empties the sample; the settings stay.
    void remake();
    void make_rectangle(const SAMPLED_IMAGE& image, int first_row, int first_column, int last_row,
                        int last_column) override;
    // Adds the rectangle's pixels to what is already counted.
    void take_sample(const SAMPLED_IMAGE& image, int first_row, int first_column, int last_row, int last_column);

    // 256 to the power 3: every 24-bit colour is a bin.
    int count_bins() const override;
    int count_bins_freq_geq(int f) const override;
    int freq(const COLOR& b) const override;
    // The stored bin of p's colour, or a new unstored bin of frequency 0.
    std::shared_ptr<COLOR> bin(const PIXEL& p) const override;
    // The stored bin of highest frequency, the first counted among equals;
    // remembered until the sample changes.
    std::shared_ptr<COLOR> most_freq_item() override;
    // Every colour is a bin.
    bool is_bin(const COLOR&) const override { return true; }
    int count_non_empty_bins() const override { return static_cast<int>(bins_.size()); }

    // The stored bins in the order their colours were first counted.
    const std::vector<std::shared_ptr<COLOR>>& stored_bins() const { return bins_; }

private:
    const COLOR* find(const PIXEL& p) const;

    std::unordered_map<int, std::size_t> index_of_key_;
    std::vector<std::shared_ptr<COLOR>> bins_;
    std::shared_ptr<COLOR> cache_most_freq_item_;
};
