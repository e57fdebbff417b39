/*
 * Carries the program from the database login to the farewell wait, in one window whose tab book
 * holds seven pages numbered -1 to 5. Control passes from new_db to make_components, which needs a
 * live connection, and then to activate, which blocks in the event loop until the program ends. A
 * page change calls finish on the page left and then start on the page entered, whether a tab
 * click or goto_page asked for it. A restart ends the running visit, remakes the pages and starts
 * one of them afresh. The flag is_restarting_ keeps handlers that run during a restart from
 * changing the page underneath it.
 */
#include "shell/main_window.h"

#include "catalogue/glasses_factory.h"
#include "database/db_error_text.h"
#include "database/mysql_db.h"
#include "platform/acquisition.h"
#include "platform/clock.h"
#include "records/customer_factory.h"
#include "settings/contract.h"
#include "settings/debug_line.h"
#include "shell/camera_dialog.h"
#include "shell/db_owner.h"
#include "shell/dialogs.h"
#include "shell/page.h"

namespace {

constexpr std::string_view wave_intro = "00_intro.wav";
constexpr std::string_view wave_bye = "04_msg_bye.wav";
// The shutdown waits until more than this many seconds have passed.
constexpr int shutdown_seconds = 4;

// Page numbers go down to -1, so they are shifted by first_page to index the page and tab arrays.
// A number below first_page would wrap round to a huge index, which is why page and tab check the
// range first.
std::size_t slot(int p) { return static_cast<std::size_t>(p - MAIN_WINDOW::first_page); }

}  // namespace

// ---- the program's life

int MAIN_WINDOW::main(PARTS parts) {
    std::unique_ptr<MAIN_WINDOW> window = std::make_unique<MAIN_WINDOW>(std::move(parts));
    window->new_db();
    // A failed login shows up here as a state of the connection, not as a result of new_db.
    // Components are built only on the other branch, since make_components refuses to run without
    // a connection.
    if (window->db_->has_error_occurred()) {
        window->stop_with_error_msg();
    } else {
        window->make_components();
        window->activate();
    }
    return 0;
}

// The base class's constructor takes this result, so it runs before any member of the window is
// constructed and must draw on the settings, not on window state. When first_2words finds nothing,
// the title simply begins with the word from word_presents.
std::string MAIN_WINDOW::composed_title() {
    const GUI_CONST_REPOS& settings = const_();
    std::string title;
    if (const std::optional<std::string> words = first_2words(settings.licensee())) title = *words + " ";
    title += word_presents();
    // Appended piece by piece: " " + a temporary makes GCC 12 warn
    // -Wrestrict about an overlap that cannot happen.
    title += ' ';
    title += STRING_HELPER::contains(settings.host(), dot) ? internet_product_name() : product_name();
    title += ' ';
    title += GUI_CONST_REPOS::version;
    title += " on ";
    title += settings.host();
    title += " - ";
    title += GUI_CONST_REPOS::maker_notice;
    return title;
}

MAIN_WINDOW::MAIN_WINDOW(PARTS parts)
    : FOX_DISPATCH<FX::FXMainWindow>(&SINGLE_FOX_APPLICATION::app(), composed_title().c_str(), nullptr, nullptr,
                                     const_().decor_options()),
      parts_(std::move(parts)) {
    // The application deletes its normal font when it goes; the settings
    // object owns the one given here, so the old one is put back in the
    // destructor.
    previous_normal_font_ = app().getNormalFont();
    app().setNormalFont(&const_().text_font_default());
    tool_tip_ = std::make_unique<FX::FXToolTip>(&app(), FX::TOOLTIP_NORMAL, 100, 100);
    // The camera's dialog, where the device's own is not hidden, stands over this window.
    acquisition::use_dialog(std::make_shared<CAMERA_DIALOGS>(this));
    setBackColor(const_().bg_color());
}

// The order matters. The camera dialog and the text helper were given this window, so they are
// detached first. The session data goes before the factories and the owner, whose raw pointers
// make_components handed to the page data, and the connection goes after everything that was built
// on it.
MAIN_WINDOW::~MAIN_WINDOW() {
    acquisition::use_dialog(nullptr);
    AUDIO_HELPER::texthelp() = TEXT_HELPER{};
    session_data_.reset();
    owner_.reset();
    cust_factory_.reset();
    cat_factory_.reset();
    factory_.reset();
    db_.reset();
    tool_tip_.reset();
    app().setNormalFont(previous_normal_font_);
}

MYSQL_DB& MAIN_WINDOW::new_db() {
    const GUI_CONST_REPOS& settings = const_();
    // A connection maker in the parts takes precedence; without one a plain MYSQL_DB is made.
    // Paths, host and the waiting sound are set before login, so that they are in place when the
    // connection is opened.
    db_ = parts_.connection ? parts_.connection() : std::make_unique<MYSQL_DB>();
    db_->set_please_wait_msg([this] { audio_.play_wave_nostop(fn_audio(PAGE::wave_wait)); });
    db_->set_server_path(settings.server_path());
    db_->set_admin_program(settings.admin_name());
    db_->set_host(settings.host());
    db_->login(settings.userid(), settings.passw(), settings.database_name());
    return *db_;
}

void MAIN_WINDOW::stop_with_error_msg() {
    // On the normal path make_components creates the windows. That step is skipped here, so the
    // toolkit's resources must be created before a message box can be shown.
    app().create();
    DIALOGS::current().message(this, DIALOGS::KIND::warning, FX::MBOX_OK, product_title() + ": " + title_connecting(),
                               msg_no_connection_to() + " " + const_().host() + ". " + msg_check_connection());
    app().exit(0);
}

void MAIN_WINDOW::make_components() {
    require(db_ != nullptr && db_->is_connected(), "MAIN_WINDOW.make_components: db_connected");
    GUI_CONST_REPOS& settings = const_();
    session_data_.emplace(parts_.pre_selection);
    PAGE_DATA& data = PAGE_DATA::current();

    tabbook_ = new FX::FXTabBook(this, nullptr, 0, FX::FXuint{FX::TABBOOK_NORMAL} | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    tabbook_->setBackColor(settings.bg_color());

    // This page is made before the factories and the owner exist, so its maker cannot count on
    // finding them in the page data. The pages from 0 on are made after they are registered.
    make_tab_and_page(-1, tab_audio_help(), tip_audio_help(), FX::TAB_TOP_NORMAL);
    tabs_[slot(-1)]->setTextColor(settings.text_color_help());
    data.set_main_window(this);
    data.set_time_to_now();

    // With a remote host the program goes on while the greeting sounds; with a local one it waits
    // for the synchronous call, so pending drawing is sent to the display beforehand.
    if (db_->is_remote_host()) {
        audio_.play_wave_nostop(fn_audio(wave_intro));
    } else {
        app().flush(true);
        audio_.play_wave_sync(fn_audio(wave_intro));
    }

    factory_ = std::make_unique<GLASSES_FACTORY>(*db_);
    factory_->set_wichtig_lager(settings.is_stockonly());
    factory_->set_filiale(settings.outlet());
    factory_->set_wichtig_filiale(settings.is_outlet_only());
    data.set_factory(factory_.get());
    if (parts_.cat_factory) {
        cat_factory_ = parts_.cat_factory(*db_);
        data.set_cat_factory(cat_factory_.get());
    }
    cust_factory_ = std::make_unique<CUSTOMER_FACTORY>(*db_);
    data.set_cust_factory(cust_factory_.get());
    owner_ = std::make_unique<DB_OWNER>(*db_);
    data.set_owner(owner_.get());

    AUDIO_HELPER::set_texthelper([this](const std::string& text) {
        DIALOGS::current().message(this, DIALOGS::KIND::information, FX::MBOX_OK, title_audio_text_help(), text);
    });

    make_tab_and_page(0, tab_next_customer(), tip_next_customer(), FX::LAYOUT_FILL_X);
    make_tab_and_page(1, tab_photo(), tip_photo_without_glasses(), FX::LAYOUT_FILL_X);
    make_tab_and_page(2, tab_assortment(), tip_select_glasses(), FX::TAB_TOP_NORMAL);
    make_tab_and_page(3, tab_try_on(), tip_put_on_glasses(), FX::TAB_TOP_NORMAL);
    make_tab_and_page(4, tab_closing(), tip_order_glasses(), FX::TAB_TOP_NORMAL);
    // The tab is only hidden; its page is still made. has_pages and the loops over all pages rely
    // on no page being absent.
    if (settings.is_touchscreen()) tabs_[slot(4)]->hide();
    make_tab_and_page(5, tab_lenses(), tip_switch_program(), FX::TAB_TOP_NORMAL);
    if (!settings.is_switch_gc()) tabs_[slot(5)]->hide();

    statusbar_ = new FX::FXStatusBar(this, FX::LAYOUT_FILL_X);
    status_ = statusbar_->getStatusLine();
    statusbar_->setBackColor(settings.bg_color());
    // The bar stays out of sight, but its status line must exist: switch_lock_tabs requires it and
    // set_status writes to it.
    statusbar_->hide();

    handlers().add(FX::SEL_COMMAND, id_button, [this](FX::FXObject* sender, FX::FXSelector, void*) {
        return on_tab(sender);
    });
    tabbook_->setTarget(this);
    tabbook_->setSelector(id_button);
    handlers().add(FX::SEL_QUERY_HELP, id_help, [this](FX::FXObject* sender, FX::FXSelector, void*) {
        return on_help(sender);
    });
    // The window is its own target with id_help as its selector, so its close request arrives
    // under that id, just as help queries do.
    handlers().add(FX::SEL_CLOSE, id_help, [this](FX::FXObject*, FX::FXSelector, void*) { return on_close(); });
    setTarget(this);
    setSelector(id_help);

    // Creates the display resources of everything built so far. A widget added after this point
    // needs its own create call before it can be shown.
    app().create();

    const FX::FXWindow* screen = getRoot();
    // Unsupervised, the window takes the whole screen. Otherwise a screen of 1024 by 768 gives a
    // window of 1016 by 742.
    if (settings.is_unsupervised()) resize(screen->getWidth(), screen->getHeight());
    else resize(screen->getWidth() - 8, screen->getHeight() - 26);
    if constexpr (debug_switch::is_on("window_size")) position(380, 100, 640, 660);
}

void MAIN_WINDOW::make_tab_and_page(int p, const std::string& caption, const std::string& tip, FX::FXuint options) {
    GUI_CONST_REPOS& settings = const_();
    // A tab book pairs its children by order, a tab item followed by its contents. The tab must
    // therefore be made directly before the maker adds the page, or captions and pages would no
    // longer match.
    auto* tab = new FX::FXTabItem(tabbook_, caption.c_str(), nullptr, options);
    tab->setTipText(tip.c_str());
    tab->setBackColor(settings.highlight_color());
    tab->setFont(&settings.widget_font());
    tabs_[slot(p)] = tab;
    const PAGE_MAKER& maker = parts_.pages[slot(p)];
    require(static_cast<bool>(maker), "MAIN_WINDOW.make_components: page_maker_given");
    PAGE* made = maker(tabbook_);
    // Catches a maker placed at the wrong position in the parts: the page must report the same
    // number as the slot it is stored in.
    require(made != nullptr && made->page_no() == p, "MAIN_WINDOW.make_components: page_made");
    pages_[slot(p)] = made;
}

void MAIN_WINDOW::activate() {
    recalc();
    show();
    // The window is already shown, so that restart can draw page 1 while it handles waiting
    // events, before the main loop begins.
    restart(1);
    is_event_loop_running_ = true;
    app().run();
    is_event_loop_running_ = false;
    tidy_up();
}

void MAIN_WINDOW::tidy_up() {
    audio_.play_wave(fn_audio(wave_bye));
    if (has_pages()) {
        PAGE_DATA& data = PAGE_DATA::current();
        data.set_time_to_now();
        for (int p = first_page; p <= last_page; ++p) page(p).tidy_up();
        // A visit still open is ended while the connection stands; the disconnect comes last for
        // that reason.
        if (is_session_) end_visit();
        // Nothing is handled during the wait: show what was drawn.
        app().flush(true);
        while (data.seconds_passed() <= shutdown_seconds) CLOCK::current().sleep_for(CLOCK::slice);
    }
    if (db_ && db_->is_connected()) db_->disconnect();
}

// ---- handlers

long MAIN_WINDOW::on_help(FX::FXObject* sender) {
    require(sender != nullptr, "MAIN_WINDOW.on_help: not_void");
    // A help query that the window forwards from itself has no one to
    // answer: the window would take the text as its title.
    if (sender == this) return 1;
    FX::FXString no_help;
    // Answers with an empty text, which clears whatever help the sender was showing.
    sender->handle(this, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_SETSTRINGVALUE), &no_help);
    return 1;
}

long MAIN_WINDOW::on_close() {
    app().handle(this, FXSEL(FX::SEL_COMMAND, id_quit), nullptr);
    // A result of 1 tells FOX that the request is dealt with, so the toolkit does not close the
    // window by itself.
    return 1;
}

long MAIN_WINDOW::on_tab(FX::FXObject* sender) {
    require(sender != nullptr, "MAIN_WINDOW.on_tab: event_exists");
    raise();
    require(sender == tabbook_, "MAIN_WINDOW.on_tab: sender_is_tabbook");
    // The tab book has already moved to the clicked tab when this handler runs. That is why a
    // refused click has to set the current tab back.
    const int n = page_no(tabbook_->getCurrent());
    if (!is_restarting_ && is_page_number(n) && page(n).start_condition()) {
        FX::FXCursor* cursor = getDefaultCursor();
        setDefaultCursor(app().getWaitCursor());
        // Kept before finish and start run, so that both calls speak of the same page even if
        // act_page_ changes in between.
        const int left = act_page_;
        page(left).finish(n);
        page(n).start(left);
        setDefaultCursor(cursor);
    } else {
        // Refused, or a click that waited while a new customer was being
        // started: the tab book shows the page that is shown.
        tabbook_->setCurrent(tabitem_no(act_page_), FALSE);
    }
    // Finishing or starting a page can change which pages may be entered, so the locks are worked
    // out again. On page 0 the tabs stay locked as restart left them.
    if (act_page_ != 0 && !is_restarting_) switch_lock_tabs();
    return 1;
}

// ---- page switching

void MAIN_WINDOW::require_page_def(int p, const char* where_and_tag) const {
    require(has_pages() && is_page_number(p), where_and_tag);
}

int MAIN_WINDOW::enterable_at_or_below(int p) const {
    // If 4 and 3 refuse and 2 accepts, a request for 4 yields 2. The first page is returned
    // without being asked, so the search always ends.
    int q = p;
    while (q > first_page && !page(q).start_condition()) --q;
    return q;
}

void MAIN_WINDOW::goto_page(int p) {
    require_page_def(p, "MAIN_WINDOW.goto_page: page_def");
    if (is_restarting_) {
        // Only one request is kept: a later one replaces an earlier one, and restart follows it
        // once it is done.
        deferred_page_ = p;
        return;
    }
    if (p == act_page_) return;
    // A page that may not be entered (the frames of the try-on page were
    // dropped while the help tab was shown) would break its start: the
    // nearest lower page that may be entered is shown instead.
    const int q = enterable_at_or_below(p);
    if (q == act_page_) return;
    enter(q);
}

// Does not test the start condition; the caller must have done so. The tab is set with FALSE so
// that the tab book sends no command, which would run the change a second time through on_tab.
void MAIN_WINDOW::enter(int p) {
    const int left = act_page_;
    page(left).finish(p);
    page(p).start(left);
    tabbook_->setCurrent(tabitem_no(p), FALSE);
    draw_now();
}

void MAIN_WINDOW::restart(int p) {
    require_page_def(p, "MAIN_WINDOW.restart: page_def");
    // The former value is kept for nested calls: a restart within a restart leaves the flag set,
    // and only the outermost one clears it and follows the deferred page.
    const bool was_restarting = std::exchange(is_restarting_, true);
    if (is_session_) end_visit();
    for (int i = first_page; i <= last_page; ++i) page(i).remake();
    act_page_ = p;
    tabbook_->setCurrent(tabitem_no(p), FALSE);
    page(p).start(0);
    // Lets the new page be drawn. Handlers that run meanwhile cannot move
    // to another page: tab clicks are refused and page requests wait.
    app().runWhileEvents();
    switch_lock_tabs();
    // Comes after switch_lock_tabs, which would otherwise enable the tabs again.
    if (p == 0) lock_all_tabs();
    is_restarting_ = was_restarting;
    require(!is_session_, "MAIN_WINDOW.restart: waiting_for_customer");
    // The request is cleared before goto_page runs, so it cannot be followed twice.
    if (!is_restarting_ && deferred_page_) goto_page(*std::exchange(deferred_page_, std::nullopt));
}

void MAIN_WINDOW::end_visit() {
    // What the pages have still to say belongs to the visit that ends: none
    // of it plays while the events of the wait are handled or a box tells.
    for (PAGE* shown : pages_)
        if (shown) shown->stop_waiting_prompts();
    FX::FXCursor* cursor = getDefaultCursor();
    setDefaultCursor(app().getWaitCursor());
    // The wait cursor is seen before the connection may block.
    app().flush();
    // Only failures added by this visit count: 2 before and 3 after brings up the message, while 2
    // and 2 stays silent.
    const int failed_before = db_ ? db_->failed_statements() : 0;
    PAGE_DATA::current().remake();
    // Clicks and keys given while the connection blocked are dropped here, before the message box
    // opens, so that they cannot answer it or reach the next page.
    refuse_input_given_meanwhile();
    setDefaultCursor(cursor);
    if (db_ && db_->failed_statements() > failed_before)
        DIALOGS::current().message(this, DIALOGS::KIND::error, FX::MBOX_OK, word_error(),
                                   msg_visit_not_stored() + " " + db_error::for_user(*db_));
}

void MAIN_WINDOW::refuse_input_given_meanwhile() {
    FX::FXApp& application = app();
    // Waits until the display has processed all requests, so that input given up to now has
    // arrived and can be thrown away below.
    application.flush(true);
    // No window is the modal one: all input is refused.
    application.runModalWhileEvents(nullptr);
}

void MAIN_WINDOW::switch_lock_tabs() {
    if (!has_pages()) return;
    require(status_ != nullptr, "MAIN_WINDOW.invariant: status_exists");
    GUI_CONST_REPOS& settings = const_();
    // After the last page comes page 0, not the help page at -1.
    const int next = act_page_ + 1 > last_page ? 0 : act_page_ + 1;
    for (int i = first_page; i <= last_page; ++i) {
        FX::FXTabItem* tab_i = tab(i);
        if (page(i).start_condition()) {
            tab_i->enable();
            // While they can be entered, tabs -1 and 1 keep the colour they have; tab 1 is thus
            // not highlighted even when it is next.
            if (i != -1 && i != 1) tab_i->setTextColor(i == next ? settings.text_color_alert() : settings.text_color());
            // When page 3 is shown and page 4 can be entered, both neighbours are highlighted. Tab
            // 2 was coloured earlier in this loop, so this overrides it.
            if (i == 4 && next == 4) tab(2)->setTextColor(settings.text_color_alert());
        } else {
            tab_i->disable();
            tab_i->setTextColor(settings.text_color());
        }
    }
}

void MAIN_WINDOW::draw_now() {
    // The layout is settled first, so that the repaint, which does not wait for the event loop,
    // draws the widgets in their final places.
    layout();
    app().repaint();
}

void MAIN_WINDOW::lock_all_tabs() {
    for (FX::FXTabItem* tab_i : tabs_) {
        if (tab_i) tab_i->disable();
    }
}

void MAIN_WINDOW::set_status(std::string_view text) {
    // The view need not end in a null character, so it is copied into a string first. Before the
    // status line exists the text is dropped.
    if (status_) status_->setNormalText(std::string(text).c_str());
}

std::string MAIN_WINDOW::status_text() const { return status_ ? status_->getNormalText().text() : std::string(); }

// ---- parts

bool MAIN_WINDOW::has_pages() const {
    // Stays false until the last page is made, so page and tab fail while make_components is still
    // building; that is why it reaches into tabs_ directly.
    for (PAGE* made : pages_) {
        if (made == nullptr) return false;
    }
    return true;
}

PAGE& MAIN_WINDOW::page(int p) const {
    require_page_def(p, "MAIN_WINDOW.page: page_def");
    return *pages_[slot(p)];
}

FX::FXTabItem* MAIN_WINDOW::tab(int p) const {
    require_page_def(p, "MAIN_WINDOW.tab: page_def");
    return tabs_[slot(p)];
}
