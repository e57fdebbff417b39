// Lens location and fill of the frame analysis image: from a seed in the
// middle of each half of the picture, every lens row is found between the
// inner edges of the rim and painted in the new lens colour, first upward,
// then downward; the rows follow the seed row's bounds, of which the one
// towards the bridge is found from the symmetry axis, so that a nose pad's
// arm seen through the lens is not taken for the rim. A fill that runs out
// of the lens (into the bridge, to the picture's border, wider than the
// stored lens box allows or below it) is held back by the width cap, the
// side-of-axis test, the box's last row and the miss budget; a lens whose
// fill still runs away is undone and painted as the other lens's mirror
// image (a rim that fades into the backdrop leaves a frame symmetric).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "imaging/pixel_kernels.h"
#include "imaging/pixel_view.h"
#include "settings/contract.h"
#include "settings/debug_line.h"
#include "tryon/analysis/frame_measures.h"
#include "tryon/analysis/proc_glasses.h"

void PROC_GLASSES::locate_and_color_lens(const PIXEL& new_lens) {
    set_error(false);
    clear_for_new_lens(new_lens);
    put_new_lens_all_sectors_method2(new_lens);
    set_lens_colour(new_lens);
    require(lens_pixel() == new_lens, "PROC_GLASSES.locate_and_color_lens: lens_pixel_is_set");
}

void PROC_GLASSES::put_new_lens_all_sectors_method2(const PIXEL& new_lens) {
    standard_deepness_ = 4;
    set_error(false);
    // Before any pixel is painted, so that painted pixels count as glass.
    set_lens_colour(new_lens);
    std::vector<LENS_RUN> lenses[2];
    bool ran_away[2] = {false, false};
    for (const int side : {0, 1}) {
        set_error(false);
        put_new_lens_method2(new_lens, height() / 2, side == 0 ? width() / 4 : (3 * width()) / 4, &lenses[side]);
        ran_away[side] = has_error_occurred();
    }
    set_error(ran_away[0] && ran_away[1]);
    if (ran_away[0] != ran_away[1]) {
        const int whole = ran_away[0] ? 1 : 0;
        complete_from_mirror(new_lens, lenses[whole], lenses[1 - whole]);
    }
}

void PROC_GLASSES::complete_from_mirror(const PIXEL& new_lens, const std::vector<LENS_RUN>& whole,
                                        const std::vector<LENS_RUN>& ran_away) {
    if (symmetry_axis_ <= 0 || symmetry_axis_ >= width() - 1) return;
    // The rows of the fill that ran away are undone, the last painted
    // first, before the other lens's rows take their place.
    for (auto run = ran_away.rbegin(); run != ran_away.rend(); ++run)
        for (std::size_t k = 0; k < run->before.size(); ++k)
            put(run->before[k], run->row, std::max(run->first, 0) + static_cast<int>(k));
    for (const LENS_RUN& run : whole) {
        const int first = std::max(2 * symmetry_axis_ - run.last, 0);
        const int last = std::min(2 * symmetry_axis_ - run.first, width() - 1);
        for (int c = first; c <= last; ++c)
            if (!is_frame(item(run.row, c))) put(new_lens, run.row, c);
    }
}

namespace {

// The frame picture's pixels for the column searches, which read a pixel and
// its eight neighbours for every column they pass: straight from the toolkit
// buffer when the picture has one of its own size, else through the
// open-border accessor. Either way a position outside the picture is white.
class LENS_PIXELS {
public:
    explicit LENS_PIXELS(const PROC_IMAGE& image) : image_(image), view_(image.buffer_view()) {}

    PIXEL at(int r, int c) const {
        if (view_.data == nullptr) return image_.item_openb(r, c);
        if (r < 0 || r >= view_.height || c < 0 || c >= view_.width) return IMAGE_PROCESSABLE::white();
        const std::uint8_t* p = view_.pixel(r, c);
        return PIXEL(p[0], p[1], p[2]);
    }

    // How many of the eight neighbours of (r, c) are of the class.
    template <typename CLASS_TEST>
    int n8_count(int r, int c, CLASS_TEST is_class) const {
        int n = 0;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                if ((dr != 0 || dc != 0) && is_class(at(r + dr, c + dc))) ++n;
            }
        }
        return n;
    }

private:
    const PROC_IMAGE& image_;
    PIXEL_VIEW view_;
};

}  // namespace

void PROC_GLASSES::clear_for_new_lens(const PIXEL& new_lens) {
    const int t = background_lower_threshold();
    const PIXEL background_grey(t, t, t);
    const PIXEL nudged(new_lens.red(), new_lens.green(),
                       new_lens.blue() < max_byte ? new_lens.blue() + 1 : new_lens.blue() - 1);
    // Without a lens of its own the first replacement is the second one.
    const PIXEL own = is_lens_visible() ? lens_pixel() : new_lens;
    const PIXEL own_becomes = is_lens_visible() ? background_grey : nudged;
    // A lens whose repaint found no area shows its own colour with the
    // grain of the photograph, most of it on the frame's side of the
    // threshold: it takes the exact colour first, so that it becomes
    // background with the rest.
    frame_analysis::take_lens_colour_as_photographed(*this);
    const MUTABLE_PIXEL_VIEW view = writable_buffer_view();
    if (view.data != nullptr) {
        pixel_kernels::replace_colours(view, {kernel_colour(own), kernel_colour(own_becomes)},
                                       {kernel_colour(new_lens), kernel_colour(nudged)});
        return;
    }
    for (int r = 0; r < height(); ++r) {
        for (int c = 0; c < width(); ++c) {
            const PIXEL p = item(r, c);
            if (p.has_same_rgb(own)) {
                put(own_becomes, r, c);
            } else if (p.has_same_rgb(new_lens)) {
                put(nudged, r, c);
            }
        }
    }
}

template <typename HIT_TEST>
int PROC_GLASSES::next_col(int row, int column, int step, HIT_TEST is_hit) const {
    int c = column;
    for (; is_within_image(row, c); c += step) {
        if (is_hit(row, c)) return c;
    }
    return c - step;
}

int PROC_GLASSES::next_frame_col(int deepness, int row, int column, int step) const {
    require(step == 1 || step == -1, "PROC_GLASSES.next_frame_col: unit_step");
    require(deepness >= 0, "PROC_GLASSES.next_frame_col: deepness_defined");
    const LENS_PIXELS pixels(*this);
    const auto is_frame_pixel = [this](const PIXEL& p) { return is_foreground(p); };
    return next_col(row, column, step, [&](int r, int c) {
        return is_frame(pixels.at(r, c)) && pixels.n8_count(r, c, is_frame_pixel) >= deepness;
    });
}

int PROC_GLASSES::next_glass_col(int deepness, int row, int column, int step) const {
    require(step == 1 || step == -1, "PROC_GLASSES.next_glass_col: unit_step");
    require(deepness >= 0, "PROC_GLASSES.next_glass_col: deepness_defined");
    const LENS_PIXELS pixels(*this);
    const auto is_glass_pixel = [this](const PIXEL& p) { return is_maybe_glass(p); };
    return next_col(row, column, step, [&](int r, int c) {
        return is_maybe_glass(pixels.at(r, c)) && pixels.n8_count(r, c, is_glass_pixel) >= deepness;
    });
}

int PROC_GLASSES::n8_count_maybe_glass(int row, int column) const {
    require_position(row, column, "PROC_GLASSES.n8_count_maybe_glass: is_row_index",
                     "PROC_GLASSES.n8_count_maybe_glass: is_column_index");
    return LENS_PIXELS(*this).n8_count(row, column, [this](const PIXEL& p) { return is_maybe_glass(p); });
}

int PROC_GLASSES::colpos_of_min_intdiff(int row, int column, int distance) const {
    require(distance >= 0, "PROC_GLASSES.colpos_of_min_intdiff: pos_dist");
    require(is_within_image(row, column), "PROC_GLASSES.colpos_of_min_intdiff: is_within_image");
    const auto dist = [&](int c) { return std::abs(item(row, c).gray() - background_lower_threshold()); };
    int best = dist(column);
    int result = column;
    for (int i = 1; i <= distance; ++i) {
        for (int c : {column + i, column - i}) {
            if (is_within_width(c) && dist(c) < best) {
                best = dist(c);
                result = c;
            }
        }
    }
    return result;
}

std::pair<int, int> PROC_GLASSES::row_bounds(int deepness, int row, int pl, int pr, int sl, int sr) const {
    const int nl = is_frame(item(row, pl)) ? next_glass_col(deepness, row, pl, sl) - 1
                                           : next_frame_col(deepness, row, pl, -sl);
    const int nr = is_frame(item(row, pr)) ? next_glass_col(deepness, row, pr, -sr) + 1
                                           : next_frame_col(deepness, row, pr, sr);
    return {nl, nr};
}

void PROC_GLASSES::paint_row(const PIXEL& colour, int row, int c1, int c2) {
    put_run(colour, row, c1, c2);
}

bool PROC_GLASSES::is_same_side_of_axis(int a, int b) const {
    return (a < symmetry_axis_ && b < symmetry_axis_) || (a > symmetry_axis_ && b > symmetry_axis_);
}

void PROC_GLASSES::put_new_lens_method2(const PIXEL& new_lens, int row, int column, std::vector<LENS_RUN>* painted) {
    const LENS_PIXELS pixels(*this);
    const auto paint = [&](int y, int first, int last) {
        if (painted != nullptr) {
            LENS_RUN run{y, first, last, {}};
            const int from = std::max(first, 0), to = std::min(last, width() - 1);
            run.before.reserve(static_cast<std::size_t>(std::max(to - from + 1, 0)));
            for (int c = from; c <= to; ++c) run.before.push_back(pixels.at(y, c));
            painted->push_back(std::move(run));
        }
        paint_row(new_lens, y, first, last);
    };
    const int miss_budget = std::max(height() / 20, 20);
    const auto* store = ext_glasses();
    int stored_width = store != nullptr ? store->zusatzinfo().scheibenbreite_in_pixel : 0;
    if (stored_width < 1) stored_width = width() / 2;
    const int width_cap = (stored_width * 11) / 10;
    // Nor does a lens reach below its box, which runs from the upper rim's
    // first pixel (at the frame's upper edge, or below it) to the lower
    // rim's: a rim that fades into the backdrop at its bottom would let the
    // rows run on there.
    const int stored_height = store != nullptr ? store->zusatzinfo().scheibenhoehe_in_pixel : 0;
    const int last_lens_row = stored_height > 0 && upper_edge() > 0 ? upper_edge() + stored_height : height() - 1;
    int deepness = standard_deepness_;

    // Seed: rows around the given one, moving up by growing steps, with a
    // falling deepness, until both rim columns lie on one side of the axis.
    int left = 0;
    int right = 0;
    int misses = -1;
    int seed_row = row;
    const auto is_good_seed = [&] {
        return is_within_image(seed_row, left) && is_within_image(seed_row, right) && right - left < width_cap &&
               left > 1 && right < width() - 1 && is_same_side_of_axis(left, right) && right > left;
    };
    // The seed row's bound towards the bridge is found from the bridge:
    // out from the symmetry axis past the gap between the lenses, the
    // rim's last pixel before the lens. Found from the seed, it could be a
    // nose pad's arm seen through the lens, and the rows would follow the
    // arm, leaving the lens beyond it unfilled.
    const bool bridge_known = symmetry_axis_ > 0 && symmetry_axis_ < width() - 1;
    const int towards_lens = column < symmetry_axis_ ? -1 : 1;
    const auto inner_rim = [&](int r) {
        const int rim = next_frame_col(deepness, r, symmetry_axis_, towards_lens);
        return next_glass_col(deepness, r, rim, towards_lens) - towards_lens;
    };
    while (misses <= miss_budget && !is_good_seed()) {
        seed_row -= misses;
        deepness = std::max(deepness - 1, 0);
        left = next_frame_col(deepness, seed_row, column, -1);
        right = next_frame_col(deepness, seed_row, column, 1);
        if (bridge_known && is_within_height(seed_row)) (towards_lens < 0 ? right : left) = inner_rim(seed_row);
        ++misses;
    }
    if (misses <= miss_budget) {
        paint(seed_row, left, right);
        misses = 0;
    }
    deepness = standard_deepness_;
    int outer_left = left;
    int outer_right = right;
    int sl = 1;
    int sr = 1;
    int pl = left;
    int pr = right;

    for (int d : {-1, 1}) {
        int y = seed_row + d;
        pl = left;
        pr = right;
        if (pl >= pr || !is_within_height(y) || misses > miss_budget) continue;
        for (;;) {
            const auto [nl, nr] = row_bounds(deepness, y, pl, pr, sl, sr);
            const int ml = std::min(outer_left, nl);
            const int mr = std::max(outer_right, nr);
            const bool overlapping = nl < pr && pl < nr && 3 * std::abs(pr - pl) > 2 * std::abs(nr - nl) &&
                                     is_same_side_of_axis(nl, nr);
            const bool closed = nl >= pr && nr <= pl;
            const bool accepted = is_within_image(y, nl) && is_within_image(y, nr) && mr - ml < width_cap &&
                                  nl > 1 && nr < width() - 1 && (overlapping || closed);
            if (accepted) {
                misses = 0;
                deepness = standard_deepness_;
                sl = 1;
                sr = 1;
                pl = nl;
                pr = nr;
                outer_left = ml;
                outer_right = mr;
                paint(y, pl, pr);
                y += d;
            } else if (deepness > 1) {
                // Retry the row: once with a reversed search direction where
                // that finds a nearer rim, otherwise with less deepness.
                if (sl == 1 && sr == 1) {
                    const auto [nl2, nr2] = row_bounds(deepness, y, pl, pr, -1, -1);
                    if (nl2 <= pr && ((pr - nl2 < pr - nl && 10 * (pr - nl2) >= pr - pl) || nl > pr)) sl = -1;
                    if (nr2 >= pl && ((nr2 - pl < nr - pl && 10 * (nr2 - pl) >= pr - pl) || nr < pl)) sr = -1;
                    if (sl == 1 && sr == 1) deepness /= 2;
                } else {
                    deepness /= 2;
                    sl = 1;
                    sr = 1;
                }
            } else if (pr - pl < 10) {
                y += d;
                deepness = standard_deepness_;
            } else {
                // No acceptable bounds: keep the previous ones, snapped to
                // the rim's inner edge in this row.
                pl = colpos_of_min_intdiff(y, pl, 5);
                pr = colpos_of_min_intdiff(y, pr, 5);
                if ((pr - pl > 50 || misses < 2) && is_same_side_of_axis(pl, pr)) paint(y, pl, pr);
                ++misses;
                sl = 1;
                sr = 1;
                deepness = standard_deepness_;
                y += d;
            }
            if (misses > miss_budget && pr - pl < 50) {
                misses = 0;
                break;
            }
            if (pl >= pr || !is_within_height(y) || y > last_lens_row || misses > miss_budget) break;
        }
    }
    set_error(misses > miss_budget && pr - pl > 20);
    if constexpr (debug_switch::any_on("newlens"))
        std::cerr << "*** new lens from (" << row << ',' << column << "): seed row " << seed_row << " columns " << left
                  << ".." << right << ", error " << has_error_occurred() << '\n';
}
