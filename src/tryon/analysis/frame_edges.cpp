// The frame's symmetry axis and its edges, found from the pixels of the
// frame photograph. They prepare the stored catalogue values: the axis and
// the upper edge are handed to the frame record, the left, right and lower
// edges stay in the analysis image as the frame box.
#include <algorithm>

#include "settings/contract.h"
#include "tryon/analysis/proc_glasses.h"

// ---------------------------------------------------------------- setters

void PROC_GLASSES::set_left_edge(int x) {
    require(x >= 0 && x <= width() - 1, "PROC_GLASSES.set_left_edge: within_image");
    left_edge_ = x;
}

void PROC_GLASSES::set_right_edge(int x) {
    require(x >= 0 && x <= width() - 1, "PROC_GLASSES.set_right_edge: within_image");
    right_edge_ = x;
}

void PROC_GLASSES::set_lower_edge(int y) {
    require(y >= 0 && y <= height() - 1, "PROC_GLASSES.set_lower_edge: within_image");
    lower_edge_ = y;
}

void PROC_GLASSES::set_frame_count(int count) {
    require(count >= 0 && count <= pixel_count(), "PROC_GLASSES.set_frame_count: is_pixel_number");
    frame_count_ = count;
}

// ---------------------------------------------------------------- helpers

bool PROC_GLASSES::is_frame_run(int row, int column, int k, int dr, int dc) const {
    // A length of 0 or less still tests the starting pixel.
    const int length = std::max(k, 1);
    for (int i = 0; i < length; ++i) {
        const int r = row + i * dr;
        const int c = column + i * dc;
        // Leaving the image ends the run as a success, so a frame cut off by the picture's border
        // still counts: in the last row, one frame pixel passes for a downward run of any length.
        if (!is_within_image(r, c)) return true;
        if (!is_frame(item(r, c))) return false;
    }
    return true;
}

int PROC_GLASSES::thickness_column() const {
    // Halfway between left edge and axis: edge 20 and axis 100 give column 60. Before the axis is
    // known, a quarter of the width serves instead.
    return symmetry_axis_ > 0 ? (symmetry_axis_ + left_edge_) / 2 : width() / 4;
}

int PROC_GLASSES::rim_thickness(int n, bool upper, int column) const {
    // Doubled because the loop halves first, so the first try is n itself: n = 6 tries 6, 3, 2, 1.
    // Too long a run misses a thin rim and is met in the wrong half or nowhere; halving goes on
    // until the point found lies in the rim's own half.
    int t = 2 * n;
    // A thickness below 1 ends the search as 1 does (it would not shrink further).
    for (;;) {
        t = (t + 1) / 2;
        const double p = upper ? upper_point(t, column) : lower_point(t, column);
        const bool in_half = upper ? p < height() / 2.0 : p > height() / 2.0;
        if (in_half || t <= 1) break;
    }
    // n = 0 would leave the loop with 0, but callers rely on at least 1.
    return std::max(t, 1);
}

// ---------------------------------------------------------------- edges

void PROC_GLASSES::compute_geometry(int n) {
    set_error(false);
    // The axis has to come first: the other two require it, and their thickness_column is built
    // from the axis and the left edge.
    compute_symmetry(n);
    compute_upper_edge(n);
    compute_lower_edge(n);
}

void PROC_GLASSES::compute_left_edge(int n) {
    require(is_background_analyzed(), "PROC_GLASSES.compute_left_edge: background_analyzed");
    // Scans column by column from the left, without the top and bottom rows, for a frame pixel
    // whose run continues to the right. For n = 1 the run is just the pixel itself, so n8_count
    // must be positive too. If nothing qualifies, the edge keeps its earlier value.
    for (int j = 0; j < width(); ++j) {
        for (int i = 1; i <= height() - 2; ++i) {
            if (is_frame(item(i, j)) && (n != 1 || n8_count(i, j) > 0) && is_frame_run(i, j, n - 1, 0, 1)) {
                set_left_edge(j);
                return;
            }
        }
    }
}

void PROC_GLASSES::compute_right_edge(int n) {
    require(is_background_analyzed(), "PROC_GLASSES.compute_right_edge: background_analyzed");
    // Mirror image of compute_left_edge: columns from the right, runs towards the left, and again
    // no change when nothing qualifies.
    for (int j = width() - 1; j >= 0; --j) {
        for (int i = 1; i <= height() - 2; ++i) {
            if (is_frame(item(i, j)) && (n != 1 || n8_count(i, j) > 0) && is_frame_run(i, j, n - 1, 0, -1)) {
                set_right_edge(j);
                return;
            }
        }
    }
}

void PROC_GLASSES::compute_symmetry(int n) {
    set_error(false);
    compute_left_edge(n);
    compute_right_edge(n);
    auto* store = ext_glasses();
    // Edges that coincide or are out of order give no axis; the earlier one stays and the record
    // is not touched.
    if (left_edge_ < right_edge_) {
        // Halves round up: edges 20 and 101 give 122 / 2 = 61.
        set_symmetry((right_edge_ + left_edge_ + 1) / 2);
        if (store != nullptr) store->set_symmetry(symmetry_axis_);
    }
    require(symmetry_axis_ >= 0 && symmetry_axis_ < width(), "PROC_GLASSES.compute_symmetry: symmetry_ok");
    // While overwriting is on, the record must now hold the same axis as this image.
    require(store == nullptr || !store->is_overwrite_on() || symmetry_axis_ == store->zusatzinfo().symmetry_axis,
            "PROC_GLASSES.compute_symmetry: symmetry_synch");
}

int PROC_GLASSES::upper_point(int t, int column) const {
    require(is_background_analyzed(), "PROC_GLASSES.upper_point: background_analyzed");
    require(is_symmetry_analyzed(), "PROC_GLASSES.upper_point: symmetry_analyzed");
    require(column > 0 && column < width() - 1, "PROC_GLASSES.upper_point: column_interior");
    // Topmost row from which a run of t − 1 pixels goes down. Without one the last row is
    // returned, which rim_thickness takes as the wrong half and so tries a smaller t.
    for (int r = 0; r < height(); ++r) {
        if (is_frame_run(r, column, t - 1, 1, 0)) return r;
    }
    return height() - 1;
}

int PROC_GLASSES::lower_point(int t, int column) const {
    require(is_background_analyzed(), "PROC_GLASSES.lower_point: background_analyzed");
    require(is_symmetry_analyzed(), "PROC_GLASSES.lower_point: symmetry_analyzed");
    require(column > 0 && column < width() - 1, "PROC_GLASSES.lower_point: column_interior");
    // The search from below, with runs going up; its fallback, row 0, likewise counts as the wrong
    // half in rim_thickness.
    for (int r = height() - 1; r >= 0; --r) {
        if (is_frame_run(r, column, t - 1, -1, 0)) return r;
    }
    return 0;
}

bool PROC_GLASSES::are_pixels_in_rows(int first, int last) const {
    require(symmetry_axis_ > 0, "PROC_GLASSES.are_pixels_in_rows: symmetry_known");
    require(first <= last, "PROC_GLASSES.are_pixels_in_rows: arguments_ordered");
    // Every row in the range needs a frame pixel between column 0 and the axis. Rows outside the
    // image are skipped, so a range wholly outside passes.
    for (int r = std::max(first, 0); r <= std::min(last, height() - 1); ++r) {
        bool crossed = false;
        for (int c = 0; c <= symmetry_axis_ && !crossed; ++c) crossed = is_frame(item(r, c));
        if (!crossed) return false;
    }
    return true;
}

void PROC_GLASSES::compute_upper_edge(int n) {
    require(is_background_analyzed(), "PROC_GLASSES.compute_upper_edge: background_analyzed");
    require(is_symmetry_analyzed(), "PROC_GLASSES.compute_upper_edge: symmetry_analyzed");
    set_error(false);
    const int t = rim_thickness(n, true, thickness_column());
    // Only the first measured thickness is kept; later calls leave it as it is.
    if (local_thickness_ == 0) local_thickness_ = t;
    auto* store = ext_glasses();
    // Besides the run below the pixel, the frame must go on in the rows further down, which rules
    // out specks above it: n = 3 checks rows j + 3 to j + 10, n = 8 rows j + 8 to j + 16.
    const auto accepted = [&](int j, int i) {
        return is_frame(item(j, i)) && (n != 1 || n8_count(j, i) > 0) && is_frame_run(j, i, t - 1, 1, 0) &&
               are_pixels_in_rows(j + n, j + std::max(2 * n, 10));
    };
    // A flag ends both loops instead of a return, so that the closing contracts are checked on
    // every path.
    bool found = false;
    for (int j = 0; j < height() && !found; ++j) {
        for (int i = 1; i <= symmetry_axis_ && !found; ++i) {
            if (accepted(j, i)) {
                set_upper_edge(j);
                if (store != nullptr) store->set_upper_edge(upper_edge_);
                found = true;
            }
        }
    }
    require(upper_edge_ >= 0 && upper_edge_ < height(), "PROC_GLASSES.compute_upper_edge: upper_edge_ok");
    require(store == nullptr || !store->is_overwrite_on() || upper_edge_ == store->zusatzinfo().upper_edge,
            "PROC_GLASSES.compute_upper_edge: upper_edge_synch");
}

void PROC_GLASSES::compute_lower_edge(int n) {
    require(is_background_analyzed(), "PROC_GLASSES.compute_lower_edge: background_analyzed");
    require(is_symmetry_analyzed(), "PROC_GLASSES.compute_lower_edge: symmetry_analyzed");
    const int t = rim_thickness(n, false, thickness_column());
    for (int j = height() - 1; j >= 0; --j) {
        for (int i = 0; i <= symmetry_axis_; ++i) {
            // Works from the bottom up with the measured thickness t where the upper edge uses n:
            // t = 3 needs frame pixels in rows j − 10 to j − 3. With no match the lower edge stays
            // unchanged.
            if (is_frame(item(j, i)) && (t != 1 || n8_count(j, i) > 0) && is_frame_run(j, i, t - 1, -1, 0) &&
                are_pixels_in_rows(j - std::max(2 * t, 10), j - t)) {
                set_lower_edge(j);
                return;
            }
        }
    }
}
