#pragma once
// The try-on page in a main window on the throwaway server, for tests under
// a display. TRY_ON_INSTALLATION adds the page's prompts (half a second
// each, with text twins) to the shell's installation. TRY_ON_PAGE_TEST
// builds the window with the try-on page on tab 3 (stand-ins elsewhere) and
// the program's try-on list as pre-selection; a synthetic portrait of plain
// skin (400 × 300, eyes at (170, 150) and (230, 150), 65 mm apart) and
// catalogue frames held as records (the synthetic frame picture with its
// stored analysis, one product id each) stand for a customer's choice.
//
// The page is driven with toolkit messages as the toolkit sends them: an
// icon click toggles the icon and then sends SEL_COMMAND with the 0-based
// index; canvas k gets its messages with id_canvas + k.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "imaging/icon_in_fox.h"
#include "imaging/image_help.h"
#include "pages/page3.h"
#include "pages/stand_in_page.h"
#include "shell/fittings_pre_selection.h"
#include "shell/page_data.h"
#include "support/shell_installation.h"
#include "tryon/fitting_records.h"
#include "tryon/fittings/fitting_virtual.h"
#include "tryon/fittings/fittings_list.h"

class TRY_ON_INSTALLATION : public SHELL_INSTALLATION {
public:
    static std::vector<std::string> page_prompts() {
        return {"03_howto_proceed.wav",         "03_howto_switch_views.wav",
                "03_howto_compare_old_glasses.wav", "03_howto_use_photo_with_glasses.wav",
                "03_do_goback.wav",             "03_howto_shift_glasses.wav",
                "03_do_tryon_in_quadruple.wav", "03_msg_do_quadruple.wav",
                "03_do_click_1st_glasses.wav",  "03_howto_put_on.wav",
                "03_msg_too_many_marked.wav"};
    }

    explicit TRY_ON_INSTALLATION(std::string settings = {}) : SHELL_INSTALLATION(std::move(settings)) {}

    void SetUp() override {
        for (const std::string& prompt : page_prompts()) {
            root().write("inst/German/audios/" + prompt, wave_fixture::as_string(wave_fixture::wave_of_seconds(0.5)));
            root().write("inst/German/audios/" + prompt.substr(0, prompt.size() - 4) + ".txt", "Text von " + prompt);
        }
        SHELL_INSTALLATION::SetUp();
    }
};

class TRY_ON_PAGE_TEST : public SHELL_TEST {
protected:
    static constexpr portrait_test::EYES eyes{170, 150, 230, 150};

    void SetUp() override { STUDIO_REQUIRE_TEST_DB(); }
    void TearDown() override {
        if (window) {
            window->hide();
            window.reset();
        }
    }

    // The window with the try-on page; shown and laid out unless `shown` is
    // false; a new customer started on page 1. Its connection is the one
    // given, or one to the throwaway server.
    void open(bool shown = true, MAIN_WINDOW::CONNECTION_MAKER connection = {}) {
        MAIN_WINDOW::PARTS parts;
        for (int p = MAIN_WINDOW::first_page; p <= MAIN_WINDOW::last_page; ++p) {
            parts.pages[p - MAIN_WINDOW::first_page] = [this, p](FX::FXComposite* tabbook) -> PAGE* {
                if (p == 3) return page = new PAGE3(tabbook);
                return new STAND_IN_PAGE(tabbook, p);
            };
        }
        parts.pre_selection = [] { return std::make_unique<FITTINGS_PRE_SELECTION>(); };
        parts.connection = std::move(connection);
        window = built_window(std::move(parts));
        if (shown) {
            window->create();
            window->resize(1100, 800);
            window->show();
        }
        window->restart(1);
        settle();
    }
    // The portrait and `frames` frames (product ids 1, 2, ...) chosen.
    void choose(int frames, int w = 400, int h = 300) {
        PAGE::data().set_portrait(fitting_test::portrait_record(w, h, eyes));
        for (int id = 1; id <= frames; ++id) {
            std::shared_ptr<EXT_GLASSES> frame = fitting_test::frame_record(*window->db(), id);
            // A catalogue frame belongs to its model: the frame panel asks the
            // model's archive for its pictures.
            frame->modell().set_id(id);
            // The thumbnail of the list, held as the database would give it.
            auto thumbnail = std::make_shared<ICON_IN_FOX>();
            EXPECT_TRUE(thumbnail->make(portrait_test::bmp_of(frame_test::FRAME_PICTURE::width,
                                                              frame_test::FRAME_PICTURE::height,
                                                              frame_test::FRAME_PICTURE{})));
            frame->modell().set_bildchen(thumbnail);
            list().append(FITTING_VIRTUAL::make(frame));
        }
    }
    // Opens the window, chooses and enters the try-on page.
    void enter_with(int frames) {
        open();
        choose(frames);
        enter();
    }
    void enter() {
        window->goto_page(3);
        settle();
    }
    void leave() {
        window->goto_page(1);
        settle();
    }

    static void settle() {
        SINGLE_FOX_APPLICATION::app().forceRefresh();
        SINGLE_FOX_APPLICATION::app().repaint();
        SINGLE_FOX_APPLICATION::app().runWhileEvents();
    }

    static FITTINGS_LIST& list() { return *PAGE3::try_on_list(); }
    FX::FXIconList& icons() const { return *page->icon_list(); }

    // ---- messages as the toolkit sends them (icons and places counted from 1)
    long click_icon(int i) {
        if (icons().isItemSelected(i - 1))
            icons().deselectItem(i - 1);
        else
            icons().selectItem(i - 1);
        return page->handle(&icons(), FXSEL(FX::SEL_COMMAND, PAGE3::id_list),
                            reinterpret_cast<void*>(static_cast<FX::FXival>(i - 1)));
    }
    // The window point in the middle of icon i.
    FX::FXEvent at_icon(int i) const {
        FX::FXEvent event{};
        for (int y = 0; y < icons().getHeight(); ++y)
            for (int x = 0; x < icons().getWidth(); x += 10)
                if (icons().getItemAt(x, y) == i - 1) {
                    event.win_x = x + 5;
                    event.win_y = y + 5;
                    return event;
                }
        ADD_FAILURE() << "no icon " << i;
        return event;
    }
    long right_click_icon(int i) {
        FX::FXEvent event = at_icon(i);
        return page->handle(&icons(), FXSEL(FX::SEL_RIGHTBUTTONPRESS, PAGE3::id_list), &event);
    }
    long on_canvas(FX::FXuint type, int k, int x, int y) {
        FX::FXEvent event{};
        event.type = type;
        event.win_x = x;
        event.win_y = y;
        return page->handle(page->canvas(k), FXSEL(type, PAGE3::id_canvas + k), &event);
    }
    // A right click on canvas k switches the views.
    void toggle(int k) {
        on_canvas(FX::SEL_RIGHTBUTTONPRESS, k, 5, 5);
        settle();
    }

    // ---- what the page shows
    // The try-on id of every slot, 0 for an empty one.
    static std::vector<int> slot_ids() {
        std::vector<int> ids;
        for (const std::shared_ptr<FITTING>& f : PAGE::data().sel4()) ids.push_back(f ? f->id() : 0);
        return ids;
    }
    // The highlighted icons (from 1).
    std::vector<int> highlighted() const {
        std::vector<int> result;
        for (int i = 0; i < icons().getNumItems(); ++i)
            if (icons().isItemSelected(i)) result.push_back(i + 1);
        return result;
    }
    std::string caption(int i) const { return icons().getItemText(i - 1).text(); }
    // The portrait's picture as BMP bytes.
    static std::string pixels(EXT_PORTRAIT& portrait) {
        return portrait.proc_portrait()->to_string(IMAGE_HELP::bmp);
    }
    static EXT_PORTRAIT& customer_portrait() { return *PAGE::data().portrait(); }
    // The cover slot k's frame was merged with; none for an empty slot.
    static const PARTIAL_COVER* cover(int k) {
        const auto* f = dynamic_cast<const FITTING_VIRTUAL*>(PAGE::data().sel4()[k].get());
        return f ? f->cover().get() : nullptr;
    }

    // The prompts played, each with whether it started ("name 1" or "name 0").
    static std::vector<std::string> prompts_played() {
        std::vector<std::string> played;
        for (const std::string& line : SHELL_INSTALLATION::heard()) {
            const std::size_t wav = line.find(".wav");
            if (wav == std::string::npos) continue;
            const std::size_t blank = line.find(' ');
            played.push_back(line.substr(blank + 1));
        }
        return played;
    }
    static int times_started(const std::string& prompt) {
        const std::vector<std::string> played = prompts_played();
        return static_cast<int>(std::count(played.begin(), played.end(), prompt + " 1"));
    }

    std::unique_ptr<MAIN_WINDOW> window;
    PAGE3* page = nullptr;
};
