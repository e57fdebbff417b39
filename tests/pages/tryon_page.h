#pragma once
// The try-on page in a main window on the throwaway server, for tests under
// a display. TRYON_INSTALLATION adds to the shell's installation the try-on
// page's prompts (WAVE files with text twins) and the two logo pictures the
// panel and the reflection button use. TRYON_PAGE_TEST builds the window
// with the try-on page on tab 3 (stand-ins elsewhere), gives the session a
// 400 × 400 portrait with marked eyes and a scale, fills the pre-selection
// with synthetic catalogue frames and enters the try-on page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../imaging/image_test_support.h"
#include "../tryon/fitting_records.h"
#include "../tryon/frame_test_support.h"
#include "imaging/image_help.h"
#include "pages/page3.h"
#include "page_window_test.h"
#include "shell/fittings_pre_selection.h"
#include "shell/page_data.h"
#include "support/shell_installation.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/fittings/fitting_virtual.h"
#include "tryon/records/ext_glasses.h"
#include "tryon/records/ext_portrait.h"

class TRYON_INSTALLATION : public SHELL_INSTALLATION {
public:
    static std::vector<std::string> page_prompts() {
        return {"03_do_click_1st_glasses.wav", "03_howto_put_on.wav",        "03_howto_shift_glasses.wav",
                "03_howto_switch_views.wav",   "03_howto_compare_old_glasses.wav", "03_howto_proceed.wav",
                "03_msg_do_quadruple.wav",     "03_do_tryon_in_quadruple.wav", "03_do_goback.wav",
                "03_msg_too_many_marked.wav",  "03_howto_photo_with_glasses.wav",
                "03_howto_use_photo_with_glasses.wav", "01_msg_no_photo_dir.wav", "01_msg_no_portrait_file.wav",
                "01_msg_no_new_photo.wav",     "03_msg_input_diop.wav",      "03_msg_saved.wav"};
    }
    static constexpr int logo_w = 64, logo_h = 24;

    void SetUp() override {
        for (const std::string& prompt : page_prompts()) {
            root().write("inst/German/audios/" + prompt, wave_fixture::as_string(wave_fixture::wave_of_seconds(0.2)));
            root().write("inst/German/audios/" + prompt.substr(0, prompt.size() - 4) + ".txt", "Text von " + prompt);
        }
        SHELL_INSTALLATION::SetUp();
        root().write("inst/images/logos/slow_transmission.jpg",
                     image_test::fox_image(logo_w, logo_h, image_test::pattern)->to_string(IMAGE_HELP::jpg));
        root().write("inst/images/logos/glass.png",
                     image_test::fox_image(16, 16, image_test::pattern)->to_string(IMAGE_HELP::png));
    }
};

class TRYON_PAGE_TEST : public PAGE_WINDOW_TEST {
protected:
    static constexpr int portrait_size = 400;
    // The frame picture's large and colour-variants pictures.
    static constexpr int large_w = 240, large_h = 160, variants_w = 90, variants_h = 30;

    static PAGE_DATA& session() { return PAGE::data(); }
    static FITTINGS_LIST& list() { return *PAGE3::try_on_list(); }

    // A catalogue frame of the synthetic frame picture, product and model
    // `id`, on the window's connection; with a large picture of its own in
    // the archive and, when asked, a colour-variants picture.
    std::shared_ptr<EXT_GLASSES> frame(int id, bool variants = true, bool lens_runs_out = false) {
        auto record = EXT_GLASSES::make(*window->db(), std::make_shared<IMAGE_IN_FOX>());
        record->produkt().set_id(id);
        record->produkt().scheibenbreite = 52;
        record->produkt().scheibenhoehe = 15;
        record->produkt().stegweite = 18;
        record->produkt().buegellaenge = 140;
        record->modell().set_id(id);
        record->modell().produktnr_extern = "47" + std::to_string(id);
        record->modell().farbkode = "C2";
        record->kollektion().name = "Sola";
        frame_test::put_stored_values(record->zusatzinfo());
        // With lens_runs_out both rims are open below and no lens height is
        // stored, which would end the fill at the lens box's last row: the
        // fill runs out of both lenses (one lens that runs out would take
        // the other's mirror image).
        frame_test::FRAME_PICTURE picture;
        picture.open_below = picture.open_below_right = lens_runs_out;
        if (lens_runs_out) {
            record->zusatzinfo().scheibenbreite_in_pixel = 74;
            record->zusatzinfo().scheibenhoehe_in_pixel = 0;
        }
        record->modell().set_bild_string(std::make_shared<const std::string>(
            image_test::fox_image(frame_test::FRAME_PICTURE::width, frame_test::FRAME_PICTURE::height, picture)
                ->to_string(IMAGE_HELP::bmp)));
        record->bildarchiv().put_modell_id(id);
        record->bildarchiv().set_bild(image_test::fox_image(large_w, large_h, image_test::pattern));
        if (variants)
            record->bildarchiv().set_teilbild(image_test::fox_image(variants_w, variants_h, image_test::pattern));
        return record;
    }

    // The window with the try-on page; `frames` catalogue frames (ids 1, 2,
    // ...) pre-selected; the try-on page entered.
    void open(int frames = 2, bool variants = true, bool lens_runs_out = false) {
        MAIN_WINDOW::PARTS parts;
        parts.pre_selection = [] { return std::make_unique<FITTINGS_PRE_SELECTION>(); };
        open_window(3, [this](FX::FXComposite* tabbook) -> PAGE* { return page = new PAGE3(tabbook); },
                    std::move(parts));
        customer(frames, variants, lens_runs_out);
    }
    // The customer's portrait and `frames` catalogue frames chosen on the
    // pages before; the try-on page entered.
    void customer(int frames = 2, bool variants = true, bool lens_runs_out = false) {
        auto portrait = EXT_PORTRAIT::make_from_string(
            image_test::fox_image(portrait_size, portrait_size, [](int, int) { return fitting_test::skin; })
                ->to_string(IMAGE_HELP::bmp),
            nullptr, std::make_shared<IMAGE_IN_FOX>());
        PROC_PORTRAIT& pp = *portrait->proc_portrait();
        pp.eye_x().put(150, 1);
        pp.eye_y().put(200, 1);
        pp.eye_x().put(250, 2);
        pp.eye_y().put(200, 2);
        pp.set_apparent_eye_distance_in_mm(65.0);
        session().set_portrait(portrait);
        for (int id = 1; id <= frames; ++id) list().append(FITTING_VIRTUAL::make(frame(id, variants, lens_runs_out)));
        window->goto_page(3);
        settle();
    }

    // ---- messages as the toolkit sends them
    // A left click on icon `index` (0-based): the toolkit toggles it, then commands.
    void click_icon(int index) {
        FX::FXIconList* icons = page->icon_list();
        if (icons->isItemSelected(index))
            icons->deselectItem(index);
        else
            icons->selectItem(index);
        page->handle(icons, FXSEL(FX::SEL_COMMAND, PAGE3::id_list), reinterpret_cast<void*>(FX::FXival{index}));
    }
    long command(FX::FXObject* sender, FX::FXuint id) {
        return page->handle(sender, FXSEL(FX::SEL_COMMAND, id), nullptr);
    }
    // A right click on canvas k switches the views.
    void toggle(int k) {
        FX::FXEvent event{};
        event.type = FX::SEL_RIGHTBUTTONPRESS;
        page->handle(page->canvas(k), FXSEL(FX::SEL_RIGHTBUTTONPRESS, PAGE3::id_canvas + k), &event);
        settle();
    }
    long right_click_on_picture() {
        FX::FXEvent event{};
        event.type = FX::SEL_RIGHTBUTTONPRESS;
        return page->handle(page->canvas_of_large(), FXSEL(FX::SEL_RIGHTBUTTONPRESS, PAGE3::id_large), &event);
    }
    // A key press as the display delivers it: to the main window, which
    // passes it along the focus chain.
    long key(FX::FXuint code, FX::FXuint state = 0) {
        FX::FXEvent event{};
        event.type = FX::SEL_KEYPRESS;
        event.code = static_cast<FX::FXint>(code);
        event.state = state;
        return window->handle(window.get(), FXSEL(FX::SEL_KEYPRESS, 0), &event);
    }

    static bool heard(const std::string& prompt) { return SHELL_INSTALLATION::was_heard(prompt); }

    PAGE3* page = nullptr;
};
