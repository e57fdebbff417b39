#pragma once
// CHECKED_COMPONENT: one search criterion of the frame-search page. A packer
// in the caller's parent holds an inner frame with, optionally, a check
// button that says whether the criterion is important (takes part in the
// search), and the criterion's control, which a heir adds: a combo box
// (CHECKED_COMBO) or a slider (CHECKED_SLIDER).
//
// Every change the user makes, on the check button or on the control,
// reaches the widget's target as one SEL_COMMAND under the widget's own id
// (`ident`), with the widget as sender; the control's data (an item text, a
// slider position, a check state) travels as the message's pointer, which
// is null for an unchecked box or position 0. A change made by the program
// (`set_value`, `set_important`) sends nothing.
//
// Values are integers between `min` and `max`. The widget belongs to its
// parent window, which deletes it.
#include <fx.h>

#include <optional>
#include <string_view>

class CHECKED_COMPONENT : public FX::FXPacker {
    FXDECLARE_ABSTRACT(CHECKED_COMPONENT)
public:
    using maybe_text = std::optional<std::string_view>;
    enum class LAYOUT { horizontal, vertical };

    // Whether the criterion takes part in the search: the check button's
    // state. Contract "radio_exists" (the widget has a check button); a heir
    // that can be built without one gives its own answer.
    virtual bool is_important() const;
    // Contract "in_range" on the result: min <= value <= max.
    virtual int value() const = 0;
    virtual int min() const = 0;
    virtual int max() const = 0;
    // Contract "in_range": min <= v <= max. Sends nothing.
    virtual void set_value(int v) = 0;

    // Checks or unchecks the check button; nothing without one. Sends nothing.
    void set_important(bool important);

    FX::FXSelector ident() const { return ident_; }
    FX::FXPacker* frame() const { return frame_; }
    // Null when built without a check button.
    FX::FXCheckButton* chck() const { return chck_; }

    // The check button was clicked: forwarded to the target; the button
    // keeps the state the user gave it. Contract "event_exists".
    long on_check(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
    // The criterion's control changed: the heir's handler.
    virtual long on_control(FX::FXObject* sender, FX::FXSelector sel, void* ptr) = 0;

    // The ids under which the inner controls report to the widget.
    enum { ID_CHECK = FX::FXPacker::ID_LAST, ID_CONTROL, ID_LAST };

protected:
    CHECKED_COMPONENT() = default;
    enum class CHECK_BUTTON { with, without };
    // Builds the packer and the inner frame (vertical or horizontal) and,
    // when asked, the unchecked check button with the label. The label is
    // shown only on the check button, but it must be given (an empty one
    // will do). Contracts "parent_not_void", "label_not_void" and, with a
    // check button, "radio_exists".
    CHECKED_COMPONENT(FX::FXComposite* parent, LAYOUT layout, maybe_text label, FX::FXSelector ident,
                      CHECK_BUTTON check_button);

    // Sends SEL_COMMAND under ident to the target with the widget as sender
    // and the control's data; false when the widget has no target.
    bool forward(void* data);
    // "event_exists": a message arrived from a sender. The pointer is the
    // control's data and may be null for a real message.
    static void require_event(FX::FXObject* sender, const char* where_and_tag);
    // The class invariant: "frame_not_void" and "min_less_than_max".
    void check_invariant() const;

private:
    FX::FXPacker* frame_ = nullptr;
    FX::FXCheckButton* chck_ = nullptr;
    FX::FXSelector ident_ = 0;
};
