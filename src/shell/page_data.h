#pragma once
// PAGE_DATA: the session data, the one object through which the main
// window and the consultation pages share state. It holds
// - the services wired in at start-up: the frame search, the collection
//   queries, the customer search, the owner profile and the main window;
// - the current customer's visit: the portrait with its customer, the
//   frames picked (the pre-selection), the try-ons of the single view
//   (place 0) and of the four-frame view (places 1 to 4), the frames looked
//   at and when the visit began;
// - small page-to-page state: the prompt history of the page started last
//   (the audio-help tab replays it), whether the customer group changed,
//   and the last activity time stamp.
// At the end of a visit it writes the visit row (table besuche); it also
// gives the selling price of a frame and its product identification.
//
// One object per run: PAGE_DATA_SCOPE makes it and deletes it (the main
// window opens one while it builds its pages; tests open a fresh one per
// test), and `current` answers it in between.
//
// Time comes from the process's steady clock (platform/clock.h): every
// elapsed time is a difference of two readings, so it counts the time that
// really passed, across midnight too. The start of the visit also keeps the
// local time of day, by which the try-on page names its print files.
//
// Ownership: the session data owns the pre-selection, the try-on places,
// the frames seen and the portrait it holds (replacing the portrait frees
// the old one's pictures). It refers to, and does not own, the factories,
// the owner profile, the main window and the prompt history (which belongs
// to its page).
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "records/besuche.h"
#include "settings/gui_dictionary.h"
#include "shell/pre_selection.h"

namespace FX {
class FXWindow;
}
class AUDIO_HISTORY;
class CAT_FACTORY;
class CUSTOMER_FACTORY;
class DB_OWNER;
class EXT_GLASSES;
class EXT_PORTRAIT;
class FITTING;
class GLASSES_FACTORY;
class KUNDE;
class KUNDEN_RDBO;
class MAIN_WINDOW;
class PROC_IMAGE;
class RDBMS;

class PAGE_DATA : public GUI_DICTIONARY {
public:
    // Places of the four-frame view; sel4 has the places 0 to multiple.
    static constexpr int multiple = 4;
    // A customer younger than this belongs to the customer group "Kinder".
    static constexpr int children_age = 12;
    // The largest enlargement of a photo.
    static constexpr double max_scale = 1.4;
    // Seconds between the reminders of a waiting prompt.
    static constexpr int max_user_wait_secs = 4;

    using SEL4 = std::array<std::shared_ptr<FITTING>, multiple + 1>;
    using PRE_SELECTION_MAKER = std::function<std::unique_ptr<PRE_SELECTION>()>;

    // A local time of day.
    struct TIME_OF_DAY {
        int hour = 0, minute = 0, second = 0, millisecond = 0;
    };

    // The ids of the frames looked at in a visit: each id once, in the order
    // they were first seen.
    class SEEN_MODELS {
    public:
        // Adds the id unless it is there already.
        void extend(int id);
        bool has(int id) const;
        int count() const { return static_cast<int>(ids_.size()); }
        const std::vector<int>& ids() const { return ids_; }

    private:
        std::vector<int> ids_;
    };

    // The session data of this run; contract "made" (a PAGE_DATA_SCOPE is open).
    static PAGE_DATA& current();
    static bool is_made();

    // ---- start-up wiring (each argument required)
    void set_main_window(MAIN_WINDOW* window);        // "main_exists"
    void set_factory(GLASSES_FACTORY* factory);       // "factory_exists"; then the thumbnail prototype
    void set_cat_factory(CAT_FACTORY* factory);       // "factory_exists"
    void set_cust_factory(CUSTOMER_FACTORY* factory); // "factory_exists"
    void set_owner(DB_OWNER* owner);                  // "owner_exists"
    // Gives the frame search an empty thumbnail from which the thumbnails
    // of new frame records are cloned.
    void make_special_prototype_for_bildchen();

    GLASSES_FACTORY* factory() const { return factory_; }
    CAT_FACTORY* cat_fac() const { return cat_fac_; }
    CUSTOMER_FACTORY* cust_fac() const { return cust_fac_; }
    DB_OWNER* db_owner() const { return db_owner_; }
    MAIN_WINDOW* main_window() const { return main_window_; }
    // The frame search's connection, the session's one database; none
    // before the frame search is set.
    RDBMS* database() const;
    // Moves the frame search, the collection queries and the customer
    // search, in this order, to the given connection; each disconnects the
    // connection it held when that is another one and still open. The owner
    // profile stays on its connection. Contract "db_non_void".
    void change_db(RDBMS* database);

    // ---- portrait and customer
    const std::shared_ptr<EXT_PORTRAIT>& portrait() const { return portrait_; }
    // A portrait held before that is not the given one has its pictures
    // freed; the given one (or none) is held afterwards.
    void set_portrait(std::shared_ptr<EXT_PORTRAIT> portrait);
    // The portrait's customer; none without a portrait.
    std::shared_ptr<KUNDE> customer() const;
    // Hands the particulars row to the portrait's customer; nothing without
    // a portrait.
    void set_customer_data(std::shared_ptr<KUNDEN_RDBO> row);
    // Gives the customer a particulars row on the customer search's
    // connection unless it has one. Contract "factory_exists".
    void make_stammdaten();
    // The portrait came from the installation's test portrait file: its
    // file name, lower-cased, equals the test portrait's path, lower-cased
    // (the paths are compared as they stand, not normalised).
    bool is_test_portrait() const;
    // Scales the portrait down, reference points with it, so that its
    // larger relative dimension is 1.5 times the canvas's: only when both
    // sides of the canvas are above 100 pixels and the portrait is more
    // than 1.5 times the canvas on one axis; never enlarges. Contracts
    // "canvas_exists" and "portrait_exists".
    static void reduce_if_necessary(const FX::FXWindow* canvas, PROC_IMAGE* portrait);

    // ---- try-ons
    PRE_SELECTION& pre_selection() { return *pre_selection_; }
    const PRE_SELECTION& pre_selection() const { return *pre_selection_; }
    SEL4& sel4() { return sel4_; }
    const SEL4& sel4() const { return sel4_; }
    // Place 0, the try-on of the single view; none when empty.
    const std::shared_ptr<FITTING>& selection() const { return sel4_[0]; }
    void set_selection(std::shared_ptr<FITTING> fitting);
    // The occupied places among 1 to multiple (place 0 not counted).
    int sel4_count() const;
    // Empties every place.
    void discard_items();
    // Clears place 0 when the pre-selection no longer holds its try-on.
    void update();
    SEEN_MODELS& seen_models() { return seen_models_; }
    const SEEN_MODELS& seen_models() const { return seen_models_; }

    // ---- visit and clock
    // Begins a visit: its start is now, and the main window's session flag is set.
    void start_session();
    // Ends the visit without writing it.
    void wait_for_customer();
    bool is_waiting_for_customer() const;
    void set_time_to_now();
    void set_start_of_session_now();
    // The last activity time stamp; the pages hand it to the prompt
    // player's interval test, which moves it on.
    CLOCK_READING& time() { return time_; }
    CLOCK_READING time() const { return time_; }
    CLOCK_READING start_of_session() const { return start_of_session_; }
    // The local time of day at which the visit began.
    const TIME_OF_DAY& start_of_session_time_of_day() const { return start_of_session_time_of_day_; }
    // Whole seconds from `time` to now (each reading counted in whole seconds).
    int seconds_passed() const;

    // Ends a visit: writes it, records the pre-selection's try-on hits and
    // empties it, and starts a new list of frames seen. The row and the
    // hits are one step that waits for a lost server once (DB_ONE_WAIT).
    // Postcondition "waiting_for_customer".
    void remake();
    // Writes the visit row of the visit that ends (when the frame search is
    // set and its connection is open; otherwise the row is skipped) and ends
    // the visit. Sets `time` to now and old_no_models_seen.
    void store_session_data();
    // The visit row as it would be written with the visit ending at `end`:
    // duration in minutes begun, frames looked at, installation id.
    std::unique_ptr<B_BESUCHE> new_visit_row(CLOCK_READING end) const;
    int old_no_models_seen() const { return old_no_models_seen_; }

    // ---- catalogue order (contract "factory_exists")
    // For a new customer: by stock when stock_first is set, else at random.
    void set_start_order();
    // For paging on: by stock when stock_first is set, else by product number.
    void set_default_order();

    // ---- other state
    // The number is a page of the main window.
    bool valid_page(int page) const;
    const std::shared_ptr<AUDIO_HISTORY>& audio_files() const { return audio_files_; }
    void set_audio_files(std::shared_ptr<AUDIO_HISTORY> history) { audio_files_ = std::move(history); }
    bool has_kgruppe_changed() const { return has_kgruppe_changed_; }
    void set_kgruppe_changed(bool changed) { has_kgruppe_changed_ = changed; }

    // ---- prices and product identification
    // The frame's price text: for a business that is no optician with a
    // margin above 0 the approximate selling price (tax and margin added,
    // rounded up to tens), else the catalogue price; empty without a price.
    // Contracts "eg_exists" and "owner_exists".
    std::string selling_price(const EXT_GLASSES* frame) const;
    // The same with the owner's currency: "<currency> <price> ", the
    // approximate price written "ca.<price>"; empty without a price.
    std::string selling_price_formatted(const EXT_GLASSES* frame) const;
    // The rules of the two above for given trade, tax rate, margin and
    // currency.
    static std::string selling_price_for(const EXT_GLASSES& frame, bool is_optician, float mwst, float margin);
    static std::string formatted_price_for(const EXT_GLASSES& frame, bool is_optician, float mwst, float margin,
                                           const std::optional<std::string>& currency);
    // External product number, "-", colour code; empty without a frame.
    static std::string prod_id(const EXT_GLASSES* frame);

private:
    friend class PAGE_DATA_SCOPE;

    explicit PAGE_DATA(std::unique_ptr<PRE_SELECTION> pre_selection);
    ~PAGE_DATA();

    static bool is_approximated(bool is_optician, float margin) { return !is_optician && margin > 0; }
    static TIME_OF_DAY time_of_day_now();

    GLASSES_FACTORY* factory_ = nullptr;
    CAT_FACTORY* cat_fac_ = nullptr;
    CUSTOMER_FACTORY* cust_fac_ = nullptr;
    DB_OWNER* db_owner_ = nullptr;
    std::shared_ptr<EXT_PORTRAIT> portrait_;
    std::unique_ptr<PRE_SELECTION> pre_selection_;
    SEL4 sel4_;
    SEEN_MODELS seen_models_;
    MAIN_WINDOW* main_window_ = nullptr;
    std::shared_ptr<AUDIO_HISTORY> audio_files_;
    CLOCK_READING time_;
    CLOCK_READING start_of_session_;
    TIME_OF_DAY start_of_session_time_of_day_;
    bool has_kgruppe_changed_ = false;
    int old_no_models_seen_ = -1;
};

class PAGE_DATA_SCOPE {
public:
    // Makes the session data of the run with a pre-selection from the maker
    // (an empty list without one). Contract "first": none is open.
    explicit PAGE_DATA_SCOPE(PAGE_DATA::PRE_SELECTION_MAKER pre_selection = {});
    // Deletes it; `current` breaks "made" afterwards.
    ~PAGE_DATA_SCOPE();

    PAGE_DATA_SCOPE(const PAGE_DATA_SCOPE&) = delete;
    PAGE_DATA_SCOPE& operator=(const PAGE_DATA_SCOPE&) = delete;
};
