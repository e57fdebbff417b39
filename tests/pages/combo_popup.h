#pragma once
// A toolkit combo box's drop-down list driven as the user drives it, by
// synthetic events that the combo box's own arrow button, popup and list
// handle: the list opened with a press on the arrow, the mouse moved over
// an entry (the list makes the entry under the mouse its current item),
// the list closed without a choice (Escape, or a click beside it), and a
// click or Return on an entry. Entries are counted from 0, as the toolkit
// counts them.
#include <fx.h>
#include <fxkeys.h>
#include <gtest/gtest.h>

namespace combo_popup {

// The combo box's children: its text field, then its arrow button.
inline FX::FXMenuButton* arrow(FX::FXComboBox* combo) {
    return dynamic_cast<FX::FXMenuButton*>(combo->getFirst()->getNext());
}
inline FX::FXPopup* popup(FX::FXComboBox* combo) { return arrow(combo)->getMenu(); }
inline FX::FXList* list(FX::FXComboBox* combo) { return dynamic_cast<FX::FXList*>(popup(combo)->getFirst()); }

inline long send(FX::FXWindow* window, FX::FXuint type, int x, int y, int code = 0) {
    FX::FXEvent event{};
    event.type = type;
    event.win_x = event.click_x = x;
    event.win_y = event.click_y = y;
    FX::FXint root_x = 0, root_y = 0;
    window->translateCoordinatesTo(root_x, root_y, window->getRoot(), x, y);
    event.root_x = event.rootclick_x = root_x;
    event.root_y = event.rootclick_y = root_y;
    event.code = code;
    event.click_button = FX::LEFTBUTTON;
    event.click_count = 1;
    return window->handle(window, FXSEL(type, 0), &event);
}

// A press and release on the arrow button: the list opens.
inline void open(FX::FXComboBox* combo) {
    FX::FXMenuButton* button = arrow(combo);
    send(button, FX::SEL_LEFTBUTTONPRESS, button->getWidth() / 2, button->getHeight() / 2);
    send(button, FX::SEL_LEFTBUTTONRELEASE, button->getWidth() / 2, button->getHeight() / 2);
    // The toolkit lays the shown list out when it is idle, before the mouse
    // can reach it.
    popup(combo)->layout();
    list(combo)->layout();
    ASSERT_TRUE(combo->isPaneShown()) << "the list is open";
}

// A point of the open list on the entry.
inline FX::FXPoint point_of(FX::FXComboBox* combo, int entry) {
    FX::FXList* shown = list(combo);
    for (int y = 1; y < shown->getHeight(); ++y)
        if (shown->getItemAt(4, y) == entry) return FX::FXPoint(4, static_cast<FX::FXshort>(y + 2));
    ADD_FAILURE() << "entry " << entry << " is not in sight";
    return FX::FXPoint(0, 0);
}

// The mouse moves over the entry of the open list.
inline void hover(FX::FXComboBox* combo, int entry) {
    const FX::FXPoint p = point_of(combo, entry);
    send(list(combo), FX::SEL_MOTION, p.x, p.y);
}

// Escape while the list is open: it closes.
inline void escape(FX::FXComboBox* combo) {
    send(popup(combo), FX::SEL_KEYPRESS, 0, 0, FX::KEY_Escape);
    EXPECT_FALSE(combo->isPaneShown()) << "Escape closes the list";
}

// A click beside the open list: it closes.
inline void click_beside(FX::FXComboBox* combo) {
    FX::FXPopup* shown = popup(combo);
    send(shown, FX::SEL_LEFTBUTTONPRESS, -20, -20);
    send(shown, FX::SEL_LEFTBUTTONRELEASE, -20, -20);
    EXPECT_FALSE(combo->isPaneShown()) << "a click beside the list closes it";
}

// The mouse moves over the entry and clicks it.
inline void click(FX::FXComboBox* combo, int entry) {
    const FX::FXPoint p = point_of(combo, entry);
    FX::FXList* shown = list(combo);
    send(shown, FX::SEL_MOTION, p.x, p.y);
    send(shown, FX::SEL_LEFTBUTTONPRESS, p.x, p.y);
    send(shown, FX::SEL_LEFTBUTTONRELEASE, p.x, p.y);
    EXPECT_FALSE(combo->isPaneShown()) << "a choice closes the list";
}

// The mouse moves over the entry, and Return is pressed on the list.
inline void press_return(FX::FXComboBox* combo, int entry) {
    hover(combo, entry);
    send(list(combo), FX::SEL_KEYPRESS, 0, 0, FX::KEY_Return);
    EXPECT_FALSE(combo->isPaneShown()) << "a choice closes the list";
}

// The mouse wheel turned one step down over the closed box's text.
inline void wheel_down(FX::FXComboBox* combo) {
    FX::FXWindow* field = combo->getFirst();
    FX::FXEvent event{};
    event.type = FX::SEL_MOUSEWHEEL;
    event.code = -120;
    field->handle(field, FXSEL(FX::SEL_MOUSEWHEEL, 0), &event);
}

}  // namespace combo_popup
