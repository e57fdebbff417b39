// The main window on a display: its title, the connection failure, the tab
// book with its pages and hidden tabs, the window size, page switching by
// tab clicks (setCurrent with notification, as a click sends it), by
// program request and for a new customer, the tab states and the next-step
// colour, the help answer, and the program's whole life ended by closing
// the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "shell/db_owner.h"
#include "shell/page_data.h"
#include "support/broken_contract.h"
#include "support/shell_installation.h"
#include "test_pages.h"

namespace {

// The pointer is never read. Its initialiser hands the environment to googletest before the tests
// start, and googletest then owns and deletes it.
const auto* const installation = testing::AddGlobalTestEnvironment(new SHELL_INSTALLATION);

// The tests write to the same settings object that the window reads, so a change outlasts its test
// unless it is put back.
GUI_CONST_REPOS& settings() { return GUI_CONST::const_(); }

// Compares whole lines, so a caller has to give the complete entry, such as "sync 00_intro.wav 1".
bool heard_line(const std::string& line) {
    const std::vector<std::string> lines = SHELL_INSTALLATION::heard();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The pages are a member while the windows are locals of the test bodies. A window is therefore
// gone before the pages and their log are.
class MainWindowTest : public SHELL_TEST {
protected:
    void SetUp() override { STUDIO_REQUIRE_TEST_DB(); }

    std::unique_ptr<MAIN_WINDOW> window_with_pages() {
        MAIN_WINDOW::PARTS parts;
        parts.pages = pages.makers();
        return built_window(std::move(parts));
    }
    // The pages whose tabs show the alert colour.
    std::set<int> alert_tabs(const MAIN_WINDOW& window) const {
        std::set<int> alert;
        for (int p = MAIN_WINDOW::first_page; p <= MAIN_WINDOW::last_page; ++p) {
            if (window.tab(p)->getTextColor() == settings().text_color_alert()) alert.insert(p);
        }
        return alert;
    }
    std::set<int> enabled_tabs(const MAIN_WINDOW& window) const {
        std::set<int> enabled;
        for (int p = MAIN_WINDOW::first_page; p <= MAIN_WINDOW::last_page; ++p) {
            if (window.tab(p)->isEnabled()) enabled.insert(p);
        }
        return enabled;
    }
    // A click on the tab of page p.
    static void click(MAIN_WINDOW& window, int p) { window.tabbook()->setCurrent(MAIN_WINDOW::tabitem_no(p), TRUE); }

    TEST_PAGES pages;
};

using ConnectionFailureTest = SHELL_TEST;

// A setting changed for one test.
class SETTING_SCOPE {
public:
    using SETTER = void (GUI_INI::*)(const std::string&);
    // The earlier value is not read from the settings: the caller names the one to restore, which
    // must be the one the other tests expect. The setter is a member of GUI_INI and is called on
    // the settings object through the pointer.
    SETTING_SCOPE(SETTER setter, const std::string& value, const std::string& restore) : setter_(setter), restore_(restore) {
        (settings().*setter_)(value);
    }
    // Restoring in the destructor also covers a test that an ASSERT leaves early.
    ~SETTING_SCOPE() { (settings().*setter_)(restore_); }

private:
    SETTER setter_;
    std::string restore_;
};

}  // namespace

// Each case sets licensee and host and compares the whole title, so blanks count as well.
TEST(MainWindowTitle, ComposedFromBusinessHostVersionAndNotice) {
    const std::string tail = std::string(" 2.2 on ");
    const std::string notice = " - " + std::string(GUI_CONST_REPOS::maker_notice);
    struct CASE {
        std::string licensee, host, title;
    };
    // The cases cover the choices in the title. "GmbH" is dropped from the business name, and an
    // empty name leaves no leading blank. Host "localhost" or an empty one gives "Luxtora Morvek",
    // a host name or an IP address "Quenlid Morvek". With an empty host the tail's last blank
    // meets the notice's first one, so "on" is followed by two blanks before the dash.
    const CASE cases[] = {
        {"Optik Beispiel GmbH", "localhost", "Optik Beispiel präsentiert Luxtora Morvek" + tail + "localhost" + notice},
        {"Brillenhaus", "", "Brillenhaus präsentiert Luxtora Morvek" + tail + notice},
        {"", "localhost", "präsentiert Luxtora Morvek" + tail + "localhost" + notice},
        {"Optik Beispiel", "db.example.org", "Optik Beispiel präsentiert Quenlid Morvek" + tail + "db.example.org" + notice},
        {"Optik Beispiel", "192.168.1.7", "Optik Beispiel präsentiert Quenlid Morvek" + tail + "192.168.1.7" + notice},
    };
    // Kept to be written back after the loop. The loop uses EXPECT and not ASSERT, so a failing
    // case still reaches the two restoring lines.
    const std::string licensee = settings().licensee(), host = settings().host();
    for (const CASE& c : cases) {
        settings().set_licensee(c.licensee);
        settings().set_host(c.host);
        EXPECT_EQ(MAIN_WINDOW::composed_title(), c.title) << c.licensee << " / " << c.host;
    }
    settings().set_licensee(licensee);
    settings().set_host(host);
}

TEST_F(ConnectionFailureTest, NoServerShowsOneWarningAndEndsWithZero) {
    TEST_PAGES pages;
    MAIN_WINDOW::PARTS parts;
    parts.pages = pages.makers();
    parts.connection = no_server();
    // A failed connection still ends with exit code 0; the user learns of it only from the message
    // box checked below.
    EXPECT_EQ(MAIN_WINDOW::main(std::move(parts)), 0);
    ASSERT_EQ(dialogs.messages.size(), 1U);
    const RECORDED_DIALOGS::MESSAGE& box = dialogs.messages.front();
    EXPECT_EQ(box.kind, DIALOGS::KIND::warning);
    EXPECT_EQ(box.buttons, static_cast<FX::FXuint>(FX::MBOX_OK));
    EXPECT_EQ(box.caption, "Luxtora Morvek: Verbindungsaufbau");
    EXPECT_EQ(box.text, "Keine Verbindung zu localhost. Bitte Verbindung überprüfen!");
    EXPECT_TRUE(box.has_owner);
    // The failure comes before the pages: no maker was called, and the loop below finds no line
    // about the intro sound.
    EXPECT_FALSE(pages.any_made());
    for (const std::string& line : SHELL_INSTALLATION::heard()) EXPECT_EQ(line.find("00_intro"), std::string::npos) << line;
}

TEST_F(MainWindowTest, TabsPairWithPagesAndHiddenTabsKeepTheirPlaces) {
    // Set before the window is built, as the tabs are expected to be hidden from the start. Being
    // declared first, it is also restored only after the window is destroyed.
    SETTING_SCOPE touchscreen(&GUI_INI::set_touchscreen, "true", "false");
    auto window = window_with_pages();
    const std::map<int, std::string> captions = {{-1, "Audio-Hilfe"}, {0, "Nächster Kunde hier klicken"},
                                                 {1, "Aufnahme"},     {2, "Sortiment"},
                                                 {3, "Anprobe"},      {4, "Abschluß"},
                                                 {5, "Linsen"}};
    for (int p = MAIN_WINDOW::first_page; p <= MAIN_WINDOW::last_page; ++p) {
        // The tab book holds tab and page in turn, and its items count from 0 while the pages
        // count from -1. Page 2, for example, is item 3, with its tab at child 6 and its page at
        // child 7.
        const int item = MAIN_WINDOW::tabitem_no(p);
        EXPECT_EQ(item, p + 1);
        EXPECT_EQ(MAIN_WINDOW::page_no(item), p);
        EXPECT_EQ(window->tabbook()->childAtIndex(2 * item), window->tab(p)) << p;
        EXPECT_EQ(window->tabbook()->childAtIndex(2 * item + 1), &window->page(p)) << p;
        EXPECT_EQ(window->tab(p)->getText().text(), captions.at(p));
        EXPECT_EQ(window->page(p).page_no(), p);
    }
    EXPECT_EQ(window->tab(-1)->getTipText().text(), std::string("nächste Hilfe abrufen"));
    EXPECT_EQ(window->tab(-1)->getTextColor(), settings().text_color_help());
    EXPECT_FALSE(window->tab(4)->shown());  // touch screen
    EXPECT_FALSE(window->tab(5)->shown());  // no program switch
    for (int p : {-1, 0, 1, 2, 3}) EXPECT_TRUE(window->tab(p)->shown()) << p;

    // Tabs 4 and 5 are hidden but keep their place in the tab book, so selecting them still opens
    // their pages. The last log entry proves that page 4 was entered from page 5.
    window->restart(1);
    click(*window, 5);
    EXPECT_EQ(window->act_page(), 5);
    click(*window, 4);
    EXPECT_EQ(window->act_page(), 4);
    EXPECT_EQ(pages.log.back(), "start 4 from 5");
}

TEST_F(MainWindowTest, WindowIsTheScreenLessItsFrame) {
    auto window = window_with_pages();
    const FX::FXWindow* screen = window->getRoot();
    // On a root window of 1024 by 768, for example, this expects 1016 by 742, which leaves room
    // for the decorations checked below.
    EXPECT_EQ(window->getWidth(), screen->getWidth() - 8);
    EXPECT_EQ(window->getHeight(), screen->getHeight() - 26);
    EXPECT_EQ(window->getDecorations(), settings().decor_options());
    EXPECT_NE(window->getDecorations(), 0U);
    EXPECT_EQ(window->getTitle().text(), MAIN_WINDOW::composed_title());
}

TEST_F(MainWindowTest, RefusedTabReturnsToThePageShown) {
    auto window = window_with_pages();
    window->restart(1);
    // Taking the log also empties it. Without this the entries of the restart would still be there
    // and the check for an empty log would fail.
    pages.take_log();
    pages[3].enterable = false;
    click(*window, 3);
    EXPECT_EQ(window->act_page(), 1);
    // The click has already moved the tab book to tab 3, so a refusal has to set it back as well
    // as keep the page. Neither a finish nor a start may reach the pages.
    EXPECT_EQ(window->tabbook()->getCurrent(), MAIN_WINDOW::tabitem_no(1));
    EXPECT_TRUE(pages.log.empty());

    click(*window, 2);
    EXPECT_EQ(window->act_page(), 2);
    EXPECT_EQ(window->tabbook()->getCurrent(), MAIN_WINDOW::tabitem_no(2));
    // The old page is finished before the new one starts, and each is told the number of the
    // other.
    EXPECT_EQ(pages.take_log(), (std::vector<std::string>{"finish 1 to 2", "start 2 from 1"}));
    EXPECT_EQ(window->status_text(), "  ");
}

TEST_F(MainWindowTest, NextStepColourForEveryPage) {
    auto window = window_with_pages();
    window->restart(1);
    // Maps the page shown to the tabs that must be alerted. Page 3 has two next steps, back to 2
    // or on to 4, page 0 has none, and page 5 leads round to 0.
    const std::map<int, std::set<int>> expected = {{-1, {0}}, {0, {}}, {1, {2}}, {2, {3}}, {3, {2, 4}}, {4, {5}}, {5, {0}}};
    for (const auto& [act, alert] : expected) {
        // The page number is set directly, so switch_lock_tabs has to be called for the tabs to
        // follow it.
        window->set_act_page(act);
        window->switch_lock_tabs();
        EXPECT_EQ(alert_tabs(*window), alert) << "page shown " << act;
        EXPECT_EQ(window->tab(-1)->getTextColor(), settings().text_color_help()) << act;
        // Seven tabs are pages -1 to 5: with every page enterable, none is locked.
        EXPECT_EQ(enabled_tabs(*window).size(), 7U);
    }
    // On the try-on page with the closing page barred, no tab is alerted.
    pages[4].enterable = false;
    // Barring page 4 also takes the alert from tab 2, which had it above while page 4 was open.
    // The barred tab is disabled and has the ordinary text colour.
    window->set_act_page(3);
    window->switch_lock_tabs();
    EXPECT_EQ(alert_tabs(*window), std::set<int>{});
    EXPECT_FALSE(window->tab(4)->isEnabled());
    EXPECT_EQ(window->tab(4)->getTextColor(), settings().text_color());
}

TEST_F(MainWindowTest, RestartOnZeroLocksAllTabsAndOnOneFollowsTheConditions) {
    auto window = window_with_pages();
    pages[3].enterable = false;
    // Page 0 locks even the tabs whose pages could be entered; only page 3 is barred here.
    window->restart(0);
    EXPECT_EQ(window->act_page(), 0);
    EXPECT_TRUE(enabled_tabs(*window).empty());

    window->restart(1);
    EXPECT_EQ(window->act_page(), 1);
    EXPECT_EQ(window->tabbook()->getCurrent(), MAIN_WINDOW::tabitem_no(1));
    EXPECT_EQ(enabled_tabs(*window), (std::set<int>{-1, 0, 1, 2, 4, 5}));
    EXPECT_FALSE(window->is_session());
    // Every page remade, then the requested one started from 0.
    const std::vector<std::string> log = pages.take_log();
    // An ASSERT, because the iterators below step back eight entries from the end and would be
    // invalid on a shorter log.
    ASSERT_GE(log.size(), 8U);
    EXPECT_EQ(log.back(), "start 1 from 0");
    // The log also holds the first restart, so only its end is compared. The range from end - 8 up
    // to but not including end - 1 is the seven remakes, without the closing start entry.
    EXPECT_EQ(std::vector<std::string>(log.end() - 8, log.end() - 1),
              (std::vector<std::string>{"remake -1", "remake 0", "remake 1", "remake 2", "remake 3", "remake 4", "remake 5"}));
}

TEST_F(MainWindowTest, PageRequestsAndClicksDuringARestartWaitForItsEnd) {
    auto window = window_with_pages();
    window->restart(1);
    // The intro page moves on by itself while the restart still runs, and a
    // click waited meanwhile: the click is refused, the move waits until the
    // restart has ended.
    pages[0].on_start = [&] {
        // Both calls run inside restart(0), while page 0 is being started. The log below has no
        // entry for page 2, and "finish 0 to 1" comes only after "start 0 from 0".
        click(*window, 2);
        window->goto_page(1);
    };
    pages.take_log();
    window->restart(0);
    EXPECT_EQ(window->act_page(), 1);
    EXPECT_EQ(window->tabbook()->getCurrent(), MAIN_WINDOW::tabitem_no(1));
    EXPECT_EQ(enabled_tabs(*window).size(), 7U);
    EXPECT_EQ(pages.take_log(), (std::vector<std::string>{"remake -1", "remake 0", "remake 1", "remake 2", "remake 3",
                                                          "remake 4", "remake 5", "start 0 from 0", "finish 0 to 1",
                                                          "start 1 from 0"}));
}

TEST_F(MainWindowTest, GotoPageFallsBackToTheNearestEnterablePage) {
    auto window = window_with_pages();
    window->restart(1);
    // Page 3 is entered while it is still open and then left for the help tab, so that the way
    // back can be barred in between.
    click(*window, 3);
    click(*window, -1);
    pages.take_log();
    // Back from the help tab to the try-on page whose frames were dropped.
    pages[3].enterable = false;
    window->goto_page(3);
    EXPECT_EQ(window->act_page(), 2);
    EXPECT_EQ(window->tabbook()->getCurrent(), MAIN_WINDOW::tabitem_no(2));
    EXPECT_EQ(pages.take_log(), (std::vector<std::string>{"finish -1 to 2", "start 2 from -1"}));

    click(*window, -1);
    // Now 3 and 2 are both barred, so the request for 3 falls through to 1. The later request for
    // page 1, already shown, adds nothing to the log.
    pages[2].enterable = false;
    pages.take_log();
    window->goto_page(3);
    EXPECT_EQ(window->act_page(), 1);
    window->goto_page(1);
    EXPECT_EQ(pages.take_log(), (std::vector<std::string>{"finish -1 to 1", "start 1 from -1"}));
    // The valid pages are -1 to 5, so 6 and -2 are the first numbers outside at either end. The
    // helper answers the name of the contract that was broken.
    EXPECT_EQ(broken_contract([&] { window->goto_page(6); }), "MAIN_WINDOW.goto_page: page_def");
    EXPECT_EQ(broken_contract([&] { window->restart(-2); }), "MAIN_WINDOW.restart: page_def");
}

TEST_F(MainWindowTest, HelpQueryIsAnsweredWithAnEmptyText) {
    auto window = window_with_pages();
    // The window is the field's parent and deletes it with its other children, so the test must
    // not.
    auto* field = new FX::FXTextField(window.get(), 10);
    field->setText("alte Hilfe");
    EXPECT_EQ(window->handle(field, FXSEL(FX::SEL_QUERY_HELP, MAIN_WINDOW::id_help), nullptr), 1);
    EXPECT_EQ(field->getText().text(), std::string());
    const std::string title = window->getTitle().text();
    // Here the sender is the window itself. The empty answer meant for a text field must not wipe
    // its title.
    window->handle(window.get(), FXSEL(FX::SEL_QUERY_HELP, MAIN_WINDOW::id_help), nullptr);
    EXPECT_EQ(window->getTitle().text(), title);
    EXPECT_EQ(broken_contract([&] { window->on_help(nullptr); }), "MAIN_WINDOW.on_help: not_void");
}

namespace {

// A pre-selection that counts how often its hits were recorded.
class COUNTED_PRE_SELECTION final : public PRE_SELECTION {
public:
    // The counter belongs to the caller, so it can still be read after the program has ended and
    // its pre-selection is gone.
    explicit COUNTED_PRE_SELECTION(int& remakes) : remakes_(remakes) {}
    int count() const override { return 2; }
    bool has(const FITTING&) const override { return false; }
    void remake() override { ++remakes_; }

private:
    int& remakes_;
};

// A pre-selection of two frames whose try-on hits are written as the
// frames' counts are, one statement each on the session's connection; it
// counts the statements that failed.
class STORING_PRE_SELECTION final : public PRE_SELECTION {
public:
    explicit STORING_PRE_SELECTION(int& failed) : failed_(failed) {}
    int count() const override { return 2; }
    bool has(const FITTING&) const override { return false; }
    void remake() override {
        // Takes the connection from the current page data, so the remake has to run while that
        // data still exists.
        RDBMS& db = *PAGE_DATA::current().database();
        for (const char* id : {"1", "2"}) {
            db.set_query(std::string("UPDATE zusatzinfo SET hits=hits+1 WHERE id=") + id);
            db.execute();
            // A failed statement does not stop the loop, so with no server both updates are tried
            // and the count becomes 2.
            if (db.has_error_occurred()) ++failed_;
        }
    }

private:
    int& failed_;
};

// Closes the main window once its event loop runs, after the test's action.
class CLOSER final : public FX::FXObject {
public:
    explicit CLOSER(std::function<void(MAIN_WINDOW&)> action) : action_(std::move(action)) {}
    long handle(FX::FXObject*, FX::FXSelector, void*) override {
        // The page data may not exist yet when the timeout fires, so is_made is asked before
        // current.
        MAIN_WINDOW* window = PAGE_DATA::is_made() ? PAGE_DATA::current().main_window() : nullptr;
        if (window == nullptr || !window->is_event_loop_running()) {
            // A toolkit timeout fires once. Until the window exists and its event loop runs, the
            // closer has to arm itself again, or the program would never be closed and the test
            // would hang.
            arm();
            return 1;
        }
        action_(*window);
        window->close(TRUE);
        return 1;
    }
    void arm() { SINGLE_FOX_APPLICATION::app().addTimeout(this, FXSEL(FX::SEL_TIMEOUT, 1), 20); }

private:
    std::function<void(MAIN_WINDOW&)> action_;
};

// Runs the whole program through MAIN_WINDOW::main. The helpers for the visits log in on a
// connection of their own, so they work before the program starts and after it has ended.
class ProgramLifeTest : public MainWindowTest {
protected:
    // Runs the program with the test pages until the window is closed after
    // the action; answers main's exit code.
    // The connection and the pre-selection are the given ones, or one to
    // the throwaway server and a COUNTED_PRE_SELECTION.
    int run(const std::function<void(MAIN_WINDOW&)>& action, MAIN_WINDOW::CONNECTION_MAKER connection = {},
            PAGE_DATA::PRE_SELECTION_MAKER pre_selection = {}) {
        MAIN_WINDOW::PARTS parts;
        parts.pages = pages.makers();
        parts.connection = connection ? std::move(connection) : test_server();
        parts.pre_selection = pre_selection ? std::move(pre_selection) : [this] {
            return std::unique_ptr<PRE_SELECTION>(std::make_unique<COUNTED_PRE_SELECTION>(remakes));
        };
        // The toolkit keeps a pointer to the closer for its timeout, so the closer has to live
        // until main returns, as this local does.
        CLOSER closer([&](MAIN_WINDOW& window) {
            action(window);
            // Read after the action and just before the close, so the waiting time measured by the
            // tests leaves out what the action took.
            closed_at = clock.now();
        });
        // Armed beforehand because main returns only once the window has been closed.
        closer.arm();
        return MAIN_WINDOW::main(std::move(parts));
    }
    std::string visits() {
        MYSQL_DB db;
        db.login(test_db::socket_settings());
        db.set_query("SELECT COUNT(*) FROM besuche");
        // The count comes back as text, which is why the tests compare it with "0" and "1".
        return db.get_result()->item(1);
    }
    void clear_visits() {
        MYSQL_DB db;
        db.login(test_db::socket_settings());
        db.set_query("DELETE FROM besuche");
        db.execute();
    }

    int remakes = 0;
    CLOCK_READING closed_at;
};

}  // namespace

TEST_F(ProgramLifeTest, ClosedWithoutVisitWritesNothingAndWaitsPastFourSeconds) {
    clear_visits();
    // No session is started here, so there is no visit to store: the table stays empty and the
    // pre-selection is not remade.
    EXPECT_EQ(run([](MAIN_WINDOW& window) { EXPECT_EQ(window.act_page(), 1); }), 0);
    EXPECT_TRUE(heard_line("sync 00_intro.wav 1"));
    EXPECT_TRUE(heard_line("async 04_msg_bye.wav 1"));
    EXPECT_GT(CLOCK::seconds_between(closed_at, clock.now()), 4.0);
    EXPECT_EQ(visits(), "0");
    EXPECT_EQ(remakes, 0);
    // Every page was tidied up, in order.
    std::vector<std::string> tidied;
    for (const std::string& line : pages.log) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        if (line.rfind("tidy_up", 0) == 0) tidied.push_back(line);
    }
    EXPECT_EQ(tidied, (std::vector<std::string>{"tidy_up -1", "tidy_up 0", "tidy_up 1", "tidy_up 2", "tidy_up 3",
                                                "tidy_up 4", "tidy_up 5"}));
}

TEST_F(ProgramLifeTest, ClosedDuringAVisitWritesItOnceAndRecordsTheHitsOnce) {
    clear_visits();
    EXPECT_EQ(run([](MAIN_WINDOW&) {
                  // Starting the session is what turns the run into a visit; apart from that and
                  // the model seen, the run is like the one above.
                  PAGE_DATA::current().start_session();
                  PAGE_DATA::current().seen_models().extend(7);
              }),
              0);
    EXPECT_EQ(visits(), "1");
    EXPECT_EQ(remakes, 1);
    EXPECT_GT(CLOCK::seconds_between(closed_at, clock.now()), 4.0);
}

// Ended during a visit with the server gone: the visit row and the two
// try-on counts wait for it once, one German box says that the visit could
// not be stored, and why, and the program ends.
TEST_F(ProgramLifeTest, ClosedDuringAVisitWithTheServerGoneWaitsOnceAndSaysSo) {
    clear_visits();
    // Both counters are outside the program because they are read after it has ended.
    int waits = 0, failed_hits = 0;
    EXPECT_EQ(run(
                  [&waits](MAIN_WINDOW& window) {
                      PAGE_DATA::current().start_session();
                      // The server is stopped inside the running program, after a successful
                      // login, so the failure first shows when the visit is written at closing.
                      stop_linked_server(*window.db());
                      window.db()->set_waiter([&waits](int) { ++waits; });
                  },
                  linked_server(), [&failed_hits] { return std::make_unique<STORING_PRE_SELECTION>(failed_hits); }),
              0);
    EXPECT_EQ(failed_hits, 2);
    // The visit row and the two updates all fail, but only one of them may go through the retries.
    // If each waited for itself, the count would be three times as high.
    EXPECT_EQ(waits, RDBMS::max_retries + 1) << "the retries of one statement";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, DIALOGS::KIND::error);
    // Only the beginning is compared; the reason that follows it is left open.
    EXPECT_EQ(dialogs.messages[0].text.rfind("Der Besuch konnte nicht gespeichert werden: ", 0), 0u)
        << dialogs.messages[0].text;
    EXPECT_EQ(visits(), "0");
}
