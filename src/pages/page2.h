#pragma once
// PAGE2: the frame-search page, page 2 of the tab book. On the left a
// column with the criteria (customer group, collection and glasses type;
// material, shape, colour, lens width and the rim-thickness slider), the two
// paging buttons and the hint to click a frame; on the right the result
// list, an icon list showing one page of catalogue frames at a time.
//
// The criteria become the wishes of the session's frame search
// (`update_models`), which alone runs the catalogue query, and only while a
// new result is wanted (`models_requested_changed`). A change of a criterion
// never queries by itself: it turns the forward button red, and the query
// follows when the pointer enters the result list or a paging button is
// pressed. Entering the page presets customer group and glasses type from
// the customer and hands the toolkit a one-shot chore (`on_idle`), which
// queries on a customer's first visit and when the portrait page changed the
// customer group or the dioptres.
//
// In the list a left press toggles a frame's selection, and with it its
// copy at the front of the session's pre-selection, and while the button is
// held shows the frame enlarged in a popup; a right press replaces the list
// with the frame's colour variants followed by the frames most like it.
//
// A connection counts as slow from the start when the database host is
// remote, and afterwards by the time each query of six or more frames took:
// on a slow connection the rows come without pictures, the list is filled
// icon by icon with a repaint after each, and there is no zoom.
//
// The toolkit's icon list hands a press to its target first and selects by
// itself only when the target declines; the page answers every press and
// toggles the item itself.
//
// Decisions of this page beyond the plain flow:
// - The zoom shows a scaled copy of the frame's picture: the record keeps
//   the photograph its stored analysis values refer to, and every zoom
//   starts from the original size.
// - The left column is fixed at its width; the thickness slider is hidden
//   while the column, counted with the slider, is taller than the page.
// - The lens-width item is read as a non-negative number without the
//   locale; an item that is none asks for no width.
// - A pre-selection that is not the program's try-on list is a broken
//   contract ("pre_selection_is_list").
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/glasses_factory.h"
#include "pages/checked_combo.h"
#include "pages/checked_slider.h"
#include "shell/audio.h"
#include "shell/page.h"
#include "tryon/fittings/fittings_list.h"

class FITTING;
class IMAGE_PROCESSABLE;

class PAGE2 final : public PAGE {
public:
    enum : FX::FXuint {
        id_list = PAGE::id_last + 1,
        id_zoom = PAGE::id_last + 2,
        // The canvas of the colour wedge (make_color_wedge).
        id_wedge = PAGE::id_last + 3,
        id_material = PAGE::id_last + 10,
        id_katalog = PAGE::id_last + 11,
        id_gestalt = PAGE::id_last + 12,
        id_kgruppe = PAGE::id_last + 13,
        id_type = PAGE::id_last + 14,
        id_color = PAGE::id_last + 20,
        id_thickness = PAGE::id_last + 21,
        // Reserved for a lens-height criterion; no widget carries it.
        id_glasses_height = PAGE::id_last + 22,
        id_glasses_width = PAGE::id_last + 23,
        id_turn_forward = PAGE::id_last + 30,
        id_turn_backward = PAGE::id_last + 31,
        id_idle = PAGE::id_last + 40,
        id_last = PAGE::id_last + 41,
    };
    using FRAMES = GLASSES_FACTORY::OBJECTS;

    // Colour names are cut to this many characters in the colour combo.
    static constexpr int colour_name_length = 15;
    // Line length of the click-a-frame hint.
    static constexpr int help_line_length = 18;
    // Similar frames are shown only below this distance.
    static constexpr double similarity_limit = 0.08;
    // A query is timed only when it brought more than this many frames.
    static constexpr int untimed_frames = 5;
    // A query may always take this many seconds before it counts as slow.
    static constexpr double min_slow_seconds = 2.0;
    // On a slow connection lists of at least this many frames fill stepwise.
    static constexpr int stepwise_frames = 3;

    // Item numbers (from 1) of the customer-group and glasses-type combos.
    enum KGRUPPE : int { herren = 1, damen = 2, herren_damen = 3, kinder = 4 };
    enum TYP : int { typ_egal = 1, fern = 2, nah = 3, fern_nah = 4, halb = 5, sonnen = 6 };

    // The page in the main window's tab book. Contracts "parent_not_void",
    // "cat_factory_exists" and "factory_exists": the session data holds both
    // catalogue queries, whose lists fill the collection, colour and size
    // combos now.
    explicit PAGE2(FX::FXComposite* tabbook);
    ~PAGE2() override;

    // ---- the protocol
    int page_no() const override { return 2; }
    // A portrait with a customer whose sex is given, its analysis with both
    // eyes placed far enough inside the picture; tested in this order.
    bool start_condition() const override;
    // Presets, the visit's prompt, and the chore that runs on_idle once.
    void start(int previous) override;
    // Criteria back to their defaults (customer group kept), a new result
    // wanted, the slow-connection switch from the database host.
    void remake() override;
    // The six prompts, recorded in the history at once.
    void make_audios() override;
    // The chore: the query on the customer's first visit and when the
    // customer group or the dioptres changed on the portrait page, else
    // only the highlighting of the list; nothing once the page was left.
    void on_idle();

    // ---- criteria
    // Every combo but the customer group to item 1, the slider to 0.5 and
    // not important.
    void set_defaults();
    // Contracts "slider_exists" and "valid_value" (0 <= v <= 1).
    static void set_slider(CHECKED_SLIDER* slider, double v, bool important);
    // A combo without check button that reports to on_combo under the id.
    // Contracts "parent_not_void" and "label_not_void".
    CHECKED_COMBO* new_checked_combo(FX::FXComposite* parent, std::optional<std::string_view> label, FX::FXuint id,
                                     const CHECKED_COMBO::CHOICES& items, bool small);
    // A criterion slider that reports to on_slide under the id. Contracts
    // "parent_not_void" and "label_not_void".
    CHECKED_SLIDER* new_checked_slider(FX::FXComposite* parent, std::optional<std::string_view> label, FX::FXuint id);
    // A colour criterion as a slider over a hue wedge: the slider "Farbe"
    // under id_color, and below it in its frame a canvas 20 pixels high
    // painted by on_paint_wedge. The colour combo shares id_color: each of
    // the two handlers takes only its own kind of criterion. Made in a
    // realised parent, the new widgets are realised at once. The page's
    // construction does not build it.
    CHECKED_SLIDER* make_color_wedge(FX::FXComposite* parent);
    // Widens the left column by what the page has to spare beyond the list's
    // margin and one icon column (left_frame_growth), then lays the page out
    // again. The page's construction does not call it.
    void adapt_left_frame_width();
    // The growth of a left column `left_width` wide on a page `page_width`
    // wide with those inner margins: v := the width beyond the margins, the
    // list's icon_margin, the column and one icon_width (0 when none is
    // left); the column grows by v mod 204, at most by 100.
    static int left_frame_growth(int page_width, int pad_left, int pad_right, int left_width);
    static constexpr int max_left_frame_growth = 100;
    // The thickness slider is important: the search orders by it.
    bool are_order_parameters_set() const;
    bool have_parameters_changed() const { return have_order_parameters_changed_ || have_set_parameters_changed_; }

    // ---- the result list
    // Frames on one page of the list as it is laid out now; at least 1.
    int count_icon_slots() const;
    // (width div icon_width) × (height div icon_height), at least 1.
    static int icon_slots_for(int width, int height);
    // The list's columns share its width: as many as count_icon_slots
    // counts (fewer when the widest item needs more), each as wide as the
    // width over them, room for the scroll bar left.
    void spread_columns();
    // The width of each of a list's columns that share `usable` pixels:
    // `columns` of them, but none narrower than the widest item.
    static int column_width(int usable, int columns, int widest_item);
    // " *" after the caption of item `index` (from 1) when the frame has been
    // looked at and the caption does not end in "*". Contracts
    // "fitting_exists" (by reference) and "valid_index".
    void highlight_text(const FITTING& fitting, int index);

    // ---- the query
    // The criteria into the frame search; while a new result is wanted the
    // query, the list and the slow-connection test. Contract "non_void".
    void update_models();
    // One page of n frames from the shown start; sets the paging buttons.
    FRAMES query_factory(int n);
    // Refills the list from the frames when given, then highlights the
    // pre-selected frames and flags the seen ones.
    void fill_list(const FRAMES* frames);
    // Empties the list, then adds one frame at a time, each painted at once.
    void models_fill_list_stepwise(const FRAMES& frames);
    // Appends the frames below the threshold not shown yet; highlights.
    void append_list(const FRAMES* frames, double threshold);
    // The order from the settings and the slider, from the first frame on,
    // when a new result is wanted.
    void search_database();
    // Whether a query of that many frames that took that many whole seconds
    // makes the connection slow; none when too few frames to tell.
    static std::optional<bool> slow_connection_after(int frames, int seconds);

    // ---- paging, zoom, relatives
    // The start after a paging press: forward by the frames shown, back by
    // the slots, never below 0.
    static int paged_start(int start, bool forward, int shown, int slots);
    // The zoom's scale: half the main window's width (in whole quarters ×
    // 2) over the picture's width.
    static double zoom_factor(int main_width, int picture_width);
    // One edge of the zoom window in list coordinates: centred on the
    // press, moved back inside the list, never before its start.
    static int zoom_edge(int at, int extent, int list_extent);
    // The frame's colour variants, one page from the first. Contract "model_set".
    FRAMES query_factory_variants(const EXT_GLASSES* frame);
    // At most min(n, slots) frames like the given one. Contracts "model_set", "is_pos".
    FRAMES query_factory_similar_models(int n, const EXT_GLASSES* frame);

    // ---- handlers (each answers 1: the message is taken)
    long on_combo(FX::FXObject* sender);
    long on_slide(FX::FXObject* sender);
    long on_turn_over(FX::FXuint id);
    long on_list_enter();
    long on_list_select_and_zoom(FX::FXObject* sender, const FX::FXEvent* event);
    long on_hide_zoom();
    long on_paint_zoom(FX::FXObject* sender, const FX::FXEvent* event);
    // Offered, bound by nobody: the zoom of the frame at the event's
    // position without touching the selection (nothing on a slow
    // connection). Contract "event_exist".
    long on_show_zoom(const FX::FXEvent* event);
    // Offered, bound by nobody: the prompt that one click is enough.
    long on_list_double_click();
    // The hue wedge: column x of the canvas in hue x × 2π / width,
    // saturation and intensity 0.5, over the canvas's height; nothing for a
    // sender that is no canvas. Contract "event_exists".
    long on_paint_wedge(FX::FXObject* sender, const FX::FXEvent* event);
    long on_similar(FX::FXObject* sender, const FX::FXEvent* event);

    // ---- state for the program's other pages and for tests
    FX::FXIconList* icon_list() const { return icon_list_; }
    CHECKED_COMBO* kgruppe_combo() const { return kgruppe_combo_; }
    CHECKED_COMBO* katalog_combo() const { return katalog_combo_; }
    CHECKED_COMBO* type_combo() const { return type_combo_; }
    CHECKED_COMBO* material_combo() const { return material_combo_; }
    CHECKED_COMBO* gestalt_combo() const { return gestalt_combo_; }
    CHECKED_COMBO* farben_combo() const { return farben_combo_; }
    CHECKED_COMBO* width_combo() const { return width_combo_; }
    CHECKED_SLIDER* thickness_sl() const { return thickness_sl_; }
    FX::FXButton* turn_forward() const { return turn_forward_; }
    FX::FXButton* turn_backward() const { return turn_backward_; }
    FX::FXLabel* help_label() const { return help_label_; }
    FX::FXPopup* zoom_popup() const { return zoom_popup_; }
    FX::FXCanvas* zoom_canvas() const { return zoom_canvas_; }
    const std::shared_ptr<IMAGE_PROCESSABLE>& zoom_img() const { return zoom_img_; }
    FITTINGS_LIST& models() { return models_; }
    const std::vector<std::string>& farben() const { return farben_; }
    const std::vector<std::string>& groessen() const { return groessen_; }
    bool models_requested_changed() const { return models_requested_changed_; }
    bool have_order_parameters_changed() const { return have_order_parameters_changed_; }
    bool have_set_parameters_changed() const { return have_set_parameters_changed_; }
    bool is_slow_connection() const { return is_slow_connection_; }
    void set_slow_connection(bool slow) { is_slow_connection_ = slow; }
    // The last list given to fill_list was filled icon by icon.
    bool was_filled_stepwise() const { return was_filled_stepwise_; }
    int shown_models_start() const { return shown_models_start_; }
    AUDIO& audio_search() { return *audio_search_; }
    AUDIO& audio_start_search() { return *audio_start_search_; }
    AUDIO& audio_proceed() { return *audio_proceed_; }
    AUDIO& audio_getback_catalogue() { return *audio_getback_catalogue_; }

private:
    void make_group1();
    void make_group2();
    void make_turn_over();
    void make_list();
    // Relays the widget's messages of that type to the handler.
    void bind(FX::FXuint type, FX::FXuint first, FX::FXuint last, FOX_HANDLERS::HANDLER handler);
    // The page's player plays the waiting prompt when enough time passed.
    void wait_prompt();
    // "Kollektion egal" and the collection short names; when the list's
    // statement fails, "Kollektion egal" alone and the failure kept for the
    // first start.
    CHECKED_COMBO::CHOICES collection_items();
    // A failed statement of the frame search is said in an error box with
    // the server's message, never taken for an empty result; whether it failed.
    bool has_search_failed();
    // A catalogue list with its first item in front.
    static CHECKED_COMBO::CHOICES with_first(const std::string& first,
                                             const std::optional<std::vector<std::string>>& items);
    // A criterion changed: a new search wanted, forward red, back off.
    void ask_for_search();
    // Shows or hides the thickness slider as the column fits the page.
    void fit_left_column();
    // Selection and seen flags of the list after a change.
    void highlight_list();
    // The program's try-on list behind the session's pre-selection.
    FITTINGS_LIST& pre_selection_list() const;
    GLASSES_FACTORY& factory() const;
    // The icon item at a window position of the list, from 1; 0 for none.
    int item_at(const FX::FXEvent& event) const;
    // Opens the zoom window over the list with the frame's picture.
    void show_zoom(FITTING& fitting, const FX::FXEvent& event);
    // The criteria of the combos and the slider as wishes.
    void set_wishes(GLASSES_FACTORY& factory, int customer_diop);

    FX::FXIconList* icon_list_ = nullptr;
    CHECKED_COMBO* katalog_combo_ = nullptr;
    CHECKED_COMBO* kgruppe_combo_ = nullptr;
    CHECKED_COMBO* type_combo_ = nullptr;
    CHECKED_COMBO* material_combo_ = nullptr;
    CHECKED_COMBO* width_combo_ = nullptr;
    CHECKED_COMBO* gestalt_combo_ = nullptr;
    CHECKED_COMBO* farben_combo_ = nullptr;
    CHECKED_SLIDER* thickness_sl_ = nullptr;
    FX::FXButton* turn_forward_ = nullptr;
    FX::FXButton* turn_backward_ = nullptr;
    FX::FXLabel* help_label_ = nullptr;
    FX::FXPopup* zoom_popup_ = nullptr;
    FX::FXCanvas* zoom_canvas_ = nullptr;
    std::shared_ptr<IMAGE_PROCESSABLE> zoom_img_;

    std::optional<AUDIO> audio_proceed_, audio_look_and_select_, audio_search_, audio_start_search_,
        audio_search_similar_, audio_getback_catalogue_;

    FITTINGS_LIST models_;
    // The collection list's failure, said at the first start.
    std::string collection_list_failure_;
    std::vector<std::string> farben_;
    std::vector<std::string> groessen_;
    bool models_requested_changed_ = true;
    bool have_order_parameters_changed_ = false;
    bool have_set_parameters_changed_ = false;
    bool is_slow_connection_ = false;
    bool was_filled_stepwise_ = false;
    int shown_models_start_ = 0;
};
