#pragma once
// PAGE: the base of every consultation page in the main window's tab book
// (audio help −1, intro 0, portrait 1, frame search 2, try-on 3, closing 4,
// program switch 5). It gives every page
// - one frame: a horizontal frame in the page colour whose first child is a
//   left column, of fixed width or as wide as its contents;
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
// - the widget factory (`new_label`, `new_button`, ...): every page makes
//   its controls here, so that fonts and colours come from the settings
//   object and all pages share one look; the drawing of a portrait and of
//   the shop's logo, centred offsets, the portrait file dialog, the text of
//   a measure (`real_out`) and two small utilities.
// A page class's constructor builds the frame through this base's
// constructor first and then its own widgets. Page classes number their
// message ids from `id_last` + 1 upwards.
//
// The toolkit reschedules a timeout of the same target and message instead
// of adding a second one, so every `send_in_x_msec` gets a small forwarding
// target of its own: two calls give two callbacks. Timeouts still pending
// when the page is left (other than for the audio-help tab), made anew for
// the next customer, or goes, are removed: what the page has still to say
// is said on the page, for its customer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/gui_dictionary.h"
#include "shell/audio_helper.h"
#include "shell/fox_handlers.h"

class AUDIO_HISTORY;
class EXT_PORTRAIT;
class IMAGE_IN_FOX;
class IMAGE_PROCESSABLE;
class MAIN_WINDOW;
class PAGE_DATA;
class PHOTOGRAPHER;
class PROC_IMAGE;

// The left column of a page: a vertical frame whose default width is at
// least its least width. A column without a fixed width is as wide as its
// contents need, and never narrower than that.
class LEFT_COLUMN final : public FX::FXVerticalFrame {
public:
    LEFT_COLUMN(FX::FXComposite* parent, FX::FXuint options) : FX::FXVerticalFrame(parent, options) {}
    FX::FXint getDefaultWidth() override;
    void set_least_width(int width);
    int least_width() const { return least_width_; }
    // The width the column needs to show the child whole: the child's width
    // as the column lays it out, with the column's padding and border.
    int width_for(FX::FXWindow* child);
    // The width it needs to show each of its children whole, the hidden ones
    // too: the widest it grows as the page shows and hides them.
    int width_for_every_child();

private:
    int least_width_ = 0;
};

class PAGE : public FOX_DISPATCH<FX::FXHorizontalFrame>, public GUI_DICTIONARY {
public:
    enum : FX::FXuint {
        // The page's timer message.
        id_send = FX::FXHorizontalFrame::ID_LAST + 1,
        // The last id the base reserves; page classes count on from here.
        id_last = FX::FXHorizontalFrame::ID_LAST + 5,
    };
    // Width of the left column when the page class gives none; the portrait
    // and frame-search pages' columns are at least this wide.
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
    // Milliseconds between two tries of such a prompt.
    static constexpr int prompt_retry_ms = 1000;

    // Layout options shared by the pages.
    static constexpr FX::FXuint default_label_options = FX::LAYOUT_FILL_X;
    static constexpr FX::FXuint check_options = FX::ICON_BEFORE_TEXT;
    static constexpr FX::FXuint right_options = FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y | FX::LAYOUT_SIDE_RIGHT;
    static constexpr FX::FXuint manipulator_options = FX::FXuint{FX::LAYOUT_FIX_WIDTH} | FX::FRAME_RIDGE;
    // The framed boxes and buttons of a column, as wide as the column.
    static constexpr FX::FXuint box_options = FX::FXuint{FX::LAYOUT_FILL_X} | FX::FRAME_RIDGE;
    static constexpr FX::FXuint logo_canvas_options = FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT | FX::LAYOUT_CENTER_X;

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
    // Plays the prompt after the one that is playing without holding up the
    // page: input is handled meanwhile. Tries now and, while the sound is
    // busy, again a second later on the page's timer (on_send, which calls
    // this again with the waiting prompt; a timer of the page still to run
    // out brings that try instead, and one that runs out before the second
    // is over brings none: one try a second at most, however many timers
    // the page asked for), at most audio_wait_secs seconds
    // from the first try; then cuts the running prompt off. One prompt waits
    // at a time; another takes its place with a wait of its own. A prompt
    // that `yields` is given up once any other prompt has started after it
    // began to wait: the page has said something newer. True when the
    // prompt is done or given up, false while a try is due.
    bool play_after_running(std::string_view prompt, bool yields = false);
    // The prompt that waits for its next try; none when none waits.
    std::optional<std::string> waiting_prompt() const;
    // Gives up the waiting prompt and every timer the page asked for, so
    // that nothing the page has still to say plays on another page or for
    // the next customer, and no wait leaves its start behind. `finish` does
    // it unless the page is left for the audio-help tab (which replays a
    // prompt and comes back at once), `remake` and the end of a visit
    // (MAIN_WINDOW::end_visit) always.
    void stop_waiting_prompts();
    // Whether a timer the page asked for is still to run out.
    bool has_timer_pending() const;
    // Lets an instruction the customer must follow end before the page goes
    // on (the camera takes the picture), when it has started: when sounds
    // have started since `sounds_before` (AUDIO_HELPER::sounds_started()
    // before it was played; on demand, or shown as text, it started none).
    // The screen is painted and timers run meanwhile; the user's input is
    // refused, not kept for later. At most audio_wait_secs seconds.
    void let_instruction_end(std::uint64_t sounds_before);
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

    // ---- failures the user must read
    // An error box titled "Fehler" over the main window with that text.
    static void show_error(std::string_view text);
    // Statements of the session's connection that failed so far, read
    // before a piece of work that reads the database; after it,
    // tell_if_db_failed shows one error box when any of its statements
    // failed (and none yet told): what could not be done (a sentence ending
    // in ":"), then why. A step of the work that told already stands for
    // the whole work: later failures of it are taken as told. True when
    // they are told.
    static int failed_statements();
    bool tell_if_db_failed(int failed_before, std::string_view what_failed);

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

    // ---- widget factory: each widget in the given parent with the given
    // options and the page look. Widgets made with a message id relay to the
    // page under that id.
    // A label; options 0 give default_label_options. None is made for no text
    // ("exists_if_str_exists").
    FX::FXLabel* new_label(FX::FXComposite* parent, std::optional<std::string_view> text, FX::FXuint options = 0);
    // A caption label_width() pixels wide in the toolkit's font. Contract "parent_exists".
    FX::FXLabel* make_label(FX::FXComposite* parent, std::string_view text, FX::FXuint options = 0);
    FX::FXButton* new_button(FX::FXComposite* parent, std::string_view text, FX::FXuint options, FX::FXuint id);
    FX::FXRadioButton* new_radio(FX::FXComposite* parent, std::string_view text, FX::FXuint options);
    // A combo box of that width in characters showing that many list items.
    FX::FXComboBox* new_combo(FX::FXComposite* parent, int columns, int visible_items, FX::FXuint options);
    FX::FXTextField* new_text_field(FX::FXComposite* parent, int columns, FX::FXuint options);
    // A text field showing the text, not editable. Contract "parent_exists".
    FX::FXTextField* make_unedit_tf(FX::FXComposite* parent, int columns, FX::FXuint options, std::string_view text);
    // On a touch screen with a larger head and slot. Contract "parent_not_void".
    FX::FXSlider* new_slider(FX::FXComposite* parent, FX::FXuint options, FX::FXuint id);
    // Head 5/2 as large, slot twice as large: a slider for fingers.
    static void enlarge_for_touch(FX::FXSlider& slider);
    FX::FXGroupBox* new_group_box(FX::FXComposite* parent, std::string_view caption, FX::FXuint options);
    // A box with a title and the text broken into lines of about
    // `line_length`; vertical spacing `vspacing`, or spacing / 2 when that is
    // not above 0. Nothing is made for no or empty text. new_label_in_box
    // answers the text label, new_frame_box the box.
    FX::FXLabel* new_label_in_box(std::string_view title, std::optional<std::string_view> text, FX::FXuint options,
                                  int line_length, int vspacing, FX::FXComposite* parent);
    FX::FXGroupBox* new_frame_box(std::string_view title, std::optional<std::string_view> text, FX::FXuint options,
                                  int line_length, int vspacing, FX::FXComposite* parent);
    // A canvas of the logo's size that paints the logo (on_paint_logo) on
    // paint messages with the id. Contract "parent_exists".
    FX::FXCanvas* new_logo_paint(FX::FXComposite* parent, FX::FXuint id);
    // The foot of a left column: in the unattended mode a version line
    // ("KVO", the version and the maker's web address) at the very bottom of
    // the column, and above it the logo (new_logo_paint with the id) in a
    // frame of its own. A vertical frame stacks children made with
    // LAYOUT_BOTTOM from its bottom edge upwards in the order they are made.
    struct FOOT {
        FX::FXLabel* version_label = nullptr;  // none when not unattended
        FX::FXCanvas* logo = nullptr;
    };
    FOOT make_foot(FX::FXVerticalFrame* column, FX::FXuint logo_id);

    // ---- drawing
    // Clears the window in the page colour and draws the picture (none:
    // nothing) centred at its own size, rendered anew. Contract "window_exists".
    void draw_portrait(FX::FXWindow* window, const PROC_IMAGE* picture);
    // The same for a toolkit picture: the intro picture on the canvas pages.
    void draw_centred(FX::FXWindow* window, const IMAGE_IN_FOX* picture);
    // The logo at (0, 0) of the canvas, nothing without a logo. Contract "event_exists".
    long on_paint_logo(const FX::FXEvent* event, FX::FXCanvas* canvas);
    // Offsets at which the image is centred in the window (negative when it
    // is larger); contracts "window_not_void" and "image_not_void".
    static int x_offset(const FX::FXWindow* window, const IMAGE_PROCESSABLE* image);
    static int y_offset(const FX::FXWindow* window, const IMAGE_PROCESSABLE* image);
    // (outer − inner) / 2, truncated toward zero: the odd pixel goes to the
    // right or bottom.
    static int centred_offset(int outer, int inner) { return (outer - inner) / 2; }

    // ---- other
    // The portrait file dialog: the path of the chosen plain file, or none
    // (cancelled, a folder, a vanished file). Once accepted, the dialog's
    // folder becomes the settings' portrait folder. Contract "msg_exists".
    std::optional<std::string> selected_file(std::string_view title);
    // The portrait the photographer makes of a file chosen in the portrait
    // file dialog; none when the dialog gave no file, or when the file holds
    // no readable picture, which an error box then tells the user. The wait
    // cursor is on afterwards (`end_on` restores it).
    std::shared_ptr<EXT_PORTRAIT> portrait_from_dialog(PHOTOGRAPHER& photographer, std::string_view title);
    // The file patterns of the portrait file dialog.
    static std::string portrait_patterns();
    // The measure with at most `decimals` decimals, halves away from zero,
    // no trailing zeros, never "-0"; "kA" for 0.
    static std::string real_out(float value, int decimals);
    // No list, fewer than two items, or each item its predecessor + 1.
    static bool are_successors(const std::vector<int>* ids);
    // Releases a realised toolkit object's resources and deletes it;
    // nothing for none or an object not realised.
    static void dispose_fx(FX::FXId* object);

    // ---- state
    LEFT_COLUMN* left_frame() const { return left_frame_; }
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

    // A prompt play_after_running waits to play: from which time the wait
    // counts, how many sounds had started when it began, and when its last
    // try ended (none before the first).
    struct WAITING_PROMPT {
        std::string prompt;
        CLOCK_READING since;
        bool yields = false;
        std::uint64_t sounds_before = 0;
        std::optional<CLOCK_READING> last_try;
    };

    AUDIO_HELPER audio_;
    std::optional<WAITING_PROMPT> waiting_;
    std::shared_ptr<AUDIO_HISTORY> audio_history_;
    LEFT_COLUMN* left_frame_ = nullptr;
    FX::FXCursor* saved_cursor_ = nullptr;
    std::string help_text_;
    bool changed_ = false;
    int visit_count_ = 0;
    int transmission_time_ = 0;
    // The failed statements up to the last one told by tell_if_db_failed.
    int failed_statements_told_ = 0;
    std::vector<std::unique_ptr<TIMER>> timers_;
};
