/*
 * Keeps the state of the current customer's visit and turns it into a visit row when the visit
 * ends. A scope object creates and deletes the single instance, and the setters then hand in
 * services that it borrows. Whether a visit is open is not stored here but read from and written
 * to the main window's session flag, while start time and counts live in the object. Ending a
 * visit runs in a fixed order: the row is built from the counts and stored, the flag is cleared,
 * and only then are the pre-selection and the seen ids reset. The price functions gather trade,
 * tax and margin and pass them to static rules that depend on their arguments alone.
 */
#include "shell/page_data.h"

#include <algorithm>
#include <ctime>

#include <fx.h>

#include "catalogue/cat_factory.h"
#include "catalogue/glasses_factory.h"
#include "database/db_one_wait.h"
#include "imaging/icon_in_fox.h"
#include "imaging/proc_image.h"
#include "records/customer_factory.h"
#include "records/kunde.h"
#include "settings/contract.h"
#include "shell/db_owner.h"
#include "shell/main_window.h"
#include "tryon/records/ext_portrait.h"

namespace {

// Owned by the open PAGE_DATA_SCOPE. The destructor of PAGE_DATA is private, so the befriended
// scope has to delete it.
PAGE_DATA* the_session_data = nullptr;

// The pre-selection of a program that has no try-on list.
class EMPTY_PRE_SELECTION final : public PRE_SELECTION {
public:
    int count() const override { return 0; }
    // With this list PAGE_DATA::update empties place 0 whenever it is occupied, because no try-on
    // is ever found here.
    bool has(const FITTING&) const override { return false; }
    void remake() override {}
};

}  // namespace

// Defined here so that the class it makes can stay local to this file.
std::unique_ptr<PRE_SELECTION> PRE_SELECTION::empty() { return std::make_unique<EMPTY_PRE_SELECTION>(); }

// ---- the frames seen

void PAGE_DATA::SEEN_MODELS::extend(int id) {
    // Looking at 7, 3 and 7 again leaves 7, 3 and a count of 2, which is the number the visit row
    // reports.
    if (!has(id)) ids_.push_back(id);
}

bool PAGE_DATA::SEEN_MODELS::has(int id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }

// ---- the one object of the run

PAGE_DATA_SCOPE::PAGE_DATA_SCOPE(PAGE_DATA::PRE_SELECTION_MAKER pre_selection) {
    require(the_session_data == nullptr, "PAGE_DATA_SCOPE.make: first");
    // The maker runs before the pointer is assigned, so it must not call PAGE_DATA::current. If it
    // throws, the pointer stays null and another scope can still be opened.
    the_session_data = new PAGE_DATA(pre_selection ? pre_selection() : PRE_SELECTION::empty());
}

PAGE_DATA_SCOPE::~PAGE_DATA_SCOPE() {
    delete the_session_data;
    // Clearing the pointer lets a later scope pass the "first" contract.
    the_session_data = nullptr;
}

PAGE_DATA& PAGE_DATA::current() {
    require(the_session_data != nullptr, "PAGE_DATA.current: made");
    return *the_session_data;
}

bool PAGE_DATA::is_made() { return the_session_data != nullptr; }

// Members are initialised in the order of their declaration, so time_ must stay declared before
// start_of_session_, which copies it. Both therefore start from the same reading.
PAGE_DATA::PAGE_DATA(std::unique_ptr<PRE_SELECTION> pre_selection)
    : pre_selection_(std::move(pre_selection)),
      time_(CLOCK::current().now()),
      start_of_session_(time_),
      start_of_session_time_of_day_(time_of_day_now()) {
    require(pre_selection_ != nullptr, "PAGE_DATA.make: pre_selection_exists");
}

PAGE_DATA::~PAGE_DATA() = default;

// ---- wiring

void PAGE_DATA::set_main_window(MAIN_WINDOW* window) {
    require(window != nullptr, "PAGE_DATA.set_main_window: main_exists");
    main_window_ = window;
}

void PAGE_DATA::set_factory(GLASSES_FACTORY* factory) {
    require(factory != nullptr, "PAGE_DATA.set_factory: factory_exists");
    factory_ = factory;
    // Must follow the assignment, since the call requires factory_ to be set.
    make_special_prototype_for_bildchen();
}

void PAGE_DATA::set_cat_factory(CAT_FACTORY* factory) {
    require(factory != nullptr, "PAGE_DATA.set_cat_factory: factory_exists");
    cat_fac_ = factory;
}

void PAGE_DATA::set_cust_factory(CUSTOMER_FACTORY* factory) {
    require(factory != nullptr, "PAGE_DATA.set_cust_factory: factory_exists");
    cust_fac_ = factory;
}

void PAGE_DATA::set_owner(DB_OWNER* owner) {
    require(owner != nullptr, "PAGE_DATA.set_owner: owner_exists");
    db_owner_ = owner;
}

void PAGE_DATA::make_special_prototype_for_bildchen() {
    require(factory_ != nullptr, "PAGE_DATA.make_special_prototype_for_bildchen: factory_exists");
    factory_->set_bildchen_prototype(std::make_shared<ICON_IN_FOX>());
}

RDBMS* PAGE_DATA::database() const { return factory_ ? &factory_->brillen() : nullptr; }

void PAGE_DATA::change_db(RDBMS* database) {
    require(database != nullptr, "PAGE_DATA.change_db: db_non_void");
    // Services not wired yet are skipped. One that is set later keeps the connection it brings
    // along.
    if (factory_) factory_->change_db(*database);
    if (cat_fac_) cat_fac_->change_db(*database);
    if (cust_fac_) cust_fac_->change_db(*database);
}

// ---- portrait and customer

void PAGE_DATA::set_portrait(std::shared_ptr<EXT_PORTRAIT> portrait) {
    // The comparison matters when the portrait already held is handed in again: without it, its
    // pictures would be freed while it stays in use.
    if (portrait_ && portrait_ != portrait) portrait_->delete_images();
    portrait_ = std::move(portrait);
}

std::shared_ptr<KUNDE> PAGE_DATA::customer() const { return portrait_ ? portrait_->kunde() : nullptr; }

void PAGE_DATA::set_customer_data(std::shared_ptr<KUNDEN_RDBO> row) {
    if (const std::shared_ptr<KUNDE> kunde = customer()) kunde->set_stammdaten(std::move(row));
}

void PAGE_DATA::make_stammdaten() {
    require(cust_fac_ != nullptr, "PAGE_DATA.make_stammdaten: factory_exists");
    if (const std::shared_ptr<KUNDE> kunde = customer()) kunde->make_stammdaten(cust_fac_->brillen());
}

bool PAGE_DATA::is_test_portrait() const {
    if (!portrait_ || !portrait_->file_source_name()) return false;
    const std::optional<std::string>& test_portrait = default_portrait_file();
    return test_portrait && case_convention(*portrait_->file_source_name()) == case_convention(*test_portrait);
}

void PAGE_DATA::reduce_if_necessary(const FX::FXWindow* canvas, PROC_IMAGE* portrait) {
    require(canvas != nullptr, "PAGE_DATA.reduce_if_necessary: canvas_exists");
    require(portrait != nullptr, "PAGE_DATA.reduce_if_necessary: portrait_exists");
    const int canvas_width = std::max(1, canvas->getWidth());
    const int canvas_height = std::max(1, canvas->getHeight());
    // Leaving here also keeps the divisors below above 100.
    if (canvas_width <= 100 || canvas_height <= 100) return;
    const double ratio = std::max(static_cast<double>(portrait->width()) / canvas_width,
                                  static_cast<double>(portrait->height()) / canvas_height);
    // A portrait of 3000 by 2000 on a canvas of 800 by 600 has the ratios 3.75 and 3.33. The
    // larger gives the factor 1.5 / 3.75 = 0.4, so the portrait becomes 1200 by 800, and 1200 is
    // 1.5 times the canvas width.
    if (ratio > 1.5) portrait->scale(1.5 / ratio);
}

// ---- try-ons

void PAGE_DATA::set_selection(std::shared_ptr<FITTING> fitting) { sel4_[0] = std::move(fitting); }

int PAGE_DATA::sel4_count() const {
    return static_cast<int>(std::count_if(sel4_.begin() + 1, sel4_.end(), [](const auto& place) { return place != nullptr; }));
}

void PAGE_DATA::discard_items() {
    for (auto& place : sel4_) place.reset();
}

void PAGE_DATA::update() {
    // Call this after the pre-selection has changed. Places 1 to 4 are left alone even if their
    // try-ons are gone from the list.
    if (sel4_[0] && !pre_selection_->has(*sel4_[0])) sel4_[0].reset();
}

// ---- visit and clock

void PAGE_DATA::start_session() {
    require(main_window_ != nullptr, "PAGE_DATA.start_session: main_exists");
    set_start_of_session_now();
    main_window_->set_session(true);
}

void PAGE_DATA::wait_for_customer() {
    if (main_window_) main_window_->set_session(false);
}

// Having no main window counts as waiting, so the postcondition of remake also holds without one.
bool PAGE_DATA::is_waiting_for_customer() const { return main_window_ == nullptr || !main_window_->is_session(); }

void PAGE_DATA::set_time_to_now() { time_ = CLOCK::current().now(); }

void PAGE_DATA::set_start_of_session_now() {
    start_of_session_ = CLOCK::current().now();
    start_of_session_time_of_day_ = time_of_day_now();
}

int PAGE_DATA::seconds_passed() const {
    // The two readings are reduced to whole seconds before subtracting, so the result can differ
    // from the exact elapsed time by a fraction of a second.
    return static_cast<int>(CLOCK::whole_seconds(CLOCK::current().now()) - CLOCK::whole_seconds(time_));
}

PAGE_DATA::TIME_OF_DAY PAGE_DATA::time_of_day_now() {
    // The steady clock has no time of day, so the system clock is read here. Seconds and
    // milliseconds come from this one reading and so describe the same instant.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return TIME_OF_DAY{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(milliseconds)};
}

void PAGE_DATA::remake() {
    {
        // The visit row and the try-on counts wait for a lost server once.
        std::optional<DB_ONE_WAIT> one_wait;
        // The wait object needs a connection to refer to, so it is made only when there is one. It
        // lives to the end of this block and so spans both the row and the hits.
        if (RDBMS* db = database()) one_wait.emplace(*db);
        store_session_data();
        pre_selection_->remake();
    }
    // Must come after the row is stored, because new_visit_row counts these ids.
    seen_models_ = SEEN_MODELS{};
    require(is_waiting_for_customer(), "PAGE_DATA.remake: waiting_for_customer");
}

std::unique_ptr<B_BESUCHE> PAGE_DATA::new_visit_row(CLOCK_READING end) const {
    auto row = std::make_unique<B_BESUCHE>();
    row->set_brillen_aufgesetzt(seen_models_.count());
    // Fractions of a second are cut off before minutes are counted: a visit of 120.7 seconds is
    // passed on as 120.
    row->set_dauer_min(
        B_BESUCHE::minutes_begun(std::chrono::duration_cast<std::chrono::seconds>(end - start_of_session_)));
    const GUI_CONST_REPOS& settings = const_();
    row->set_instid(B_BESUCHE::installation_id(settings.instid(), GUI_CONST_REPOS::version, settings.licensee()));
    return row;
}

void PAGE_DATA::store_session_data() {
    // The new time stamp is also the end of the visit in the row, so it has to be set first.
    set_time_to_now();
    const std::unique_ptr<B_BESUCHE> row = new_visit_row(time_);
    // Kept separately because remake empties the list afterwards. The value is -1 until a first
    // visit has been stored.
    old_no_models_seen_ = seen_models_.count();
    // A connection that is gone cannot take the row; the visit ends all the same.
    if (factory_ && factory_->brillen().is_connected()) row->store(factory_->brillen());
    wait_for_customer();
}

// ---- catalogue order

void PAGE_DATA::set_start_order() {
    require(factory_ != nullptr, "PAGE_DATA.set_start_order: factory_exists");
    if (const_().is_stockfirst()) factory_->set_order_by_lager(true);
    else factory_->set_order_random(true);
}

void PAGE_DATA::set_default_order() {
    require(factory_ != nullptr, "PAGE_DATA.set_default_order: factory_exists");
    if (const_().is_stockfirst()) factory_->set_order_by_lager(true);
    else factory_->set_order_by_produktnr(true);
}

// ---- other state

bool PAGE_DATA::valid_page(int page) const {
    // False until the main window has its pages, so a page start that requires a valid previous
    // page fails before then.
    return main_window_ != nullptr && main_window_->has_pages() && MAIN_WINDOW::first_page <= page &&
           page <= MAIN_WINDOW::last_page;
}

// ---- prices and product identification

std::string PAGE_DATA::selling_price(const EXT_GLASSES* frame) const {
    require(frame != nullptr, "PAGE_DATA.selling_price: eg_exists");
    require(db_owner_ != nullptr, "PAGE_DATA.selling_price: owner_exists");
    return selling_price_for(*frame, db_owner_->is_optician(), const_().mwstsatz(), const_().margin());
}

std::string PAGE_DATA::selling_price_formatted(const EXT_GLASSES* frame) const {
    require(frame != nullptr, "PAGE_DATA.selling_price_formatted: eg_exists");
    require(db_owner_ != nullptr, "PAGE_DATA.selling_price_formatted: owner_exists");
    return formatted_price_for(*frame, db_owner_->is_optician(), const_().mwstsatz(), const_().margin(),
                               db_owner_->waehrung());
}

std::string PAGE_DATA::selling_price_for(const EXT_GLASSES& frame, bool is_optician, float mwst, float margin) {
    // A price of zero or below counts as no price.
    if (frame.preis_number() <= 0) return {};
    if (is_approximated(is_optician, margin)) return frame.preis_approx(mwst, margin).value_or("");
    return frame.preis_ohne_symbol();
}

std::string PAGE_DATA::formatted_price_for(const EXT_GLASSES& frame, bool is_optician, float mwst, float margin,
                                           const std::optional<std::string>& currency) {
    if (frame.preis_number() <= 0) return {};
    // The blank is added even without a currency. With "EUR" and a catalogue price of "120" the
    // text is "EUR 120 ", and without a currency it is " 120 ".
    std::string text = currency.value_or("") + " ";
    if (is_approximated(is_optician, margin)) text += word_approx() + frame.preis_approx(mwst, margin).value_or("");
    else text += frame.preis_ohne_symbol();
    return text + " ";
}

std::string PAGE_DATA::prod_id(const EXT_GLASSES* frame) {
    if (frame == nullptr) return {};
    // The dash stays when a part is missing: number "A12" without a colour code gives "A12-", and
    // a frame with neither gives "-".
    return frame->modell().produktnr_extern.value_or("") + "-" + frame->modell().farbkode.value_or("");
}
