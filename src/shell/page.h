#pragma once
// PAGE: the base of every consultation page in the main window's tab book
// (audio help −1, intro 0, portrait 1, frame search 2, try-on 3, closing 4,
// program switch 5). It gives every page
// - one frame: a horizontal frame in the page colour whose first child is a
//   left column of fixed width;
// - one protocol that the main window drives: `page_no`, `start_condition`
//   (whether the page may be entered now), `remake` (new customer), `start`
//   (entered, with the page shown before), `finish` (left, with the page
//   shown next), `make_audios` (the page's prompts, made anew per customer),
//   `tidy_up` (shutdown) and `on_send` (the page's timer);
// - a prompt player with a prompt history made anew for every customer;
// - a one-shot timer (`send_in_x_msec`);
// - the wait cursor around slow work (`begin_on`, `end_on`);
// - the objects shared by all pages: the session data (`data`) and the
//   settings object (`const_`).
// A page class's constructor builds the frame through this base's
// constructor first and then its own widgets. Page classes number their
// message ids from `id_last` + 1 upwards.
//
// The toolkit reschedules a timeout of the same target and message instead
// of adding a second one, so every `send_in_x_msec` gets a small forwarding
// target of its own: two calls give two callbacks. Timeouts still pending
// when the page goes are removed with it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/gui_dictionary.h"
#include "shell/audio_helper.h"
#include "shell/fox_handlers.h"

class AUDIO_HISTORY;
class MAIN_WINDOW;
class PAGE_DATA;

class PAGE : public FOX_DISPATCH<FX::FXHorizontalFrame>, public GUI_DICTIONARY {
public:
    enum : FX::FXuint {
        // The page's timer message.
        id_send = FX::FXHorizontalFrame::ID_LAST + 1,
        // The last id the base reserves; page classes count on from here.
        id_last = FX::FXHorizontalFrame::ID_LAST + 5,
    };
    // Width of the left column when the page class gives none.
    static constexpr int left_frame_width = 180;
    // A thumbnail cell of the frame lists, and the margin added to its width
    // for a left column that holds thumbnails.
    static constexpr int icon_width = 200;
    static constexpr int icon_height = 104;
    static constexpr int icon_margin = 30;
    // Spacing and inner margins of the page's boxes.
    static constexpr int spacing = 20;
    // The prompt played while a page waits for the database.
    static constexpr std::string_view wave_wait = "00_wait.wav";
    // Longest wait, in seconds, of a timed prompt for a running one to end.
    static constexpr int audio_wait_secs = 15;

    ~PAGE() override;
    PAGE(const PAGE&) = delete;
    PAGE& operator=(const PAGE&) = delete;

    // ---- the protocol
    virtual int page_no() const { return 0; }
    // Whether the page may be entered now; always, unless a page class says otherwise.
    virtual bool start_condition() const { return true; }
    // New customer: visit count 0, nothing changed, the prompts made anew,
    // tab states renewed.
    virtual void remake();
    // The page is entered; `previous` is the page shown before. Contracts
    // "valid_previous" and "start_condition".
    virtual void start(int previous);
    // The page is left for `next`. Contract "valid_next".
    virtual void finish(int next);
    // A new, empty prompt history for the page's prompt player, in the
    // on-demand mode of the settings. Page classes call this first and then
    // make their own prompts.
    virtual void make_audios();
    // Shutdown.
    virtual void tidy_up() {}
    // The timer asked for with send_in_x_msec has run out; `sender` is the
    // timer's forwarding target. Contract "not_void".
    virtual void on_send(FX::FXObject* sender);
    // Width of the captions the page makes.
    virtual int label_width() const { return 10; }

    // Asks for one on_send that many milliseconds from now. Contract
    // "is_future" (above 0).
    void send_in_x_msec(int milliseconds);
    // Brings the session data up to date and lets the main window renew its
    // tab states and the next-step colour.
    void update_locks();

    // ---- shared objects
    static PAGE_DATA& data();
    // The main window of the session data; none before it is set.
    static MAIN_WINDOW* main_window();

    // ---- prompts
    AUDIO_HELPER& audio() { return audio_; }
    const std::shared_ptr<AUDIO_HISTORY>& audio_history() const { return audio_history_; }
    // The page's prompt player has a history in the on-demand mode; false
    // before the first make_audios.
    bool is_audio_on_demand() const;

    // ---- wait cursor around slow work
    // The main window shows the wait cursor; the session data's time stamp
    // is now.
    void begin_on();
    // The main window's cursor from before begin_on (the page's default
    // cursor when there was no begin_on).
    void end_on();
    FX::FXCursor* saved_cursor() const { return saved_cursor_; }

    // The main window keeps the text in its (hidden) status line.
    void set_status(std::string_view text);

    // ---- help text of the page (nothing in the program asks for it)
    void set_help_text(std::optional<std::string_view> text);
    const std::string& help_text() const { return help_text_; }
    // Answers nothing. Contract "not_void".
    void on_help(FX::FXObject* sender);

    // ---- state
    FX::FXVerticalFrame* left_frame() const { return left_frame_; }
    bool changed() const { return changed_; }
    void set_changed(bool changed) { changed_ = changed; }
    int visit_count() const { return visit_count_; }
    // Seconds the try-on page's last large frame picture took.
    int transmission_time() const { return transmission_time_; }
    void set_transmission_time(int seconds) { transmission_time_ = seconds; }

protected:
    // Builds the page frame in the tab book: a horizontal frame filling the
    // parent, page colour, no horizontal spacing; the left column (a
    // vertical frame with the given options, width `left_width`, or
    // left_frame_width when that is below 1); on_send bound to the page's
    // timer message. Contract "parent_exists".
    PAGE(FX::FXComposite* parent, FX::FXuint left_options, int left_width);

private:
    class TIMER;

    static FX::FXComposite* checked_parent(FX::FXComposite* parent);
    // A forwarding target's timeout ran out.
    void timer_ran_out(TIMER* timer);

    AUDIO_HELPER audio_;
    std::shared_ptr<AUDIO_HISTORY> audio_history_;
    FX::FXVerticalFrame* left_frame_ = nullptr;
    FX::FXCursor* saved_cursor_ = nullptr;
    std::string help_text_;
    bool changed_ = false;
    int visit_count_ = 0;
    int transmission_time_ = 0;
    std::vector<std::unique_ptr<TIMER>> timers_;
};
