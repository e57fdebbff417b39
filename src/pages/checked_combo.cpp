#include "pages/checked_combo.h"

#include <algorithm>

#include "settings/contract.h"
#include "settings/gui_const.h"

FXDEFMAP(CHECKED_COMBO)
checked_combo_map[] = {
    FXMAPFUNC(FX::SEL_UPDATE, CHECKED_COMBO::ID_CONTROL, CHECKED_COMBO::on_update),
};

FXIMPLEMENT(CHECKED_COMBO, CHECKED_COMPONENT, checked_combo_map, ARRAYNUMBER(checked_combo_map))

CHECKED_COMBO::CHECKED_COMBO(FX::FXComposite* parent, maybe_text label, FX::FXSelector ident, CHECK_BUTTON check_button)
    : CHECKED_COMPONENT(parent, LAYOUT::horizontal, label, ident, check_button) {}

CHECKED_COMBO* CHECKED_COMBO::make(FX::FXComposite* parent, maybe_text label, FX::FXSelector ident,
                                   const CHOICES& choices, FX::FXuint options) {
    auto* widget = new CHECKED_COMBO(parent, label, ident, CHECK_BUTTON::with);
    widget->make_combo_with_options(choices, options, false);
    return widget;
}

CHECKED_COMBO* CHECKED_COMBO::make_no_radio(FX::FXComposite* parent, maybe_text label, FX::FXSelector ident,
                                            const CHOICES& choices, FX::FXuint options, bool small) {
    auto* widget = new CHECKED_COMBO(parent, label, ident, CHECK_BUTTON::without);
    widget->make_combo_with_options(choices, options, small);
    return widget;
}

void CHECKED_COMBO::make_combo(const CHOICES& choices) {
    // Checked first: a refused list leaves the combo box there.
    require(!choices.empty(), "CHECKED_COMBO.set_choices: choices_exist");
    delete combo_;
    combo_ = nullptr;
    make_combo_with_options(choices, FX::COMBOBOX_STATIC, false);
    if (frame()->id() != 0) {
        combo_->create();
        frame()->recalc();
    }
}

void CHECKED_COMBO::make_combo_with_options(const CHOICES& choices, FX::FXuint options, bool small) {
    require(!choices.empty(), "CHECKED_COMBO.set_choices: choices_exist");
    GUI_CONST_REPOS& look = GUI_CONST::const_();
    combo_ = new FX::FXComboBox(frame(), 8, this, ID_CONTROL, options);
    combo_->setNumVisible(3);
    combo_->setEditable(FALSE);
    combo_->setFont(small ? &look.small_widget_font() : &look.widget_font());
    combo_->setTextColor(look.text_color());
    combo_->setBackColor(look.textf_bg_color());
    // The toolkit makes the first appended item current: a new criterion
    // shows its first text and its value is 1.
    set_choices(choices);
    value_ = 1;
    set_not_important_value(1);
    check_invariant();
}

void CHECKED_COMBO::set_choices(const CHOICES& choices) {
    require(!choices.empty(), "CHECKED_COMBO.set_choices: choices_exist");
    combo_->setNumVisible(static_cast<FX::FXint>(std::min<std::size_t>(choices.size(), max_visible_items)));
    for (const std::string& text : choices) {
        combo_->appendItem(FX::FXString(text.data(), static_cast<FX::FXint>(text.size())));
    }
}

int CHECKED_COMBO::value() const {
    require(min() <= value_ && value_ <= max(), "CHECKED_COMBO.value: in_range");
    return value_;
}

void CHECKED_COMBO::set_value(int v) {
    require(min() <= v && v <= max(), "CHECKED_COMBO.set_value: in_range");
    value_ = v;
    show_value();
}

void CHECKED_COMBO::show_value() {
    // The toolkit sets the text only when the current item changes: after
    // the mouse left the list on this item, the box still shows another.
    combo_->setCurrentItem(value_ - 1, FALSE);
    combo_->setText(combo_->getItemText(value_ - 1));
}

int CHECKED_COMBO::max() const { return combo_->getNumItems(); }

std::string CHECKED_COMBO::string_value() const {
    const FX::FXString text = combo_->getItemText(value() - 1);
    return std::string(text.text(), static_cast<std::size_t>(text.length()));
}

bool CHECKED_COMBO::is_important() const {
    if (chck() != nullptr) return CHECKED_COMPONENT::is_important();
    return value() != not_important_value_;
}

long CHECKED_COMBO::on_combo(FX::FXObject* sender, FX::FXSelector, void* ptr) {
    require_event(sender, "CHECKED_COMBO.on_combo: event_exists");
    // A choice makes its item current and shows its text before the combo
    // box reports it.
    const int chosen = combo_->getCurrentItem() + 1;
    if (min() <= chosen && chosen <= max()) value_ = chosen;
    if (!forward(ptr)) return 1;
    if (chck() != nullptr) chck()->setCheck(value() == 1 ? FALSE : TRUE);
    return 1;
}

long CHECKED_COMBO::on_update(FX::FXObject*, FX::FXSelector, void*) {
    // While the list is open its current item is the one under the mouse.
    if (combo_->isPaneShown()) return 0;
    if (combo_->getCurrentItem() != value_ - 1 || combo_->getText() != combo_->getItemText(value_ - 1)) show_value();
    return 1;
}
