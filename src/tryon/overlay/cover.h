#pragma once
// A foreground laid into a background image in place, so that it can be
// taken off again, moved and painted anew. The background is the portrait
// that the try-on page draws: what it shows is whatever a cover painted into
// it, and taking the foreground off writes the saved background pixels back,
// so one portrait can carry one frame after another.
//
// The cover knows which image it covers, where the foreground sits (offset
// dx, dy in background columns and rows), the foreground's reference point
// (hotspot, in foreground coordinates), the range of offsets that keeps the
// whole foreground inside the background, and whether the background is
// free of painted foreground pixels (`is_original`). Heirs keep the
// foreground and do the saving, painting and restoring; moving is built here
// on top of those three.
//
// The background is shared, never copied: the cover paints into the very
// object it was given, which is also its merged image.
#include <memory>

#include "imaging/image_processable.h"

class COVER {
public:
    // Contract "bg_not_void". Afterwards the cover is original, with offset,
    // hotspot and range all 0.
    explicit COVER(std::shared_ptr<IMAGE_PROCESSABLE> background);
    virtual ~COVER() = default;
    COVER(const COVER&) = delete;
    COVER& operator=(const COVER&) = delete;

    // Writes the saved background pixels back; the cover is original after.
    virtual void restore() = 0;
    // Paints the foreground into the background at the current offset.
    virtual void paint() = 0;
    // Saves the background pixels under the foreground at the current offset.
    virtual void save() = 0;

    // Puts the hotspot on (column tx, row ty), the offset held to the allowed
    // range (lower bound first, so an empty range gives the upper bound).
    // Only a painted cover moves, and only a changed offset repaints.
    void move_to(int tx, int ty);
    // Sets the reference point; nothing moves or is repainted.
    void set_hotspot(int column, int row);

    const std::shared_ptr<IMAGE_PROCESSABLE>& background() const { return background_; }
    // The image painted into: always the background itself.
    const std::shared_ptr<IMAGE_PROCESSABLE>& merged_image() const { return background_; }
    bool is_original() const { return original_; }
    int dx() const { return dx_; }
    int dy() const { return dy_; }
    int x_hotspot() const { return x_hotspot_; }
    int y_hotspot() const { return y_hotspot_; }
    int x_min() const { return x_min_; }
    int x_max() const { return x_max_; }
    int y_min() const { return y_min_; }
    int y_max() const { return y_max_; }

protected:
    void set_original(bool b) { original_ = b; }
    void set_extension(int x_min, int x_max, int y_min, int y_max);
    // Whether (row, column) lies inside the merged image.
    bool is_inside(int r, int c) const { return background_->is_within_image(r, c); }

private:
    std::shared_ptr<IMAGE_PROCESSABLE> background_;
    bool original_ = true;
    int dx_ = 0;
    int dy_ = 0;
    int x_hotspot_ = 0;
    int y_hotspot_ = 0;
    int x_min_ = 0;
    int x_max_ = 0;
    int y_min_ = 0;
    int y_max_ = 0;
};
