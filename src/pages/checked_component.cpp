/*
 * Builds the common part of a criterion widget and passes its messages on. The constructor puts an
 * inner frame and, on request, a check button into the packer; an heir then adds its own control
 * with this widget as target. The message map routes ID_CHECK to on_check and ID_CONTROL to the
 * heir's on_control. From there forward sends the command to the widget's target, if it has one.
 */
#include "pages/checked_component.h"

#include "settings/contract.h"
#include "settings/gui_const.h"

namespace {

// The parent, once the contracts of construction hold; checked before the
// packer is made in it.
FX::FXComposite* checked_parent(FX::FXComposite* parent, const std::optional<std::string_view>& label) {
    require(parent != nullptr, "CHECKED_COMPONENT.make: parent_not_void");
    require(label.has_value(), "CHECKED_COMPONENT.make: label_not_void");
    return parent;
}

}  // namespace

FXDEFMAP(CHECKED_COMPONENT)
checked_component_map[] = {
    FXMAPFUNC(FX::SEL_COMMAND, CHECKED_COMPONENT::ID_CHECK, CHECKED_COMPONENT::on_check),
    FXMAPFUNC(FX::SEL_COMMAND, CHECKED_COMPONENT::ID_CONTROL, CHECKED_COMPONENT::on_control),
};

FXIMPLEMENT_ABSTRACT(CHECKED_COMPONENT, FX::FXPacker, checked_component_map, ARRAYNUMBER(checked_component_map))

CHECKED_COMPONENT::CHECKED_COMPONENT(FX::FXComposite* parent, LAYOUT layout, maybe_text label, FX::FXSelector ident,
                                     CHECK_BUTTON check_button)
    : FX::FXPacker(checked_parent(parent, label), FX::LAYOUT_FILL_X), ident_(ident) {
    GUI_CONST_REPOS& look = GUI_CONST::const_();
    setBackColor(look.bg_color());
    setSelector(ident);
    if (layout == LAYOUT::vertical) {
        frame_ = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X);
    } else {
        frame_ = new FX::FXHorizontalFrame(this, FX::LAYOUT_FILL_X);
    }
    frame_->setBackColor(look.bg_color());
    if (check_button == CHECK_BUTTON::with) {
        // The length is passed along because a string_view need not end in a null character. The
        // label can be dereferenced here: checked_parent has already refused a missing one.
        chck_ = new FX::FXCheckButton(frame_, FX::FXString(label->data(), static_cast<FX::FXint>(label->size())), this,
                                      ID_CHECK);
        chck_->setFont(&look.widget_font());
        chck_->setBackColor(look.bg_color());
        chck_->setTextColor(look.text_color());
        chck_->setCheck(FALSE);
        require(chck_ != nullptr, "CHECKED_COMPONENT.make: radio_exists");
    }
}

bool CHECKED_COMPONENT::is_important() const {
    require(chck_ != nullptr, "CHECKED_COMPONENT.is_important: radio_exists");
    // A check button can also be in the toolkit's state MAYBE, which counts as not important here.
    return chck_->getCheck() == TRUE;
}

void CHECKED_COMPONENT::set_important(bool important) {
    if (chck_ != nullptr) chck_->setCheck(important ? TRUE : FALSE);
}

long CHECKED_COMPONENT::on_check(FX::FXObject* sender, FX::FXSelector, void* ptr) {
    require_event(sender, "CHECKED_COMPONENT.on_check: event_exists");
    forward(ptr);
    return 1;
}

// The result of tryHandle is dropped: true means that there was a target, not that it handled the
// command.
bool CHECKED_COMPONENT::forward(void* data) {
    if (getTarget() == nullptr) return false;
    getTarget()->tryHandle(this, FXSEL(FX::SEL_COMMAND, ident_), data);
    return true;
}

void CHECKED_COMPONENT::require_event(FX::FXObject* sender, const char* where_and_tag) {
    require(sender != nullptr, where_and_tag);
}

// min() and max() are pure in this class, so its constructor must not call this. An heir calls it
// once the members those two read are set: CHECKED_COMBO's max() needs combo_, for example.
void CHECKED_COMPONENT::check_invariant() const {
    require(frame_ != nullptr, "CHECKED_COMPONENT.invariant: frame_not_void");
    require(min() <= max(), "CHECKED_COMPONENT.invariant: min_less_than_max");
}
