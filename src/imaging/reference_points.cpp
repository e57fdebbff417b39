/*
 * Moves single points by pure arithmetic, behind an index-checked integer array. Shifting and
 * scaling clamp their result to the new picture, while mirroring and rotating leave it unclamped.
 */
#include "imaging/reference_points.h"

#include <algorithm>
#include <cmath>

#include "settings/contract.h"

int HOTSPOT_ARRAY::item(int i) const {
    require(valid_index(i), "HOTSPOT_ARRAY.item: valid_index");
    // With lower bound 1, index 1 reads element 0.
    return items_[static_cast<std::size_t>(i - lower_)];
}

void HOTSPOT_ARRAY::put(int value, int i) {
    require(valid_index(i), "HOTSPOT_ARRAY.put: valid_index");
    items_[static_cast<std::size_t>(i - lower_)] = value;
}

namespace reference_points {

long long rounded(double v) { return std::llround(v); }

int clamp(long long v, int m) { return static_cast<int>(std::max(std::min(v, static_cast<long long>(m)), 0LL)); }

POINT shifted(POINT p, int dx, int dy, int w, int h) {
    // Widened before subtracting, so a large shift cannot overflow int ahead of the clamp.
    return {clamp(static_cast<long long>(p.x) - dx, w - 1), clamp(static_cast<long long>(p.y) - dy, h - 1)};
}

POINT scaled(POINT p, double sx, double sy, int w, int h) {
    require(sx > 0 && sy > 0, "reference_points.scaled: is_scale");
    return {clamp(rounded(sx * p.x), w - 1), clamp(rounded(sy * p.y), h - 1)};
}

POINT mirrored(POINT p, int w) { return {w - p.x - 1, p.y}; }

// A quarter turn of 100 × 60 onto 60 × 100 has centres (49, 29) and (29, 49), so point (59, 29)
// lands on (29, 59).
POINT rotated(POINT p, int w, int h, int w2, int h2, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double cx = w / 2.0 - 1;
    const double cy = h / 2.0 - 1;
    const double cx2 = w2 / 2.0 - 1;
    const double cy2 = h2 / 2.0 - 1;
    const double dx = p.x - cx;
    const double dy = p.y - cy;
    return {static_cast<int>(rounded(dx * c - dy * s + cx2)), static_cast<int>(rounded(dx * s + dy * c + cy2))};
}

}  // namespace reference_points
