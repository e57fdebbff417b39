#pragma once
// MAIN_WINDOW: the program's root object. `main` runs the program's whole
// life: the window gets its title and look, the database connection is
// opened, the tab book with its seven pages and the shared services are
// built, the window is shown and the toolkit's event loop runs; when the
// loop ends (the window was closed, or the closing page sent the
// application its quit message) the program is shut down: goodbye prompt,
// pages tidied up, open visit stored, connection closed.
//
// While the loop runs the main window moves between its pages: the user
// clicks a tab (`on_tab`, only into a page whose start condition holds), a
// page asks for another page (`goto_page`), or a new customer starts
// (`restart`). After each change it enables the tabs whose pages may be
// entered and shows the tab of the next step in the alert colour
// (`switch_lock_tabs`).
//
// The shell does not know the page classes: the program hands `main` one
// page maker per page number −1 to 5, and may hand it the connection
// maker, the try-on list maker and the collection-query maker (tests use
// the first to reach their own server). Tab item k of the tab book pairs
// with page k − 1; hidden tabs keep their place.
//
// Closing the window asks its target, the window itself, with SEL_CLOSE;
// the window answers by ending the event loop instead of letting the
// toolkit delete it, so the shutdown runs on a live window and `main`
// deletes it afterwards.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "settings/gui_dictionary.h"
#include "settings/single_fox_application.h"
#include "shell/audio_helper.h"
#include "shell/fox_handlers.h"
#include "shell/page_data.h"

class CAT_FACTORY;
class CUSTOMER_FACTORY;
class DB_OWNER;
class GLASSES_FACTORY;
class MYSQL_DB;
class PAGE;
class RDBMS;

class MAIN_WINDOW final : public FOX_DISPATCH<FX::FXMainWindow>, public GUI_DICTIONARY, public SINGLE_FOX_APPLICATION {
public:
    using SINGLE_FOX_APPLICATION::app;

    static constexpr int first_page = -1;
    static constexpr int last_page = 5;
    static constexpr int page_count = last_page - first_page + 1;

    enum : FX::FXuint {
        // The tab book's message: a tab was selected.
        id_button = FX::FXMainWindow::ID_LAST + 1,
        // Reserved.
        id_audio_help = FX::FXMainWindow::ID_LAST + 2,
        // The window's message to itself: help queries and the close request.
        id_help = FX::FXMainWindow::ID_LAST + 3,
        id_last = FX::FXMainWindow::ID_LAST + 5,
    };
    // The application's quit message id: sent to the application, it ends
    // the event loop and so the program.
    static constexpr FX::FXuint id_quit = FX::FXApp::ID_QUIT;

    // Builds the page of one number as a child of the tab book.
    using PAGE_MAKER = std::function<PAGE*(FX::FXComposite* tabbook)>;
    // One maker per page number −1 to 5, at index number + 1.
    using PAGE_MAKERS = std::array<PAGE_MAKER, page_count>;
    // A new connection object, not yet logged in.
    using CONNECTION_MAKER = std::function<std::unique_ptr<MYSQL_DB>()>;
    // The collection queries on the open connection.
    using CAT_FACTORY_MAKER = std::function<std::shared_ptr<CAT_FACTORY>(RDBMS& db)>;

    struct PARTS {
        PAGE_MAKERS pages;
        // None: a plain MYSQL_DB.
        CONNECTION_MAKER connection;
        // None: the session data's pre-selection never holds a try-on.
        PAGE_DATA::PRE_SELECTION_MAKER pre_selection;
        // None: the session data has no collection queries.
        CAT_FACTORY_MAKER cat_factory;
    };

    // The program's whole life; answers the exit code (0). The toolkit
    // application and the settings object must be made (their scopes open).
    static int main(PARTS parts);

    // ---- the steps of `main`, in this order (tests call them one by one)
    // Title, normal font, window, tool tip, background, prompt player.
    explicit MAIN_WINDOW(PARTS parts);
    // Closes the session data, releases the services and the connection,
    // and gives the application its normal font back.
    ~MAIN_WINDOW() override;
    // A new connection that has tried to log in with the settings' host,
    // user, password and database; it plays "00_wait.wav" while it waits.
    MYSQL_DB& new_db();
    // The connection-failure box; the window is never shown.
    void stop_with_error_msg();
    // Tab book, tabs, pages, session data with its services, intro prompt,
    // text help of the prompts, status bar, handlers, window size.
    // Contracts "db_connected" and "audio_exists".
    void make_components();
    // Shows the window, starts the first customer on page 1 and runs the
    // event loop; then tidy_up.
    void activate();
    // Goodbye prompt; pages tidied up; an open visit ended (end_visit); a
    // wait until more than four seconds have passed since the shutdown
    // began; the connection closed.
    void tidy_up();

    // ---- handlers
    // The answer to a help query: the sender gets an empty help text.
    // Contract "not_void".
    long on_help(FX::FXObject* sender);
    // A tab was selected: its page is entered when its start condition
    // holds; otherwise the tab book goes back to the tab of the page shown.
    // Contracts "event_exists" and "sender_is_tabbook".
    long on_tab(FX::FXObject* sender);

    // ---- page switching
    // Enters page p (finish on the page shown, start on p). When p's start
    // condition does not hold, the nearest lower page whose condition holds
    // is entered instead. Asked for while a restart runs, the change is made
    // when the restart has ended. Contract "page_def".
    void goto_page(int p);
    // New customer: an open visit is ended (end_visit), every page remade,
    // page p started with 0 as the page before, tab states renewed (all
    // disabled for page 0). Contracts "page_def" and "waiting_for_customer".
    void restart(int p);
    // Enables the tabs whose pages may be entered and colours the next
    // step's tab; nothing before the pages are built.
    void switch_lock_tabs();
    // Disables every tab.
    void lock_all_tabs();
    // Ends the open visit under the wait cursor: the pages' waiting prompts
    // are given up, its row and the pre-selection's try-on hits are stored
    // (PAGE_DATA::remake). The
    // connection may wait for a lost server meanwhile, handling nothing; the
    // input given during the wait is refused afterwards, and when a
    // statement failed an error box says once that the visit could not be
    // stored, and why.
    void end_visit();
    // Handles the events there are now (painting, timers) and refuses the
    // user's input among them, which the toolkit would otherwise hand to
    // whatever is shown once it handles events again: for clicks and keys
    // given while the program handled none. The X server first carries out
    // the toolkit's requests, so that everything the user did until now has
    // arrived.
    static void refuse_input_given_meanwhile();
    // Lays the window out and paints what waits to be painted, now. A page
    // the program switched to is then seen at once: left to the event loop
    // it may wait for the next input, since the toolkit can block for input
    // with exposures of the new page still unpainted.
    void draw_now();

    int act_page() const { return act_page_; }
    void set_act_page(int p) { act_page_ = p; }
    bool is_session() const { return is_session_; }
    void set_session(bool open) { is_session_ = open; }
    // Keeps the text in the status line, which is never shown.
    void set_status(std::string_view text);
    std::string status_text() const;
    static int tabitem_no(int page) { return page + 1; }
    static int page_no(int tabitem) { return tabitem - 1; }

    // ---- parts
    // All seven pages are built.
    bool has_pages() const;
    // Contract "page_def".
    PAGE& page(int p) const;
    FX::FXTabBook* tabbook() const { return tabbook_; }
    // Contract "page_def".
    FX::FXTabItem* tab(int p) const;
    MYSQL_DB* db() const { return db_.get(); }
    AUDIO_HELPER& audio() { return audio_; }
    // The event loop of `activate` runs.
    bool is_event_loop_running() const { return is_event_loop_running_; }
    // The window's title as composed from the settings.
    static std::string composed_title();

private:
    static bool is_page_number(int p) { return first_page <= p && p <= last_page; }
    void require_page_def(int p, const char* where_and_tag) const;
    // Tab item and page of one number.
    void make_tab_and_page(int p, const std::string& caption, const std::string& tip, FX::FXuint options);
    // The page to enter for p: p, or the nearest lower one whose start
    // condition holds.
    int enterable_at_or_below(int p) const;
    void enter(int p);
    long on_close();

    PARTS parts_;
    FX::FXFont* previous_normal_font_ = nullptr;
    std::unique_ptr<FX::FXToolTip> tool_tip_;
    AUDIO_HELPER audio_;
    std::unique_ptr<MYSQL_DB> db_;
    std::optional<PAGE_DATA_SCOPE> session_data_;
    std::unique_ptr<GLASSES_FACTORY> factory_;
    std::shared_ptr<CAT_FACTORY> cat_factory_;
    std::unique_ptr<CUSTOMER_FACTORY> cust_factory_;
    std::unique_ptr<DB_OWNER> owner_;
    FX::FXTabBook* tabbook_ = nullptr;
    std::array<FX::FXTabItem*, page_count> tabs_{};
    std::array<PAGE*, page_count> pages_{};
    FX::FXStatusBar* statusbar_ = nullptr;
    FX::FXStatusLine* status_ = nullptr;
    bool is_session_ = false;
    int act_page_ = 0;
    bool is_event_loop_running_ = false;
    bool is_restarting_ = false;
    std::optional<int> deferred_page_;
};
