// The lens box of the left lens measured from the pixels: its width and
// height from the lens centre out to the rims, and its height a second way,
// column by column between the lower and the upper rim, with the base point
// at the bottom of the tallest column. They prepare the stored catalogue
// values from which the real-size scale is taken.
#include <algorithm>
#include <cmath>

#include "settings/contract.h"
#include "tryon/analysis/proc_glasses.h"

namespace {

// The position on the walking axis and the other one, as (row, column).
std::pair<int, int> at(bool along_rows, int walked, int fixed) {
    return along_rows ? std::pair<int, int>{fixed, walked} : std::pair<int, int>{walked, fixed};
}

}  // namespace

void PROC_GLASSES::set_base_point(std::pair<int, int> point) {
    require(point.second >= 0 && point.second <= width() - 1 && point.first >= 0 && point.first <= height() - 1,
            "PROC_GLASSES.set_base_point: is_coord");
    base_point_ = point;
}

int PROC_GLASSES::n8_count_nonglass(int row, int column) const {
    require_position(row, column, "PROC_GLASSES.n8_count_nonglass: is_row_index",
                     "PROC_GLASSES.n8_count_nonglass: is_column_index");
    int n = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if ((dr != 0 || dc != 0) && !is_glass(item_openb(row + dr, column + dc))) ++n;
    return n;
}

int PROC_GLASSES::n8_count_open(int row, int column) const {
    int n = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if ((dr != 0 || dc != 0) && is_frame(item_openb(row + dr, column + dc))) ++n;
    return n;
}

// along_rows: the boundary is followed row by row and the walk steps along
// each row (x_on_curve); otherwise column by column (y_on_curve).
int PROC_GLASSES::on_curve(int row, int column, int s, int t, bool along_rows, int limit) const {
    const auto inside = [&](int walked, int fixed) {
        const auto [r, c] = at(along_rows, walked, fixed);
        return is_within_image(r, c);
    };
    const auto glass = [&](int walked, int fixed) {
        const auto [r, c] = at(along_rows, walked, fixed);
        return is_glass(item(r, c));
    };
    const int start = along_rows ? column : row;
    const int start_line = along_rows ? row : column;
    int best = start;
    int best_line = start_line;
    int w = start;
    int line = start_line + t;
    while (inside(w, line) && std::abs(w - best) <= limit &&
           !(std::abs(line - best_line) > limit && std::abs(w - best) > 5)) {
        const int last = w;
        bool left_picture = false;
        if (glass(w, line)) {
            while (inside(w, line) && glass(w, line)) w += s;
            left_picture = !inside(w, line);
        } else {
            while (inside(w, line) && !glass(w, line)) w -= s;
            left_picture = !inside(w, line);
            w += s;
        }
        if (left_picture) {
            w = last;
        } else if (s * w > s * best) {
            best = w;
            best_line = line;
        }
        line += t;
    }
    return best;
}

int PROC_GLASSES::x_on_curve(int row, int column, int s, int t) const {
    require(s == 1 || s == -1, "PROC_GLASSES.x_on_curve: is_sign_unequal0");
    require(t == 1 || t == -1, "PROC_GLASSES.x_on_curve: is_direction_1_or_m1");
    require(is_within_image(row, column), "PROC_GLASSES.x_on_curve: is_within_image");
    const int result = on_curve(row, column, s, t, true, std::max(height() / 5, 20));
    require(is_within_width(result), "PROC_GLASSES.x_on_curve: result_within_image");
    return result;
}

int PROC_GLASSES::y_on_curve(int row, int column, int s, int t) const {
    require(s == 1 || s == -1, "PROC_GLASSES.y_on_curve: is_sign_unequal0");
    require(t == 1 || t == -1, "PROC_GLASSES.y_on_curve: is_direction_1_or_m1");
    require(is_within_image(row, column), "PROC_GLASSES.y_on_curve: is_within_image");
    const int result = on_curve(row, column, s, t, false, 20);
    require(is_within_height(result), "PROC_GLASSES.y_on_curve: result_within_image");
    return result;
}

int PROC_GLASSES::side_of_glass(int row, int column, int s, int n, bool along_row) const {
    const auto inside = [&](int p) {
        const auto [r, c] = at(along_row, p, along_row ? row : column);
        return is_within_image(r, c);
    };
    const auto glass = [&](int p) {
        const auto [r, c] = at(along_row, p, along_row ? row : column);
        return is_glass(item(r, c));
    };
    const auto nonglass_neighbours = [&](int p) {
        const auto [r, c] = at(along_row, p, along_row ? row : column);
        return n8_count_nonglass(r, c);
    };
    const int start = along_row ? column : row;
    int p = along_row ? start + s : start;
    bool found = false;
    while (inside(p) && !found) {
        found = !glass(p) && (n != 1 || nonglass_neighbours(p) > 0);
        for (int k = 1; found && k <= n - 1 && n >= 2; ++k) {
            if (inside(p + k * s) && glass(p + k * s)) found = false;
        }
        p += s;
    }
    if (found && !along_row) p -= s;
    if (!found || !inside(p)) return 0;
    return side_along_rim(row, column, p, p, s, along_row);
}

int PROC_GLASSES::side_along_rim(int row, int column, int from, int least, int s, bool along_row) const {
    int a = 0;
    int b = 0;
    int limit = 0;
    if (along_row) {
        a = x_on_curve(row, from, s, -1);
        b = x_on_curve(row, from, s, 1);
        limit = std::min(2 * column, width() - 1);
    } else {
        a = y_on_curve(from, column, s, -1);
        b = y_on_curve(from, column, s, 1);
        limit = std::min(2 * row, height() - 1);
    }
    // A curve point that ran off towards the border or the far side takes
    // the other curve's point.
    if (a >= limit || a <= 0) {
        a = b;
    } else if (b >= limit || b <= 0) {
        b = a;
    }
    return s == 1 ? std::max({least, a, b}) : std::min({least, a, b});
}

int PROC_GLASSES::side_x_of_glass(int row, int column, int s, int n) const {
    require(is_within_image(row, column), "PROC_GLASSES.side_x_of_glass: start_is_within_image");
    require(is_glass(item(row, column)), "PROC_GLASSES.side_x_of_glass: start_pixel_is_glass");
    require(s == 1 || s == -1, "PROC_GLASSES.side_x_of_glass: stepsign_is_1_or_m1");
    const int result = side_of_glass(row, column, s, n, true);
    require(is_within_width(result), "PROC_GLASSES.side_x_of_glass: result_within_image");
    return result;
}

int PROC_GLASSES::side_y_of_glass(int row, int column, int s, int n) const {
    require(is_within_image(row, column), "PROC_GLASSES.side_y_of_glass: start_is_within_image");
    require(is_glass(item(row, column)), "PROC_GLASSES.side_y_of_glass: start_pixel_is_glass");
    require(s == 1 || s == -1, "PROC_GLASSES.side_y_of_glass: stepsign_is_1_or_m1");
    const int result = side_of_glass(row, column, s, n, false);
    require(is_within_height(result), "PROC_GLASSES.side_y_of_glass: result_within_image");
    return result;
}

void PROC_GLASSES::check_box_measures(const char* routine) const {
    const std::string where = std::string("PROC_GLASSES.") + routine + ": ";
    require(scheibenbreite_in_pixel_ >= 0 && scheibenbreite_in_pixel_ <= width(), (where + "scheibenbreite_ok").c_str());
    require(scheibenhoehe_in_pixel_ >= 0 && scheibenhoehe_in_pixel_ <= height(), (where + "scheibenhoehe_ok").c_str());
    const auto* store = ext_glasses();
    const bool synch = store != nullptr && store->is_overwrite_on();
    require(!synch || !is_scheibenhoehe_ok() || scheibenhoehe_in_pixel_ == store->zusatzinfo().scheibenhoehe_in_pixel,
            (where + "scheibenhoehe_synch").c_str());
}

void PROC_GLASSES::compute_box_measures(int n) { compute_box_measures_at(n, height() / 2, width() / 4); }

void PROC_GLASSES::compute_box_measures_at(int n, int row, int column) {
    require(is_within_image(row, column), "PROC_GLASSES.compute_box_measures_at: is_within_image");
    set_error(false);
    if (!is_glass(item(row, column))) {
        set_error(true);
        return;
    }
    take_box_measures(side_x_of_glass(row, column, -1, n), side_x_of_glass(row, column, 1, n),
                      side_y_of_glass(row, column, -1, n), side_y_of_glass(row, column, 1, n));
}

void PROC_GLASSES::compute_box_measures_between(int row, int first, int last) {
    require(is_within_image(row, first - 1) && is_within_image(row, last + 1) && first <= last,
            "PROC_GLASSES.compute_box_measures_between: is_within_image");
    set_error(false);
    const auto glass = [&](int c) { return is_glass(item(row, c)); };
    const int stretch_first = first, stretch_last = last;
    while (first <= last && !glass(first)) ++first;
    while (last >= first && !glass(last)) --last;
    if (first > last) {
        set_error(true);
        return;
    }
    // The first glass column is no farther below the middle than the last
    // lies above it: the search ends within the stretch.
    const int middle = (first + last) / 2;
    int column = -1;
    for (int d = 0; column < 0; ++d) {
        if (glass(middle - d)) {
            column = middle - d;
        } else if (glass(middle + d)) {
            column = middle + d;
        }
    }
    // The stretch ends at the rims: each side is followed along its rim
    // from the rim's first pixel, and lies at least one beyond it, as
    // side_x_of_glass counts from where its walk met the rim. No walk
    // crosses the lens, and none asks for a run of rim pixels that a rim a
    // pixel thin does not have.
    const int x1 = side_along_rim(row, column, stretch_first - 1, std::max(stretch_first - 2, 0), -1, true);
    const int x2 =
        side_along_rim(row, column, stretch_last + 1, std::min(stretch_last + 2, width() - 1), 1, true);
    // A lens whose middle column meets no rim above or below it is not
    // closed by the frame: its height would be taken from whatever else
    // lies in the lens.
    const int y1 = side_y_of_glass(row, column, -1, 1), y2 = side_y_of_glass(row, column, 1, 1);
    if (y1 == 0 || y2 == 0) {
        set_error(true);
        return;
    }
    take_box_measures(x1, x2, y1, y2);
}

void PROC_GLASSES::take_box_measures(int x1, int x2, int y1, int y2) {
    const int w = x2 - x1;
    const int h = y2 - y1;
    if (w > 0 && w <= width()) set_scheibenbreite_in_pixel(w);
    if (h > 0 && h <= height()) set_scheibenhoehe_in_pixel(h);
    auto* store = ext_glasses();
    if (store != nullptr) {
        if (is_scheibenhoehe_ok()) store->set_scale_vertical(scheibenhoehe_in_pixel_);
        if (is_scheibenbreite_ok()) store->set_scale_horizontal(scheibenbreite_in_pixel_);
    }
    check_box_measures("compute_box_measures");
    require(store == nullptr || !store->is_overwrite_on() || !is_scheibenbreite_ok() ||
                scheibenbreite_in_pixel_ == store->zusatzinfo().scheibenbreite_in_pixel,
            "PROC_GLASSES.compute_box_measures: scheibenbreite_synch");
}

void PROC_GLASSES::compute_noisy_scale_vertical(int n) {
    require(is_background_analyzed(), "PROC_GLASSES.compute_noisy_scale_vertical: background_analyzed");
    set_error(false);
    if (!is_symmetry_analyzed()) compute_symmetry(n);
    compute_lower_edge(n);
    const int column = symmetry_axis_ / 2;
    const int tl = rim_thickness(n, false, column);
    const int tu = rim_thickness(n, true, column);

    int best_height = 0;
    int best_column = 0;
    int best_bottom = 0;
    for (int j = 0; lower_edge_ > 0 && j < symmetry_axis_; ++j) {
        if (!is_frame(item(lower_edge_, j))) continue;
        // The lower rim: tl - 1 frame pixels upward from the lower edge.
        int i = lower_edge_;
        bool rim_holds = tl != 1 || n8_count(lower_edge_, j) > 0;
        const int rim_end = lower_edge_ - std::max(tl - 1, 1) + 1;
        for (int r = lower_edge_; rim_holds && r >= std::max(rim_end, 0); --r) {
            i = r;
            rim_holds = is_frame(item(r, j));
        }
        --i;
        // The bottom of the lens: the first glass pixel going up whose upper
        // neighbour has fewer than five frame neighbours. Above the top row
        // the neighbours are read as white.
        int bottom = -1;
        if (rim_holds) {
            for (int r = i; r >= 0 && bottom < 0; --r) {
                i = r - 1;
                if (is_glass(item(r, j)) && n8_count_open(r - 1, j) < 5) bottom = r;
            }
        }
        local_thickness_ = lower_edge_ - i;
        if (bottom < 0) continue;
        // The upper rim, with the thickness falling until it is found.
        int upper = -1;
        for (int t = tu;; t = (t + 1) / 2) {
            for (int u = bottom - 10; u >= 0 && upper < 0; --u) {
                if (is_frame(item(u, j)) && (t != 1 || n8_count_open(u - 1, j) > 0) && is_frame_run(u, j, t, -1, 0))
                    upper = u;
            }
            if (upper >= 0 || t <= 1) break;
        }
        if (upper < 0) continue;
        const int h = bottom - upper + 2;
        if (h > best_height) {
            best_height = h;
            best_column = j;
            best_bottom = bottom;
        }
    }
    bool replaced = false;
    if (best_height > 0 &&
        std::abs(scheibenhoehe_in_pixel_ - best_height) / static_cast<double>(best_height) > 0.1) {
        set_scheibenhoehe_in_pixel(std::min(best_height, height()));
        replaced = true;
    }
    set_base_point({best_bottom, best_column});
    if (auto* store = ext_glasses()) {
        if (replaced && is_scheibenhoehe_ok()) store->set_scale_vertical(scheibenhoehe_in_pixel_);
        store->set_height_base(base_point_.first, base_point_.second);
    }
    check_box_measures("compute_noisy_scale_vertical");
}
