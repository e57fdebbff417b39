#pragma once
// A realised main window on the test display for the criterion widgets, a
// target that records every message a widget sends it, and the user's
// actions as the toolkit delivers them: mouse presses and releases on a
// check button or a slider, and a pick from a combo box's list.
#include <fx.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "pages/checked_component.h"
#include "settings/single_fox_application.h"
#include "support/settings_installation.h"

namespace criterion_test {

// The toolkit initialised on the display, the look from an installation
// with default settings.
inline testing::Environment* register_display_installation() {
    return testing::AddGlobalTestEnvironment(
        new SETTINGS_INSTALLATION({{"bin/vexa.ini", "fontsize = 12\n"}}, FOX_APPLICATION_SCOPE::DISPLAY::open));
}

// One message that reached the target.
struct RECEIVED {
    FX::FXObject* sender = nullptr;
    FX::FXuint type = 0;
    FX::FXuint id = 0;
    bool data_null = false;
    // The sender's check button as the target saw it; none without one.
    std::optional<bool> checked_then;
};

class RECORDING_TARGET : public FX::FXObject {
public:
    long handle(FX::FXObject* sender, FX::FXSelector sel, void* ptr) override {
        RECEIVED message{sender, FXSELTYPE(sel), FXSELID(sel), ptr == nullptr, std::nullopt};
        if (auto* widget = dynamic_cast<CHECKED_COMPONENT*>(sender); widget != nullptr && widget->chck() != nullptr) {
            message.checked_then = widget->chck()->getCheck() == TRUE;
        }
        received.push_back(message);
        return 1;
    }
    std::vector<RECEIVED> received;
};

class CRITERION_WINDOW : public testing::Test {
protected:
    static constexpr FX::FXSelector criterion_id = 321;

    void SetUp() override {
        window_ = new FX::FXMainWindow(&app(), "Kriterien", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 400, 300);
        column_ = new FX::FXVerticalFrame(window_, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    }
    void TearDown() override { delete window_; }

    static FX::FXApp& app() { return SINGLE_FOX_APPLICATION::app(); }
    FX::FXComposite* column() const { return column_; }

    // Makes, shows and lays out the window with the widgets built so far.
    void realise() {
        app().create();  // the root window first, then every window not yet made
        window_->show(FX::PLACEMENT_SCREEN);
        app().runWhileEvents();
        lay_out(window_);
    }
    // Each window places its children, from the top down, as the toolkit's
    // layout pass does.
    static void lay_out(FX::FXWindow* window) {
        window->layout();
        for (FX::FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext()) lay_out(child);
    }

    // The widget (made with criterion_id) reports to the recorder.
    void aim_at_recorder(CHECKED_COMPONENT* widget) {
        widget->setTarget(&recorder_);
        widget->setSelector(widget->ident());
    }
    std::vector<RECEIVED>& received() { return recorder_.received; }

    static long mouse(FX::FXWindow* window, FX::FXuint type, int x, int y) {
        FX::FXEvent event{};
        event.type = type;
        event.win_x = event.click_x = event.root_x = x;
        event.win_y = event.click_y = event.root_y = y;
        event.code = FX::LEFTBUTTON;
        event.click_button = FX::LEFTBUTTON;
        event.click_count = 1;
        return window->handle(window, FXSEL(type, 0), &event);
    }
    // A click in the middle of a check button.
    static void click(FX::FXCheckButton* button) {
        const int x = button->getWidth() / 2;
        const int y = button->getHeight() / 2;
        mouse(button, FX::SEL_LEFTBUTTONPRESS, x, y);
        mouse(button, FX::SEL_LEFTBUTTONRELEASE, x, y);
    }
    // The user picks the item at the toolkit's index from the drop-down
    // list: the list makes it current and tells the combo box.
    static void pick(FX::FXComboBox* combo, int index) {
        combo->setCurrentItem(index, FALSE);
        combo->handle(combo, FXSEL(FX::SEL_COMMAND, FX::FXComboBox::ID_LIST),
                      reinterpret_cast<void*>(static_cast<FX::FXival>(index)));
    }

private:
    FX::FXMainWindow* window_ = nullptr;
    FX::FXVerticalFrame* column_ = nullptr;
    RECORDING_TARGET recorder_;
};

}  // namespace criterion_test
