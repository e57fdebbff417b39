#pragma once
// The closing page in a main window on the throwaway server, for tests
// under a display. CLOSING_INSTALLATION adds the page's prompts (WAVE files
// with text twins) to the shell's installation. CLOSING_PAGE_TEST builds the
// window with the real try-on page's entry condition (PAGE3) on tab 3, the
// closing page on tab 4, the audio-help page on its tab and stand-ins
// elsewhere, starts a new customer on page 1 and empties the tables the
// page writes. It makes catalogue frames
// (a product row in the database with its record in memory), try-ons and
// the customer's portrait, and drives the page by messages as the toolkit
// sends them: texts typed then a key release, button commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../imaging/image_test_support.h"
#include "../tryon/fitting_records.h"
#include "imaging/image_help.h"
#include "database/rdb_result.h"
#include "imaging/image_in_fox.h"
#include "pages/page3.h"
#include "pages/page4.h"
#include "pages/stand_in_page.h"
#include "records/kunde.h"
#include "shell/page_h.h"
#include "shell/page_data.h"
#include "support/shell_installation.h"
#include "support/try_on_stand_ins.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/fittings/fitting_real.h"
#include "tryon/fittings/fitting_virtual.h"
#include "tryon/records/ext_glasses.h"
#include "tryon/records/ext_portrait.h"

class CLOSING_INSTALLATION : public SHELL_INSTALLATION {
public:
    static std::vector<std::string> page_prompts() {
        return {"04_msg_select_glasses.wav", "04_do_get_assistant.wav", "00_howto_restart.wav",
                "02_msg_nothing_found.wav", "04_msg_doppelgaenger.wav"};
    }

    void SetUp() override {
        for (const std::string& prompt : page_prompts()) {
            root().write("inst/German/audios/" + prompt, wave_fixture::as_string(wave_fixture::wave_of_seconds(0.2)));
            root().write("inst/German/audios/" + prompt.substr(0, prompt.size() - 4) + ".txt", "Text von " + prompt);
        }
        SHELL_INSTALLATION::SetUp();
    }
};

class CLOSING_PAGE_TEST : public SHELL_TEST {
protected:
    void SetUp() override {
        STUDIO_REQUIRE_TEST_DB();
        settings_before = settings();
        probe.login(test_db::socket_settings());
        ASSERT_TRUE(probe.is_connected()) << probe.error_msg();
        for (const char* table : {"kunde", "buchung", "produkt", "modell", "kollektion", "hersteller", "besuche"})
            run(std::string("DELETE FROM ") + table);
        run("DROP TRIGGER IF EXISTS buchung_refused");
    }
    void TearDown() override {
        if (window) {
            window->hide();
            window.reset();
        }
        settings() = settings_before;
        if (probe.is_connected()) run("DROP TRIGGER IF EXISTS buchung_refused");
    }

    static GUI_INI& settings() { return GUI_CONST::const_(); }
    static GUI_CONST_REPOS& look() { return GUI_CONST::const_(); }

    // The window, shown, a new customer started on page 1. Its
    // pre-selection holds what the test puts into `listed`; its connection
    // is the one given, or one to the throwaway server.
    void open(MAIN_WINDOW::CONNECTION_MAKER connection = {}) {
        MAIN_WINDOW::PARTS parts;
        for (int p = MAIN_WINDOW::first_page; p <= MAIN_WINDOW::last_page; ++p) {
            parts.pages[p - MAIN_WINDOW::first_page] = [this, p](FX::FXComposite* tabbook) -> PAGE* {
                if (p == -1) return new PAGE_H(tabbook);
                if (p == 3) return new PAGE3(tabbook);
                if (p == 4) return page = new PAGE4(tabbook);
                return new STAND_IN_PAGE(tabbook, p);
            };
        }
        parts.pre_selection = [this] {
            auto list = std::make_unique<LISTED_PRE_SELECTION>();
            listed = list.get();
            return list;
        };
        parts.connection = std::move(connection);
        window = built_window(std::move(parts));
        window->create();
        window->resize(1200, 1000);
        window->show();
        window->restart(1);
        settle();
    }

    PAGE_DATA& data() { return PAGE_DATA::current(); }

    // ---- the database, seen from a connection of the test
    void run(const std::string& statement) {
        probe.set_query(statement);
        probe.execute();
        ASSERT_FALSE(probe.has_error_occurred()) << statement << ": " << probe.error_msg();
    }
    std::string cell(const std::string& statement) {
        probe.set_query("SELECT IFNULL((" + statement + "), '<null>')");
        auto answer = probe.get_result();
        EXPECT_FALSE(probe.has_error_occurred()) << statement << ": " << probe.error_msg();
        return answer->is_off() ? "<no row>" : answer->item(1);
    }
    int count(const std::string& table) { return std::stoi(cell("SELECT COUNT(*) FROM " + table)); }

    // ---- the visit
    // A portrait of the given size whose customer is of that sex; its eyes
    // are marked and its scale known when `measured`.
    std::shared_ptr<EXT_PORTRAIT> give_portrait(bool male = false, bool measured = true) {
        auto portrait = EXT_PORTRAIT::make_from_string(
            image_test::fox_image(300, 200, image_test::pattern)->to_string(IMAGE_HELP::bmp), nullptr,
            std::make_shared<IMAGE_IN_FOX>());
        if (measured) {
            std::shared_ptr<PROC_PORTRAIT> analysis = portrait->proc_portrait();
            analysis->eye_x().put(120, 1);
            analysis->eye_y().put(100, 1);
            analysis->eye_x().put(180, 2);
            analysis->eye_y().put(100, 2);
            analysis->set_apparent_eye_distance_in_mm(60.0);
        }
        portrait->kunde()->set_maennlich(male);
        data().set_portrait(portrait);
        return portrait;
    }

    struct FRAME_ROWS {
        int id = 11;
        int width = 52, height = 38, temple = 140;
        int stock = 2, sold = 0;
    };
    // A catalogue frame: its product row stored, its record in memory with
    // maker ACME, collection SO, model P-11 in colour 205.
    std::shared_ptr<EXT_GLASSES> catalogue_frame() { return catalogue_frame(FRAME_ROWS()); }
    std::shared_ptr<EXT_GLASSES> catalogue_frame(const FRAME_ROWS& rows) {
        run("INSERT INTO produkt (id, modell_id, scheibenbreite, scheibenhoehe, buegellaenge, anzahl_lager, "
            "anzahl_verkauft) VALUES (" +
            std::to_string(rows.id) + ", 1, " + std::to_string(rows.width) + ", " + std::to_string(rows.height) +
            ", " + std::to_string(rows.temple) + ", " + std::to_string(rows.stock) + ", " +
            std::to_string(rows.sold) + ")");
        auto record = EXT_GLASSES::make(*window->db(), std::make_shared<IMAGE_IN_FOX>());
        record->hersteller().set_id(1);
        record->kollektion().set_id(1);
        record->modell().set_id(1);
        record->produkt().set_id(rows.id);
        record->produkt().scheibenbreite = rows.width;
        record->produkt().scheibenhoehe = rows.height;
        record->produkt().buegellaenge = rows.temple;
        record->produkt().anzahl_lager = rows.stock;
        record->produkt().anzahl_verkauft = rows.sold;
        record->produkt().preis_euro = 199.0F;
        record->hersteller().kurzname = "ACME";
        record->kollektion().kurzname = "SO";
        record->modell().produktnr_extern = "P-11";
        record->modell().farbkode = "205";
        // A frame photograph that lays on a face, with its analysis values.
        frame_test::put_stored_values(record->zusatzinfo());
        record->modell().set_bild_string(std::make_shared<const std::string>(portrait_test::bmp_of(
            frame_test::FRAME_PICTURE::width, frame_test::FRAME_PICTURE::height, frame_test::FRAME_PICTURE{})));
        return record;
    }
    std::shared_ptr<FITTING> choose(std::shared_ptr<EXT_GLASSES> frame) {
        return select(FITTING_VIRTUAL::make(std::move(frame)));
    }
    // A try-on of a photo with the customer's own glasses.
    std::shared_ptr<FITTING> choose_own_glasses() {
        auto photo = EXT_PORTRAIT::make_from_string(
            image_test::fox_image(120, 90, image_test::pattern)->to_string(IMAGE_HELP::bmp), nullptr,
            std::make_shared<IMAGE_IN_FOX>());
        return select(FITTING_REAL::make(photo));
    }
    // The try-on is pre-selected and in the single view.
    std::shared_ptr<FITTING> select(std::shared_ptr<FITTING> fitting) {
        listed->held.insert(fitting.get());
        data().set_selection(fitting);
        return fitting;
    }
    // The try-on is pre-selected and in a place of the four-frame view.
    std::shared_ptr<FITTING> place(std::shared_ptr<FITTING> fitting, int k) {
        listed->held.insert(fitting.get());
        data().sel4()[k] = fitting;
        return fitting;
    }

    // The user clicks the closing page's tab.
    void click_tab(int p = 4) {
        window->tabbook()->setCurrent(MAIN_WINDOW::tabitem_no(p), FALSE);
        window->on_tab(window->tabbook());
    }

    // ---- the page, driven as the toolkit drives it
    // Types the text into the field (replacing its text) and releases a key.
    void type(FX::FXTextField* field, const std::string& text) {
        field->setText(text.c_str());
        FX::FXEvent event{};
        event.type = FX::SEL_KEYRELEASE;
        event.code = 'a';
        page->handle(field, FXSEL(FX::SEL_KEYRELEASE, PAGE4::id_text), &event);
    }
    long command(FX::FXuint id) { return page->handle(nullptr, FXSEL(FX::SEL_COMMAND, id), nullptr); }
    static std::string text(const FX::FXTextField* field) { return field->getText().text(); }
    // Every text of the customer form and the order form.
    std::vector<std::string> form_texts() const {
        std::vector<FX::FXTextField*> fields{
            page->last_name(),     page->first_name(), page->knr(),         page->street(),
            page->street_number(), page->zip(),        page->town(),        page->tel(),
            page->eg_hersteller(), page->eg_produktnr(), page->eg_farbkode(), page->eg_measures(),
            page->eg_price(),      page->glass(),      page->surface(),     page->misc(),
            page->misc_price(),    page->assistant(),  page->glassl_price(), page->glassr_price(),
            page->f_sum()};
        for (const PAGE4::EYE_FIELDS* eye : {&page->right_eye(), &page->left_eye()})
            fields.insert(fields.end(), eye->begin(), eye->end());
        std::vector<std::string> texts;
        for (const FX::FXTextField* field : fields) texts.push_back(text(field));
        return texts;
    }

    // Consultant, surname and the frame's product number: the order is ready.
    void fill_order(const std::string& surname = "Muster") {
        type(page->assistant(), "Anna");
        type(page->last_name(), surname);
    }

    // The prompts requested from the sound output since the last clear.
    static std::vector<std::string> prompts_heard() { return SHELL_INSTALLATION::prompts_heard(); }
    static bool heard(const std::string& prompt) { return SHELL_INSTALLATION::was_heard(prompt); }

    GUI_INI settings_before;
    MYSQL_DB probe;
    std::unique_ptr<MAIN_WINDOW> window;
    PAGE4* page = nullptr;
    LISTED_PRE_SELECTION* listed = nullptr;
};
