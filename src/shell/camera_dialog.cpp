/*
 * Shows a modal dialog in which the user can look at a camera preview, renew it and then take the
 * photo or cancel. The constructor builds the widgets and ends by fetching a first preview; the
 * preview button runs the same show_preview again. The picture belongs to the dialog while the
 * image frame holds a bare pointer to it, so the frame is emptied before the picture is replaced
 * or destroyed. ready_to_take runs the dialog and turns its exit code into yes or no.
 */
#include "shell/camera_dialog.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "settings/contract.h"
#include "settings/gui_dictionary.h"

namespace {

// A line of text across the dialog, centred.
constexpr FX::FXuint line_options = FX::FXuint{FX::LAYOUT_FILL_X} | FX::JUSTIFY_CENTER_X;
constexpr FX::FXuint button_options =
    FX::FXuint{FX::FRAME_RAISED} | FX::FRAME_THICK | FX::LAYOUT_CENTER_Y;
constexpr int button_padding_x = 16;
constexpr int button_padding_y = 4;

bool is_complete(const RGB_PICTURE& picture) {
    // The sizes are tested first, so negative ones never reach the casts. At three bytes a pixel a
    // 2 x 2 picture needs exactly 12 bytes; a shorter or longer buffer is rejected.
    return picture.width >= 1 && picture.height >= 1 &&
           picture.rgb.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3;
}

// The size of the picture fitted into the preview area with its proportions
// kept, at least one pixel each way.
std::pair<int, int> fitted_size(int width, int height) {
    // The smaller factor makes both sides fit; it may exceed 1, so small pictures grow. At factor
    // 0.3 a 1000 x 1 picture gives 300 x 0, and the height is raised to 1.
    const double factor = std::min(static_cast<double>(CAMERA_DIALOG::preview_width) / width,
                                   static_cast<double>(CAMERA_DIALOG::preview_height) / height);
    return {std::max(1, static_cast<int>(std::lround(factor * width))),
            std::max(1, static_cast<int>(std::lround(factor * height)))};
}

}  // namespace

CAMERA_DIALOG::CAMERA_DIALOG(FX::FXWindow* owner, ACQUISITION_DIALOG::PREVIEW preview)
    : FOX_DISPATCH<FX::FXDialogBox>(owner, GUI_DICTIONARY::title_camera().c_str(),
                                    FX::DECOR_TITLE | FX::DECOR_BORDER | FX::DECOR_CLOSE),
      preview_(std::move(preview)) {
    require(owner != nullptr, "CAMERA_DIALOG.make: owner_exists");
    auto* contents = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    preview_frame_ = new FX::FXImageFrame(contents, nullptr,
                                          FX::FXuint{FX::FRAME_SUNKEN} | FX::FRAME_THICK | FX::LAYOUT_CENTER_X |
                                              FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT);
    const int border = preview_frame_->getBorderWidth();
    // The frame's size includes its border on both sides, so the inner area keeps the full preview
    // size.
    preview_frame_->setWidth(preview_width + 2 * border);
    preview_frame_->setHeight(preview_height + 2 * border);
    preview_frame_->setBackColor(preview_background);
    status_label_ = new FX::FXLabel(contents, GUI_DICTIONARY::msg_no_preview().c_str(), nullptr, line_options);
    new FX::FXLabel(contents, GUI_DICTIONARY::hint_camera_ready().c_str(), nullptr, line_options);
    new FX::FXHorizontalSeparator(contents, FX::FXuint{FX::SEPARATOR_GROOVE} | FX::LAYOUT_FILL_X);
    auto* buttons = new FX::FXHorizontalFrame(contents, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0);
    // Packed from the right: "Foto aufnehmen" stands left of "Abbrechen".
    cancel_button_ = new FX::FXButton(buttons, GUI_DICTIONARY::btn_cancel().c_str(), nullptr, this, ID_CANCEL,
                                      button_options | FX::LAYOUT_RIGHT, 0, 0, 0, 0, button_padding_x,
                                      button_padding_x, button_padding_y, button_padding_y);
    // FXDialogBox handles ID_ACCEPT itself and ends execute with 1, ID_CANCEL with 0.
    take_button_ = new FX::FXButton(buttons, GUI_DICTIONARY::btn_take_photo().c_str(), nullptr, this, ID_ACCEPT,
                                    button_options | FX::LAYOUT_RIGHT | FX::BUTTON_INITIAL | FX::BUTTON_DEFAULT, 0,
                                    0, 0, 0, button_padding_x, button_padding_x, button_padding_y, button_padding_y);
    preview_button_ = new FX::FXButton(buttons, GUI_DICTIONARY::btn_preview().c_str(), nullptr, this, id_preview,
                                       button_options | FX::LAYOUT_LEFT, 0, 0, 0, 0, button_padding_x,
                                       button_padding_x, button_padding_y, button_padding_y);
    handlers().add(FX::SEL_COMMAND, id_preview, [this](FX::FXObject*, FX::FXSelector, void*) {
        show_preview();
        return 1L;
    });
    // Comes last because it uses the frame and the label made above.
    show_preview();
}

// picture_ is destroyed after this body but before the base class deletes the child windows, so
// the frame would otherwise be left with a dangling pointer.
CAMERA_DIALOG::~CAMERA_DIALOG() {
    // The frame does not own the picture, which goes with this dialog.
    preview_frame_->setImage(nullptr);
}

bool CAMERA_DIALOG::show_preview() {
    preview_frame_->setImage(nullptr);
    picture_.delete_content();
    // Without a preview function the result is empty and is handled like a failed preview.
    const std::optional<RGB_PICTURE> preview = preview_ ? preview_() : std::nullopt;
    const bool shown = preview && is_complete(*preview);
    if (shown) {
        picture_.make_direct(std::string(preview->rgb.begin(), preview->rgb.end()), preview->width,
                             preview->height);
        const auto [width, height] = fitted_size(preview->width, preview->height);
        // Each direction gets its own factor, taken from the rounded size, so that rounding and a
        // side raised to one pixel are carried over.
        picture_.scale_non_conform(static_cast<double>(width) / preview->width,
                                   static_cast<double>(height) / preview->height);
        preview_frame_->setImage(picture_.content().get());
        status_label_->hide();
    } else {
        status_label_->show();
    }
    preview_frame_->update();
    // Showing or hiding the label changes the space the contents need, so the layout must be
    // computed again.
    recalc();
    return shown;
}

bool CAMERA_DIALOGS::ready_to_take(const PREVIEW& preview) {
    CAMERA_DIALOG dialog(owner_, preview);
    const bool take = dialog.execute(FX::PLACEMENT_OWNER) != 0;
    // What follows keeps the event loop waiting: the device reads its
    // picture, a page plays a prompt to its end. The dialog leaves the
    // screen now and the windows it covered are painted again, so that it
    // does not stand there frozen meanwhile.
    dialog.hide();
    dialog.getApp()->repaint();
    return take;
}
