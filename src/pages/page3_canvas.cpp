// The try-on page's canvases: each paints its slot's prepared picture, and
// a left-button drag moves the slot's frame and remembers the view's
// correction for the next frame put on.
#include <fx.h>

#include <cstdlib>

#include "imaging/image_in_fox.h"
#include "pages/page3.h"
#include "settings/contract.h"
#include "shell/page_data.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/fittings/fitting.h"
#include "tryon/records/ext_portrait.h"

namespace {

void require_valid_index(int k, const char* where_and_tag) { require(k >= 0 && k <= PAGE3::multiple, where_and_tag); }

// The toolkit draws only images it has created; a picture made or replaced
// since the last painting is created here.
void create_if_needed(const PROC_IMAGE* picture) {
    // Null arrives when a slot has neither frame nor portrait, or when the cast in on_paint fails.
    if (picture == nullptr) return;
    if (const auto* image = dynamic_cast<const IMAGE_IN_FOX*>(picture->image().get())) {
        const std::shared_ptr<FX::FXImage> content = image->content();
        // In FOX an id of 0 means the image has no server-side resource yet, so repeated paints
        // skip create().
        if (content && content->id() == 0) content->create();
    }
}

}  // namespace

// An occupied slot paints its merged picture and never falls back to the bare portrait: if the
// merged image is missing or is no PROC_PORTRAIT, draw_portrait receives null.
void PAGE3::on_paint(const FX::FXEvent* event, int k) {
    require(event != nullptr, "PAGE3.on_paint: event_exists");
    require_valid_index(k, "PAGE3.on_paint: valid_index");
    begin_on();
    std::shared_ptr<PROC_IMAGE> picture;
    if (const std::shared_ptr<FITTING>& f = slot(k))
        picture = std::dynamic_pointer_cast<PROC_PORTRAIT>(f->merged_image());
    else if (portrait(k))
        picture = portrait(k)->proc_portrait();
    create_if_needed(picture.get());
    draw_portrait(canvas(k), picture.get());
    end_on();
}

void PAGE3::on_press(const FX::FXEvent* event, int k) {
    require(event != nullptr, "PAGE3.on_press: event_exists");
    require_valid_index(k, "PAGE3.on_press: valid_index");
    down_ = true;
    // The correction is measured against the reference point as it stands before move_fitting is
    // called.
    remember_correct_position(event->win_x, event->win_y, k);
    move_fitting(event->win_x, event->win_y, k);
    if (visit_count() <= 1 && is_single_view()) audio_msg_do_quadruple_->play_if_first_time();
}

void PAGE3::on_motion(const FX::FXEvent* event, int k) {
    require(event != nullptr, "PAGE3.on_motion: event_exists");
    require_valid_index(k, "PAGE3.on_motion: valid_index");
    // Pointer movement without a held button must not shift the frame. The flag is shared by the
    // five canvases.
    if (!down_) return;
    remember_correct_position(event->win_x, event->win_y, k);
    move_fitting(event->win_x, event->win_y, k);
    if (visit_count() <= 1 && is_single_view()) audio_msg_do_quadruple_->play_if_first_time();
}

void PAGE3::on_release(const FX::FXEvent* event) {
    require(event != nullptr, "PAGE3.on_release: event_exists");
    down_ = false;
}

// Integer division drops the fraction: with side 400, an offset of 43 gives 10 and is kept, while
// 44 gives 11 and is refused. A side of 0 counts as 1, so only offset 0 passes.
bool PAGE3::is_within_correction_bound(int offset, int side) {
    return std::abs(offset) * 100 / std::max(side, 1) <= correction_bound_percent;
}

void PAGE3::remember_correct_position(int x, int y, int k) {
    require_valid_index(k, "PAGE3.remember_correct_position: valid_index");
    const std::shared_ptr<FITTING>& f = slot(k);
    // A frame in the slot must already have its background layer; an empty slot passes and leaves
    // the corrections unchanged.
    require(!f || f->bg_layer() != nullptr, "PAGE3.remember_correct_position: fitting_ok");
    if (!f) return;
    const std::shared_ptr<PROC_IMAGE> image = f->bg_layer()->proc_image();
    // The four small canvases share one correction, so the latest drag on one of them sets it for
    // all four.
    const std::size_t s = k == 0 ? 0 : 1;
    // Pointer x 260, reference point 200 and x_offset 50 give a correction of 10.
    corr_x_[s] = x - f->ref_point_x() - x_offset(canvas(k), image.get());
    corr_y_[s] = y - f->ref_point_y() - y_offset(canvas(k), image.get());
    // One axis out of bounds resets both. The drag itself goes on, since move_fitting works from
    // the pointer position.
    if (!is_within_correction_bound(corr_x_[s], image->width()) ||
        !is_within_correction_bound(corr_y_[s], image->height())) {
        corr_x_[s] = 0;
        corr_y_[s] = 0;
    }
}
