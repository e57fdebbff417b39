// Pupil localisation: moves a clicked eye to the centre of the iris around
// the click. The iris's left and right rims are vertical contrast ridges;
// each is found in a window beside the click and traced up and down, three
// points are taken on each, the two rims are checked against each other and
// against the iris size the eye distance implies (one search is repeated
// beside the better rim when they disagree), and the eye goes to the centre
// of the circle of the expected radius that fits the six points best.
//
// The contrast has no sign, so the end of the white of the eye, an eye
// corner, a lid or a spectacle rim can pair with one iris rim, and a closed
// eye has no rims at all. The eye therefore moves only when the evidence
// holds: the rims pass the check (again, after a repeated search), both have
// the iris's polarity (bright outside, dark inside), and the centre found is
// darker than the clicked spot. Otherwise the click stands: a click is never
// made worse by a doubtful search.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

#include "settings/contract.h"
#include "settings/debug_line.h"
#include "tryon/analysis/proc_portrait.h"

namespace {

constexpr int slot_count = 6;

// A point of a ridge trace with the contrast it was found with.
struct RIDGE_POINT {
    int row = 0;
    int column = 0;
    int value = 0;
};

void trace_points(const HOTSPOT_ARRAY& rows, const HOTSPOT_ARRAY& columns) {
    for (int n = 1; n <= slot_count; ++n) std::cerr << '(' << columns.item(n) << ", " << rows.item(n) << "), ";
}

}  // namespace

int PROC_PORTRAIT::iris_diameter_in_pixel() const { return eye_distance_in_pixel() * 12 / 65; }

int PROC_PORTRAIT::contrast(int i, int j) const { return std::abs(prewitt_row(i, j)); }

void PROC_PORTRAIT::set_iris_point(int slot, int row, int column) {
    iris_points_i_->put(row, slot);
    iris_points_j_->put(column, slot);
}

void PROC_PORTRAIT::search_window(int i, int lo, int w) {
    lo = std::max(std::min(lo, width() - 1), 0);
    const int hi = std::max(std::min(lo + 2 * w, width() - 1), 0);
    if (lo <= hi) determine_3points_on_iris_boundary(i, lo, lo, hi, hi);
}

bool PROC_PORTRAIT::are_rims_consistent() const {
    const HOTSPOT_ARRAY& is = *iris_points_i_;
    const HOTSPOT_ARRAY& js = *iris_points_j_;
    const int d = iris_diameter_in_pixel();
    // The two rims should be about as long as each other, and their middle
    // points about one iris diameter apart.
    const int hl = is.item(3) - is.item(1);
    const int hr = is.item(6) - is.item(4);
    const int m = std::max(std::max(hl, hr), 1);
    if (static_cast<double>(std::abs(hl - hr)) / m > 0.5) return false;
    const int dev = std::abs(std::abs(js.item(2) - js.item(5)) - d);
    return static_cast<double>(dev) / std::max(d, 1) <= 0.1;
}

bool PROC_PORTRAIT::do_rims_have_iris_polarity() const {
    const HOTSPOT_ARRAY& is = *iris_points_i_;
    const HOTSPOT_ARRAY& js = *iris_points_j_;
    if (js.item(2) == js.item(5)) return false;
    const int left = js.item(2) < js.item(5) ? 2 : 5;
    const int right = left == 2 ? 5 : 2;
    // prewitt_row is the left side minus the right side: positive where the
    // iris begins on the left, negative where it ends on the right.
    return prewitt_row(is.item(left), js.item(left)) > 0 && prewitt_row(is.item(right), js.item(right)) < 0;
}

int PROC_PORTRAIT::grey_around(int row, int column) const {
    // About the square inscribed in an iris around the point: at the iris's
    // centre it holds the pupil and the iris only, beside it also the white
    // of the eye, a lid or skin. A catch-light does not decide it.
    const int side = 2 * std::max(iris_diameter_in_pixel() / 3, 1) + 1;
    return color_mean_nx(side, side, 0, row, column).gray();
}

void PROC_PORTRAIT::localise_pupil(int k) {
    require(k == 1 || k == 2, "PROC_PORTRAIT.localise_pupil: is_left_or_right");
    require(is_within_image(eye_y().item(k), eye_x().item(k)), "PROC_PORTRAIT.localise_pupil: eye_within_image");
    const int d = iris_diameter_in_pixel();
    const int h = d / 2 + 1;
    const int w = std::max(5, h / 5 + 1);
    const int x = eye_x().item(k);
    const int y = eye_y().item(k);

    iris_points_i_ = HOTSPOT_ARRAY(1, std::vector<int>(slot_count, 0));
    iris_points_j_ = HOTSPOT_ARRAY(1, std::vector<int>(slot_count, 0));
    search_window(y, x - h - w, w);
    search_window(y, x + h - w, w);
    if constexpr (debug_switch::is_on("pupillen")) trace_points(*iris_points_i_, *iris_points_j_);

    const auto ii = [this](int n) { return iris_points_i_->item(n); };
    const auto jj = [this](int n) { return iris_points_j_->item(n); };

    bool consistent = are_rims_consistent();
    if (!consistent) {
        if constexpr (debug_switch::is_on("pupillen")) std::cerr << '*';
        // Search again beside the longer rim, then one diameter across from it.
        int r = 0;
        int mirror_centre = 0;
        if (ii(3) - ii(1) < ii(6) - ii(4)) {
            r = ii(5);
            iris_points_i_->put(0, 4);
            search_window(r, jj(5) - w, w);
            mirror_centre = jj(2) < jj(5) ? jj(5) - d : jj(5) + d;
            iris_points_i_->put(0, 1);
        } else {
            r = ii(2);
            iris_points_i_->put(0, 1);
            search_window(r, jj(2) - w, w);
            mirror_centre = jj(2) < jj(5) ? jj(2) + d : jj(2) - d;
            iris_points_i_->put(0, 4);
        }
        search_window(r, mirror_centre - w, w);
        if constexpr (debug_switch::is_on("pupillen")) {
            std::cerr << '\n';
            trace_points(*iris_points_i_, *iris_points_j_);
        }
        // The repeated search is believed only when it passes the same check.
        consistent = are_rims_consistent();
    }
    if (consistent && do_rims_have_iris_polarity()) {
        const std::optional<reference_points::POINT> centre = best_fit_to_iris_points((jj(2) + jj(5)) / 2);
        // The pupil is the darkest part of the eye: a centre no darker than
        // the click lies on skin, a lid or the white of the eye.
        if (centre && grey_around(centre->y, centre->x) < grey_around(y, x)) {
            move_eye_when_near(*centre, k);
        }
    }
    if constexpr (debug_switch::is_on("pupillen")) std::cerr << '\n';
}

void PROC_PORTRAIT::determine_3points_on_iris_boundary(int i, int a, int b, int c, int e) {
    require(iris_points_i_ && iris_points_j_, "PROC_PORTRAIT.determine_3points_on_iris_boundary: iris_points_exist");
    require(is_within_image(i, b) && is_within_image(i, c),
            "PROC_PORTRAIT.determine_3points_on_iris_boundary: search_line_within_image");
    require(b <= c, "PROC_PORTRAIT.determine_3points_on_iris_boundary: values_ordered");
    const int d = iris_diameter_in_pixel();
    const int i_lo = std::max(i - d * 11 / 10, 0);
    const int i_hi = std::min(i + d * 11 / 10, height() - 1);
    const int o = iris_points_i_->item(1) == 0 ? 0 : 3;
    // The profile is held inside the picture: a ridge outside it has no
    // pixels to follow.
    const int jl = std::max(std::min(a, b), 0);
    const int jh = std::min(std::max(c, e), width() - 1);

    std::vector<int> p(static_cast<std::size_t>(jh - jl + 1));
    long long sum = 0;
    int maximum = 0;
    for (int j = jl; j <= jh; ++j) {
        const int v = contrast(i, j);
        p[static_cast<std::size_t>(j - jl)] = v;
        sum += v;
        if (j >= b && j <= c) maximum = std::max(maximum, v);
    }
    // Half-way from the mean to the maximum.
    int t = static_cast<int>(sum / (c - b + 1));
    t = t + (maximum - t) / 2;

    const int last_column = width() - 1;
    // One step of a trace onto row r: the strongest of the column and its
    // two neighbours, moving at most one column.
    const auto step = [&](int r, int& k, int& v) {
        const int vl = contrast(r, k - 1);
        v = contrast(r, k);
        const int vr = contrast(r, k + 1);
        if (vl > v) {
            k = k - 1;
            v = vl;
        }
        if (vr > v) {
            k = k + 1;
            v = vr;
        }
    };

    int best_length = 0;
    RIDGE_POINT top, bottom, leftmost, rightmost;
    RIDGE_POINT best_top, best_bottom, best_left, best_right;
    const auto note_extreme = [&](int r, int k, int v) {
        if (k < rightmost.column) {
            if (k < leftmost.column || (k == leftmost.column && v > leftmost.value)) leftmost = {r, k, v};
        } else if (k > rightmost.column || (k == rightmost.column && v > rightmost.value)) {
            rightmost = {r, k, v};
        }
    };

    for (int j = jl; j <= jh; ++j) {
        const int pj = p[static_cast<std::size_t>(j - jl)];
        if (pj >= t) {
            leftmost = {i, j, 0};
            rightmost = {i, j, 0};
            int r = i - 1;
            int k = j;
            int v = pj;
            while (r >= i_lo && v >= t && k > 1 && k != last_column) {
                step(r, k, v);
                note_extreme(r, k, v);
                r = r - 1;
            }
            if (v < t) top = {r + 1, k, v};
            r = i + 1;
            k = j;
            v = pj;
            while (r <= i_hi && v >= t && k > 1 && k != last_column) {
                step(r, k, v);
                note_extreme(r, k, v);
                r = r + 1;
            }
            if (v < t) bottom = {r - 1, k, v};
        }
        const int n = std::abs(bottom.row - top.row + 1);
        if (n > best_length) {
            best_length = n;
            best_top = top;
            best_bottom = bottom;
            best_left = leftmost;
            best_right = rightmost;
        }
    }

    set_iris_point(o + 1, best_top.row, best_top.column);
    set_iris_point(o + 3, best_bottom.row, best_bottom.column);
    // The middle point lies furthest out near half the ridge's height.
    const int mid = (best_top.row + best_bottom.row) / 2;
    const RIDGE_POINT& middle = std::abs(best_left.row - mid) < std::abs(best_right.row - mid) ? best_left : best_right;
    set_iris_point(o + 2, middle.row, middle.column);
}

void PROC_PORTRAIT::put_eye_at_best_fit_to_iris_points(int jc, int k) {
    require(iris_points_i_ && iris_points_j_, "PROC_PORTRAIT.put_eye_at_best_fit_to_iris_points: iris_points_exist");
    require(k == 1 || k == 2, "PROC_PORTRAIT.put_eye_at_best_fit_to_iris_points: is_left_or_right");
    require(jc >= 0 && jc < width(), "PROC_PORTRAIT.put_eye_at_best_fit_to_iris_points: is_start_col");
    const std::optional<reference_points::POINT> centre = best_fit_to_iris_points(jc);
    if (centre) move_eye_when_near(*centre, k);
}

std::optional<reference_points::POINT> PROC_PORTRAIT::best_fit_to_iris_points(int jc) const {
    const int d = iris_diameter_in_pixel();
    const HOTSPOT_ARRAY& is = *iris_points_i_;
    const HOTSPOT_ARRAY& js = *iris_points_j_;
    const int row_from = std::max(std::min(is.item(1), is.item(4)), 0);
    const int row_to = std::min(std::max(is.item(3), is.item(6)), height() - 1);
    const int column_from = std::max(jc - d / 10, 0);
    const int column_to = std::min(jc + d / 10, width() - 1);

    const long long r2 = static_cast<long long>(d / 2) * (d / 2);
    long long best = static_cast<long long>(slot_count) * d * d;
    std::optional<reference_points::POINT> centre;
    for (int c = column_from; c <= column_to; ++c) {
        for (int r = row_from; r <= row_to; ++r) {
            long long s = 0;
            for (int n = 1; n <= slot_count; ++n) {
                const long long di = is.item(n) - r;
                const long long dj = js.item(n) - c;
                s += std::llabs(di * di + dj * dj - r2);
            }
            if (s < best) {
                best = s;
                centre = reference_points::POINT{c, r};
            }
        }
    }
    return centre;
}

void PROC_PORTRAIT::move_eye_when_near(reference_points::POINT centre, int k) {
    // A centre far from the click is not believed: the user's click stands.
    const int moved = std::abs(centre.x - eye_x().item(k)) + std::abs(centre.y - eye_y().item(k));
    if (is_within_image(centre.y, centre.x) && moved < iris_diameter_in_pixel()) {
        eye_x().put(centre.x, k);
        eye_y().put(centre.y, k);
    }
}
