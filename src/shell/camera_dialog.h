#pragma once
// The camera's own dialog, which our acquisition layer shows in place of a
// device's (SANE devices have none): before the camera takes a picture it
// shows what the camera sees, where the camera gives a preview, and waits
// until "Foto aufnehmen" is clicked, so that the customer gets ready first
// (glasses off or on, head still) as the spoken instruction, heard whole
// before the dialog comes up, asked.
// "Vorschau" shows a new preview; "Abbrechen", Esc or closing the window
// takes no picture. The photo option that hides the device's dialog skips
// it, and the picture is taken at once.
//
// The main window installs CAMERA_DIALOGS for its life
// (acquisition::use_dialog); each picture builds a CAMERA_DIALOG over the
// main window and runs it modally while the device stays open. Once it is
// answered it leaves the screen at once, before the device reads its
// picture or a page plays its next prompt.
#include <fx.h>

#include <memory>

#include "imaging/image_in_fox.h"
#include "platform/acquisition.h"
#include "shell/fox_handlers.h"

class CAMERA_DIALOG : public FOX_DISPATCH<FX::FXDialogBox> {
public:
    enum { id_preview = FX::FXDialogBox::ID_LAST, id_last };

    // The area a preview is fitted into, enlarged or reduced with its
    // proportions kept.
    static constexpr int preview_width = 480;
    static constexpr int preview_height = 360;
    // The colour of the preview area where no picture covers it: it reads
    // as the camera's dark picture.
    static constexpr FX::FXColor preview_background = FXRGB(48, 48, 48);

    // A dialog over the owner (none: a dialog of its own) whose previews come
    // from `preview`; the first is taken when the dialog is created.
    CAMERA_DIALOG(FX::FXWindow* owner, ACQUISITION_DIALOG::PREVIEW preview);
    ~CAMERA_DIALOG() override;

    // Takes a new preview and shows it; without one the frame stays empty
    // and a line says that the camera gives none. False when none came.
    bool show_preview();

    FX::FXButton* take_button() const { return take_button_; }
    FX::FXButton* preview_button() const { return preview_button_; }
    FX::FXButton* cancel_button() const { return cancel_button_; }
    FX::FXImageFrame* preview_frame() const { return preview_frame_; }
    FX::FXLabel* status_label() const { return status_label_; }
    // The preview shown, as fitted; empty while none came.
    const IMAGE_IN_FOX& preview_picture() const { return picture_; }

private:
    ACQUISITION_DIALOG::PREVIEW preview_;
    IMAGE_IN_FOX picture_;
    FX::FXImageFrame* preview_frame_ = nullptr;
    FX::FXLabel* status_label_ = nullptr;
    FX::FXButton* take_button_ = nullptr;
    FX::FXButton* preview_button_ = nullptr;
    FX::FXButton* cancel_button_ = nullptr;
};

// The toolkit's stand-in for a device's dialog: one modal CAMERA_DIALOG per
// picture, over the owner window.
class CAMERA_DIALOGS final : public ACQUISITION_DIALOG {
public:
    explicit CAMERA_DIALOGS(FX::FXWindow* owner) : owner_(owner) {}

    bool ready_to_take(const PREVIEW& preview) override;

private:
    FX::FXWindow* owner_;
};
