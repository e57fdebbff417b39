/*
 * Turns a source image into parallel arrays of foreground pixels with their columns and rows, and
 * keeps the background pixels beneath them. set_by_foreground_source scans the source and hands
 * the arrays to set, which restores, swaps, saves and measures in that order. Saving, restoring
 * and painting share lands_inside, so they skip the same positions. While the cover is painted,
 * arrays, offset and saved pixels must stay matched, or restore would write pixels to the wrong
 * places.
 */
#include "tryon/overlay/partial_cover.h"

#include <algorithm>

#include "settings/contract.h"

PARTIAL_COVER::PARTIAL_COVER(std::shared_ptr<IMAGE_PROCESSABLE> background) : COVER(std::move(background)) {}

void PARTIAL_COVER::set_foreground_source(std::shared_ptr<IMAGE_PROCESSABLE> source) {
    require(source != nullptr, "PARTIAL_COVER.set_foreground_source: fg_non_void");
    foreground_source_ = std::move(source);
    fg_width_ = foreground_source_->width();
    fg_height_ = foreground_source_->height();
}

bool PARTIAL_COVER::has_foreground_source_alpha() const {
    return is_foreground_source_set() && foreground_source_->has_external_alpha();
}

bool PARTIAL_COVER::is_border_set() const {
    // Both arrays are absent until the first set. Two empty arrays count as a border, so a
    // foreground without soft edges can still be painted.
    return xborder_ && yborder_ && xborder_->size() == yborder_->size();
}

// Needs a source: callers check for one first, or rely on shades being set, which implies it.
const PIXEL& PARTIAL_COVER::source_lens() const { return foreground_source_->excluded_pix(); }

void PARTIAL_COVER::set_by_foreground_source() {
    require(is_foreground_source_set(), "PARTIAL_COVER.set_by_foreground_source: foreground_source_exists");
    require(has_foreground_source_alpha(), "PARTIAL_COVER.set_by_foreground_source: alpha_computed");
    require(!foreground_source_->is_negative(), "PARTIAL_COVER.set_by_foreground_source: fg_is_positive_image");
    const IMAGE_PROCESSABLE& source = *foreground_source_;
    const PIXEL lens = source.excluded_pix();
    std::vector<PIXEL> pixels;
    std::vector<int> columns;
    std::vector<int> rows;
    std::vector<int> border_columns;
    std::vector<int> border_rows;
    for (int r = 0; r < source.height(); ++r) {
        for (int c = 0; c < source.width(); ++c) {
            const int a = source.alpha_item(r, c);
            if (a == 0) continue;
            PIXEL p = source.item(r, c);
            p.put_alpha(a);
            pixels.push_back(p);
            columns.push_back(c);
            rows.push_back(r);
            // A half-transparent lens pixel equal to the excluded colour, alpha included, is kept
            // out of the border, so softening does not blur it.
            if (a < PIXEL::max_color && !(p == lens)) {
                border_columns.push_back(c);
                border_rows.push_back(r);
            }
        }
    }
    set(std::move(pixels), std::move(columns), std::move(rows), std::move(border_columns), std::move(border_rows));
}

void PARTIAL_COVER::set(std::vector<PIXEL> fg, std::vector<int> px, std::vector<int> py, std::vector<int> bx,
                        std::vector<int> by) {
    require(fg.size() == px.size() && fg.size() == py.size(), "PARTIAL_COVER.set: valid_fg");
    // Must come before the arrays change, since it writes the saved pixels back through the old
    // coordinates. It also leaves the cover original, as save demands.
    restore();
    foreground_ = std::move(fg);
    x_ = std::move(px);
    y_ = std::move(py);
    xborder_ = std::move(bx);
    yborder_ = std::move(by);
    // Shades are indexed by foreground pixel and would not fit the new arrays.
    lens_shades_.clear();
    save();
    // Comes after save, which gives saved_ the new length that the measuring loop runs over.
    measure_extension();
}

bool PARTIAL_COVER::lands_inside(std::size_t i, int& r, int& c) const {
    // r and c are filled in even when the answer is false; callers must then not use them.
    r = y_[i] + dy();
    c = x_[i] + dx();
    return is_inside(r, c);
}

void PARTIAL_COVER::save() {
    require(is_original(), "PARTIAL_COVER.save: is_original");
    // Reused while the foreground keeps its length; entries for positions
    // outside the merged image are never written back, so they may hold anything.
    if (saved_.size() != foreground_.size()) saved_.resize(foreground_.size());
    const IMAGE_PROCESSABLE& merged = *merged_image();
    int r = 0;
    int c = 0;
    for (std::size_t i = 0; i < saved_.size(); ++i) {
        if (lands_inside(i, r, c)) saved_[i] = merged.item(r, c);
    }
}

void PARTIAL_COVER::restore() {
    // Makes a second call harmless: without it, old saved pixels could overwrite a background
    // changed since.
    if (is_original()) return;
    IMAGE_PROCESSABLE& merged = *merged_image();
    int r = 0;
    int c = 0;
    for (std::size_t i = 0; i < saved_.size(); ++i) {
        if (lands_inside(i, r, c)) merged.put(saved_[i], r, c);
    }
    set_original(true);
}

void PARTIAL_COVER::measure_extension() {
    const int w = background()->width();
    const int h = background()->height();
    int column_min = w - 1;
    int column_max = 0;
    int row_min = h - 1;
    int row_max = 0;
    for (std::size_t i = 0; i < saved_.size(); ++i) {
        column_min = std::min(column_min, x_[i]);
        column_max = std::max(column_max, x_[i]);
        row_min = std::min(row_min, y_[i]);
        row_max = std::max(row_max, y_[i]);
    }
    // In a background 100 wide, foreground columns 10 to 40 allow offsets from -10 to 100 - 40 - 1
    // = 59. The current offset is not adjusted here; move_to applies the range.
    set_extension(-column_min, w - column_max - 1, -row_min, h - row_max - 1);
}
