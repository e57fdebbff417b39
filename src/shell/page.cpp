/*
 * Carries out what the pages of the tab book share: entering and leaving a page, starting afresh
 * for a new customer, timers, prompts that wait for the sound to be free, and one-time reports of
 * failed database statements. A timer made by `send_in_x_msec` runs out in its TIMER, which passes
 * the message through the page's handler table to the virtual `on_send`. `play_after_running` uses
 * these timers to try again, and relies on a page class's `on_send` calling it once more with the
 * same prompt. `remake` must precede the first `start`, since it makes the prompt history that
 * `start` hands to the session data.
 */
#include "shell/page.h"

#include <algorithm>
#include <cmath>

#include "database/db_error_text.h"
#include "database/rdbms.h"
#include "settings/contract.h"
#include "shell/audio_history.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "shell/page_data.h"

// The target of one timeout: when it runs out, the page gets its timer
// message from it.
class PAGE::TIMER final : public FX::FXObject {
public:
    explicit TIMER(PAGE& page) : page_(page) {}

    long handle(FX::FXObject*, FX::FXSelector selector, void*) override {
        // Anything but the first timeout is answered with 0, not handled, so one timer gives the
        // page at most one message.
        if (FXSELTYPE(selector) != FX::SEL_TIMEOUT || ran_out_) return 0;
        // Set before the page is told: if this timer still counted as pending while `on_send`
        // runs, `play_after_running` would ask for no further timer and the chain of tries would
        // stop.
        ran_out_ = true;
        // The page may drop this object while it runs the message; nothing
        // here is touched afterwards.
        page_.timer_ran_out(this);
        return 1;
    }

    bool ran_out() const { return ran_out_; }

private:
    // The page owns its timers, so the reference holds as long as the timer exists.
    PAGE& page_;
    bool ran_out_ = false;
};

FX::FXint LEFT_COLUMN::getDefaultWidth() { return std::max(least_width_, FX::FXVerticalFrame::getDefaultWidth()); }

void LEFT_COLUMN::set_least_width(int width) {
    least_width_ = width;
    // Marks the layout as out of date, so that the toolkit asks for the default width again.
    recalc();
}

int LEFT_COLUMN::width_for(FX::FXWindow* child) {
    require(child != nullptr && child->getParent() == this, "LEFT_COLUMN.width_for: child_of_column");
    // A child of fixed width counts with the width it was given, any other with its default width.
    // With padding 4 on both sides, a border of 2 and a child 180 wide the column needs 4 + 4 + 2
    // * 2 + 180 = 192.
    const int width = (child->getLayoutHints() & FX::LAYOUT_FIX_WIDTH) ? child->getWidth() : child->getDefaultWidth();
    return getPadLeft() + getPadRight() + 2 * getBorderWidth() + width;
}

int LEFT_COLUMN::width_for_every_child() {
    int widest = getPadLeft() + getPadRight() + 2 * getBorderWidth();
    for (FX::FXWindow* child = getFirst(); child != nullptr; child = child->getNext())
        widest = std::max(widest, width_for(child));
    return widest;
}

// Called among the constructor's initialisers, so the contract is checked before the toolkit's
// frame constructor gets the pointer.
FX::FXComposite* PAGE::checked_parent(FX::FXComposite* parent) {
    require(parent != nullptr, "PAGE.make_page: parent_exists");
    return parent;
}

PAGE::PAGE(FX::FXComposite* parent, FX::FXuint left_options, int left_width)
    : FOX_DISPATCH<FX::FXHorizontalFrame>(checked_parent(parent), FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y) {
    setBackColor(const_().bg_color());
    setHSpacing(0);
    left_frame_ = new LEFT_COLUMN(this, left_options);
    left_frame_->setWidth(left_width > 0 ? left_width : left_frame_width);
    left_frame_->setBackColor(const_().bg_color());
    handlers().add(FX::SEL_TIMEOUT, id_send, [this](FX::FXObject* sender, FX::FXSelector, void*) {
        on_send(sender);
        return 1L;
    });
    setTarget(this);
    setSelector(id_send);
    require(left_frame_ != nullptr, "PAGE.make_page: left_frame_created");
}

PAGE::~PAGE() {
    // The toolkit keeps bare pointers to the timeout targets; they must be withdrawn before the
    // member list deletes the timers.
    for (const auto& timer : timers_) getApp()->removeTimeout(timer.get(), FXSEL(FX::SEL_TIMEOUT, id_send));
}

// ---- the protocol

void PAGE::remake() {
    stop_waiting_prompts();
    visit_count_ = 0;
    changed_ = false;
    make_audios();
    update_locks();
}

void PAGE::start(int previous) {
    require(data().valid_page(previous), "PAGE.start: valid_previous");
    require(start_condition(), "PAGE.start: start_condition");
    ++visit_count_;
    MAIN_WINDOW& window = *main_window();
    window.set_status("  ");
    // The page number and the prompt history are set before `update_locks`, so the session data
    // and the tabs are renewed with this page as the current one.
    window.set_act_page(page_no());
    data().set_audio_files(audio_history_);
    update_locks();
}

void PAGE::finish(int next) {
    require(data().valid_page(next), "PAGE.finish: valid_next");
    changed_ = false;
    if (next != MAIN_WINDOW::first_page) stop_waiting_prompts();
}

void PAGE::make_audios() {
    audio_history_ = std::make_shared<AUDIO_HISTORY>(GUI_CONST_REPOS::no_of_audios_remembered);
    audio_history_->set_on_demand_only(const_().is_audio_on_demand());
    audio_.set_history(audio_history_);
    require(audio_.history() != nullptr, "PAGE.make_audios: audio_history_exists");
}

void PAGE::on_send(FX::FXObject* sender) { require(sender != nullptr, "PAGE.on_send: not_void"); }

void PAGE::send_in_x_msec(int milliseconds) {
    require(milliseconds > 0, "PAGE.send_in_x_msec: is_future");
    // Used timers are cleared away here, at the next request. When `on_send` asks for a new timer,
    // the one just delivering its message is among them and is deleted while its `handle` still
    // runs.
    std::erase_if(timers_, [](const auto& timer) { return timer->ran_out(); });
    // Held by pointer, so the address given to the toolkit stays the same when the list grows.
    timers_.push_back(std::make_unique<TIMER>(*this));
    getApp()->addTimeout(timers_.back().get(), FXSEL(FX::SEL_TIMEOUT, id_send), static_cast<FX::FXuint>(milliseconds));
}

bool PAGE::play_after_running(std::string_view prompt, bool yields) {
    CLOCK& clock = CLOCK::current();
    // A repeated call with the waiting prompt continues the wait: its start, its sound count and
    // the `yields` of the first call stay. Starting anew each time would push the time limit ahead
    // forever.
    if (!waiting_ || waiting_->prompt != prompt) {
        waiting_ = WAITING_PROMPT{std::string(prompt), CLOCK::start_of_second(clock.now()), yields,
                                  AUDIO_HELPER::sounds_started(), std::nullopt};
    } else if (waiting_->last_try) {
        // Another timer of the page ran out before the second since the last
        // try was over: the next try waits for the rest of it.
        const double since = CLOCK::seconds_between(*waiting_->last_try, clock.now());
        const double retry_seconds = prompt_retry_ms / 1000.0;
        if (since < retry_seconds) {
            // With 0.25 s gone since the last try, the timer gets (1.0 - 0.25) * 1000 = 750 ms.
            // Rounding up keeps it from running out just before the second is over, and the lower
            // bound of 1 keeps the contract "is_future".
            if (!has_timer_pending())
                send_in_x_msec(std::max(1, static_cast<int>(std::ceil((retry_seconds - since) * 1000.0))));
            return false;
        }
    }
    const bool given_up = waiting_->yields && AUDIO_HELPER::sounds_started() != waiting_->sounds_before;
    if (given_up || audio_.try_play_after_running(prompt, waiting_->since, audio_wait_secs)) {
        // Forgotten once done, so that a later request for the same prompt begins a wait of its
        // own.
        waiting_.reset();
        return true;
    }
    waiting_->last_try = clock.now();
    // A timer still to run out brings the next try as well: one chain of
    // tries, not one per timer.
    if (!has_timer_pending()) send_in_x_msec(prompt_retry_ms);
    return false;
}

std::optional<std::string> PAGE::waiting_prompt() const {
    if (!waiting_) return std::nullopt;
    return waiting_->prompt;
}

void PAGE::stop_waiting_prompts() {
    // Withdrawn from the toolkit before the list is cleared; otherwise a timeout would reach a
    // deleted target.
    for (const auto& timer : timers_) getApp()->removeTimeout(timer.get(), FXSEL(FX::SEL_TIMEOUT, id_send));
    // A timer may be running its message now: it touches nothing of itself
    // once the page has its message.
    timers_.clear();
    waiting_.reset();
}

bool PAGE::has_timer_pending() const {
    return std::any_of(timers_.begin(), timers_.end(), [](const auto& timer) { return !timer->ran_out(); });
}

void PAGE::let_instruction_end(std::uint64_t sounds_before) {
    if (AUDIO_HELPER::sounds_started() == sounds_before) return;
    CLOCK& clock = CLOCK::current();
    const CLOCK_READING start = clock.now();
    // Waits in short slices, handling events between them. Timers may therefore run `on_send`
    // inside this loop, before the caller goes on.
    while (AUDIO_HELPER::is_sound_playing() && CLOCK::seconds_between(start, clock.now()) < audio_wait_secs) {
        MAIN_WINDOW::refuse_input_given_meanwhile();
        clock.sleep_for(CLOCK::slice);
    }
}

// Goes through the handler table filled in the constructor, with the timer as the sender, which
// meets the "not_void" contract of `on_send`.
void PAGE::timer_ran_out(TIMER* timer) { handle(timer, FXSEL(FX::SEL_TIMEOUT, id_send), nullptr); }

void PAGE::update_locks() {
    // The session data comes first, because the start conditions that decide the tab states may
    // depend on it.
    data().update();
    if (MAIN_WINDOW* window = main_window()) window->switch_lock_tabs();
}

// ---- shared objects

PAGE_DATA& PAGE::data() { return PAGE_DATA::current(); }

MAIN_WINDOW* PAGE::main_window() { return data().main_window(); }

bool PAGE::is_audio_on_demand() const { return audio_.history() && audio_.history()->is_audio_on_demand_only(); }

// ---- wait cursor

void PAGE::begin_on() {
    saved_cursor_ = getDefaultCursor();
    if (MAIN_WINDOW* window = main_window()) window->setDefaultCursor(getApp()->getWaitCursor());
    data().set_time_to_now();
}

void PAGE::end_on() {
    if (saved_cursor_ == nullptr) saved_cursor_ = getDefaultCursor();
    if (MAIN_WINDOW* window = main_window()) window->setDefaultCursor(saved_cursor_);
}

void PAGE::set_status(std::string_view text) {
    if (MAIN_WINDOW* window = main_window()) window->set_status(text);
}

// ---- help text

void PAGE::set_help_text(std::optional<std::string_view> text) { help_text_ = std::string(text.value_or("")); }

void PAGE::on_help(FX::FXObject* sender) { require(sender != nullptr, "PAGE.on_help: not_void"); }

void PAGE::show_error(std::string_view text) {
    DIALOGS::current().message(main_window(), DIALOGS::KIND::error, FX::MBOX_OK, word_error(), std::string(text));
}

int PAGE::failed_statements() {
    const RDBMS* db = data().database();
    return db ? db->failed_statements() : 0;
}

bool PAGE::tell_if_db_failed(int failed_before, std::string_view what_failed) {
    const RDBMS* db = data().database();
    // Only failures beyond both marks count. Say 3 had failed before the action and a step within
    // it told the 4th: the outer call compares 4 with max(3, 4) and answers false, so false means
    // nothing new to tell, not that nothing failed. If a 5th follows, the answer is true, but as 4
    // > 3 no second box is shown.
    if (!db || db->failed_statements() <= std::max(failed_before, failed_statements_told_)) return false;
    // A failure of this action told already (by a step within it) is the
    // same story: the user is told once per action.
    const bool told_in_this_action = failed_statements_told_ > failed_before;
    failed_statements_told_ = db->failed_statements();
    if (!told_in_this_action) show_error(std::string(what_failed) + " " + db_error::for_user(*db));
    return true;
}
