// The camera's dialog on a display, in front of SANE's test device as the
// program shows it where the device's own dialog is not hidden: the device
// opens, the dialog shows its preview, and the picture is taken only when
// "Foto aufnehmen" is clicked; "Abbrechen" or Esc takes none, and the device
// says that the user cancelled. Whatever the answer, the dialog is off the
// screen by the time the device returns.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <fxkeys.h>

#include "camera_dialog_driver.h"
#include "platform/acquisition_sane.h"
#include "settings/gui_dictionary.h"
#include "shell/camera_dialog.h"
#include "support/sane_test_device.h"
#include "support/shell_installation.h"
#include "camera_dialog_on_screen.h"

namespace {

const auto* const installation = testing::AddGlobalTestEnvironment(new SHELL_INSTALLATION);

// The test device's colour pattern, 80 mm × 90 mm at 25.4 dots an inch.
constexpr int picture_width = 79, picture_height = 89;

std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

class CameraDialogTest : public SHELL_TEST {
protected:
    CameraDialogTest() {
        sane_test::configure(folder.path() / "sane", "test\n",
                             "number_of_devices 1\nresolution 25.4\nbr_x 80.0\nbr_y 90.0\nmode Color\ndepth 8\n"
                             "hand-scanner false\nthree-pass false\ntest-picture \"Color pattern\"\n");
        SINGLE_FOX_APPLICATION::app().create();
        owner = std::make_unique<FX::FXMainWindow>(&SINGLE_FOX_APPLICATION::app(), "Studio", nullptr, nullptr,
                                                   FX::DECOR_ALL, 0, 0, 800, 600);
        owner->create();
        owner->show(FX::PLACEMENT_SCREEN);
        acquisition::use_dialog(std::make_shared<CAMERA_DIALOGS>(owner.get()));
    }
    ~CameraDialogTest() override {
        acquisition::use_dialog(nullptr);
        owner.reset();
    }

    static void click(FX::FXButton* button) { IN_THE_CAMERA_DIALOG::click(button); }
    static void press_escape(CAMERA_DIALOG& dialog) {
        FX::FXEvent event{};
        event.type = FX::SEL_KEYPRESS;
        event.code = FX::KEY_Escape;
        dialog.handle(&dialog, FXSEL(FX::SEL_KEYPRESS, 0), &event);
    }

    TEMP_DIR folder;
    std::unique_ptr<FX::FXMainWindow> owner;
    SANE_ACQUISITION_DEVICE device{"test:0"};
};

}  // namespace

TEST_F(CameraDialogTest, ThePictureIsTakenWhenFotoAufnehmenIsClicked) {
    int state_while_shown = 0;
    IN_THE_CAMERA_DIALOG answer([&](CAMERA_DIALOG& dialog) {
        state_while_shown = device.state();
        EXPECT_EQ(std::string(dialog.getTitle().text()), "Kamera");
        EXPECT_EQ(std::string(dialog.take_button()->getText().text()), "Foto aufnehmen");
        EXPECT_EQ(std::string(dialog.preview_button()->getText().text()), "Vorschau");
        EXPECT_EQ(std::string(dialog.cancel_button()->getText().text()), "Abbrechen");
        // The preview, fitted into the preview area with its proportions.
        const IMAGE_IN_FOX& preview = dialog.preview_picture();
        EXPECT_EQ(preview.height(), CAMERA_DIALOG::preview_height);
        EXPECT_EQ(preview.width(), (CAMERA_DIALOG::preview_height * picture_width + picture_height / 2) / picture_height);
        EXPECT_EQ(dialog.preview_frame()->getImage(), preview.content().get());
        EXPECT_FALSE(dialog.status_label()->shown());
        click(dialog.preview_button());
        EXPECT_EQ(dialog.preview_frame()->getImage(), preview.content().get()) << "a new preview";
        click(dialog.take_button());
    });
    device.set_hide_ui(false);
    PACKED_DIB bitmap = device.acquire();
    EXPECT_EQ(answer.runs(), 1);
    EXPECT_EQ(state_while_shown, 5) << "the device is open and waits; nothing is being transferred";
    ASSERT_TRUE(bitmap.is_held()) << "the picture came when the button was clicked";
    EXPECT_EQ(u32_at(bitmap.bytes(), 4), static_cast<std::uint32_t>(picture_width));
    EXPECT_EQ(u32_at(bitmap.bytes(), 8), static_cast<std::uint32_t>(picture_height));
    EXPECT_EQ(device.state(), 1);
}

TEST_F(CameraDialogTest, AbbrechenOrEscTakeNoPictureAndHiddenTheDialogDoesNotComeUp) {
    // Each dialog that comes up is answered with "Abbrechen" or Esc.
    struct CASE {
        const char* what;
        bool hidden;
        bool escape;
        int dialogs;
        bool picture;
    };
    const CASE cases[] = {
        {"Abbrechen", false, false, 1, false},
        {"Esc", false, true, 1, false},
        {"hidden: the picture at once", true, false, 0, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        IN_THE_CAMERA_DIALOG answer([&](CAMERA_DIALOG& dialog) {
            if (c.escape)
                press_escape(dialog);
            else
                click(dialog.cancel_button());
        });
        device.set_hide_ui(c.hidden);
        EXPECT_EQ(device.acquire().is_held(), c.picture);
        EXPECT_EQ(answer.runs(), c.dialogs);
        EXPECT_EQ(device.state(), 1);
        EXPECT_EQ(device.was_cancelled_by_user(), !c.picture) << "no picture only through the user's cancel";
    }
}

TEST_F(CameraDialogTest, TheDialogIsOffTheScreenWhenTheDeviceAnswers) {
    // What follows the dialog keeps the event loop waiting (the device reads
    // its picture, a page plays a prompt to its end). By then the dialog is
    // gone from the screen, and the window it covered is painted again: a
    // person at the screen sees no frozen dialog. The screen is looked at
    // through a connection of the test's own, which sees what the server
    // shows, not what the program has asked for and not yet sent.
    X_SCREEN screen;
    ASSERT_TRUE(screen.is_open());
    enum ANSWER { take, cancel, escape };
    struct CASE {
        const char* what;
        ANSWER answer;
        bool picture;
    };
    const CASE cases[] = {
        {"Foto aufnehmen", take, true},
        {"Abbrechen", cancel, false},
        {"Esc", escape, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        CAMERA_DIALOG_ON_SCREEN stood;
        IN_THE_CAMERA_DIALOG answer([&](CAMERA_DIALOG& dialog) {
            stood = CAMERA_DIALOG_ON_SCREEN::of(dialog, screen);
            EXPECT_TRUE(stood.is_viewable(screen));
            EXPECT_TRUE(stood.is_dark_beside_picture(screen));
            if (c.answer == take) click(dialog.take_button());
            if (c.answer == cancel) click(dialog.cancel_button());
            if (c.answer == escape) press_escape(dialog);
        });
        device.set_hide_ui(false);
        EXPECT_EQ(device.acquire().is_held(), c.picture);
        ASSERT_EQ(answer.runs(), 1);
        EXPECT_FALSE(stood.is_viewable(screen)) << "the dialog is off the screen";
        EXPECT_FALSE(stood.is_dark_beside_picture(screen)) << "the window it covered is painted again";
        EXPECT_EQ(device.was_cancelled_by_user(), !c.picture);
    }
}

TEST_F(CameraDialogTest, WithoutAPreviewTheDialogSaysSoAndFotoAufnehmenStaysUsable) {
    CAMERA_DIALOG dialog(owner.get(), [] { return std::optional<RGB_PICTURE>(); });
    dialog.create();
    EXPECT_EQ(dialog.preview_frame()->getImage(), nullptr);
    EXPECT_TRUE(dialog.status_label()->shown());
    EXPECT_EQ(std::string(dialog.status_label()->getText().text()), "Die Kamera liefert keine Vorschau.");
    EXPECT_TRUE(dialog.take_button()->isEnabled());
}

TEST_F(CameraDialogTest, VorschauTakesANewPreviewAndAPreviewThatComesTakesTheLinesPlace) {
    int calls = 0;
    CAMERA_DIALOG dialog(owner.get(), [&calls]() -> std::optional<RGB_PICTURE> {
        if (calls++ == 0) return std::nullopt;
        return RGB_PICTURE{4, 3, std::vector<std::uint8_t>(4 * 3 * 3, 200)};
    });
    dialog.create();
    dialog.show(FX::PLACEMENT_OWNER);
    EXPECT_EQ(calls, 1) << "the first preview comes with the dialog";
    EXPECT_TRUE(dialog.status_label()->shown());
    click(dialog.preview_button());
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(dialog.status_label()->shown());
    EXPECT_NE(dialog.preview_frame()->getImage(), nullptr);
    EXPECT_EQ(dialog.preview_picture().width(), CAMERA_DIALOG::preview_width) << "4 × 3 fitted into 480 × 360";
    EXPECT_EQ(dialog.preview_picture().height(), CAMERA_DIALOG::preview_height);
    dialog.hide();
}
