// The portrait page: its first and later starts, taking the portrait by
// file, by the camera folder and by the camera, marking and correcting the
// pupils, the particulars and the crop on leaving the page.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "catalogue/glasses_factory.h"
#include "imaging/dist_sensor.h"
#include "imaging/image_in_fox.h"
#include "platform/acquisition_fixture.h"
#include "records/kunde.h"
#include "portrait_page.h"
#include "support/prompt_sentences.h"
#include "support/sane_test_device.h"
#include "shop_screens.h"
#include "support/whole_texts.h"
#include "tryon/camera/photographer.h"
#include "tryon/camera/twain_camera.h"
#include "../shell/camera_dialog_driver.h"
#include "support/sound_start_watch.h"
#include "support/prompt_timeline.h"
#include "camera_picture.h"
#include "end_to_end/gui_driver.h"
#include "../shell/camera_dialog_on_screen.h"

namespace {

const auto* const installation = testing::AddGlobalTestEnvironment(new PORTRAIT_INSTALLATION);

class PortraitPageTest : public PORTRAIT_PAGE_TEST {
protected:
    // A new portrait from the file dialog; the prompts heard are cleared.
    void take_picture(int w = PORTRAIT_INSTALLATION::portrait_size, int h = PORTRAIT_INSTALLATION::portrait_size) {
        choose(picture_file("customer.bmp", w, h));
        snapshot();
        settle();
        SHELL_INSTALLATION::clear_heard();
    }
    // SANE's test device as the camera. SANE reads its configuration folder
    // once per process, so every test here uses the same folder, one that
    // lives as long as the program.
    static void use_sane_test_camera() {
        sane_test::configure(SHELL_INSTALLATION::root().path() / "sane", "test\n",
                             "number_of_devices 1\nresolution 25.4\nbr_x 80.0\nbr_y 90.0\nmode Color\ndepth 8\n"
                             "hand-scanner false\nthree-pass false\ntest-picture \"Color pattern\"\n");
        acquisition::use_device(acquisition::make_device("sane:test:0"));
    }
    std::string help_text() const { return page->help_label()->getText().text(); }
    static std::string wrapped(const std::string& text) { return STRING_HELPER::formatted(text, "\n", 18); }
};

}  // namespace

// ---- the first and later starts

TEST_F(PortraitPageTest, FirstStartShowsTheTestPortraitOnADisabledCanvas) {
    open();
    ASSERT_NE(PAGE::data().portrait(), nullptr);
    EXPECT_TRUE(PAGE::data().is_test_portrait());
    EXPECT_FALSE(page->canvas()->isEnabled());
    EXPECT_EQ(page->news_box(), nullptr) << "the owner profile has no news";
    // Laid out as the event loop's layout pass lays it out.
    window->layout();
    EXPECT_EQ(page->left_frame()->getWidth(), page->left_frame()->getDefaultWidth()) << "as wide as its contents";
    EXPECT_FALSE(page->part1_group()->shown());
    EXPECT_FALSE(page->part2_group()->shown());
    EXPECT_EQ(page->measure_group(), nullptr) << "enter_eye_dist is off";
    EXPECT_EQ(page->snapshot()->getTextColor(), FX::FXColor(GUI_CONST::const_().text_color_alert()));
    EXPECT_TRUE(heard("01_msg_waiting.wav"));
    EXPECT_FALSE(recorded("01_msg_waiting.wav"));
    EXPECT_FALSE(heard("01_howto_start.wav")) << "no session is open: only recorded";
    EXPECT_TRUE(recorded("01_howto_start.wav"));
    EXPECT_EQ(page->sex(), 0);

    const std::shared_ptr<EXT_PORTRAIT> first = PAGE::data().portrait();
    SHELL_INSTALLATION::clear_heard();
    page->start(1);
    EXPECT_EQ(PAGE::data().portrait(), first) << "no reload on the second start";
    EXPECT_TRUE(prompts_heard().empty());
}

TEST_F(PortraitPageTest, StartDuringAVisitPlaysTheStartPrompt) {
    open();
    PAGE::data().start_session();
    page->remake();
    SHELL_INSTALLATION::clear_heard();
    page->start(0);
    EXPECT_TRUE(heard("01_howto_start.wav"));
    EXPECT_FALSE(heard("01_msg_waiting.wav"));
    PAGE::data().wait_for_customer();
}

// ---- taking the portrait

TEST_F(PortraitPageTest, FileDialogGivesTheWorkingLayout) {
    open();
    choose(picture_file("customer.bmp", 300, 360));
    snapshot();
    EXPECT_FALSE(PAGE::data().is_waiting_for_customer()) << "the photo button opens the visit";
    ASSERT_EQ(dialogs.file_titles.size(), 1u);
    EXPECT_EQ(dialogs.file_titles[0], "Bitte Porträtaufnahme ohne Brille auswählen!");
    EXPECT_FALSE(PAGE::data().is_test_portrait());
    EXPECT_EQ(page->click_count(), 0);
    EXPECT_TRUE(page->part1_group()->shown());
    EXPECT_TRUE(page->part2_group()->shown());
    EXPECT_TRUE(page->canvas()->isEnabled());
    EXPECT_EQ(page->snapshot()->getTextColor(), FX::FXColor(GUI_CONST::const_().text_color()));
    EXPECT_EQ(help_text(), wrapped("Ins Zentrum einer Pupille klicken."));
    EXPECT_TRUE(heard("01_howto_mark_pupils.wav"));
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, FileDialogWithoutAPictureKeepsThePortrait) {
    struct CASE {
        const char* what;
        bool cancel;
    };
    for (const CASE& c : {CASE{"not an image", false}, CASE{"cancelled", true}}) {
        SCOPED_TRACE(c.what);
        open();
        const std::shared_ptr<EXT_PORTRAIT> before = PAGE::data().portrait();
        if (!c.cancel) choose(folder.write("notes.jpg", "no picture here").string());
        SHELL_INSTALLATION::clear_heard();
        snapshot();
        EXPECT_EQ(PAGE::data().portrait(), before);
        EXPECT_TRUE(PAGE::data().is_test_portrait());
        EXPECT_TRUE(heard("01_howto_mark_pupils.wav")) << "not the newest-file mode";
        // A file that is no picture is named in an error box; a cancelled
        // dialog needs no answer.
        if (c.cancel) {
            EXPECT_TRUE(dialogs.messages.empty());
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].kind, DIALOGS::KIND::error);
            EXPECT_EQ(dialogs.messages[0].caption, "Fehler");
            EXPECT_EQ(dialogs.messages[0].text, "Die Datei \"notes.jpg\" ist kein lesbares Bild. Bitte eine JPEG-, "
                                                "PNG- oder BMP-Datei wählen.");
            dialogs.messages.clear();
        }
        PAGE::data().wait_for_customer();
        window.reset();
    }
}

TEST_F(PortraitPageTest, CameraFolderRoutes) {
    settings().set_photo_option("newest_file");
    open();
    EXPECT_EQ(help_text(), wrapped(GUI_DICTIONARY::hint_take_photo()));

    SHELL_INSTALLATION::clear_heard();
    snapshot();  // no folder configured
    EXPECT_TRUE(heard("01_msg_no_photo_dir.wav"));
    EXPECT_TRUE(PAGE::data().is_test_portrait());
    EXPECT_FALSE(heard("01_howto_mark_pupils.wav")) << "still the test portrait";
    EXPECT_TRUE(window->isEnabled());

    const std::filesystem::path camera = folder.path() / "camera";
    std::filesystem::create_directories(camera);
    settings().set_dir_portrait(camera.string());
    SHELL_INSTALLATION::clear_heard();
    snapshot();  // an empty folder
    EXPECT_TRUE(heard("01_msg_no_portrait_file.wav"));
    EXPECT_TRUE(PAGE::data().is_test_portrait());

    folder.write("camera/IMG_0001.bmp", PORTRAIT_INSTALLATION::picture(300, 360));
    SHELL_INSTALLATION::clear_heard();
    snapshot();  // a new picture
    EXPECT_FALSE(PAGE::data().is_test_portrait());
    EXPECT_TRUE(heard("01_howto_mark_pupils.wav"));
    EXPECT_FALSE(heard("01_msg_press_trigger_first.wav"));
    click(100, 100);
    ASSERT_EQ(page->click_count(), 1);

    const std::shared_ptr<EXT_PORTRAIT> before = PAGE::data().portrait();
    SHELL_INSTALLATION::clear_heard();
    snapshot();  // the same newest file again
    EXPECT_TRUE(heard("01_msg_press_trigger_first.wav"));
    EXPECT_NE(PAGE::data().portrait(), before) << "loaded again";
    EXPECT_EQ(page->click_count(), 0) << "its marks cleared";

    // The next customer: the camera file of a real portrait goes.
    ASSERT_TRUE(std::filesystem::exists(camera / "IMG_0001.bmp"));
    page->remake();
    EXPECT_FALSE(std::filesystem::exists(camera / "IMG_0001.bmp"));
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, NextCustomerKeepsTheTestPortraitFile) {
    settings().set_photo_option("newest_file");
    open();
    ASSERT_TRUE(PAGE::data().is_test_portrait());
    const std::string test_file = *PAGE::data().portrait()->file_source_name();
    page->remake();
    EXPECT_TRUE(std::filesystem::exists(test_file));
}

TEST_F(PortraitPageTest, OnDemandPromptsSetNoPhotoPromptTimer) {
    // The timer's prompt is asked for only when prompts play by themselves;
    // the on-demand page records the waiting prompt only.
    settings().set_photo_option("newest_file");
    settings().set_audio_on_demand("true");
    open();
    EXPECT_TRUE(page->is_audio_on_demand());
    SHELL_INSTALLATION::clear_heard();
    page->on_send_audio(page);  // what the timer would run
    settle();
    EXPECT_FALSE(heard("01_howto_photo_generic.wav")) << "on demand: recorded, not played";
}

// The photo hint of the camera-folder mode waits for the prompt that plays
// (the waiting prompt at the first visit). Once the photo is taken, or the
// page is left, it is no longer due: it never comes after the photo nor on
// another page, and nothing is left to try again.
TEST_F(PortraitPageTest, ThePhotoHintNeverComesAfterThePhotoNorOnAnotherPage) {
    using namespace std::chrono_literals;
    const std::filesystem::path camera = folder.path() / "camera";
    std::filesystem::create_directories(camera);
    settings().set_photo_option("newest_file");
    settings().set_dir_portrait(camera.string());
    struct CASE {
        const char* what;
        std::function<void()> act;
    };
    const CASE cases[] = {
        {"the photo taken", [&] {
             folder.write("camera/IMG_0001.bmp", PORTRAIT_INSTALLATION::picture(300, 360));
             snapshot();
         }},
        {"the page left", [&] { window->goto_page(2); }},
        {"the next customer", [&] { window->restart(0); }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        SHELL_INSTALLATION::clear_heard();
        page->on_send_audio(page);  // the timer's first try, while the waiting prompt plays
        ASSERT_EQ(SHELL_INSTALLATION::heard(), std::vector<std::string>{"nostop 01_howto_photo_generic.wav 0"});
        c.act();
        SHELL_INSTALLATION::clear_heard();
        clock.advance(20s);  // whatever played has ended, and the longest wait is over
        EXPECT_FALSE(gui_driver::run_until([] { return SHELL_INSTALLATION::was_heard("01_howto_photo_generic.wav"); },
                                           2500ms))
            << testing::PrintToString(SHELL_INSTALLATION::heard());
        EXPECT_FALSE(page->waiting_prompt().has_value());
        PAGE::data().wait_for_customer();
        window.reset();
    }
}

// With the camera the customer hears each instruction whole before the
// picture is taken ("twain" as "twain_hidden": the fixture camera shows no
// dialog and takes the picture at once), and "your new photo is there" is
// not cut off by the marking prompt, which follows it.
TEST_F(PortraitPageTest, WithTheCameraEveryInstructionIsHeardWholeBeforeThePicture) {
    using namespace std::chrono_literals;
    for (const char* option : {"twain_hidden", "twain"}) {
        SCOPED_TRACE(option);
        settings().set_photo_option(option);
        PROMPT_TIMELINE timeline;
        auto device = std::make_shared<TIMELINE_CAMERA>(timeline);
        device->deliver(camera_picture());
        device->deliver(camera_picture());
        acquisition::use_device(device);
        open();
        clock.advance(5s);  // the user takes a while: the page's first prompt has ended
        timeline.clear();
        snapshot();
        clock.advance(1s);
        page->on_send_audio(page);  // the next try of the waiting marking prompt
        clock.advance(5s);
        snapshot();  // the second photo
        EXPECT_EQ(timeline.lines(), (std::vector<std::string>{
                                        "async 01_howto_photo_generic.wav 1",
                                        "photo",
                                        "async 01_howto_newphoto.wav 1",
                                        "nostop 01_howto_mark_pupils.wav 0",
                                        "nostop 01_howto_mark_pupils.wav 1",
                                        "async 01_howto_photo2_generic.wav 1",
                                        "photo",
                                        "async 01_howto_mark_pupils.wav 1",
                                    }));
        EXPECT_EQ(timeline.cut_off(), std::vector<std::string>{});
        EXPECT_TRUE(window->isEnabled());
        PAGE::data().wait_for_customer();
        window.reset();
        acquisition::use_device(nullptr);
    }
}

// A marking prompt that waits for "your new photo is there" is given up once
// the user has made the page say something else: it never comes after it.
TEST_F(PortraitPageTest, TheWaitingMarkingPromptGivesWayToTheUsersNextStep) {
    using namespace std::chrono_literals;
    settings().set_photo_option("twain_hidden");
    auto device = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
    device->deliver(camera_picture());
    acquisition::use_device(device);
    open();
    snapshot();
    ASSERT_EQ(page->waiting_prompt(), std::optional<std::string>(GUI_DICTIONARY::fn_audio("01_howto_mark_pupils.wav")));
    command(PAGE1::id_female);  // the page answers with a prompt of its own
    SHELL_INSTALLATION::clear_heard();
    clock.advance(1s);
    page->on_send_audio(page);
    EXPECT_EQ(SHELL_INSTALLATION::heard(), std::vector<std::string>{});
    EXPECT_FALSE(page->waiting_prompt().has_value());
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, PhotoPromptNamesFallBackToTheGenericOnes) {
    open();
    EXPECT_EQ(page->wave_howto_photo(), "01_howto_photo_generic.wav");
    EXPECT_EQ(page->wave_howto_photo2(), "01_howto_photo2_generic.wav");
}

TEST_F(PortraitPageTest, CameraDeliveringNothing) {
    settings().set_photo_option("twain");
    auto device = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
    device->deliver_nothing();
    device->deliver_nothing();
    acquisition::use_device(device);
    open();
    SHELL_INSTALLATION::clear_heard();
    snapshot();
    EXPECT_EQ(device->acquisitions(), 1);
    EXPECT_TRUE(heard("01_howto_photo_generic.wav"));
    EXPECT_TRUE(heard("01_msg_no_photo.wav"));
    EXPECT_TRUE(PAGE::data().is_test_portrait());
    EXPECT_TRUE(window->isEnabled());
    SHELL_INSTALLATION::clear_heard();
    snapshot();
    EXPECT_TRUE(heard("01_howto_photo2_generic.wav"));
    EXPECT_TRUE(heard("01_msg_no_new_photo.wav"));
    EXPECT_FALSE(heard("01_msg_no_photo.wav"));
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, CameraDeliversAPicture) {
    settings().set_photo_option("twain_hidden");
    auto device = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
    device->deliver(camera_picture());
    acquisition::use_device(device);
    open();
    SHELL_INSTALLATION::clear_heard();
    snapshot();
    EXPECT_FALSE(PAGE::data().is_test_portrait());
    EXPECT_EQ(device->hide_ui_calls(), std::vector<bool>{true});
    EXPECT_TRUE(heard("01_howto_newphoto.wav"));
    EXPECT_TRUE(heard("01_howto_mark_pupils.wav"));
    EXPECT_TRUE(dialogs.file_titles.empty());
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, SaneTestDeviceGivesAPictureAndTheSecondPhotoPrompt) {
    settings().set_photo_option("twain_hidden");
    use_sane_test_camera();
    open();
    SHELL_INSTALLATION::clear_heard();
    snapshot();
    EXPECT_FALSE(PAGE::data().is_test_portrait()) << "a picture from the device";
    EXPECT_TRUE(heard("01_howto_photo_generic.wav"));
    EXPECT_TRUE(heard("01_howto_newphoto.wav"));
    SHELL_INSTALLATION::clear_heard();
    snapshot();
    EXPECT_TRUE(heard("01_howto_photo2_generic.wav"));
    EXPECT_FALSE(heard("01_howto_photo_generic.wav"));
    acquisition::use_device(nullptr);
    unsetenv("SANE_CONFIG_DIR");
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, AbbrechenInTheCameraDialogIsNoCameraFaultAndTheDialogGoesBeforeAnyPrompt) {
    // The camera's dialog is answered with "Abbrechen" on the test portrait,
    // then with "Foto aufnehmen", then with "Abbrechen" on the customer's
    // portrait. A cancel is the user's own doing: no warning that the camera
    // failed, the portrait stays. Every prompt that starts once the dialog is
    // answered starts with the dialog off the screen, as the X server shows
    // it to a person at the screen (support/x_screen.h).
    X_SCREEN screen;
    ASSERT_TRUE(screen.is_open());
    settings().set_photo_option("twain");
    use_sane_test_camera();
    open();
    CAMERA_DIALOG_ON_SCREEN stood;
    bool answered = false;
    std::optional<bool> shown_at_start;
    std::vector<std::string> started, started_with_dialog;
    const WAVE_OUTPUT::REQUEST_LOG to_file = wave_output::append_to_file(SHELL_INSTALLATION::audio_log());
    auto watch = std::make_shared<SOUND_START_WATCH>([&] {
        if (answered) shown_at_start = stood.is_viewable(screen) || stood.is_dark_beside_picture(screen);
    });
    wave_output::use_output(std::make_shared<WAVE_OUTPUT>(watch, [&](const std::string& line) {
        to_file(line);
        if (!shown_at_start) return;
        started.push_back(line);
        if (*shown_at_start) started_with_dialog.push_back(line);
        shown_at_start.reset();
    }));
    struct CASE {
        const char* what;
        bool take;
    };
    for (const CASE& c : {CASE{"Abbrechen on the test portrait", false}, CASE{"Foto aufnehmen", true},
                          CASE{"Abbrechen on the customer's portrait", false}}) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<EXT_PORTRAIT> before = PAGE::data().portrait();
        answered = false;
        started.clear();
        started_with_dialog.clear();
        SHELL_INSTALLATION::clear_heard();
        IN_THE_CAMERA_DIALOG answer([&](CAMERA_DIALOG& dialog) {
            stood = CAMERA_DIALOG_ON_SCREEN::of(dialog, screen);
            EXPECT_TRUE(stood.is_dark_beside_picture(screen)) << "the dialog stands on the screen";
            answered = true;
            IN_THE_CAMERA_DIALOG::click(c.take ? dialog.take_button() : dialog.cancel_button());
        });
        snapshot();
        ASSERT_EQ(answer.runs(), 1);
        EXPECT_FALSE(started.empty()) << "prompts follow the answer";
        EXPECT_TRUE(started_with_dialog.empty()) << testing::PrintToString(started_with_dialog);
        EXPECT_FALSE(heard("01_msg_no_photo.wav"));
        EXPECT_FALSE(heard("01_msg_no_new_photo.wav"));
        EXPECT_EQ(heard("01_howto_newphoto.wav"), c.take);
        EXPECT_TRUE(heard("01_howto_mark_pupils.wav"));
        EXPECT_EQ(PAGE::data().portrait() != before, c.take);
        EXPECT_EQ(help_text(), wrapped(GUI_DICTIONARY::hint_click_pupil()));
        EXPECT_TRUE(window->isEnabled());
    }
    EXPECT_EQ(page->audio_no_photo().playback_count(), 0) << "kept for a camera that fails";
    acquisition::use_device(nullptr);
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, CameraWithoutDeviceOpensTheFileDialog) {
    settings().set_photo_option("twain");
    auto device = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
    device->set_available(false);
    acquisition::use_device(device);
    open();
    choose(picture_file("customer.bmp", 300, 360));
    snapshot();
    EXPECT_EQ(dialogs.file_titles.size(), 1u);
    EXPECT_EQ(device->acquisitions(), 0);
    EXPECT_FALSE(PAGE::data().is_test_portrait());
    PAGE::data().wait_for_customer();
}

// Without a camera (photos from files, or a camera set but none there) no
// prompt that the page plays, nor one it keeps for the audio-help tab,
// speaks of a camera: not at a cancelled file dialog, not at a photo taken
// from a file, not when the help replays the page's prompts.
TEST_F(PortraitPageTest, WithoutACameraNoPromptSpeaksOfOne) {
    for (const char* option : {"file", "twain"}) {
        SCOPED_TRACE(option);
        settings().set_photo_option(option);
        auto device = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
        device->set_available(false);
        acquisition::use_device(device);
        open();
        snapshot();  // the dialog cancelled
        choose(picture_file("customer.bmp", 300, 360));
        snapshot();
        EXPECT_EQ(dialogs.file_titles.size(), 2u);
        EXPECT_FALSE(PAGE::data().is_test_portrait());
        std::vector<std::string> prompts = prompts_heard();
        const std::vector<std::string>& replayed = page->audio_history()->entries();
        prompts.insert(prompts.end(), replayed.begin(), replayed.end());
        EXPECT_TRUE(std::find(prompts.begin(), prompts.end(), "01_howto_photo_generic.wav") != prompts.end());
        EXPECT_EQ(prompt_sentences::saying_any(prompts, {"Kamera", "fotografier"}), std::vector<std::string>{});
        PAGE::data().wait_for_customer();
        window.reset();
        dialogs.file_titles.clear();
        SHELL_INSTALLATION::clear_heard();
    }
}

TEST_F(PortraitPageTest, CameraSessionAlreadyOpenTakesNothingAndKeepsTheWindowUsable) {
    settings().set_photo_option("twain");
    auto device = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
    device->set_state(3);
    acquisition::use_device(device);
    open();
    snapshot();
    EXPECT_TRUE(page->is_twain_window_open());
    EXPECT_EQ(device->acquisitions(), 0);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(PAGE::data().is_test_portrait());
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, PlaceholderPortraitWithoutATestPortraitFile) {
    open();
    PHOTOGRAPHER photographer =
        PHOTOGRAPHER::make<IMAGE_IN_FOX>(std::make_shared<TWAIN_CAMERA>(), std::make_shared<DIST_SENSOR_DIMENSIONAL>());
    testing::internal::CaptureStderr();
    const std::shared_ptr<EXT_PORTRAIT> placeholder = page->test_portrait(photographer, std::nullopt);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_GT(placeholder->proc_portrait()->width(), 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    PAGE::data().set_portrait(placeholder);
    page->use_test_customer();
    EXPECT_EQ(PAGE::data().customer()->alter(), PAGE1::test_customer_age);
    EXPECT_EQ(page->sex(), 2);
    settle();  // painted without trouble
}

// ---- marking the pupils

TEST_F(PortraitPageTest, PressesOnTheImageBordersAndOutside) {
    open();
    take_picture(300, 360);
    mouse(FX::SEL_LEFTBUTTONPRESS, window_x(300), window_y(0));
    EXPECT_EQ(page->click_count(), 0) << "one past the last column";
    EXPECT_TRUE(page->is_left_button_pressed());
    EXPECT_EQ(page->selected_eye(), 0);
    mouse(FX::SEL_LEFTBUTTONRELEASE, window_x(300), window_y(0));
    mouse(FX::SEL_LEFTBUTTONPRESS, window_x(0), window_y(360));
    EXPECT_EQ(page->click_count(), 0) << "one below the last row";
    mouse(FX::SEL_LEFTBUTTONRELEASE, window_x(0), window_y(360));
    EXPECT_FALSE(page->is_left_button_pressed());
    click(0, 0);
    EXPECT_EQ(page->click_count(), 1);
    EXPECT_EQ(eye_column(1), 0);
    EXPECT_EQ(eye_row(1), 0);
    EXPECT_EQ(help_text(), wrapped(GUI_DICTIONARY::hint_click_other_pupil()));
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, SecondPressWithinFiftyPlacesTheFirstMarkAgain) {
    open();
    take_picture();
    click(100, 200);
    click(130, 220);  // |30| + |20| = 50
    EXPECT_EQ(page->click_count(), 1) << "still waiting for the second pupil";
    EXPECT_EQ(eye_column(1), 130);
    EXPECT_EQ(eye_row(1), 220);
    EXPECT_EQ(help_text(), wrapped(GUI_DICTIONARY::hint_click_other_pupil()));
    EXPECT_FALSE(heard("01_howto_customer_group.wav"));
    click(181, 220);  // 51 away
    EXPECT_EQ(page->click_count(), 2);
    EXPECT_TRUE(heard("01_howto_customer_group.wav"));
    EXPECT_EQ(help_text(), wrapped(GUI_DICTIONARY::hint_enter_age_sex()));
    EXPECT_EQ(window->status_text(), GUI_DICTIONARY::hint_correct_marks());
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, SecondMarkWithASexChosenShowsTheNextStepHint) {
    open();
    take_picture();
    command(PAGE1::id_male);
    click(150, 200);
    SHELL_INSTALLATION::clear_heard();
    click(250, 200);
    EXPECT_TRUE(heard("01_howto_proceed.wav"));
    EXPECT_EQ(help_text(), wrapped(GUI_DICTIONARY::hint_next_step_red()));
    EXPECT_EQ(page->help_label()->getTextColor(), FX::FXColor(GUI_CONST::const_().text_color_help()));
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, CorrectionsPickTheNearerMarkAndATieGoesToEyeTwo) {
    open();
    take_picture();
    click(150, 200);
    click(250, 200);
    ASSERT_EQ(page->click_count(), 2);
    const int x1 = eye_column(1), y1 = eye_row(1), x2 = eye_column(2), y2 = eye_row(2);
    // Halfway between the marks, on the line through them.
    const int mid_x = (x1 + x2) / 2, mid_y = (y1 + y2) / 2;
    if ((x1 + x2) % 2 == 0 && (y1 + y2) % 2 == 0) {
        mouse(FX::SEL_LEFTBUTTONPRESS, window_x(mid_x), window_y(mid_y));
        EXPECT_EQ(page->selected_eye(), 2);
        mouse(FX::SEL_LEFTBUTTONRELEASE, window_x(mid_x), window_y(mid_y));
    }
    mouse(FX::SEL_LEFTBUTTONPRESS, window_x(x1 + 3), window_y(y1));
    EXPECT_EQ(page->selected_eye(), 1);
    // Dragging: the mark follows inside the picture and stays at its last
    // place inside when the pointer leaves it.
    mouse(FX::SEL_MOTION, window_x(x1 + 10), window_y(y1 + 5));
    EXPECT_EQ(eye_column(1), x1 + 10);
    EXPECT_EQ(eye_row(1), y1 + 5);
    mouse(FX::SEL_MOTION, window_x(-5), window_y(y1));
    EXPECT_EQ(eye_column(1), x1 + 10);
    mouse(FX::SEL_LEFTBUTTONRELEASE, window_x(-5), window_y(y1));
    EXPECT_EQ(page->selected_eye(), 0);
    EXPECT_EQ(eye_column(1), x1 + 10) << "no localisation after the second mark without a touch screen";
    mouse(FX::SEL_MOTION, window_x(x1 + 30), window_y(y1));
    EXPECT_EQ(eye_column(1), x1 + 10) << "no press, no drag";
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, CanvasShowsBothCrosshairsInverted) {
    open();
    take_picture();
    click(150, 200);
    click(250, 200);
    settle();
    // Painted now, and every drawing request done before the grab.
    page->canvas()->repaint();
    SINGLE_FOX_APPLICATION::app().flush(true);
    FX::FXCanvas* canvas = page->canvas();

    const int w = canvas->getWidth(), h = canvas->getHeight();
    FX::FXImage grab(&SINGLE_FOX_APPLICATION::app(), nullptr, FX::IMAGE_KEEP | FX::IMAGE_SHMI | FX::IMAGE_SHMP, w, h);
    grab.create();
    {
        FX::FXDCWindow dc(&grab);
        dc.drawArea(canvas, 0, 0, w, h, 0, 0);
    }
    grab.restore();
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        const int column = eye_column(k) + 20, row = eye_row(k);  // on the horizontal arm
        const PIXEL original = image_test::pattern(row, column);
        const FX::FXColor shown = grab.getPixel(window_x(column), window_y(row));
        EXPECT_EQ(FXREDVAL(shown), 255 - original.red());
        EXPECT_EQ(FXGREENVAL(shown), 255 - original.green());
        EXPECT_EQ(FXBLUEVAL(shown), 255 - original.blue());
        const int away = eye_column(k) + 20;
        const FX::FXColor plain = grab.getPixel(window_x(away), window_y(row + 40));
        const PIXEL untouched = image_test::pattern(row + 40, away);
        EXPECT_EQ(FXREDVAL(plain), untouched.red()) << "beyond the arms";
    }
    PAGE::data().wait_for_customer();
}

// ---- particulars

TEST_F(PortraitPageTest, AgeGroups) {
    open();
    take_picture();
    struct CASE {
        int entry;
        int age;
        bool children;
    };
    for (const CASE& c : {CASE{1, 19, false}, CASE{8, 12, false}, CASE{9, 11, true}, CASE{19, 1, true}}) {
        SCOPED_TRACE(c.entry);
        command(PAGE1::id_male);
        page->age_combo()->setCurrentItem(c.entry - 1);
        command(PAGE1::id_age);
        EXPECT_EQ(page->age(), c.age);
        EXPECT_EQ(PAGE::data().customer()->alter(), c.age);
        EXPECT_EQ(PAGE::data().factory()->soll_kgruppe(), c.children ? "Kinder" : "Herren");
    }
    EXPECT_EQ(PAGE1::age_entry_text(1), "Älter als 18");
    EXPECT_EQ(PAGE1::age_entry_text(2), "18 Jahre");
    EXPECT_EQ(PAGE1::age_entry_text(19), "1 Jahre");
    EXPECT_EQ(page->age_combo()->getNumItems(), 19);
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, SexRadiosAreOneChoice) {
    open();
    take_picture();
    command(PAGE1::id_male);
    EXPECT_TRUE(page->male_radio()->getCheck());
    EXPECT_EQ(PAGE::data().factory()->soll_kgruppe(), "Herren");
    EXPECT_TRUE(PAGE::data().customer()->maennlich());
    command(PAGE1::id_female);
    EXPECT_FALSE(page->male_radio()->getCheck());
    EXPECT_TRUE(page->female_radio()->getCheck());
    EXPECT_EQ(page->sex(), 2);
    EXPECT_EQ(PAGE::data().factory()->soll_kgruppe(), "Damen");
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, DioptresRaiseTheGroupChangeFlag) {
    open();
    take_picture();
    struct CASE {
        int entry;
        int diop;
        const char* text;
    };
    for (const CASE& c : {CASE{22, 10, "fern > 9"}, CASE{1, 0, "Brillenstärke?"}, CASE{2, -10, "fern < -9"},
                          CASE{12, 0, "fern ca. 0"}, CASE{21, 9, "fern ca. 9"}}) {
        SCOPED_TRACE(c.entry);
        PAGE::data().set_kgruppe_changed(false);
        const int before = PAGE::data().customer()->diop();
        page->diop_combo()->setCurrentItem(c.entry - 1);
        command(PAGE1::id_diop);
        EXPECT_EQ(page->diop(), c.diop);
        EXPECT_EQ(PAGE::data().customer()->diop(), c.diop);
        EXPECT_EQ(PAGE::data().has_kgruppe_changed(), before != c.diop);
        EXPECT_EQ(PAGE1::diop_entry_text(c.entry), c.text);
    }
    EXPECT_EQ(page->diop_combo()->getNumItems(), 22);
    EXPECT_EQ(PAGE1::diop_entry_text(3), "fern ca. -9");
    PAGE::data().wait_for_customer();
}

TEST_F(PortraitPageTest, TestCustomerIsAWomanOfForty) {
    open();
    snapshot();  // cancelled: the test portrait with the test customer
    PAGE::data().set_portrait(nullptr);
    snapshot();
    ASSERT_TRUE(PAGE::data().is_test_portrait());
    EXPECT_EQ(page->sex(), 2);
    EXPECT_TRUE(page->female_radio()->getCheck());
    EXPECT_FALSE(page->male_radio()->getCheck());
    EXPECT_EQ(PAGE::data().customer()->alter(), 40);
    EXPECT_EQ(PAGE::data().factory()->soll_kgruppe(), "Damen");
    PAGE::data().wait_for_customer();
}

class EyeDistanceTest : public PortraitPageTest {
protected:
    void SetUp() override {
        PortraitPageTest::SetUp();
        if (IsSkipped()) return;
        settings().set_enter_eye_dist("true");
        open();
        take_picture();
    }
    void type(int entry, const std::string& text) {
        page->eye_dist_combo()->setCurrentItem(entry - 1);
        page->eye_dist_combo()->setText(text.c_str());
        command(PAGE1::id_eye_dist);
    }
};

// The eye distance counts as the field shows it: whole millimetres from 50
// to 80, typed over any entry or chosen from the list; the caption or an
// empty field means no measurement. Any other text is refused with a German
// box saying what the field takes, and the field shows again what counts.
TEST_F(EyeDistanceTest, TypedValues) {
    ASSERT_NE(page->eye_dist_combo(), nullptr);
    EXPECT_TRUE(page->measure_group()->shown());
    struct CASE {
        int entry;
        const char* typed;
        int mm;
        const char* shown;
        bool refused;
    };
    for (const CASE& c : {CASE{2, "63,6", 64, "64", false}, CASE{2, "62.5", 63, "63", false},
                          CASE{2, "49", 63, "63", true}, CASE{2, "Wort", 63, "63", true},
                          CASE{3, "400", 63, "63", true}, CASE{3, "99999", 63, "63", true}, CASE{3, "1e30", 63, "63", true},
                          CASE{2, "80,5", 63, "63", true}, CASE{2, "80,4", 80, "80", false},
                          CASE{1, "58", 58, "58", false}, CASE{1, "Auge-Auge (mm)", 0, "Auge-Auge (mm)", false},
                          CASE{1, "abc", 0, "Auge-Auge (mm)", true}, CASE{3, "67", 67, "67", false},
                          CASE{3, "", 0, "Auge-Auge (mm)", false}}) {
        SCOPED_TRACE(c.typed);
        const std::size_t boxes = dialogs.messages.size();
        type(c.entry, c.typed);
        EXPECT_EQ(page->eye_dist_mm(), c.mm);
        EXPECT_EQ(std::string(page->eye_dist_combo()->getText().text()), c.shown);
        EXPECT_EQ(PAGE::data().customer()->pupillen_abstand_in_mm_gemessen(), c.mm);
        const double scale_mm = c.mm > 0 ? c.mm : PAGE::data().customer()->pupillen_abstand_in_mm();
        EXPECT_DOUBLE_EQ(analysis()->eye_distance_in_mm(), scale_mm);
        if (c.refused) {
            ASSERT_EQ(dialogs.messages.size(), boxes + 1);
            EXPECT_EQ(dialogs.messages.back().kind, DIALOGS::KIND::error);
            EXPECT_EQ(dialogs.messages.back().text,
                      "Das Feld \"Auge-Auge (mm)\" nimmt den Pupillenabstand in ganzen Millimetern, von 50 bis 80.\n\"" +
                          std::string(c.typed) + "\" wurde nicht übernommen.");
        } else {
            EXPECT_EQ(dialogs.messages.size(), boxes);
        }
    }
    PAGE::data().wait_for_customer();
}

// Typed into the field and ended with the Enter key, as the toolkit sends
// it: a value counts whichever entry was current, a refused one leaves the
// field as it counts, the list keeps offering its three entries, and the
// next customer starts without a measurement.
TEST_F(EyeDistanceTest, TypedWithTheEnterKeyOverTheCaption) {
    FX::FXComboBox& combo = *page->eye_dist_combo();
    const auto enter = [&combo](std::string text) {
        combo.setText(text.c_str());
        combo.handle(&combo, FXSEL(FX::SEL_COMMAND, FX::FXComboBox::ID_TEXT), text.data());
    };
    const auto items = [&combo] {
        std::vector<std::string> texts;
        for (int i = 0; i < combo.getNumItems(); ++i) texts.emplace_back(combo.getItemText(i).text());
        return texts;
    };
    const std::vector<std::string> offered{"Auge-Auge (mm)", "63", "67"};
    ASSERT_EQ(combo.getCurrentItem(), 0);
    enter("400");
    EXPECT_EQ(page->eye_dist_mm(), 0);
    EXPECT_EQ(std::string(combo.getText().text()), "Auge-Auge (mm)") << "a value that does not count is not shown";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(items(), offered);
    enter("64");
    EXPECT_EQ(page->eye_dist_mm(), 64);
    EXPECT_EQ(PAGE::data().customer()->pupillen_abstand_in_mm_gemessen(), 64);
    EXPECT_DOUBLE_EQ(analysis()->eye_distance_in_mm(), 64.0);
    EXPECT_EQ(std::string(combo.getText().text()), "64");
    EXPECT_EQ(items(), offered);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    page->remake();
    EXPECT_EQ(page->eye_dist_mm(), 0);
    EXPECT_EQ(std::string(combo.getText().text()), "Auge-Auge (mm)");
    PAGE::data().wait_for_customer();
}

TEST_F(EyeDistanceTest, ChangesTheGroupFlagOnlyWithTheGroup) {
    command(PAGE1::id_female);
    PAGE::data().set_kgruppe_changed(false);
    type(2, "63");
    EXPECT_FALSE(PAGE::data().has_kgruppe_changed());
    command(PAGE1::id_male);
    EXPECT_TRUE(PAGE::data().has_kgruppe_changed());
    PAGE::data().set_kgruppe_changed(false);
    // No sex given and an adult: the wished group stays.
    page->remake();
    take_picture();
    EXPECT_EQ(PAGE::data().factory()->soll_kgruppe(), "Herren");
    PAGE::data().wait_for_customer();
}

// ---- what a shop sees

// The shop's news in the owner profile while the object lives.
class OWNER_NEWS {
public:
    explicit OWNER_NEWS(const std::string& text) {
        db_.login(test_db::socket_settings());
        run("INSERT INTO signatur (keyword, keyval) VALUES ('Neues', '" + text + "')");
    }
    ~OWNER_NEWS() { run("DELETE FROM signatur WHERE keyword = 'Neues'"); }
    OWNER_NEWS(const OWNER_NEWS&) = delete;
    OWNER_NEWS& operator=(const OWNER_NEWS&) = delete;

private:
    void run(const std::string& statement) {
        db_.set_query(statement);
        db_.execute();
        EXPECT_FALSE(db_.has_error_occurred()) << statement << ": " << db_.error_msg();
    }
    MYSQL_DB db_;
};

// On either screen, unattended, with the shop's news and the camera
// folder's instruction, then with a portrait marked and the particulars
// (the eye distance included) shown: every text whole, the version line
// at the very bottom of the left column with the logo above it.
TEST_F(PortraitPageTest, EveryTextWholeAndTheVersionLineAtTheFootOnTheShopsScreens) {
    const OWNER_NEWS news("Neu eingetroffen: die Herbstkollektion. Fragen Sie uns nach Gleitsichtgläsern!");
    settings().set_unsupervised("true");
    settings().set_enter_eye_dist("true");
    settings().set_photo_option("newest_file");
    open();
    ASSERT_NE(page->news_box(), nullptr);
    EXPECT_EQ(help_text(), wrapped(GUI_DICTIONARY::hint_take_photo()));
    const auto expect_whole = [&](const char* state) {
        settle();
        EXPECT_TRUE(whole_texts::all_whole(window.get())) << state;
        expect_version_line_at_the_foot(page->left_frame(), page->version_label(), page->canvas_logo());
    };
    for (const SHOP_WINDOW& shop : shop_windows) {
        SCOPED_TRACE(shop.screen);
        window->resize(shop.width, shop.height);
        expect_whole("first entry");
    }
    settings().set_photo_option("file");
    take_picture();
    click(150, 200);
    click(250, 200);
    command(PAGE1::id_female);
    ASSERT_EQ(page->click_count(), 2);
    ASSERT_TRUE(page->measure_group()->shown());
    for (const SHOP_WINDOW& shop : shop_windows) {
        SCOPED_TRACE(shop.screen);
        window->resize(shop.width, shop.height);
        expect_whole("portrait marked");
    }
    PAGE::data().wait_for_customer();
}

// ---- the left column

TEST_F(PortraitPageTest, TheLeftColumnKeepsItsWidthWhileACustomerIsServed) {
    // From the first entry on, the column is as wide as the widest of what
    // it shows for a customer (every instruction, the particulars, the eye
    // distance), and no wider: a hint that changes moves nothing beside it,
    // so a click aimed at the age box lands there. The instructions are
    // drawn half as large again, as on a screen of more dots an inch, so
    // that each is wider than the column's least width and they differ.
    settings().set_enter_eye_dist("true");
    open();
    FX::FXLabel* hint = page->help_label();
    FX::FXFont* usual = hint->getFont();
    FX::FXFontDesc description{};
    usual->getFontDesc(description);
    description.size = static_cast<FX::FXushort>(description.size * 3 / 2);
    FX::FXFont larger(window->getApp(), description);
    larger.create();
    hint->setFont(&larger);
    window->restart(1);  // the next customer

    LEFT_COLUMN* left = page->left_frame();
    std::optional<int> steady;
    std::optional<std::pair<int, int>> age_box;
    int narrowest = std::numeric_limits<int>::max(), widest = 0;
    const auto expect_steady = [&](const char* state, const std::string& text) {
        SCOPED_TRACE(state);
        settle();
        window->layout();
        EXPECT_EQ(help_text(), wrapped(text));
        EXPECT_EQ(left->getWidth(), steady.value_or(left->getWidth()));
        steady = left->getWidth();
        // What the column's contents need now, as a frame without a least
        // width would be.
        const int needed = left->FX::FXVerticalFrame::getDefaultWidth();
        EXPECT_LE(needed, *steady) << "nothing is cut";
        narrowest = std::min(narrowest, needed);
        widest = std::max(widest, needed);
        if (!page->part1_group()->shown()) return;
        FX::FXint x = 0, y = 0;
        page->age_combo()->translateCoordinatesTo(x, y, window.get(), 0, 0);
        const std::pair<int, int> across{x, page->age_combo()->getWidth()};
        EXPECT_EQ(across, age_box.value_or(across)) << "the age box keeps its place and width";
        age_box = across;
    };
    expect_steady("first entry", GUI_DICTIONARY::hint_next_step_red());
    take_picture();
    expect_steady("portrait taken", GUI_DICTIONARY::hint_click_pupil());
    click(150, 200);
    expect_steady("first pupil", GUI_DICTIONARY::hint_click_other_pupil());
    click(250, 200);
    expect_steady("second pupil", GUI_DICTIONARY::hint_enter_age_sex());
    command(PAGE1::id_female);
    expect_steady("sex chosen", GUI_DICTIONARY::hint_next_step_red());
    ASSERT_TRUE(page->measure_group()->shown());
    EXPECT_GT(narrowest, PAGE::left_frame_width) << "each wider than the least width";
    EXPECT_LT(narrowest, widest) << "what the column shows differs in width";
    EXPECT_EQ(steady, widest) << "as wide as the widest of them";
    hint->setFont(usual);
    PAGE::data().wait_for_customer();
}

// The instruction grows from two lines to five and back after the user's
// clicks. On either screen, from the first entry on, the instruction box
// keeps its place and height with its text whole, and once the portrait is
// there every control below it stays where the user aims at it.
TEST_F(PortraitPageTest, TheControlsStayInPlaceWhileACustomerIsServed) {
    settings().set_enter_eye_dist("true");
    open();
    FX::FXWindow* help_box = page->help_label()->getParent();
    for (const SHOP_WINDOW& shop : shop_windows) {
        SCOPED_TRACE(shop.screen);
        window->resize(shop.width, shop.height);
        window->restart(1);  // the next customer
        std::map<FX::FXWindow*, FX::FXRectangle> places;
        const auto place_of = [&](FX::FXWindow* w) {
            FX::FXint x = 0, y = 0;
            w->translateCoordinatesTo(x, y, window.get(), 0, 0);
            return FX::FXRectangle(static_cast<FX::FXshort>(x), static_cast<FX::FXshort>(y),
                                   static_cast<FX::FXshort>(w->getWidth()), static_cast<FX::FXshort>(w->getHeight()));
        };
        const auto expect_steady = [&](const char* state, std::vector<FX::FXWindow*> controls) {
            SCOPED_TRACE(state);
            settle();
            window->layout();
            EXPECT_TRUE(whole_texts::all_whole(window.get()));
            for (FX::FXWindow* control : controls) {
                ASSERT_TRUE(control->shown()) << control->getClassName();
                const FX::FXRectangle now = place_of(control);
                const auto [first, fresh] = places.emplace(control, now);
                const FX::FXRectangle was = first->second;
                EXPECT_TRUE(now.x == was.x && now.y == was.y && now.w == was.w && now.h == was.h)
                    << control->getClassName() << " at " << now.x << "," << now.y << " " << now.w << "x" << now.h
                    << ", before at " << was.x << "," << was.y << " " << was.w << "x" << was.h;
            }
        };
        const std::vector<FX::FXWindow*> working = {help_box,           page->part1_group(),   page->age_combo(),
                                                    page->part2_group(), page->diop_combo(),   page->measure_group(),
                                                    page->snapshot()};
        expect_steady("first entry", {help_box});
        take_picture();
        expect_steady("portrait taken", working);
        click(150, 200);
        expect_steady("first pupil", working);
        click(250, 200);
        expect_steady("second pupil", working);
        command(PAGE1::id_female);
        expect_steady("sex chosen", working);
        EXPECT_EQ(help_text(), wrapped(GUI_DICTIONARY::hint_next_step_red()));
        PAGE::data().wait_for_customer();
    }
}

// ---- leaving the page

TEST_F(PortraitPageTest, FinishCropsOnlyARealPortraitWithEyesOffCentre) {
    open();
    PAGE::data().start_session();
    const int half = PORTRAIT_INSTALLATION::portrait_size / 2;
    auto mark = [&](int centre) {
        analysis()->eye_x().put(centre - 30, 1);
        analysis()->eye_y().put(200, 1);
        analysis()->eye_x().put(centre + 30, 2);
        analysis()->eye_y().put(200, 2);
    };
    struct CASE {
        const char* what;
        bool test_portrait;
        int centre;
        bool crops;
    };
    for (const CASE& c : {CASE{"test portrait", true, half + 60, false}, CASE{"exactly 10 %", false, half + 20, false},
                          CASE{"just above", false, half + 21, true}}) {
        SCOPED_TRACE(c.what);
        if (!c.test_portrait) take_picture();
        ASSERT_EQ(PAGE::data().is_test_portrait(), c.test_portrait);
        mark(c.centre);
        ASSERT_TRUE(analysis()->are_eye_positions_plausible());
        page->finish(2);
        EXPECT_EQ(analysis()->width() < PORTRAIT_INSTALLATION::portrait_size, c.crops);
    }
    PAGE::data().wait_for_customer();
}

// ---- warnings

TEST_F(PortraitPageTest, AWarningIsHeardWholeBeforeTheNextPrompt) {
    // After every attempt with a real portrait the marking prompt follows;
    // a warning plays to its end before it starts.
    const std::filesystem::path camera = folder.path() / "camera";
    std::filesystem::create_directories(camera);
    auto device = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
    device->deliver_nothing();
    acquisition::use_device(device);
    open();
    take_picture();
    struct CASE {
        const char* what;
        const char* option;
        std::filesystem::path folder;
        std::function<void()> arrange;
        std::string warning;
    };
    const CASE cases[] = {
        {"no camera folder", "newest_file", camera / "fehlt", [] {}, "01_msg_no_photo_dir.wav"},
        {"no picture in the camera folder", "newest_file", camera, [] {}, "01_msg_no_portrait_file.wav"},
        {"the newest file is still the portrait", "newest_file", camera,
         [&] {
             folder.write("camera/IMG_0001.bmp", PORTRAIT_INSTALLATION::picture(300, 360));
             snapshot();
         },
         "01_msg_press_trigger_first.wav"},
        {"the camera delivered nothing", "twain", camera, [] {}, "01_msg_no_photo.wav"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        settings().set_photo_option(c.option);
        settings().set_dir_portrait(c.folder.string());
        c.arrange();
        SHELL_INSTALLATION::clear_heard();
        snapshot();
        const std::vector<std::string> lines = SHELL_INSTALLATION::heard();
        const auto warning = std::find(lines.begin(), lines.end(), "sync " + c.warning + " 1");
        const auto marking = std::find(lines.begin(), lines.end(), "async 01_howto_mark_pupils.wav 1");
        EXPECT_NE(warning, lines.end()) << testing::PrintToString(lines);
        EXPECT_NE(marking, lines.end()) << testing::PrintToString(lines);
        EXPECT_LT(warning, marking);
    }
    PAGE::data().wait_for_customer();
}
