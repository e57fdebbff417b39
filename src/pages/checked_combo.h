#pragma once
// CHECKED_COMBO: a list criterion. A combo box with a list of texts whose
// first item means that the criterion does not count; with a check button
// (`make`) a choice also checks the button (any item but the first) or
// unchecks it (the first), after the target has seen the change; without
// one (`make_no_radio`) the choice alone says whether the criterion counts.
//
// Values are item numbers counted from 1 (the toolkit counts from 0; every
// read and write converts). The texts are shown as given.
//
// The value is the item the box shows, held by the widget: it changes only
// by set_value and by a choice of the user (a click or Return on an entry
// of the open list, the mouse wheel or an arrow key on the box), which the
// combo box reports as a command. The toolkit's list cannot be asked: while
// it is open, its current item follows the mouse, and it stays where the
// mouse left it when the list is closed without a choice (Escape, a click
// beside it). Once the list is closed, the widget puts the list's current
// item back on the value at the toolkit's next update, so that the list
// opens on the item shown and the wheel and the arrow keys step from it.
#include <string>
#include <vector>

#include "pages/checked_component.h"

class CHECKED_COMBO : public CHECKED_COMPONENT {
    FXDECLARE(CHECKED_COMBO)
public:
    using CHOICES = std::vector<std::string>;

    // With check button, the normal font. Contracts of CHECKED_COMPONENT
    // and "choices_exist".
    static CHECKED_COMBO* make(FX::FXComposite* parent, maybe_text label, FX::FXSelector ident, const CHOICES& choices,
                               FX::FXuint options);
    // Without check button; the label is shown nowhere; `small` chooses the
    // small control font.
    static CHECKED_COMBO* make_no_radio(FX::FXComposite* parent, maybe_text label, FX::FXSelector ident,
                                        const CHOICES& choices, FX::FXuint options, bool small);

    // Builds the combo box anew in the widget's frame with the choices,
    // COMBOBOX_STATIC alone and the normal font; a combo box built before
    // is replaced. Made on a realised widget, the new one is realised at
    // once. Contract "choices_exist".
    void make_combo(const CHOICES& choices);

    // Appends the texts behind those already there; the drop-down list shows
    // as many items as this list has, at most 8. Contract "choices_exist"
    // (at least one text).
    void set_choices(const CHOICES& choices);
    void set_not_important_value(int n) { not_important_value_ = n; }
    int not_important_value() const { return not_important_value_; }

    // The number of the item the box shows (1 = first).
    int value() const override;
    void set_value(int v) override;
    int min() const override { return 1; }
    int max() const override;
    std::string string_value() const;
    // With a check button its state; without one, whether the current item
    // is another than the not-important one.
    bool is_important() const override;

    FX::FXComboBox* combo() const { return combo_; }

    // The user picked an item: forwarded to the target (nothing without
    // one), then the check button follows the choice. Contract "event_exists".
    long on_combo(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
    long on_control(FX::FXObject* sender, FX::FXSelector sel, void* ptr) override { return on_combo(sender, sel, ptr); }
    // The toolkit's update of the closed combo box: its list's current item
    // and its text go back to the value where they left it.
    long on_update(FX::FXObject* sender, FX::FXSelector sel, void* ptr);

    static constexpr int max_visible_items = 8;

protected:
    CHECKED_COMBO() = default;

private:
    CHECKED_COMBO(FX::FXComposite* parent, maybe_text label, FX::FXSelector ident, CHECK_BUTTON check_button);
    // The combo box: 8 columns, the text not editable, the small or the
    // normal control font, the text-field colours, then the choices.
    void make_combo_with_options(const CHOICES& choices, FX::FXuint options, bool small);
    // The value's item becomes the list's current item and the box's text.
    void show_value();

    FX::FXComboBox* combo_ = nullptr;
    int not_important_value_ = 1;
    int value_ = 1;
};
