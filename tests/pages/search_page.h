#pragma once
// The frame-search page in a main window on the throwaway server, for tests
// under a display, over a small seeded catalogue.
//
// SEARCH_INSTALLATION adds the frame-search page's prompts (WAVE files with
// text twins) to the portrait page's installation.
//
// The catalogue (seed_catalogue) holds, all with photographs and
// thumbnails unless said otherwise:
// - 30 general frames (ids 1 to 30) over the collections KL, SO and WI:
//   women's frames except every fourth, men's frames the odd ones, children's
//   frames every fifth; the four materials, five shapes and three frame
//   groups spread over them; dioptre ranges −2−m%4 … 1+m%4; the colours
//   "rot", "blau" and the 22-character "Dunkelblau-Transparent"; lens widths
//   48, 50 and 52; stock m % 5;
// - 20 colour variants (ids 101 to 120) of one model of WI, number "V20";
// - a frame R (201, SO, number "R1") with its variant 202, and two frames of
//   KL like R: 203 at the distance 0.0799 (thicker rim) and 204 at exactly
//   0.08 (lens width 66 against 50);
// - a model without photograph in the collection ZZ (300).
//
// SEARCH_PAGE_TEST builds the window with the frame-search page on tab 2
// (stand-ins elsewhere) and the program's try-on list as pre-selection,
// shows it at a size where the result list has 12 slots, starts a new
// customer on page 1 and offers the customer, the page changes and the
// user's presses in the result list as the toolkit delivers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../imaging/image_test_support.h"
#include "catalogue/cat_factory.h"
#include "database/mysql_db.h"
#include "imaging/image_help.h"
#include "pages/page2.h"
#include "pages/stand_in_page.h"
#include "portrait_page.h"
#include "records/kunde.h"
#include "shell/fittings_pre_selection.h"
#include "shell/page_data.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/fittings/fitting.h"
#include "tryon/records/ext_portrait.h"

class SEARCH_INSTALLATION : public PORTRAIT_INSTALLATION {
public:
    static std::vector<std::string> page_prompts() {
        return {"02_howto_search.wav",         "02_howto_proceed.wav",      "02_do_look_select.wav",
                "02_msg_nothing_found.wav",    "02_howto_show_similar.wav", "02_do_mark_1st_glasses.wav",
                "02_howto_start_search.wav",   "02_howto_getback_catalogue.wav", "02_msg_use_single_click.wav"};
    }
    void SetUp() override {
        for (const std::string& prompt : page_prompts()) {
            root().write("inst/German/audios/" + prompt, wave_fixture::as_string(wave_fixture::wave_of_seconds(0.2)));
            root().write("inst/German/audios/" + prompt.substr(0, prompt.size() - 4) + ".txt", "Text von " + prompt);
        }
        PORTRAIT_INSTALLATION::SetUp();
    }
};

namespace search_catalogue {

constexpr int general_frames = 30;
constexpr int first_variant = 101;
constexpr int variants = 20;
constexpr int frame_r = 201;
constexpr int variant_of_r = 202;
constexpr int similar_0799 = 203;
constexpr int similar_008 = 204;
constexpr int without_photo = 300;
inline const std::string long_colour = "Dunkelblau-Transparent";

struct MODEL {
    int id;
    int kollektion;
    std::string number;
    bool herren, damen, kinder;
    std::string material, gestalt, gruppe;
    int mindiop, maxdiop;
    std::string colour;
    double thickness, hue;
    int width, stock;
    bool photo = true;
};

inline std::vector<MODEL> models() {
    static const char* const materials[] = {"Metall", "Titan", "Kunststoff", "randlos"};
    static const char* const shapes[] = {"Oval", "Rechteck", "Pilot", "Katzenauge", "Brauen"};
    static const char* const colours[] = {"rot", "blau", "Dunkelblau-Transparent"};
    std::vector<MODEL> all;
    for (int m = 1; m <= general_frames; ++m) {
        const std::string gruppe = m % 6 == 0 ? "Halb" : m % 7 == 0 ? "Sonnen" : "Normal";
        all.push_back({m, 1 + m % 3, "G" + std::to_string(m), m % 2 == 1, m % 4 != 0, m % 5 == 0, materials[m % 4],
                       shapes[m % 5], gruppe, -2 - m % 4, 1 + m % 4, colours[m % 3], 1.0 + (m % 4) * 0.5,
                       m % 7 == 0 ? -1.0 : (m * 37 % 628) / 100.0, 48 + (m % 3) * 2, m % 5});
    }
    for (int v = 0; v < variants; ++v) {
        all.push_back({first_variant + v, 3, "V20", true, true, false, "Metall", "Oval", "Normal", -4, 4,
                       v % 2 ? "rot" : "blau", 2.0, 1.0, 50, 1});
    }
    all.push_back({frame_r, 2, "R1", true, true, false, "Titan", "Pilot", "Normal", -4, 4, "silber", 1.0, -1.0, 50, 2});
    all.push_back({variant_of_r, 2, "R1", true, true, false, "Titan", "Pilot", "Normal", -4, 4, "gold", 1.0, -1.0, 50, 2});
    all.push_back({similar_0799, 1, "S1", true, true, false, "Titan", "Pilot", "Normal", -4, 4, "gold", 1.1598, -1.0, 50,
                   2});
    all.push_back({similar_008, 1, "S2", true, true, false, "Titan", "Pilot", "Normal", -4, 4, "gold", 1.0, -1.0, 66, 2});
    all.push_back({without_photo, 4, "N1", true, true, false, "Metall", "Oval", "Normal", -4, 4, "rot", 1.0, 1.0, 50, 3,
                   false});
    return all;
}

inline std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "X'";
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out + "'";
}

// The statements that make the catalogue in empty tables; the product id of
// a frame is its model id.
inline std::vector<std::string> statements(const std::string& photo, const std::string& thumbnail) {
    std::vector<std::string> sql{
        "INSERT INTO hersteller (id, name, kurzname) VALUES (1, 'Acme Brillen', 'ACME'), (2, 'Optik Nord', 'NORD')",
        "INSERT INTO kollektion (id, hersteller_id, name, kurzname) VALUES (1, 2, 'Klassik', 'KL'), "
        "(2, 1, 'Sommer', 'SO'), (3, 1, 'Winter', 'WI'), (4, 2, 'Zuletzt', 'ZZ')"};
    std::string modell = "INSERT INTO modell (id, kollektion_id, produktnr_extern, farbkode, herren, damen, kinder, "
                         "material, gestalt, brillengruppe, mindiop, maxdiop) VALUES ";
    std::string produkt = "INSERT INTO produkt (id, modell_id, scheibenbreite, scheibenhoehe, anzahl_lager) VALUES ";
    std::string zusatz = "INSERT INTO zusatzinfo (modell_id, thickness, fg_hue, color) VALUES ";
    bool first = true;
    for (const MODEL& m : models()) {
        const std::string comma = first ? "" : ", ";
        first = false;
        const std::string id = std::to_string(m.id);
        modell += comma + "(" + id + ", " + std::to_string(m.kollektion) + ", '" + m.number + "', 'F" + id + "', " +
                  std::to_string(m.herren) + ", " + std::to_string(m.damen) + ", " + std::to_string(m.kinder) + ", '" +
                  m.material + "', '" + m.gestalt + "', '" + m.gruppe + "', " + std::to_string(m.mindiop) + ", " +
                  std::to_string(m.maxdiop) + ")";
        produkt += comma + "(" + id + ", " + id + ", " + std::to_string(m.width) + ", 30, " + std::to_string(m.stock) +
                   ")";
        zusatz += comma + "(" + id + ", " + std::to_string(m.thickness) + ", " + std::to_string(m.hue) + ", '" +
                  m.colour + "')";
    }
    sql.push_back(modell);
    sql.push_back(produkt);
    sql.push_back(zusatz);
    // The pictures go in once and are copied on the server.
    sql.push_back("UPDATE modell SET bild = " + hex(photo) + ", bildchen = " + hex(thumbnail) + " WHERE id = 1");
    std::string with_photo;
    for (const MODEL& m : models())
        if (m.photo && m.id != 1) with_photo += (with_photo.empty() ? "" : ", ") + std::to_string(m.id);
    sql.push_back("UPDATE modell AS m, (SELECT bild, bildchen FROM modell WHERE id = 1) AS p SET m.bild = p.bild, "
                  "m.bildchen = p.bildchen WHERE m.id IN (" + with_photo + ")");
    return sql;
}

// The product ids of the frames of a condition on a model.
inline std::set<int> ids(bool (*wanted)(const MODEL&)) {
    std::set<int> result;
    for (const MODEL& m : models())
        if (m.photo && wanted(m)) result.insert(m.id);
    return result;
}

}  // namespace search_catalogue

class SEARCH_PAGE_TEST : public PORTRAIT_PAGE_TEST {
protected:
    // The photograph of every frame, and its thumbnail.
    static constexpr int photo_width = 240;
    static constexpr int photo_height = 120;

    void SetUp() override {
        PORTRAIT_PAGE_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        empty_catalogue();
    }

    // The catalogue tables empty.
    void empty_catalogue() {
        test_db::create_tables({"hersteller", "kollektion", "modell", "produkt", "zusatzinfo", "bildarchiv", "produkt_suche"});
    }
    // The catalogue above, its thumbnails of the given size.
    void seed_catalogue(int thumbnail_width = 80, int thumbnail_height = 40) {
        MYSQL_DB db;
        db.login(test_db::socket_settings());
        ASSERT_TRUE(db.is_connected()) << db.error_msg();
        const std::string photo =
            image_test::fox_image(photo_width, photo_height, image_test::pattern)->to_string(IMAGE_HELP::bmp);
        const std::string thumbnail =
            image_test::fox_image(thumbnail_width, thumbnail_height, image_test::pattern)->to_string(IMAGE_HELP::bmp);
        for (const std::string& statement : search_catalogue::statements(photo, thumbnail)) {
            db.set_query(statement);
            db.execute();
            ASSERT_FALSE(db.has_error_occurred()) << statement.substr(0, 200) << ": " << db.error_msg();
        }
    }

    // The window with the frame-search page, shown so that its list has 12
    // slots, a new customer started on page 1.
    void open_search() {
        MAIN_WINDOW::PARTS parts;
        for (int p = MAIN_WINDOW::first_page; p <= MAIN_WINDOW::last_page; ++p) {
            parts.pages[p - MAIN_WINDOW::first_page] = [this, p](FX::FXComposite* tabbook) -> PAGE* {
                if (p == 2) return search = new PAGE2(tabbook);
                return new STAND_IN_PAGE(tabbook, p);
            };
        }
        parts.pre_selection = [] { return std::make_unique<FITTINGS_PRE_SELECTION>(); };
        parts.cat_factory = [](RDBMS& db) { return std::make_shared<CAT_FACTORY>(db); };
        window = built_window(std::move(parts));
        window->create();
        window->resize(window_width, window_height);
        window->show();
        window->restart(1);
        settle();
        window->layout();
    }

    // A portrait whose eyes are placed, with a customer of that sex, age and
    // dioptres; the portrait page's flag of a changed customer group set.
    KUNDE& customer(bool male, int age, int diop) {
        auto portrait = EXT_PORTRAIT::make_from_string(PORTRAIT_INSTALLATION::picture(400, 400), nullptr,
                                                       std::make_shared<IMAGE_IN_FOX>());
        const std::shared_ptr<PROC_PORTRAIT> analysis = portrait->proc_portrait();
        analysis->eye_x().put(120, 1);
        analysis->eye_y().put(200, 1);
        analysis->eye_x().put(280, 2);
        analysis->eye_y().put(200, 2);
        KUNDE& kunde = *portrait->kunde();
        kunde.set_maennlich(male);
        kunde.set_alter(age);
        kunde.set_diop(diop);
        PAGE::data().set_portrait(portrait);
        PAGE::data().set_start_order();
        PAGE::data().set_kgruppe_changed(true);
        return kunde;
    }

    // Enters the frame-search page from the page shown and lets the chore run.
    void enter_search() {
        window->goto_page(2);
        run_chores();
        // The prompts of entering have ended.
        clock.advance(seconds_span(10));
    }
    // Leaves it for page 1.
    void leave_search() { window->goto_page(1); }
    // Runs the event loop until the page's chore has run: the toolkit runs
    // chores only while it waits for events, so a marker chore queued behind
    // the page's ends the wait.
    void run_chores() {
        struct MARKER : FX::FXObject {
            long handle(FX::FXObject*, FX::FXSelector, void*) override {
                done = 1;
                return 1;
            }
            FX::FXuint done = 0;
        };
        FX::FXApp& app = SINGLE_FOX_APPLICATION::app();
        for (int round = 0; round < 5 && app.hasChore(search, FXSEL(FX::SEL_CHORE, PAGE2::id_idle)); ++round) {
            MARKER marker;
            app.addChore(&marker, FXSEL(FX::SEL_CHORE, 1));
            app.addTimeout(&marker, FXSEL(FX::SEL_TIMEOUT, 1), 5000);
            app.runUntil(marker.done);
            app.removeChore(&marker, FXSEL(FX::SEL_CHORE, 1));
            app.removeTimeout(&marker, FXSEL(FX::SEL_TIMEOUT, 1));
        }
        EXPECT_FALSE(app.hasChore(search, FXSEL(FX::SEL_CHORE, PAGE2::id_idle))) << "the page's chore ran";
        settle();
    }

    // ---- the user's actions
    long combo_pick(CHECKED_COMBO* combo, int item) {
        combo->combo()->setCurrentItem(item - 1, FALSE);
        return combo->combo()->handle(combo->combo(), FXSEL(FX::SEL_COMMAND, FX::FXComboBox::ID_LIST),
                                      reinterpret_cast<void*>(static_cast<FX::FXival>(item - 1)));
    }
    long slide() {
        FX::FXSlider* slider = search->thickness_sl()->sl();
        return slider->getTarget()->handle(slider, FXSEL(FX::SEL_COMMAND, slider->getSelector()), nullptr);
    }
    long turn(FX::FXuint id) { return search->handle(nullptr, FXSEL(FX::SEL_COMMAND, id), nullptr); }
    long list_event(FX::FXuint type, int x, int y) {
        FX::FXEvent event{};
        event.type = type;
        event.win_x = x;
        event.win_y = y;
        event.root_x = x + 300;
        event.root_y = y + 100;
        return search->handle(search->icon_list(), FXSEL(type, PAGE2::id_list), &event);
    }
    long enter_list() { return list_event(FX::SEL_ENTER, 5, 5); }
    // A point of the list on item k (from 1).
    FX::FXPoint point_of(int k) const {
        FX::FXIconList* list = search->icon_list();
        for (int y = 2; y < list->getHeight(); y += 4)
            for (int x = 2; x < list->getWidth(); x += 4)
                if (list->getItemAt(x, y) == k - 1) return FX::FXPoint(static_cast<FX::FXshort>(x), static_cast<FX::FXshort>(y));
        ADD_FAILURE() << "no point on item " << k;
        return FX::FXPoint(0, 0);
    }
    void press(int k) {
        const FX::FXPoint p = point_of(k);
        list_event(FX::SEL_LEFTBUTTONPRESS, p.x, p.y);
    }
    void release() { list_event(FX::SEL_LEFTBUTTONRELEASE, 1, 1); }
    void click(int k) {
        press(k);
        release();
    }
    void right_click(int k) {
        const FX::FXPoint p = point_of(k);
        list_event(FX::SEL_RIGHTBUTTONPRESS, p.x, p.y);
    }
    // A point of the list on no item.
    FX::FXPoint empty_point() const {
        FX::FXIconList* list = search->icon_list();
        return FX::FXPoint(static_cast<FX::FXshort>(list->getWidth() - 3), static_cast<FX::FXshort>(list->getHeight() - 3));
    }

    // ---- what the page shows
    std::vector<int> shown_ids() {
        std::vector<int> result;
        for (int i = 1; i <= search->models().count(); ++i) result.push_back(search->models().i_th(i)->id());
        return result;
    }
    std::vector<int> pre_selected_ids() {
        auto& pre = dynamic_cast<FITTINGS_PRE_SELECTION&>(PAGE::data().pre_selection()).list();
        std::vector<int> result;
        for (int i = 1; i <= pre.count(); ++i) result.push_back(pre.i_th(i)->id());
        return result;
    }
    FX::FXIconItem* first_item() const {
        return search->icon_list()->getNumItems() > 0 ? search->icon_list()->getItem(0) : nullptr;
    }
    std::string caption(int k) const { return search->icon_list()->getItemText(k - 1).text(); }
    bool selected(int k) const { return search->icon_list()->isItemSelected(k - 1) == TRUE; }
    GLASSES_FACTORY& factory() const { return *PAGE::data().factory(); }
    static std::vector<std::string> items(const CHECKED_COMBO* combo) {
        std::vector<std::string> texts;
        for (int i = 0; i < combo->combo()->getNumItems(); ++i) texts.push_back(combo->combo()->getItemText(i).text());
        return texts;
    }

    static constexpr int window_width = 1100;
    static constexpr int window_height = 400;

    PAGE2* search = nullptr;
};
