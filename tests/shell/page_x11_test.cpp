// The page base on a display: the page frame and its left column, the
// one-shot timers (one callback per request, none after the page is gone),
// the prompt history per customer, the visit count, the wait cursor and the
// contracts of the protocol.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "shell/audio_history.h"
#include "shell/page_data.h"
#include "support/broken_contract.h"
#include "support/shell_installation.h"
#include "test_pages.h"

namespace {

// Handed over to GoogleTest, which deletes it at the end; the set-up runs before any test of this
// program.
const auto* const installation = testing::AddGlobalTestEnvironment(new SHELL_INSTALLATION);

GUI_CONST_REPOS& settings() { return GUI_CONST::const_(); }

// Handles the toolkit's events until the condition holds or the deadline
// (real time) has passed; answers the condition.
bool events_until(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    // Taken from the real clock, because the toolkit's timers run on it and do not follow the
    // clock that the tests set by hand.
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition() && std::chrono::steady_clock::now() < end) {
        SINGLE_FOX_APPLICATION::app().runWhileEvents();
        // The short sleep keeps the loop from using a whole processor while it waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The condition is asked once more after the loop, so it should have no side effects.
    return condition();
}

// Pages made alone, in a window of their own.
class PageAloneTest : public SHELL_TEST {
protected:
    TEST_PAGE* page(FX::FXuint left_options = FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y, int left_width = 0) {
        // The window owns the page. A test may also delete it earlier, since a FOX widget takes
        // itself out of its parent.
        return new TEST_PAGE(&top, 2, log, left_options, left_width);
    }

    FX::FXMainWindow top{&SINGLE_FOX_APPLICATION::app(), "pages", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 600, 400};
    std::vector<std::string> log;
};

}  // namespace

TEST_F(PageAloneTest, FrameWithALeftColumnOfItsWidth) {
    struct CASE {
        int given, width;
    };
    // A width of 0 or less stands for the default of 180; from 1 on the given width holds.
    for (const CASE& c : {CASE{0, 180}, {-3, 180}, {1, 1}, {240, 240}}) {
        TEST_PAGE* made = page(FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y, c.given);
        // Widths are only known after the widgets have been realised and laid out, so both calls
        // must come before the checks.
        SINGLE_FOX_APPLICATION::app().create();
        top.layout();
        EXPECT_EQ(made->left_frame()->getWidth(), c.width) << c.given;
        EXPECT_EQ(made->left_frame()->getParent(), made);
        EXPECT_EQ(made->left_frame()->getBackColor(), settings().bg_color());
        EXPECT_EQ(made->getBackColor(), settings().bg_color());
        EXPECT_EQ(made->getHSpacing(), 0);
        EXPECT_EQ(made->getLayoutHints() & (FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y),
                  static_cast<FX::FXuint>(FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y));
        // The page is its own target with id_send.
        EXPECT_EQ(made->getTarget(), made);
        EXPECT_EQ(made->getSelector(), static_cast<FX::FXSelector>(PAGE::id_send));
        // Removed before the next round, so that each page has the window to itself.
        delete made;
    }
    EXPECT_EQ(broken_contract([&] { TEST_PAGE(nullptr, 2, log); }), "PAGE.make_page: parent_exists");
}

TEST_F(PageAloneTest, EveryTimerRequestCallsOnce) {
    TEST_PAGE* made = page();
    made->send_in_x_msec(5);
    // Asked for while the first request is still waiting. FOX moves a pending timeout with the
    // same target and message instead of adding a second one, so two calls arrive only if the page
    // keeps its requests apart.
    made->send_in_x_msec(5);
    EXPECT_TRUE(events_until([&] { return made->sends == 2; }, std::chrono::seconds(10)));
    // No third call comes.
    made->send_in_x_msec(1);
    EXPECT_TRUE(events_until([&] { return made->sends == 3; }, std::chrono::seconds(10)));
    // Waits out the full 50 milliseconds and expects the condition to stay false; a timer that
    // repeated every millisecond would show up by then.
    EXPECT_FALSE(events_until([&] { return made->sends > 3; }, std::chrono::milliseconds(50)));
    EXPECT_EQ(broken_contract([&] { made->send_in_x_msec(0); }), "PAGE.send_in_x_msec: is_future");
    EXPECT_EQ(broken_contract([&] { made->on_send(nullptr); }), "PAGE.on_send: not_void");
}

// The remaining page's timer is due later than that of the deleted page. Once it has fired, the
// other one would have been due as well, and its call would have gone to freed memory.
TEST_F(PageAloneTest, PendingTimersGoWithTheirPage) {
    TEST_PAGE* going = page();
    TEST_PAGE* staying = page();
    going->send_in_x_msec(1);
    staying->send_in_x_msec(5);
    delete going;
    EXPECT_TRUE(events_until([&] { return staying->sends == 1; }, std::chrono::seconds(10)));
}

TEST_F(PageAloneTest, PromptHistoryIsMadePerCustomerInTheSettingsMode) {
    const bool on_demand = settings().is_audio_on_demand();
    settings().set_audio_on_demand("true");
    TEST_PAGE* made = page();
    // The setting is already on, but the page answers from its history, which make_audios() has
    // yet to make.
    EXPECT_FALSE(made->is_audio_on_demand());  // no history yet
    EXPECT_EQ(made->audio_history(), nullptr);
    made->make_audios();
    EXPECT_TRUE(made->is_audio_on_demand());
    EXPECT_EQ(made->audio().history(), made->audio_history());
    EXPECT_EQ(made->audio_history()->count(), 0U);
    const auto first = made->audio_history();
    settings().set_audio_on_demand("false");
    // The mode is fixed when a history is made. A changed setting takes effect with the next
    // history and not in the current one.
    made->make_audios();
    EXPECT_NE(made->audio_history(), first);
    EXPECT_FALSE(made->is_audio_on_demand());
    settings().set_audio_on_demand(on_demand ? "true" : "false");
}

TEST_F(PageAloneTest, HelpTextAndTransmissionTime) {
    TEST_PAGE* made = page();
    EXPECT_EQ(made->help_text(), "");
    made->set_help_text("Hilfe");
    EXPECT_EQ(made->help_text(), "Hilfe");
    // A missing help text reads back as empty, so callers need not tell the two apart.
    made->set_help_text(std::nullopt);
    EXPECT_EQ(made->help_text(), "");
    EXPECT_EQ(made->transmission_time(), 0);
    made->set_transmission_time(7);
    EXPECT_EQ(made->transmission_time(), 7);
    EXPECT_EQ(made->label_width(), 10);
    EXPECT_EQ(broken_contract([&] { made->on_help(nullptr); }), "PAGE.on_help: not_void");
}

namespace {

class PageInWindowTest : public SHELL_TEST {
protected:
    // Skipping has to happen in SetUp(), where GoogleTest then leaves out the test body, which
    // would otherwise use a window that was never built.
    void SetUp() override {
        STUDIO_REQUIRE_TEST_DB();
        MAIN_WINDOW::PARTS parts;
        parts.pages = pages.makers();
        window = built_window(std::move(parts));
    }
    // TRUE asks the tab book to notify its target as well, as a user's click would. Without it the
    // tab would change but the window would not hear of it.
    void click(int p) { window->tabbook()->setCurrent(MAIN_WINDOW::tabitem_no(p), TRUE); }

    // Declared before the window and therefore destroyed after it.
    TEST_PAGES pages;
    std::unique_ptr<MAIN_WINDOW> window;
};

}  // namespace

TEST_F(PageInWindowTest, VisitCountRestartsWithEveryCustomer) {
    window->restart(1);
    EXPECT_EQ(pages[1].visit_count(), 1);
    EXPECT_EQ(pages[2].visit_count(), 0);
    // Page -1 counts its visits like the others. Coming back to page 1 is a new entry, which
    // raises its count to 2.
    click(-1);  // to the audio help and back
    window->goto_page(1);
    EXPECT_EQ(pages[1].visit_count(), 2);
    EXPECT_EQ(pages[-1].visit_count(), 1);
    // Set by hand to show that leaving the page clears the flag.
    pages[1].set_changed(true);
    click(2);
    EXPECT_FALSE(pages[1].changed());
    // The session's prompt history follows the page that is entered.
    EXPECT_EQ(PAGE_DATA::current().audio_files(), pages[2].audio_history());
    // The counts are cleared before page 1 is entered, so it ends at 1 while the others stand at
    // 0.
    window->restart(1);
    EXPECT_EQ(pages[1].visit_count(), 1);
    EXPECT_EQ(pages[-1].visit_count(), 0);
    EXPECT_EQ(pages[2].visit_count(), 0);
}

TEST_F(PageInWindowTest, WaitCursorAroundSlowWork) {
    FX::FXApp& app = SINGLE_FOX_APPLICATION::app();
    PAGE& page = pages[2];
    FX::FXCursor* other = app.getDefaultCursor(FX::DEF_CROSSHAIR_CURSOR);
    // A third cursor, neither the wait cursor nor the page's own, so that the change made by
    // end_on() can be seen.
    window->setDefaultCursor(other);
    page.end_on();  // without begin_on: the page's own cursor
    EXPECT_EQ(window->getDefaultCursor(), page.getDefaultCursor());
    EXPECT_EQ(page.saved_cursor(), page.getDefaultCursor());

    // Moves the clock away from the session's time, so the check below proves that begin_on() sets
    // it to now.
    clock.advance(std::chrono::seconds(3));
    page.begin_on();
    EXPECT_EQ(window->getDefaultCursor(), app.getWaitCursor());
    EXPECT_EQ(PAGE_DATA::current().time(), clock.now());
    // Calls do not nest: after two begin_on() a single end_on() brings the page's cursor back.
    page.begin_on();  // not counted
    page.end_on();
    EXPECT_EQ(window->getDefaultCursor(), page.getDefaultCursor());
}

TEST_F(PageInWindowTest, ProtocolContracts) {
    window->restart(1);
    // Makes page 3 refuse entry, which is the start condition checked two lines below.
    pages[3].enterable = false;
    EXPECT_EQ(broken_contract([&] { pages[2].start(6); }), "PAGE.start: valid_previous");
    EXPECT_EQ(broken_contract([&] { pages[3].start(1); }), "PAGE.start: start_condition");
    EXPECT_EQ(broken_contract([&] { pages[2].finish(-2); }), "PAGE.finish: valid_next");
    // The refused calls left the window on its page.
    EXPECT_EQ(window->act_page(), 1);
}
