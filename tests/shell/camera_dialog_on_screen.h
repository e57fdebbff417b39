#pragma once
// Where a camera dialog stood on the screen, noted while it is up, so that a
// test can tell later whether a person at the screen still sees it there:
// its window, and a point of its preview area beside the picture (a portrait
// picture leaves dark margins left and right), as the X server shows them
// (support/x_screen.h). Include it after every other header, as x_screen.h.
#include "shell/camera_dialog.h"
#include "support/x_screen.h"

struct CAMERA_DIALOG_ON_SCREEN {
    unsigned long window = 0;
    FX::FXPoint beside_picture;

    // The dialog is painted first, so that the screen shows it.
    static CAMERA_DIALOG_ON_SCREEN of(CAMERA_DIALOG& dialog, const X_SCREEN& screen) {
        dialog.getApp()->repaint();
        FX::FXImageFrame* frame = dialog.preview_frame();
        return {dialog.id(), screen.on_screen(frame->id(), frame->getBorderWidth() + 10, frame->getHeight() / 2)};
    }

    // The dialog's window is mapped and on the screen.
    bool is_viewable(const X_SCREEN& screen) const { return screen.is_viewable(window); }
    // The screen still shows the dialog's dark preview area there.
    bool is_dark_beside_picture(const X_SCREEN& screen) const {
        return screen.pixel(beside_picture) == CAMERA_DIALOG::preview_background;
    }
};
