// Stand-ins for the try-on page's frame panel, lens controls, keys and
// comparison photo: the makers build the bare widgets that the rest of the
// page sizes and sets (the panel row with its picture canvas and text, the
// four lens controls, the photo button); every other routine does nothing
// beyond keeping the put-on time.
#include <fx.h>

#include "pages/page3.h"
#include "settings/gui_const_repos.h"

void PAGE3::make_large_glasses(FX::FXComposite* parent) {
    const FX::FXColor background = const_().bg_color();
    large_frame_ = new FX::FXHorizontalFrame(parent, FX::LAYOUT_FILL_X | FX::LAYOUT_FIX_HEIGHT);
    large_frame_->setBackColor(background);
    canvas_of_large_ = new FX::FXCanvas(large_frame_, this, id_large, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT);
    auto* text_row = new FX::FXHorizontalFrame(large_frame_, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    text_row->setBackColor(background);
    infotext_ = new FX::FXText(text_row, nullptr, 0,
                               FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y | FX::HSCROLLER_NEVER | FX::VSCROLLER_NEVER);
    infotext_->setBackColor(background);
    infotext_->setEditable(FALSE);
    auto* column = new FX::FXVerticalFrame(text_row, FX::LAYOUT_FILL_Y);
    column->setBackColor(background);
    make_glass_controls(column);
}

void PAGE3::show_large() {}
void PAGE3::show_color_variants() {}
void PAGE3::show_glasses_info() {}
void PAGE3::set_transmission_time(int seconds) { PAGE::set_transmission_time(seconds); }
void PAGE3::on_paint_large_glasses(const FX::FXEvent*) {}
void PAGE3::on_toggle_large(const FX::FXEvent*) {}

void PAGE3::make_glass_controls(FX::FXComposite* parent) {
    const FX::FXuint options =
        FX::FXuint{FX::FRAME_RIDGE} | FX::LAYOUT_BOTTOM | FX::LAYOUT_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y;
    glass_color_combo_ = new_combo(parent, 12, 3, options | FX::COMBOBOX_STATIC);
    reflecting_glass_btn_ = new_button(parent, btn_reflecting(), options, id_reflecting_glass);
    glass_color_btn_ = new_button(parent, btn_tint(), options, id_glass);
    glass_absorption_sl_ = new_slider(parent, options | FX::SLIDER_ARROW_DOWN, id_slide);
    glass_absorption_sl_->setRange(0, 255);
}

void PAGE3::on_change_glass_color(FX::FXObject*) {}
void PAGE3::on_change_to_glass_with_reflections(FX::FXObject*) {}
void PAGE3::on_slide(FX::FXObject*) {}
void PAGE3::show_selection_glass_pixels() {}
void PAGE3::color_buttons(const PIXEL&) {}
void PAGE3::show_glass_controls(bool) {}
void PAGE3::enable_primary_glass_controls(bool) {}
void PAGE3::enable_secondary_glass_controls(bool) {}

void PAGE3::make_accelerators() {}
void PAGE3::on_print(FX::FXObject*) {}
void PAGE3::on_resize_behind_lens(FX::FXObject*) {}
void PAGE3::on_change_bgthresh(FX::FXuint) {}

void PAGE3::make_photo_button(FX::FXComposite* parent) {
    photo_button_ = new_button(parent, btn_new_photo_with_glasses(),
                               FX::FXuint{FX::LAYOUT_FILL_X} | FX::LAYOUT_BOTTOM | FX::FRAME_RIDGE, id_photo);
}

void PAGE3::on_photo(FX::FXObject*) {}
