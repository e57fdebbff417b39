#pragma once
// PAGE3: the try-on page, page 3 of the tab book. The frames the user
// picked on the frame-search page (the pre-selection) stand as thumbnails
// in the left column; a click lays a frame onto the customer's portrait,
// either on one large canvas (the single view, with the frame panel and the
// lens controls below it) or on one of four smaller canvases (the 2x2
// view). A right click on a canvas switches the views; dragging with the
// left button moves the frame on the portrait.
//
// Slots. The session data's sel4 holds five try-ons: slot 0 is the single
// view, slots 1 to 4 the places of the 2x2 view (top left, top right,
// bottom left, bottom right). Slot k is drawn on canvas k over portrait k.
// Every slot holds its own copy of a pre-selected try-on (clone_nocover),
// so each slot merges its own overlay; slots and list are searched by the
// try-on's id (FITTING::is_equal), never by address.
//
// Portraits. Portrait 0 is the session's customer portrait itself: slot 0
// paints its frame into that portrait's pixels, and `finish` takes it off
// again so the other pages see the bare portrait. Portraits 1 to 4 are
// copies scaled to half the page's height; they belong to this page. An
// entry with the same portrait and unchanged eyes only repaints slot 0's
// frame; otherwise the copies are made anew and every slot merged again.
//
// Lens controls. They always show what the lenses of slot 0 show: a frame
// put on with its own lenses (a new frame, the threshold and store keys, a
// new portrait) leaves them neutral; showing the frame again (the 2x2 view
// and back, leaving the page and coming back, a drag, a frame refused in
// its place) shows the lenses as the user last saw them, tint and
// reflection included, and the controls with them. A frame the threshold
// keys cut to nothing (a threshold past its rim), or stored so, stays the
// selection with no lenses on the face: the controls stay shown but
// disabled until a key brings the frame back. A right click on a place of
// the 2x2 view that brings another frame into the single view puts it on
// with its own lenses, and the controls are those of a fresh put-on.
//
// Layout guard: before the window has been laid out, canvas 0 and the page
// have no size (the toolkit gives them 1 × 1 pixel); such a size crops and
// scales nothing, and the largest canvas size seen is not raised by it (the
// main window lays itself out before its first restart).
//
// Message ids are the page base's id_last plus a fixed offset; every
// handler is bound through the page base's dispatch table, so a test or a
// driver reaches the page with toolkit messages: SEL_COMMAND with id_list
// and the 0-based icon index as data (the icon toggled first, as the
// toolkit does), SEL_RIGHTBUTTONPRESS with id_list and an event, and on
// canvas k SEL_LEFTBUTTONPRESS / SEL_MOTION / SEL_LEFTBUTTONRELEASE /
// SEL_RIGHTBUTTONPRESS with id_canvas + k and an event.
//
// The frame panel, the lens controls, the keys and the comparison photo
// are built in their own files; this header declares the whole page.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/pixel.h"
#include "shell/audio.h"
#include "shell/page.h"

class EXT_GLASSES;
class EXT_PORTRAIT;
class FITTING;
class FITTINGS_LIST;
class HISTOGRAM_NAMED_COLORS;
class IMAGE_PROCESSABLE;
class PROC_PORTRAIT;

class PAGE3 final : public PAGE {
public:
    enum : FX::FXuint {
        id_canvas = PAGE::id_last + 1,  // canvas k has id_canvas + k, k = 0..4
        id_large = PAGE::id_last + 6,
        id_text = PAGE::id_last + 7,  // reserved, bound to nothing
        id_photo = PAGE::id_last + 8,
        id_glass = PAGE::id_last + 9,
        id_reflecting_glass = PAGE::id_last + 10,
        id_slide = PAGE::id_last + 11,
        id_list = PAGE::id_last + 12,
        id_print = PAGE::id_last + 13,
        id_bg_inc = PAGE::id_last + 14,
        id_bg_dec = PAGE::id_last + 15,
        id_bg_inc_big = PAGE::id_last + 16,
        id_bg_dec_big = PAGE::id_last + 17,
        id_bg_store = PAGE::id_last + 18,
        id_resize_behind_lens = PAGE::id_last + 19,
        id_last = PAGE::id_last + 20,
    };
    // Places of the 2x2 view; slots run 0..multiple.
    static constexpr int multiple = 4;
    // Above this many pre-selected try-ons, a frame that leaves the view
    // gives up its decoded pictures.
    static constexpr int release_limit = 25;
    // A drag correction farther than this percentage of the portrait's
    // width (or height) from the eye centre falls back to 0.
    static constexpr int correction_bound_percent = 10;
    // A caption with its place number is never cut below this many characters.
    static constexpr int min_subtitle_chars = 6;
    // Canvas 0 narrower than this narrows the colour combo.
    static constexpr int narrow_canvas_width = 900;
    static constexpr int narrow_combo_columns = 8;
    // The column of thumbnails: one icon cell and its margin.
    static constexpr int list_width = icon_width + icon_margin;

    // The page in the main window's tab book. Contract "parent_not_void".
    explicit PAGE3(FX::FXComposite* tabbook);
    ~PAGE3() override;

    // ---- the protocol
    int page_no() const override { return 3; }
    // The pre-selection holds a try-on, and the session data holds a
    // portrait with its analysis, an eye distance above 0 pixels and a
    // scale above 0 pixels per millimetre; tested in this order.
    bool start_condition() const override;
    void start(int previous) override;
    void finish(int next) override;
    void remake() override;
    void make_audios() override;

    // ---- portraits under the slots
    // Records p as the covering portrait with its eye geometry. Contract "not_void".
    void set_portrait(const std::shared_ptr<EXT_PORTRAIT>& p);
    // p is the covering portrait and its eye geometry is unchanged (the
    // angle compared exactly). Contract "not_void".
    bool is_same_portrait(const std::shared_ptr<EXT_PORTRAIT>& p) const;
    // Raises the largest canvas-0 size seen and crops the portrait around
    // the eyes to it when it is larger; a size below 1 crops nothing.
    // Contract "canvas_exists".
    void crop_if_necessary(PROC_PORTRAIT& pp);

    // ---- putting frames on and off
    // Puts f into slot k and merges it at the corrected eye position.
    // Contracts "fitting_not_void", "valid_index", "sel4_exists".
    // False when the frame's photograph cannot be laid on a face: the page
    // said so, and the slot shows the frame it showed before (an empty slot
    // stays empty). A frame whose threshold cuts nothing of it goes into the
    // slot and paints nothing.
    bool put_on_glasses(const std::shared_ptr<FITTING>& f, int k, bool keep_original_lens, bool with_optics);
    // Takes f out of the first 2x2 place holding it and out of slot 0.
    // Contract "not_void"; ensures "deselected_selection_is_void".
    void put_off_glasses(const std::shared_ptr<FITTING>& f);
    // Merges every occupied slot again; repaints the empty ones.
    void put_on_all_selected_glasses();
    // Moves slot k's frame so that its reference point lies under canvas
    // point (x, y); repaints the canvas. Contract "valid_index".
    void move_fitting(int x, int y, int k);
    // The first place 1..multiple holding a try-on equal to f, else
    // multiple + 1. Contract "not_void".
    int search_in_sel4(const FITTING* f) const;
    // The first empty place 1..multiple, else multiple + 1.
    int search_void_in_selection() const;
    // f is slot 0's frame, or stands in none of the places 1..multiple.
    bool is_single(const FITTING& f) const;
    // The list's highlights follow the slots of the view shown.
    void highlight_selection();
    // Removal mark of f and the icon's text ("* wird GELÖSCHT" or the
    // caption). Contract "obj_exists".
    void mark_for_removal(FITTING* f, FX::FXIconItem* icon, bool flag);
    // The icon's text: the caption with " Bild <place>" (flag) or the bare
    // caption. Contract "obj_exists".
    void mark_icon_subtitle(FITTING* f, FX::FXIconItem* icon, std::string_view place, bool flag);
    // The caption with its place, cut by characters to the subtitle length.
    static std::string subtitle_with_place(std::string_view caption, std::string_view place);
    // Left click on an icon; `index` is the toolkit command's data, the
    // 0-based index of the icon (0 is the first icon, not a missing one).
    // A frame whose threshold cuts all of it away stays selected in the
    // single view, for the threshold keys, and takes no place in the 2x2
    // view; the page says so, and no hint on shifting the frame follows.
    void on_select(int index);
    // The box that says nothing of slot 0's frame shows at its threshold,
    // with the keys that raise it.
    void tell_cut_to_nothing();
    // Right click on the list. Contract "not_void".
    void on_deselect(const FX::FXEvent* event);

    // ---- views
    // Right click on a canvas: switches the views. Contract "event_exists".
    void on_toggle_1_4(FX::FXuint id, const FX::FXEvent* event);
    bool is_single_view() const;
    // The pre-selection's frames flagged for removal leave it.
    void prune_marked();

    // ---- canvases
    void on_paint(const FX::FXEvent* event, int k);
    void on_press(const FX::FXEvent* event, int k);
    void on_motion(const FX::FXEvent* event, int k);
    void on_release(const FX::FXEvent* event);
    // The view's drag correction from a pointer position on canvas k.
    // Contracts "valid_index", "fitting_ok", "corr_exists".
    void remember_correct_position(int x, int y, int k);
    // |offset| × 100 / max(side, 1) within the bound.
    static bool is_within_correction_bound(int offset, int side);

    // ---- prompts
    // The hints after every change of the selection; the hint on shifting
    // the frame only when a frame went on.
    void audio_help_programm(bool frame_went_on);

    // ---- frame panel (picture, colour variants, frame data)
    void make_large_glasses(FX::FXComposite* parent);
    void show_large();
    void show_color_variants();
    // The frame data of slot 0, or the hint to click a frame; the panel's
    // box is sized anew for the text.
    void show_glasses_info();
    // Seconds the last put-on into slot 0 took; −1 after a right click on
    // the picture.
    void set_transmission_time(int seconds);
    void on_paint_large_glasses(const FX::FXEvent* event);
    void on_toggle_large(const FX::FXEvent* event);

    // ---- lens controls
    void make_glass_controls(FX::FXComposite* parent);
    void on_change_glass_color(FX::FXObject* sender);
    void on_change_to_glass_with_reflections(FX::FXObject* sender);
    void on_slide(FX::FXObject* sender);
    void show_selection_glass_pixels();
    // The lens controls of a frame just put into slot 0 with its own lenses,
    // as a click on its icon leaves them: the slider at the frame's own
    // absorption when it has a lens colour of its own, then as
    // show_selection_glass_pixels sets them.
    void show_own_lens_controls();
    // The tint buttons and the colour names show what the lenses of slot 0
    // show: the colour chosen on the page, named when it was chosen by its
    // name; white and "Farbname" while the lenses are the frame's own.
    void show_lens_look();
    void color_buttons(const PIXEL& colour);
    void show_glass_controls(bool shown);
    void enable_primary_glass_controls(bool enabled);
    void enable_secondary_glass_controls(bool enabled);

    // ---- keys
    void make_accelerators();
    void on_print(FX::FXObject* sender);
    void on_resize_behind_lens(FX::FXObject* sender);
    // The threshold keys: F1/F10 raise the lower threshold by 5/25,
    // Shift+F1/Shift+F10 lower it (within 1..255), each puts the frame of
    // the single view on again; Ctrl+S stores the frame's values.
    void on_change_bgthresh(FX::FXuint id);
    // Stores the frame's values (threshold included), unless the frame
    // paints nothing at the threshold; a refusal or a failure is told in a
    // box that names first what failed.
    void store_threshold(EXT_GLASSES& frame, bool cut_to_nothing);

    // ---- comparison photo
    void make_photo_button(FX::FXComposite* parent);
    void on_photo(FX::FXObject* sender);

    // ---- state for the program's other parts and for tests
    // The pre-selection as a try-on list bound to the icon list; none when
    // the session's pre-selection is no such list.
    static FITTINGS_LIST* try_on_list();
    FX::FXIconList* icon_list() const { return icon_list_; }
    FX::FXCanvas* canvas(int k) const { return canvas_.at(static_cast<std::size_t>(k)); }
    const std::shared_ptr<EXT_PORTRAIT>& portrait(int k) const { return portrait_.at(static_cast<std::size_t>(k)); }
    FX::FXVerticalFrame* frame_1() const { return frame_1_; }
    FX::FXMatrix* matrix() const { return matrix_; }
    const std::shared_ptr<EXT_PORTRAIT>& covering_portrait() const { return covering_portrait_; }
    int canvas_w_portrait() const { return canvas_w_portrait_; }
    int canvas_h_portrait() const { return canvas_h_portrait_; }
    int corr_x(int s) const { return corr_x_.at(static_cast<std::size_t>(s)); }
    int corr_y(int s) const { return corr_y_.at(static_cast<std::size_t>(s)); }
    bool is_down() const { return down_; }
    int last_quality_alpha() const { return last_quality_alpha_; }
    int canvas_w() const { return canvas_w_; }
    int canvas_h() const { return canvas_h_; }
    FX::FXHorizontalFrame* large_frame() const { return large_frame_; }
    FX::FXCanvas* canvas_of_large() const { return canvas_of_large_; }
    FX::FXText* infotext() const { return infotext_; }
    bool is_zoom_shown() const { return is_zoom_shown_; }
    bool is_color_variant_shown() const { return is_color_variant_shown_; }
    FX::FXButton* photo_button() const { return photo_button_; }
    FX::FXButton* glass_color_btn() const { return glass_color_btn_; }
    FX::FXButton* reflecting_glass_btn() const { return reflecting_glass_btn_; }
    FX::FXComboBox* glass_color_combo() const { return glass_color_combo_; }
    FX::FXSlider* glass_absorption_sl() const { return glass_absorption_sl_; }
    AUDIO& audio_goback() { return *audio_goback_; }
    AUDIO& audio_howto_proceed() { return *audio_howto_proceed_; }
    AUDIO& audio_howto_shift_glasses() { return *audio_howto_shift_glasses_; }
    AUDIO& audio_do_tryon_in_quadruple() { return *audio_do_tryon_in_quadruple_; }
    AUDIO& audio_msg_do_quadruple() { return *audio_msg_do_quadruple_; }
    AUDIO& audio_howto_compare_old_glasses() { return *audio_howto_compare_old_glasses_; }
    AUDIO& audio_howto_switch_views() { return *audio_howto_switch_views_; }
    AUDIO& audio_howto_use_with_glasses() { return *audio_howto_use_with_glasses_; }

private:
    // ---- building
    void make_list();
    void make_canvas(FX::FXComposite* single_parent, FX::FXComposite* quadruple_parent);
    // Binds a handler to one message type and id (or id range).
    void bind(FX::FXuint type, FX::FXuint first, FX::FXuint last, FOX_HANDLERS::HANDLER handler);

    // ---- entry
    // The portrait is laid under the slots anew: copies, scale, merges.
    void lay_out_portraits(const std::shared_ptr<EXT_PORTRAIT>& customer_portrait);
    // Frames that left the pre-selection leave their slots.
    void drop_unlisted_slots();
    // The prompt of an entry by its visit number.
    void play_entry_prompt();
    // The frame panel's box from the left column's width, narrowed to leave
    // the frame data and the lens controls beside it their room; the panel
    // as high as the box before it is narrowed, or as they need.
    void size_frame_panel();
    // The room the frame data text and the lens controls beside the picture
    // need; as high as a frame's data whatever the text shows.
    FX::FXSize frame_data_size() const;

    // ---- slots
    const std::shared_ptr<FITTING>& slot(int k) const;
    // Takes the try-on out of slot k after restoring its background.
    void empty_slot(int k);
    // Gives the portrait back its background where the try-on was put on;
    // one never put on (placed from outside the page) has none to give.
    static void take_off(FITTING* f);
    // Releases f's decoded pictures when the list is over the limit and f
    // is single.
    void release_if_over_limit(const FITTING& f);
    // The pre-selection holds more try-ons than the release limit.
    bool is_over_release_limit() const;
    void repaint(FX::FXWindow* window);
    // The prompt plays even when prompts are played only on demand; with
    // `sync` the call returns when it has ended, so that a warning followed
    // by another prompt of the same action is heard whole.
    void play_forced(std::string_view file, bool sync = false);
    // All four places are taken.
    void play_too_many_marked();

    // ---- lens controls
    // Both tint buttons in the colour, with black or white text to read on it.
    void paint_glass_buttons(const PIXEL& colour);

    // ---- views
    void show_single_view();
    void show_quadruple_view();

    // ---- widgets
    FX::FXIconList* icon_list_ = nullptr;
    FX::FXVerticalFrame* frame_1_ = nullptr;
    FX::FXMatrix* matrix_ = nullptr;
    std::array<FX::FXCanvas*, multiple + 1> canvas_{};
    FX::FXButton* photo_button_ = nullptr;
    // Frame panel.
    FX::FXHorizontalFrame* large_frame_ = nullptr;
    FX::FXCanvas* canvas_of_large_ = nullptr;
    FX::FXText* infotext_ = nullptr;
    // Lens controls.
    FX::FXButton* glass_color_btn_ = nullptr;
    FX::FXButton* reflecting_glass_btn_ = nullptr;
    FX::FXComboBox* glass_color_combo_ = nullptr;
    FX::FXSlider* glass_absorption_sl_ = nullptr;
    std::unique_ptr<HISTOGRAM_NAMED_COLORS> named_colors_;
    // The tint list "Tönung" steps through, circularly; the cursor is the
    // next tint.
    std::vector<PIXEL> glass_pixels_;
    std::size_t glass_pixels_cursor_ = 0;
    // The combo item (from 1) whose colour the lenses of slot 0 show; 0
    // when their colour was not chosen by name.
    int lens_colour_name_ = 0;
    // The page's keys; the page deletes the table.
    std::unique_ptr<FX::FXAccelTable> accelerators_;

    // ---- portraits and slots
    std::array<std::shared_ptr<EXT_PORTRAIT>, multiple + 1> portrait_{};
    std::shared_ptr<EXT_PORTRAIT> covering_portrait_;
    int covering_x_ = 0;
    int covering_y_ = 0;
    int covering_dist_ = 0;
    double covering_angle_ = 0.0;
    int canvas_w_portrait_ = 0;
    int canvas_h_portrait_ = 0;
    // Drag corrections: index 0 the single view, index 1 the 2x2 view.
    std::array<int, 2> corr_x_{};
    std::array<int, 2> corr_y_{};
    bool down_ = false;
    int last_quality_alpha_ = 0;

    // ---- frame panel state
    int canvas_w_ = 0;
    int canvas_h_ = 0;
    bool is_zoom_shown_ = false;
    bool is_color_variant_shown_ = false;

public:
    // ---- frame panel pictures: each a copy fitted into the box, made when
    // the picture is chosen, so painting only draws and the frame record's
    // shared picture is never scaled.
    // The picture that painting draws now; none paints the background.
    IMAGE_PROCESSABLE* picture_to_paint() const;
    // Fits the picture (none: nothing) into the box and sizes the canvas to it.
    std::shared_ptr<IMAGE_PROCESSABLE> fit_into_box(const std::shared_ptr<IMAGE_PROCESSABLE>& picture);

private:
    std::shared_ptr<IMAGE_PROCESSABLE> fitted_large_, fitted_variants_, fitted_logo_;

    // ---- prompts
    std::optional<AUDIO> audio_goback_, audio_howto_proceed_, audio_howto_shift_glasses_,
        audio_do_tryon_in_quadruple_, audio_msg_do_quadruple_, audio_howto_compare_old_glasses_,
        audio_howto_switch_views_, audio_howto_use_with_glasses_;
};
