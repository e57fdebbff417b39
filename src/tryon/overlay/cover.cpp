/*
 * Holds a cover's offset within its range and moves a painted foreground through the heir's
 * restore, save and paint.
 */
#include "tryon/overlay/cover.h"

#include <algorithm>

#include "settings/contract.h"

COVER::COVER(std::shared_ptr<IMAGE_PROCESSABLE> background) : background_(std::move(background)) {
    require(background_ != nullptr, "COVER.make: bg_not_void");
}

void COVER::move_to(int tx, int ty) {
    if (original_) return;
    const int new_dx = std::min(std::max(tx - x_hotspot_, x_min_), x_max_);
    const int new_dy = std::min(std::max(ty - y_hotspot_, y_min_), y_max_);
    if (new_dx == dx_ && new_dy == dy_) return;
    // restore must run at the old offset, where the saved pixels belong; save then needs the new
    // offset and must precede paint, or it would store foreground pixels.
    restore();
    dx_ = new_dx;
    dy_ = new_dy;
    save();
    paint();
}

void COVER::set_hotspot(int column, int row) {
    x_hotspot_ = column;
    y_hotspot_ = row;
}

void COVER::set_extension(int x_min, int x_max, int y_min, int y_max) {
    x_min_ = x_min;
    x_max_ = x_max;
    y_min_ = y_min;
    y_max_ = y_max;
}
