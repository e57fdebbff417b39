// The try-on page's lens controls beside the frame data: "Tönung" steps
// through a list of tints, the combo box applies a named colour, "spiegelnd"
// lays a reflection into the lenses, and the slider sets the lenses'
// absorption. A change re-tints the merged picture in place when the lens
// area found by the last merge still fits it, else the frame is put on
// again (TRYON_CONTROL_RULES says which).
//
// The tint button and the combo box send under the same id: the handler
// tells them apart by the sender.
//
// The buttons and the combo show what the lenses show, read from the try-on
// of slot 0 (show_lens_look): the colour chosen on the page while the lenses
// show it, named in the combo when it was chosen by its name; white buttons
// and "Farbname" while the lenses are the frame's own.
#include <fx.h>

#include <algorithm>
#include <optional>

#include "colour/histogram_named_colors.h"
#include "imaging/image_in_fox.h"
#include "pages/page3.h"
#include "pages/tryon_control_rules.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "tryon/analysis/proc_glasses.h"
#include "tryon/fittings/fitting_virtual.h"

namespace {

constexpr int combo_columns = 12;
constexpr int combo_visible = 3;
constexpr int combo_visible_open = 8;
constexpr int named_colour_slots = 300;
constexpr FX::FXuint control_options =
    FX::FXuint{FX::FRAME_RIDGE} | FX::LAYOUT_BOTTOM | FX::LAYOUT_RIGHT | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y;

std::shared_ptr<FITTING_VIRTUAL> virtual_fitting(const std::shared_ptr<FITTING>& f) {
    return std::dynamic_pointer_cast<FITTING_VIRTUAL>(f);
}

FX::FXColor fx_colour(const PIXEL& p) { return FXRGB(p.red(), p.green(), p.blue()); }

bool is_white(const PIXEL& p) { return p.red() == 255 && p.green() == 255 && p.blue() == 255; }

void set_enabled(std::initializer_list<FX::FXWindow*> controls, bool enabled) {
    for (FX::FXWindow* control : controls) {
        if (enabled)
            control->enable();
        else
            control->disable();
    }
}

}  // namespace

void PAGE3::make_glass_controls(FX::FXComposite* parent) {
    require(parent != nullptr, "PAGE3.make_glass_controls: parent_exists");
    glass_color_combo_ = new_combo(parent, combo_columns, combo_visible, control_options | FX::COMBOBOX_STATIC);
    glass_color_combo_->setFont(&const_().small_widget_font());
    glass_color_combo_->setTarget(this);
    glass_color_combo_->setSelector(id_glass);
    glass_color_combo_->setEditable(FALSE);
    glass_color_combo_->setTipText(tip_choose_lens_colour().c_str());
    named_colors_ = std::make_unique<HISTOGRAM_NAMED_COLORS>();
    glass_color_combo_->setNumVisible(std::min(combo_visible_open, named_colour_slots));
    for (int k = 1; k <= named_colors_->last_index() && named_colors_->item(k); ++k)
        glass_color_combo_->appendItem(named_colors_->item(k)->name().c_str());
    glass_color_combo_->setCurrentItem(-1);
    glass_color_combo_->setText(lbl_colour_name().c_str());

    reflecting_glass_btn_ = new_button(parent, btn_reflecting(), control_options, id_reflecting_glass);
    reflecting_glass_btn_->setTipText(tip_simulate_reflection().c_str());
    handlers().add(FX::SEL_COMMAND, id_reflecting_glass, [this](FX::FXObject* sender, FX::FXSelector, void*) {
        on_change_to_glass_with_reflections(sender);
        return 1L;
    });

    glass_color_btn_ = new_button(parent, btn_tint(), control_options, id_glass);
    glass_color_btn_->setTipText(tip_more_lens_colours().c_str());
    handlers().add(FX::SEL_COMMAND, id_glass, [this](FX::FXObject* sender, FX::FXSelector, void*) {
        on_change_glass_color(sender);
        return 1L;
    });

    glass_absorption_sl_ = new_slider(parent, control_options | FX::SLIDER_ARROW_DOWN, id_slide);
    glass_absorption_sl_->setRange(0, PIXEL::max_color);
    glass_absorption_sl_->setIncrement((PIXEL::max_color + 1) / 16);
    glass_absorption_sl_->setTipText(tip_lens_transparency().c_str());
    handlers().add(FX::SEL_COMMAND, id_slide, [this](FX::FXObject* sender, FX::FXSelector, void*) {
        on_slide(sender);
        return 1L;
    });
}

void PAGE3::on_change_glass_color(FX::FXObject* sender) {
    require(sender != nullptr, "PAGE3.on_change_glass_color: event_exists");
    begin_on();
    const std::shared_ptr<FITTING_VIRTUAL> f = virtual_fitting(slot(0));
    // Only painted lenses take a tint.
    if (is_single_view() && f && f->cover()) {
        const bool from_combo = sender == glass_color_combo_;
        const int k = glass_color_combo_->getCurrentItem() + 1;
        const bool named = k >= 1 && k <= named_colour_slots && k <= named_colors_->last_index();
        PIXEL c(255, 255, 255);
        if (from_combo) {
            if (named) c = named_colors_->item(k)->pixel();
        } else {
            if (k >= 1 && k <= named_colour_slots) {
                glass_color_combo_->setCurrentItem(-1);
                glass_color_combo_->setText(lbl_colour_name().c_str());
            }
            if (!glass_pixels_.empty()) c = glass_pixels_[glass_pixels_cursor_ % glass_pixels_.size()];
        }
        // The colour keeps its name while the lenses show it.
        lens_colour_name_ = from_combo && named ? k : 0;
        const int alpha = TRYON_CONTROL_RULES::lens_alpha(glass_absorption_sl_->getValue());
        c.put_rgba(c.red(), c.green(), c.blue(), alpha);
        EXT_GLASSES& frame = f->ext_glasses();
        TRYON_CONTROL_RULES::TINT_CHANGE change;
        change.has_stored_lens = f->was_original_lens_visible();
        change.stored_grey = f->original_lens_grey_as_analysed();
        change.background_lower_threshold = frame.proc_glasses()->background_lower_threshold();
        change.active_confirmed = f->is_lens_confirmed();
        change.new_grey = c.gray();
        change.previous_grey = f->new_lens_pix().gray();
        change.alpha = alpha;
        change.from_combo = from_combo;
        if (TRYON_CONTROL_RULES::needs_full_put_on(change)) {
            f->set_new_lens_color(c);
            put_on_glasses(f, 0, is_white(c), false);
        }
        if (f->has_error_occurred()) {
            put_on_glasses(f, 0, true, false);
            enable_secondary_glass_controls(false);
            enable_primary_glass_controls(false);
        } else {
            f->set_new_lens_color(c);
            f->exchange_lens_color();
            repaint(canvas(0));
            color_buttons(c);
            show_lens_look();
            if (!glass_pixels_.empty()) glass_pixels_cursor_ = (glass_pixels_cursor_ + 1) % glass_pixels_.size();
        }
    }
    end_on();
}

void PAGE3::on_change_to_glass_with_reflections(FX::FXObject* sender) {
    require(sender != nullptr, "PAGE3.on_change_to_glass_with_reflections: event_exists");
    begin_on();
    const std::shared_ptr<FITTING_VIRTUAL> f = virtual_fitting(slot(0));
    const std::shared_ptr<IMAGE_IN_FOX>& texture = const_().glass_reflection();
    if (is_single_view() && f && !f->is_original() && f->is_active_lens_visible() && texture) {
        f->replace_lens_color_by(*texture);
        repaint(canvas(0));
    }
    end_on();
}

void PAGE3::on_slide(FX::FXObject* sender) {
    require(sender != nullptr, "PAGE3.on_slide: event_exists");
    const std::shared_ptr<FITTING_VIRTUAL> f = virtual_fitting(slot(0));
    if (!(is_single_view() && f && !f->is_original() && f->is_active_lens_visible())) {
        glass_absorption_sl_->disable();
        return;
    }
    const int value = glass_absorption_sl_->getValue();
    // On lenses that show the frame's own tint the slider changes how much
    // of that tint shows, not its colour.
    if (!f->chosen_lens_pix() && f->was_original_lens_visible()) f->set_new_lens_color(f->original_lens_pix());
    f->set_lens_alpha(TRYON_CONTROL_RULES::lens_alpha(value));
    const int threshold = f->ext_glasses().proc_glasses()->background_lower_threshold();
    if (TRYON_CONTROL_RULES::is_quick_slide(f->was_original_lens_visible(), f->original_lens_grey_as_analysed(), threshold,
                                            last_quality_alpha(), value)) {
        f->exchange_lens_color();
    } else {
        begin_on();
        put_on_glasses(f, 0, false, false);
        end_on();
    }
    repaint(canvas(0));
    show_lens_look();
}

void PAGE3::color_buttons(const PIXEL& colour) {
    paint_glass_buttons(colour);
    enable_secondary_glass_controls(true);
}

void PAGE3::paint_glass_buttons(const PIXEL& colour) {
    const FX::FXColor text = fx_colour(TRYON_CONTROL_RULES::button_text_pixel(colour.gray()));
    for (FX::FXButton* button : {glass_color_btn_, reflecting_glass_btn_}) {
        button->setBackColor(fx_colour(colour));
        button->setTextColor(text);
    }
}

void PAGE3::show_lens_look() {
    if (!glass_color_combo_) return;
    const std::shared_ptr<FITTING_VIRTUAL> f = virtual_fitting(slot(0));
    const std::optional<PIXEL> chosen = f ? f->chosen_lens_pix() : std::nullopt;
    if (!chosen) lens_colour_name_ = 0;
    paint_glass_buttons(chosen.value_or(PIXEL(255, 255, 255)));
    if (lens_colour_name_ >= 1) {
        glass_color_combo_->setCurrentItem(lens_colour_name_ - 1);
    } else {
        // No colour is current: the combo reads "Farbname".
        glass_color_combo_->setCurrentItem(-1);
        glass_color_combo_->setText(lbl_colour_name().c_str());
    }
}

void PAGE3::show_selection_glass_pixels() {
    const std::shared_ptr<FITTING_VIRTUAL> f = virtual_fitting(slot(0));
    if (!f) {
        show_glass_controls(false);
        return;
    }
    show_glass_controls(true);
    // A frame cut at a threshold that leaves nothing of it (the threshold
    // keys) has no painted lenses to tint.
    const bool painted = f->cover() != nullptr;
    enable_primary_glass_controls(painted);
    show_lens_look();
    enable_secondary_glass_controls(painted && f->is_active_lens_visible());
    GUI_CONST_REPOS& settings = const_();
    glass_pixels_ = TRYON_CONTROL_RULES::is_bright_lens(f->active_lens_pix().pixel().gray())
                        ? settings.glass_pixels_bright()
                        : settings.glass_pixels_dark();
    glass_pixels_cursor_ = 0;
}

void PAGE3::show_own_lens_controls() {
    const std::shared_ptr<FITTING>& f = slot(0);
    if (f && f->is_lens_visible() && glass_absorption_sl_) glass_absorption_sl_->setValue(f->original_lens_alpha());
    show_selection_glass_pixels();
}

void PAGE3::show_glass_controls(bool shown) {
    for (FX::FXWindow* control : std::initializer_list<FX::FXWindow*>{glass_color_combo_, reflecting_glass_btn_,
                                                                     glass_color_btn_, glass_absorption_sl_}) {
        if (!control) continue;
        if (shown)
            control->show();
        else
            control->hide();
    }
    if (glass_color_combo_) glass_color_combo_->getParent()->recalc();
}

void PAGE3::enable_primary_glass_controls(bool enabled) { set_enabled({glass_color_btn_, glass_color_combo_}, enabled); }

void PAGE3::enable_secondary_glass_controls(bool enabled) {
    set_enabled({reflecting_glass_btn_, glass_absorption_sl_}, enabled);
}
