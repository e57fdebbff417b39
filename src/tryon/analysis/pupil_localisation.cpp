// Pupil localisation: moves a clicked eye to the centre of the iris around
// the click. The iris's left and right rims are vertical contrast ridges;
// each is found in a window beside the click and traced up and down, three
// points are taken on each, the two rims are checked against each other and
// against the iris size the eye distance implies (one search is repeated
// beside the better rim when they disagree), and the eye goes to the centre
// of the circle of the expected radius that fits the six points best.
#include <algorithm>
#include <cstdlib>
#include <iostream>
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

    // The two rims should be about as long as each other, and their middle
    // points about one iris diameter apart.
    const int hl = ii(3) - ii(1);
    const int hr = ii(6) - ii(4);
    const int m = std::max(std::max(hl, hr), 1);
    bool consistent = static_cast<double>(std::abs(hl - hr)) / m <= 0.5;
    if (consistent) {
        const int dev = std::abs(std::abs(jj(2) - jj(5)) - d);
        const int dd = std::max(d, 1);
        consistent = static_cast<double>(dev) / dd <= 0.1;
    }

    if (!consistent) {
        if constexpr (debug_switch::is_on("pupillen")) std::cerr << '*';
        // Search again beside the longer rim, then one diameter across from it.
        int r = 0;
        int mirror_centre = 0;
        if (hl < hr) {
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
    }
    put_eye_at_best_fit_to_iris_points((jj(2) + jj(5)) / 2, k);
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
    const int d = iris_diameter_in_pixel();
    const HOTSPOT_ARRAY& is = *iris_points_i_;
    const HOTSPOT_ARRAY& js = *iris_points_j_;
    const int row_from = std::max(std::min(is.item(1), is.item(4)), 0);
    const int row_to = std::min(std::max(is.item(3), is.item(6)), height() - 1);
    const int column_from = std::max(jc - d / 10, 0);
    const int column_to = std::min(jc + d / 10, width() - 1);

    const long long r2 = static_cast<long long>(d / 2) * (d / 2);
    long long best = static_cast<long long>(slot_count) * d * d;
    int best_row = 0;
    int best_column = 0;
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
                best_row = r;
                best_column = c;
            }
        }
    }
    // A centre far from the click is not believed: the user's click stands.
    const int moved = std::abs(best_column - eye_x().item(k)) + std::abs(best_row - eye_y().item(k));
    if (is_within_image(best_row, best_column) && moved < d) {
        eye_x().put(best_column, k);
        eye_y().put(best_row, k);
    }
}
