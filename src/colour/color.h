#pragma once
// A named colour bin: one colour held as a PIXEL value, an optional name, the
// colour's integer CIE L*a*b* (a cache written only by set_lab), a frequency
// and a mark. It is the element of both colour histograms and the value in
// which the try-on keeps a lens colour.
//
// Bins are ordered by frequency so that the more frequent bin is the
// smaller: an ascending sort puts the most frequent colour first. `<` and
// the comparisons derived from it carry that order; two bins of the same
// frequency are "equal" in it (is_equal), which is not value equality and
// is therefore not operator==.
#include <string>

#include "imaging/pixel.h"

class COLOR {
public:
    COLOR() = default;
    // A named colour (r, g, b) with alpha 0; L*a*b* stays (0, 0, 0) until set_lab.
    COLOR(const std::string& name, int r, int g, int b);
    // A bin of the pixel's colour (all four channels), without a name (empty).
    explicit COLOR(const PIXEL& p) : pixel_(p) {}

    const std::string& name() const { return name_; }
    const PIXEL& pixel() const { return pixel_; }
    int freq() const { return freq_; }
    bool is_marked() const { return is_marked_; }
    int l() const { return l_; }
    int a() const { return a_; }
    int b() const { return b_; }

    void set_name(const std::string& name) { name_ = name; }
    // Replaces the colour; the cached L*a*b* is not recomputed.
    void set_pixel(const PIXEL& p) { pixel_ = p; }
    // Computes the L*a*b* of the current pixel into the cache.
    void set_lab();
    void set_freq(int n);
    void set_marked(bool m) { is_marked_ = m; }
    // Frequency 0, mark cleared.
    void reset();
    void inc_freq() { ++freq_; }
    void inc_freq_by_weight(int w);

    // The frequency order: true when this bin is strictly more frequent.
    bool operator<(const COLOR& other) const { return freq_ > other.freq_; }
    bool operator<=(const COLOR& other) const { return !(other < *this); }
    bool operator>(const COLOR& other) const { return other < *this; }
    bool operator>=(const COLOR& other) const { return !(*this < other); }
    // Same frequency; name, pixel, L*a*b* and mark are not compared.
    bool is_equal(const COLOR& other) const { return freq_ == other.freq_; }
    // The smaller (more frequent) and the greater (less frequent) of the two
    // bins in that order; this bin when neither is smaller or greater.
    const COLOR& min(const COLOR& other) const { return other < *this ? other : *this; }
    const COLOR& max(const COLOR& other) const { return *this < other ? other : *this; }
    // -1 when this bin is the smaller (more frequent), 1 when the other is,
    // 0 for equal counts.
    int three_way_comparison(const COLOR& other) const { return *this < other ? -1 : other < *this ? 1 : 0; }

    // Squared L*a*b* distance between the cached values of two bins.
    int lab_sqrmetric(const COLOR& other) const;
    // Squared distance from the pixel's L*a*b* (computed afresh) to this bin's cache.
    int lab_sqrmetric_pix(const PIXEL& p) const;

    bool is_rgb_equal(const COLOR& other) const { return pixel_.has_same_rgb(other.pixel_); }
    bool has_no_hue() const { return pixel_.red() == pixel_.green() && pixel_.green() == pixel_.blue(); }
    bool has_hue() const { return !has_no_hue(); }
    bool is_black() const { return pixel_.has_rgb(0, 0, 0); }
    bool is_white() const { return pixel_.has_rgb(PIXEL::max_color, PIXEL::max_color, PIXEL::max_color); }

    // Text form for traces: the name (or "-"), the colour and the frequency,
    // for example "Black(0,0,0):200".
    std::string out() const;

private:
    std::string name_;
    bool is_marked_ = false;
    int freq_ = 0;
    int l_ = 0;
    int a_ = 0;
    int b_ = 0;
    PIXEL pixel_;
};
