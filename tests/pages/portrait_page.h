#pragma once
// The portrait page in a main window on the throwaway server, for tests
// under a display. PORTRAIT_INSTALLATION adds to the shell's installation
// the test portrait (400 × 400 pixels, a pattern) and the portrait page's
// prompts as WAVE files with text twins; the camera setting names a camera
// whose prompts are not there, so the page falls back to the generic photo
// prompts. PORTRAIT_PAGE_TEST builds the window with the portrait page on
// tab 1 (stand-ins elsewhere), shows it and starts a new customer on the
// portrait page; settings a test changes are put back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../imaging/image_test_support.h"
#include "imaging/image_help.h"
#include "pages/page1.h"
#include "page_window_test.h"
#include "platform/acquisition.h"
#include "shell/page_data.h"
#include "support/shell_installation.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/records/ext_portrait.h"

class PORTRAIT_INSTALLATION : public SHELL_INSTALLATION {
public:
    static constexpr int portrait_size = 400;

    static std::vector<std::string> page_prompts() {
        return {"01_msg_waiting.wav",           "01_howto_start.wav",
                "01_howto_diop.wav",            "01_howto_newphoto.wav",
                "01_msg_no_photo.wav",          "01_msg_no_new_photo.wav",
                "01_msg_no_space_for_glassses.wav", "01_msg_press_trigger_first.wav",
                "01_msg_no_portrait_file.wav",  "01_msg_no_photo_dir.wav",
                "01_howto_mark_pupils.wav",     "01_howto_customer_group.wav",
                "01_howto_proceed.wav",         "01_howto_photo_generic.wav",
                "01_howto_photo2_generic.wav"};
    }
    // A picture file of the given size in BMP form.
    static std::string picture(int w, int h) {
        return image_test::fox_image(w, h, image_test::pattern)->to_string(IMAGE_HELP::bmp);
    }

    PORTRAIT_INSTALLATION() : SHELL_INSTALLATION("camera = nikon\n") {}

    void SetUp() override {
        for (const std::string& prompt : page_prompts()) {
            root().write("inst/German/audios/" + prompt, wave_fixture::as_string(wave_fixture::wave_of_seconds(0.2)));
            root().write("inst/German/audios/" + prompt.substr(0, prompt.size() - 4) + ".txt", "Text von " + prompt);
        }
        SHELL_INSTALLATION::SetUp();
        // Pictures are made with the toolkit, so after the application; the
        // settings look for the test portrait when it is first asked for.
        root().write("inst/images/portraits/default_portrait.jpg", picture(portrait_size, portrait_size));
    }
};

class PORTRAIT_PAGE_TEST : public PAGE_WINDOW_TEST {
protected:
    void TearDown() override {
        PAGE_WINDOW_TEST::TearDown();
        acquisition::use_device(nullptr);
    }

    // The window with the portrait page, shown, a new customer started there.
    void open() {
        open_window(1, [this](FX::FXComposite* tabbook) -> PAGE* { return page = new PAGE1(tabbook); });
    }

    // ---- messages as the toolkit sends them
    long command(FX::FXuint id) { return page->handle(nullptr, FXSEL(FX::SEL_COMMAND, id), nullptr); }
    long snapshot() { return command(PAGE1::id_snapshot); }
    long mouse(FX::FXuint type, int x, int y) {
        FX::FXEvent event{};
        event.type = type;
        event.win_x = x;
        event.win_y = y;
        return page->handle(page->canvas(), FXSEL(type, PAGE1::id_canvas), &event);
    }
    // A press and release at the window position of image column and row.
    void click(int column, int row) {
        mouse(FX::SEL_LEFTBUTTONPRESS, window_x(column), window_y(row));
        mouse(FX::SEL_LEFTBUTTONRELEASE, window_x(column), window_y(row));
    }
    int window_x(int column) const { return column + PAGE::x_offset(page->canvas(), analysis().get()); }
    int window_y(int row) const { return row + PAGE::y_offset(page->canvas(), analysis().get()); }

    std::shared_ptr<PROC_PORTRAIT> analysis() const { return PAGE::data().portrait()->proc_portrait(); }
    int eye_column(int k) const { return analysis()->eye_x().item(k); }
    int eye_row(int k) const { return analysis()->eye_y().item(k); }

    // A picture file of the given size in a folder of the test.
    std::string picture_file(const std::string& name, int w, int h) {
        return folder.write(name, PORTRAIT_INSTALLATION::picture(w, h)).string();
    }
    // The file dialog answers with that file.
    void choose(const std::string& file) { dialogs.choices.push_back(DIALOGS::FILE_CHOICE{file, folder.path().string()}); }

    // The prompts requested from the sound output since the last clear.
    static std::vector<std::string> prompts_heard() { return SHELL_INSTALLATION::prompts_heard(); }
    static bool heard(const std::string& prompt) { return SHELL_INSTALLATION::was_heard(prompt); }
    bool recorded(const std::string& prompt) const {
        for (const std::string& entry : page->audio_history()->entries())
            if (entry.ends_with(prompt)) return true;
        return false;
    }

    PAGE1* page = nullptr;
    TEMP_DIR folder;
};
