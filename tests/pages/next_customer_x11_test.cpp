// The change to the next customer as a person at the screen sees it: the
// intro page with the portrait page of a customer just served, the intro
// tab clicked, on either screen of a shop.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "end_to_end/gui_driver.h"
#include "imaging/image_in_fox.h"
#include "portrait_page.h"
#include "shell/fittings_pre_selection.h"
#include "shell/page0.h"
#include "shop_screens.h"
#include "support/sound_start_watch.h"
#include "tryon/fittings/fitting_virtual.h"
#include "tryon/records/ext_glasses.h"
#include "support/x_screen.h"

namespace {

const auto* const installation = testing::AddGlobalTestEnvironment(new PORTRAIT_INSTALLATION);

class NextCustomerTest : public PORTRAIT_PAGE_TEST {
protected:
    // The window with the intro page and the portrait page, the size of the
    // shop's window, a new customer started on the portrait page.
    void open_with_intro(const SHOP_WINDOW& shop, MAIN_WINDOW::PARTS parts = {}) {
        for (int p = MAIN_WINDOW::first_page; p <= MAIN_WINDOW::last_page; ++p) {
            parts.pages[p - MAIN_WINDOW::first_page] = [this, p](FX::FXComposite* tabbook) -> PAGE* {
                if (p == 0) return intro = new PAGE0(tabbook);
                if (p == 1) return page = new PAGE1(tabbook);
                return new STAND_IN_PAGE(tabbook, p);
            };
        }
        window = built_window(std::move(parts));
        window->create();
        window->resize(shop.width, shop.height);
        window->show();
        window->restart(1);
        settle();
    }
    // A customer's portrait with both pupils marked and a sex chosen.
    void serve_a_customer() {
        PAGE::data().start_session();
        choose(picture_file("customer.bmp", PORTRAIT_INSTALLATION::portrait_size, PORTRAIT_INSTALLATION::portrait_size));
        snapshot();
        settle();
        click(150, 200);
        click(250, 200);
        command(PAGE1::id_female);
        settle();
        ASSERT_EQ(page->click_count(), 2);
    }

    PAGE0* intro = nullptr;
};

// What the screen shows as a prompt starts.
struct SHOWN {
    bool portrait_canvas = false;
    bool instruction_box = false;
    bool intro_canvas = false;
    FX::FXColor intro_corner = 0;
};

}  // namespace

// The intro is spoken for some seconds, with nothing handled meanwhile:
// the screen must not keep the leaving customer's portrait with its
// crosses, nor the portrait page's instruction box with the next
// customer's text in the old box's size. While it is spoken, the intro
// page with its picture is on the screen, and the portrait page comes only
// after it.
TEST_F(NextCustomerTest, TheIntroIsSpokenOverTheIntroPageNotThePreviousCustomer) {
    X_SCREEN screen;
    ASSERT_TRUE(screen.is_open());
    for (const SHOP_WINDOW& shop : shop_windows) {
        SCOPED_TRACE(shop.screen);
        open_with_intro(shop);
        serve_a_customer();
        const FX::FXColor page_colour = GUI_CONST::const_().bg_color();
        const auto& picture = GUI_CONST::const_().intro_screen();
        ASSERT_NE(picture, nullptr);

        std::optional<SHOWN> shown_at_start;
        std::vector<std::pair<std::string, SHOWN>> started;
        const WAVE_OUTPUT::REQUEST_LOG to_file = wave_output::append_to_file(SHELL_INSTALLATION::audio_log());
        auto watch = std::make_shared<SOUND_START_WATCH>([&] {
            SHOWN now;
            now.portrait_canvas = screen.is_viewable(page->canvas()->id());
            now.instruction_box = screen.is_viewable(page->help_label()->getParent()->id());
            now.intro_canvas = screen.is_viewable(intro->canvas()->id());
            now.intro_corner = screen.pixel(screen.on_screen(intro->canvas()->id(), 1, 1));
            shown_at_start = now;
        });
        wave_output::use_output(std::make_shared<WAVE_OUTPUT>(watch, [&](const std::string& line) {
            to_file(line);
            if (!shown_at_start) return;
            started.emplace_back(line, *shown_at_start);
            shown_at_start.reset();
        }));

        window->tabbook()->setCurrent(MAIN_WINDOW::tabitem_no(0), TRUE);

        EXPECT_EQ(window->act_page(), 1) << "the portrait page after the intro";
        wave_output::use_output(nullptr);
        const auto intro_prompt = std::find_if(started.begin(), started.end(), [](const auto& entry) {
            return entry.first.find(std::string(PAGE0::wave_intro)) != std::string::npos;
        });
        ASSERT_NE(intro_prompt, started.end()) << "the intro was spoken";
        const SHOWN& during = intro_prompt->second;
        EXPECT_FALSE(during.portrait_canvas) << "the previous customer's portrait is off the screen";
        EXPECT_FALSE(during.instruction_box) << "the portrait page's instruction box is off the screen";
        EXPECT_TRUE(during.intro_canvas) << "the intro page is on the screen";
        // The picture is centred on the page colour; the canvas's corner lies
        // beside it when the picture is smaller than the page.
        if (picture->width() < intro->canvas()->getWidth() && picture->height() < intro->canvas()->getHeight()) {
            EXPECT_EQ(during.intro_corner, page_colour) << "the intro page is painted";
        }
        PAGE::data().wait_for_customer();
        window->hide();
        window.reset();
    }
}

namespace {

// The end of a visit with the database server gone: the visit row and the
// try-on counts of the frames the customer tried on are three statements.
// The change to the next customer waits for the server once (the retries
// of one statement; the others are not tried again), then tells in one
// German box that the visit could not be stored, and why; the next customer
// starts all the same. A click the impatient user made during the wait (on
// "weiblich", still on the screen) is refused: replayed, it would choose
// the next customer's sex.
TEST_F(NextCustomerTest, AServerLostAtTheEndOfAVisitIsWaitedForOnceAndToldOnce) {
    MAIN_WINDOW::PARTS parts;
    parts.connection = linked_server();
    FITTINGS_PRE_SELECTION* tried_on = nullptr;
    parts.pre_selection = [&tried_on] {
        auto list = std::make_unique<FITTINGS_PRE_SELECTION>();
        tried_on = list.get();
        return list;
    };
    open_with_intro(shop_windows[0], std::move(parts));
    serve_a_customer();
    for (const int id : {21, 22}) {
        auto frame = EXT_GLASSES::make(*window->db(), std::make_shared<IMAGE_IN_FOX>());
        frame->produkt().set_id(id);
        frame->zusatzinfo().set_id(id);
        tried_on->list().append(FITTING_VIRTUAL::make(frame));
    }
    settle();
    ASSERT_TRUE(page->female_radio()->isEnabled());
    ASSERT_TRUE(page->female_radio()->getCheck());

    MYSQL_DB& db = *window->db();
    stop_linked_server(db);
    int waits = 0;
    bool clicked = false;
    db.set_waiter([&](int) {
        ++waits;
        if (waits == 1) clicked = gui_driver::real_click(page->female_radio());
    });
    const int failed_before = db.failed_statements();
    window->tabbook()->setCurrent(MAIN_WINDOW::tabitem_no(0), TRUE);
    gui_driver::settle();

    EXPECT_EQ(window->act_page(), 1) << "the next customer's portrait page";
    EXPECT_TRUE(PAGE::data().is_waiting_for_customer());
    EXPECT_EQ(db.failed_statements() - failed_before, 3) << "the visit row and two try-on counts";
    EXPECT_EQ(waits, RDBMS::max_retries + 1) << "the retries of one statement";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const RECORDED_DIALOGS::MESSAGE& box = dialogs.messages[0];
    EXPECT_EQ(box.kind, DIALOGS::KIND::error);
    EXPECT_EQ(box.caption, "Fehler");
    const std::string lead = "Der Besuch konnte nicht gespeichert werden: ";
    EXPECT_EQ(box.text.substr(0, lead.size()), lead) << box.text;
    const std::string why = box.text.substr(std::min(box.text.size(), lead.size()));
    EXPECT_TRUE(why.rfind("Der Datenbankserver ist nicht erreichbar.\n", 0) == 0 ||
                why.rfind("Die Verbindung zur Datenbank ist unterbrochen.\n", 0) == 0)
        << box.text;
    ASSERT_TRUE(clicked) << "xdotool clicked during the wait";
    EXPECT_FALSE(page->female_radio()->getCheck()) << "the click during the wait was not replayed";
    EXPECT_EQ(page->sex(), 0);
}

}  // namespace
