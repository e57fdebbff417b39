/*
 * Keeps an integer slider and translates between its position and a relative value. The toolkit's
 * slider holds the position, while min_ and max_ hold the range; set_range writes the range to
 * both sides so that they agree, and value() checks the position against it. rel_value and
 * set_rel_value compute through range(), which refuses an empty range. Moves made by the program
 * pass FALSE to the slider, so they send no command.
 */
#include "pages/checked_slider.h"

#include <cmath>

#include "settings/contract.h"
#include "settings/gui_const.h"
#include "settings/string_helper.h"

// The class adds no map entries of its own: a command under ID_CONTROL is found in the base's map,
// whose virtual on_control ends in on_slide.
FXIMPLEMENT(CHECKED_SLIDER, CHECKED_COMPONENT, nullptr, 0)

CHECKED_SLIDER::CHECKED_SLIDER(FX::FXComposite* parent, maybe_text label, FX::FXSelector ident)
    : CHECKED_COMPONENT(parent, LAYOUT::vertical, label, ident, CHECK_BUTTON::with) {
    GUI_CONST_REPOS& look = GUI_CONST::const_();
    sl_ = new FX::FXSlider(frame(), this, ID_CONTROL,
                           FX::FXuint{FX::LAYOUT_FILL_X} | FX::SLIDER_HORIZONTAL | FX::SLIDER_ARROW_DOWN);
    set_range(initial_min, initial_max);
    set_increment(initial_increment);
    sl_->setBackColor(look.bg_color());
    if (look.is_touchscreen()) {
        // Multiplied before dividing, because 5 / 2 alone would be 2 in integers: a head size of 9
        // becomes 45 / 2 = 22.
        sl_->setHeadSize(sl_->getHeadSize() * 5 / 2);
        sl_->setSlotSize(sl_->getSlotSize() * 2);
    }
    check_invariant();
}

CHECKED_SLIDER* CHECKED_SLIDER::make(FX::FXComposite* parent, maybe_text label, FX::FXSelector ident) {
    return new CHECKED_SLIDER(parent, label, ident);
}

int CHECKED_SLIDER::value() const {
    const int result = sl_->getValue();
    require(min_ <= result && result <= max_, "CHECKED_SLIDER.value: in_range");
    return result;
}

void CHECKED_SLIDER::set_value(int v) {
    require(min_ <= v && v <= max_, "CHECKED_SLIDER.set_value: in_range");
    sl_->setValue(v, FALSE);
}

int CHECKED_SLIDER::range() const {
    const int result = max_ - min_;
    require(result > 0, "CHECKED_SLIDER.range: pos");
    return result;
}

void CHECKED_SLIDER::set_range(int a, int b) {
    require(b > a, "CHECKED_SLIDER.set_range: range_pos");
    // Both fields must be set before check_invariant, which reads them through min() and max().
    min_ = a;
    max_ = b;
    sl_->setRange(a, b, FALSE);
    check_invariant();
}

void CHECKED_SLIDER::set_increment(int n) {
    require(n > 0, "CHECKED_SLIDER.set_increment: increment_pos");
    sl_->setIncrement(n);
}

// In the range 20..60 the position 30 gives 10 / 40 = 0.25. The division needs no test for zero,
// since range() requires a positive result.
double CHECKED_SLIDER::rel_value() const { return static_cast<double>(value() - min_) / static_cast<double>(range()); }

void CHECKED_SLIDER::set_rel_value(double v) {
    require(rel_min <= v && v <= rel_max, "CHECKED_SLIDER.set_rel_value: val_valid");
    const double steps = static_cast<double>(range()) * v / (rel_max - rel_min);
    // Adding 0.5 and flooring rounds to the nearest step: in 0..5, v = 0.5 gives 2.5 steps and so
    // position 3. At v = 1.0 the steps equal the range, so the position is max_ and still meets
    // set_value's contract.
    set_value(min_ + static_cast<int>(std::floor(steps + 0.5)));
}

void CHECKED_SLIDER::set_limit_names(maybe_text low, maybe_text high) {
    require(STRING_HELPER::non_empty(low), "CHECKED_SLIDER.set_limit_names: low_exist");
    require(STRING_HELPER::non_empty(high), "CHECKED_SLIDER.set_limit_names: high_exist");
    GUI_CONST_REPOS& look = GUI_CONST::const_();
    // The row is made once; a later call appends its two labels to the same row.
    if (limits_ == nullptr) limits_ = new FX::FXHorizontalFrame(this, FX::LAYOUT_FILL_X);
    limits_->setBackColor(look.bg_color());
    const auto caption = [&](std::string_view text, FX::FXuint justify) {
        auto* label = new FX::FXLabel(limits_, FX::FXString(text.data(), static_cast<FX::FXint>(text.size())), nullptr,
                                      FX::LAYOUT_FILL_X | justify);
        label->setBackColor(look.bg_color());
        label->setFont(&look.text_font());
    };
    caption(*low, FX::JUSTIFY_LEFT);
    caption(*high, FX::JUSTIFY_RIGHT);
}

long CHECKED_SLIDER::on_slide(FX::FXObject* sender, FX::FXSelector, void* ptr) {
    require_event(sender, "CHECKED_SLIDER.on_slide: event_exists");
    // Without a target the move is not forwarded, but it still makes the
    // criterion important.
    forward(ptr);
    set_important(true);
    return 1;
}
