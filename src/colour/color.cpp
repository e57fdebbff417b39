/*
 * Fills the L*a*b* cache, measures colour distances from it and guards changes to the frequency.
 * set_lab has to run after the pixel is set and before a bin's distances mean anything.
 */
#include "colour/color.h"

namespace {

// The root is left out because the order of distances is the same without it: (50, 10, 0) and (53,
// 14, 0) give 9 + 16 = 25.
int squared_distance(int l1, int a1, int b1, int l2, int a2, int b2) {
    return (l1 - l2) * (l1 - l2) + (a1 - a2) * (a1 - a2) + (b1 - b2) * (b1 - b2);
}

}  // namespace

COLOR::COLOR(const std::string& name, int r, int g, int b) : name_(name) {
    pixel_.make(r, g, b);
}

void COLOR::set_lab() {
    auto lab = pixel_.lab();
    l_ = lab[0];
    a_ = lab[1];
    b_ = lab[2];
}

void COLOR::set_freq(int n) {
    require(n >= 0, "COLOR.set_freq: is_non_neg");
    freq_ = n;
}

void COLOR::reset() {
    freq_ = 0;
    is_marked_ = false;
}

void COLOR::inc_freq_by_weight(int w) {
    require(w > 0, "COLOR.inc_freq_by_weight: is_pos");
    freq_ += w;
}

int COLOR::lab_sqrmetric(const COLOR& other) const {
    return squared_distance(l_, a_, b_, other.l_, other.a_, other.b_);
}

// Only this bin needs a prior set_lab.
int COLOR::lab_sqrmetric_pix(const PIXEL& p) const {
    auto lab = p.lab();
    return squared_distance(lab[0], lab[1], lab[2], l_, a_, b_);
}

std::string COLOR::out() const {
    return (name_.empty() ? std::string("-") : name_) + pixel_.out() + ":" + std::to_string(freq_);
}
