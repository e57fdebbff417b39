// The portrait page's pupil marks: white exclusive-or crosshairs set by
// pressing on the portrait and dragged with the button held; the second
// pupil unlocks the further pages once the eyes leave room for a frame.
#include <cmath>
#include <cstdlib>

#include "imaging/image_in_fox.h"
#include "pages/page1.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "shell/page_data.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/records/ext_portrait.h"

// ---- marking the pupils

HOTSPOT_ARRAY& PAGE1::eye_x() const { return data().portrait()->proc_portrait()->eye_x(); }
HOTSPOT_ARRAY& PAGE1::eye_y() const { return data().portrait()->proc_portrait()->eye_y(); }

// Converts a window position to a picture column by taking off the picture's offset in the canvas.
// The result can lie outside the picture, so on_canvas_press tests it with is_within_image before
// storing it.
int PAGE1::column_of(int x) const { return x - x_offset(canvas_, data().portrait()->proc_portrait().get()); }
int PAGE1::row_of(int y) const { return y - y_offset(canvas_, data().portrait()->proc_portrait().get()); }

// Takes window coordinates. A second call at the same point inverts the same pixels back, so this
// method both draws and erases a mark; focus_selected_eye relies on that.
void PAGE1::focus_eye(FX::FXDC& dc, int x, int y) const {
    require(data().portrait() != nullptr, "PAGE1.focus_eye: portrait_exists");
    const FX::FXFunction previous = dc.getFunction();
    dc.setForeground(FXRGB(255, 255, 255));
    dc.setLineWidth(haircross_width);
    dc.setFunction(FX::BLT_SRC_XOR_DST);
    dc.drawLine(x, y - haircross_arm, x, y + haircross_arm);
    dc.drawLine(x - haircross_arm, y, x + haircross_arm, y);
    dc.setFunction(previous);
    dc.setLineWidth(1);
}

// The stored marks are picture coordinates, so the offsets are added back here. click_count_ tells
// how many marks are valid: none at 0, the first at 1, both from 2 on.
void PAGE1::draw_marks(FX::FXDC& dc) const {
    const std::shared_ptr<PROC_PORTRAIT> pp = data().portrait()->proc_portrait();
    const int dx = x_offset(canvas_, pp.get());
    const int dy = y_offset(canvas_, pp.get());
    if (click_count_ > 0) focus_eye(dc, dx + pp->eye_x().item(1), dy + pp->eye_y().item(1));
    if (click_count_ > 1) focus_eye(dc, dx + pp->eye_x().item(2), dy + pp->eye_y().item(2));
}

void PAGE1::on_paint_canvas() {
    if (!data().portrait()) return;
    const std::shared_ptr<PROC_PORTRAIT> pp = data().portrait()->proc_portrait();
    // The toolkit side of a new portrait's picture is made before its first
    // painting; the drawing renders only pictures the toolkit knows.
    if (const auto* picture = dynamic_cast<const IMAGE_IN_FOX*>(pp->image().get())) {
        const std::shared_ptr<FX::FXImage> content = picture->content();
        if (content && content->id() == 0) content->create();
    }
    // The picture must be painted before the marks: they invert what is already there, and a later
    // picture would cover them.
    draw_portrait(canvas_, pp.get());
    {
        FX::FXDCWindow dc(canvas_);
        draw_marks(dc);
    }
    if (click_count_ > 1) update_portrait();
}

// Moves the selected mark without a repaint: the old cross is inverted away at its stored
// position, the new position is stored, and the cross is drawn there. The stored position must
// therefore still be the old one at the first focus_eye call.
void PAGE1::focus_selected_eye(int x, int y) {
    require(click_count_ > 0, "PAGE1.focus_selected_eye: has_clicked");
    require(selected_eye_ == 1 || selected_eye_ == 2, "PAGE1.focus_selected_eye: eye_selected");
    require(data().portrait() != nullptr, "PAGE1.focus_selected_eye: portrait_exists");
    const std::shared_ptr<PROC_PORTRAIT> pp = data().portrait()->proc_portrait();
    const int dx = x_offset(canvas_, pp.get());
    const int dy = y_offset(canvas_, pp.get());
    const int column = x - dx;
    const int row = y - dy;
    // Dragging off the picture leaves the mark at its last position inside.
    if (!pp->is_within_image(row, column)) return;
    FX::FXDCWindow dc(canvas_);
    focus_eye(dc, dx + pp->eye_x().item(selected_eye_), dy + pp->eye_y().item(selected_eye_));
    pp->eye_x().put(column, selected_eye_);
    pp->eye_y().put(row, selected_eye_);
    focus_eye(dc, x, y);
}

void PAGE1::on_canvas_press(const FX::FXEvent& event) {
    is_left_button_pressed_ = true;
    if (!data().portrait()) return;
    const std::shared_ptr<PROC_PORTRAIT> pp = data().portrait()->proc_portrait();
    const int column = column_of(event.win_x);
    const int row = row_of(event.win_y);
    if (!pp->is_within_image(row, column)) return;
    if (click_count_ == 0) {
        selected_eye_ = 1;
        // With the new position already stored, focus_selected_eye below draws twice at the same
        // point and cancels itself out; the repaint requested here shows the mark.
        pp->eye_x().put(column, 1);
        pp->eye_y().put(row, 1);
        canvas_->update();
        show_wrapped_text(hint_click_other_pupil());
    } else if (click_count_ == 1) {
        // Sum of column and row differences in picture pixels: a first mark at column 100, row 80
        // and a press at 103, 84 give 3 + 4 = 7.
        const int distance = std::abs(column - pp->eye_x().item(1)) + std::abs(row - pp->eye_y().item(1));
        if (distance <= second_eye_distance) {
            // Too near the first mark to be the other pupil: the first mark
            // moves here, and the page still waits for the second pupil.
            selected_eye_ = 1;
            haircross_x_ = event.win_x;
            haircross_y_ = event.win_y;
            focus_selected_eye(event.win_x, event.win_y);
            set_changed(true);
            return;
        }
        selected_eye_ = 2;
        set_status(hint_correct_marks());
        canvas_->update();
        update_locks();
        if (is_sex_chosen()) {
            show_wrapped_hint(hint_next_step_red());
            audio().play_wave(fn_audio(wave_proceed));
        } else {
            show_wrapped_text(hint_enter_age_sex());
            audio().play_wave(fn_audio(wave_customer_group));
        }
        pp->eye_x().put(column, 2);
        pp->eye_y().put(row, 2);
        // The first pupil is localised only now, because until a second one is accepted a near
        // press may still move it.
        pp->localise_pupil(1);
    } else {
        // Squared distances suffice for the comparison. With marks at columns 100 and 160 in one
        // row, a press there at column 120 gives 400 and 1600 and selects eye 1; a tie selects eye
        // 2.
        const double d1 = std::pow(pp->eye_x().item(1) - column, 2.0) + std::pow(pp->eye_y().item(1) - row, 2.0);
        const double d2 = std::pow(pp->eye_x().item(2) - column, 2.0) + std::pow(pp->eye_y().item(2) - row, 2.0);
        selected_eye_ = d1 >= d2 ? 2 : 1;
    }
    // Must precede focus_selected_eye, which requires a count above 0. Later corrections keep
    // counting, so the count can exceed 2.
    ++click_count_;
    haircross_x_ = event.win_x;
    haircross_y_ = event.win_y;
    focus_selected_eye(event.win_x, event.win_y);
    update_portrait();
    set_changed(true);
}

void PAGE1::on_canvas_motion(const FX::FXEvent& event) {
    // A press outside the picture selects no eye, so dragging in from there moves nothing.
    if (selected_eye_ > 0 && is_left_button_pressed_) focus_selected_eye(event.win_x, event.win_y);
}

void PAGE1::on_canvas_release() {
    is_left_button_pressed_ = false;
    if (!data().portrait()) return;
    const bool touchscreen = const_().is_touchscreen();
    // Without a touchscreen, only the release at count 2 localises the pupil; later corrections
    // stay where the user puts them. On a touchscreen each of them is localised too.
    if (selected_eye_ > 0 && (click_count_ == 2 || (touchscreen && click_count_ >= 2)))
        data().portrait()->proc_portrait()->localise_pupil(selected_eye_);
    // Localising may change the stored position while the cross is still at the old one, so the
    // whole canvas is repainted.
    canvas_->update();
    update_portrait();
    selected_eye_ = 0;
}

// Does nothing until both pupils are marked. Failing eye positions only trigger the prompt; the
// locks are updated either way.
void PAGE1::update_portrait() {
    require(data().portrait() != nullptr, "PAGE1.update_portrait: portrait_exists");
    if (click_count_ <= 1) return;
    if (!data().portrait()->proc_portrait()->eye_positions_ok()) audio_no_space_->play_sync_if_first_time();
    update_locks();
}
