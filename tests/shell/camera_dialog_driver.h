#pragma once
// Answers the camera's dialog from inside its modal loop, as a user at the
// screen would: IN_THE_CAMERA_DIALOG is armed before the code that shows the
// dialog runs; once the dialog is up, it runs the test's action on it (which
// looks at the dialog and clicks one of its buttons), for every dialog that
// comes up before the deadline. A modal loop of another window still running
// at the deadline is stopped, so a test that waits in vain fails instead of
// hanging.
//
//     IN_THE_CAMERA_DIALOG answer([&](CAMERA_DIALOG& dialog) { click(dialog.take_button()); });
//     ... code that takes a picture ...
//     EXPECT_EQ(answer.runs(), 1);
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <fx.h>

#include "settings/single_fox_application.h"
#include "shell/camera_dialog.h"

class IN_THE_CAMERA_DIALOG : public FX::FXObject {
public:
    explicit IN_THE_CAMERA_DIALOG(std::function<void(CAMERA_DIALOG&)> action,
                                  std::chrono::milliseconds deadline = std::chrono::seconds(20))
        : action_(std::move(action)), end_(std::chrono::steady_clock::now() + deadline) {
        arm();
    }
    ~IN_THE_CAMERA_DIALOG() override { app().removeTimeout(this, FXSEL(FX::SEL_TIMEOUT, 1)); }
    IN_THE_CAMERA_DIALOG(const IN_THE_CAMERA_DIALOG&) = delete;
    IN_THE_CAMERA_DIALOG& operator=(const IN_THE_CAMERA_DIALOG&) = delete;

    long handle(FX::FXObject*, FX::FXSelector, void*) override {
        auto* dialog = dynamic_cast<CAMERA_DIALOG*>(app().getModalWindow());
        if (dialog != nullptr && dialog->shown()) {
            ++runs_;
            action_(*dialog);
        } else if (std::chrono::steady_clock::now() >= end_) {
            if (app().getModalWindow() != nullptr) {
                ADD_FAILURE() << "a modal loop other than the camera dialog's ran past the deadline";
                app().stopModal(0);
            }
            return 1;
        }
        arm();
        return 1;
    }

    // How often the action ran: once for each dialog answered.
    int runs() const { return runs_; }

    // A click with the left button in the middle of the button, as the
    // display delivers it: press, then release over the button.
    static void click(FX::FXButton* button) {
        FX::FXEvent event{};
        event.win_x = button->getWidth() / 2;
        event.win_y = button->getHeight() / 2;
        event.code = FX::LEFTBUTTON;
        event.click_button = FX::LEFTBUTTON;
        event.click_count = 1;
        event.type = FX::SEL_LEFTBUTTONPRESS;
        button->handle(button, FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &event);
        event.type = FX::SEL_LEFTBUTTONRELEASE;
        button->handle(button, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &event);
    }

private:
    static FX::FXApp& app() { return SINGLE_FOX_APPLICATION::app(); }
    void arm() { app().addTimeout(this, FXSEL(FX::SEL_TIMEOUT, 1), tick_ms); }

    static constexpr FX::FXuint tick_ms = 10;
    std::function<void(CAMERA_DIALOG&)> action_;
    std::chrono::steady_clock::time_point end_;
    int runs_ = 0;
};
