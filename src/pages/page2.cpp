// The frame-search page: building the page with its criteria, the small
// operations on criteria and list, and the page protocol with its prompts.
#include "pages/page2.h"

#include <algorithm>

#include "catalogue/cat_factory.h"
#include "database/db_error_text.h"
#include "database/rdbms.h"
#include "imaging/pixel.h"
#include "records/cat_glasses.h"
#include "records/kunde.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "shell/fittings_pre_selection.h"
#include "shell/main_window.h"
#include "shell/page_data.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/fittings/fitting.h"
#include "tryon/records/ext_portrait.h"

namespace {

constexpr std::string_view wave_howto_search = "02_howto_search.wav";
constexpr std::string_view wave_howto_proceed = "02_howto_proceed.wav";
constexpr std::string_view wave_do_look_select = "02_do_look_select.wav";
constexpr std::string_view wave_howto_show_similar = "02_howto_show_similar.wav";
constexpr std::string_view wave_do_mark_1st_glasses = "02_do_mark_1st_glasses.wav";
constexpr std::string_view wave_howto_start_search = "02_howto_start_search.wav";
constexpr std::string_view wave_howto_getback_catalogue = "02_howto_getback_catalogue.wav";

constexpr FX::FXuint combo_options = FX::FXuint{FX::COMBOBOX_STATIC} | FX::LAYOUT_FILL_X;
// Height of the colour wedge's canvas.
constexpr int wedge_height = 20;

}  // namespace

// ---- building the page

// The left column is the base's width, or wider when its contents need it:
// the box titles, the paging buttons and the hint whole.
PAGE2::PAGE2(FX::FXComposite* tabbook) : PAGE(tabbook, FX::LAYOUT_FILL_Y, 0) {
    LEFT_COLUMN* left = left_frame();
    left->set_least_width(left_frame_width);
    left->setVSpacing(spacing);
    make_group1();
    make_group2();
    make_turn_over();
    help_label_ = new_label(left, formatted(hint_click_frame(), "\n", help_line_length));
    help_label_->setTextColor(const_().text_color_alert());
    make_list();
    handlers().add(FX::SEL_CHORE, id_idle, [this](FX::FXObject*, FX::FXSelector, void*) {
        on_idle();
        return 1L;
    });
    setTarget(this);
    setSelector(id_idle);
    models_.set_icon_list(icon_list_);
    require(thickness_sl_ != nullptr, "PAGE2.invariant: sliders_exist");
}

PAGE2::~PAGE2() {
    getApp()->removeChore(this, FXSEL(FX::SEL_CHORE, id_idle));
    // The list's items show the try-ons' thumbnails: they go first.
    models_.set_icon_list(nullptr);
    models_.wipe_out();
    // The popup is a window of the screen, which the list only owns by name:
    // it would outlive the page and still address it.
    delete zoom_popup_;
}

void PAGE2::bind(FX::FXuint type, FX::FXuint first, FX::FXuint last, FOX_HANDLERS::HANDLER handler) {
    handlers().add(type, first, last, std::move(handler));
}

void PAGE2::wait_prompt() {
    audio().play_if_interval_has_passed(fn_audio(wave_wait), data().time(), PAGE_DATA::max_user_wait_secs);
}

CHECKED_COMBO::CHOICES PAGE2::with_first(const std::string& first,
                                         const std::optional<std::vector<std::string>>& items) {
    CHECKED_COMBO::CHOICES choices{first};
    if (items) choices.insert(choices.end(), items->begin(), items->end());
    return choices;
}

CHECKED_COMBO::CHOICES PAGE2::collection_items() {
    CHECKED_COMBO::CHOICES items{opt_any_collection()};
    const std::optional<CAT_FACTORY::OBJECTS> collections = data().cat_fac()->new_nonempty_catalogues();
    if (!collections) {
        // The page is being built before the main window shows: the box waits for the first start.
        collection_list_failure_ = msg_frame_search_failed() + " " + db_error::for_user(data().cat_fac()->brillen());
        return items;
    }
    for (const std::shared_ptr<CAT_GLASSES>& collection : *collections) {
        if (collection && collection->kollektion()) items.push_back(collection->kollektion()->kurzname.value_or(""));
    }
    return items;
}

bool PAGE2::has_search_failed() {
    const RDBMS& db = factory().brillen();
    if (!db.has_error_occurred()) return false;
    show_error(msg_frame_search_failed() + " " + db_error::for_user(db));
    return true;
}

void PAGE2::make_group1() {
    require(data().cat_fac() != nullptr, "PAGE2.make_group1: cat_factory_exists");
    FX::FXGroupBox* box = new_group_box(left_frame(), lbl_i_want_glasses(), box_options);
    wait_prompt();
    const CHECKED_COMBO::CHOICES collections = collection_items();
    kgruppe_combo_ = new_checked_combo(
        box, "", id_kgruppe, {opt_mens_glasses(), opt_womens_glasses(), opt_unisex(), opt_children_glasses()}, false);
    katalog_combo_ = new_checked_combo(box, "", id_katalog, collections, false);
    type_combo_ = new_checked_combo(box, "", id_type,
                                    {opt_any_type(), opt_distance_glasses(), opt_reading_glasses(), opt_varifocals(),
                                     opt_half_eye_glasses(), opt_sunglasses()},
                                    false);
}

void PAGE2::make_group2() {
    require(data().factory() != nullptr, "PAGE2.make_group2: factory_exists");
    // Its controls are equally wide by filling the box: uniform packing
    // would give each the widest one's natural width, wider than the column.
    FX::FXGroupBox* box = new_group_box(left_frame(), lbl_with_properties(), box_options);
    material_combo_ = new_checked_combo(
        box, "", id_material,
        {opt_any_material(), opt_metal(), opt_titanium(), opt_plastic(), opt_rimless(), opt_no_plastic()}, false);
    gestalt_combo_ = new_checked_combo(
        box, "", id_gestalt,
        {opt_any_shape(), opt_oval_round(), opt_rectangle(), opt_pilot(), opt_cat_eye(), opt_browline()}, false);
    wait_prompt();
    farben_ = with_first(opt_any_colour(), factory().assumed_color_names());
    farben_combo_ = new_checked_combo(box, "", id_color, shorten(farben_, colour_name_length), false);
    wait_prompt();
    groessen_ = with_first(opt_any_size(), factory().assumed_sizes());
    width_combo_ = new_checked_combo(box, "", id_glasses_width, groessen_, false);
    thickness_sl_ = new_checked_slider(box, lbl_rim_thickness(), id_thickness);
    thickness_sl_->set_limit_names(opt_thin(), opt_thick());
}

void PAGE2::make_turn_over() {
    auto* frame = new FX::FXVerticalFrame(left_frame(), FX::LAYOUT_FILL_X);
    frame->setBackColor(const_().bg_color());
    turn_backward_ = new_button(frame, btn_page_back(), box_options, id_turn_backward);
    turn_backward_->setTipText(tip_browse_catalogue().c_str());
    turn_forward_ = new_button(frame, btn_page_forward(), box_options, id_turn_forward);
    turn_forward_->setTipText(tip_browse_catalogue().c_str());
    bind(FX::SEL_COMMAND, id_turn_forward, id_turn_backward,
         [this](FX::FXObject*, FX::FXSelector selector, void*) { return on_turn_over(FXSELID(selector)); });
}

void PAGE2::make_list() {
    // Not sized to its widest item: the columns share the list's width
    // (spread_columns), so that no empty band is left on its right.
    icon_list_ = new FX::FXIconList(this, this, id_list,
                                    FX::FXuint{FX::LAYOUT_FILL_X} | FX::LAYOUT_FILL_Y | FX::ICONLIST_MULTIPLESELECT |
                                        FX::ICONLIST_COLUMNS | FX::ICONLIST_BIG_ICONS);
    icon_list_->setItemSpace(icon_width);
    icon_list_->setSelBackColor(FXRGB(200, 200, 200));
    icon_list_->setSelTextColor(FXRGB(0, 0, 0));
    icon_list_->setTextColor(FXRGB(0, 0, 0));
    icon_list_->setHelpText(hint_select_frames().c_str());
    zoom_popup_ = new FX::FXPopup(icon_list_, FX::FXuint{FX::FRAME_LINE} | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT);
    zoom_canvas_ = new FX::FXCanvas(zoom_popup_, this, id_zoom, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    const auto event_of = [](void* ptr) { return static_cast<const FX::FXEvent*>(ptr); };
    bind(FX::SEL_ENTER, id_list, id_list, [this](FX::FXObject*, FX::FXSelector, void*) { return on_list_enter(); });
    bind(FX::SEL_LEFTBUTTONPRESS, id_list, id_list, [this, event_of](FX::FXObject* sender, FX::FXSelector, void* ptr) {
        return on_list_select_and_zoom(sender, event_of(ptr));
    });
    bind(FX::SEL_RIGHTBUTTONPRESS, id_list, id_list, [this, event_of](FX::FXObject* sender, FX::FXSelector, void* ptr) {
        return on_similar(sender, event_of(ptr));
    });
    bind(FX::SEL_LEFTBUTTONRELEASE, id_list, id_zoom,
         [this](FX::FXObject*, FX::FXSelector, void*) { return on_hide_zoom(); });
    bind(FX::SEL_PAINT, id_zoom, id_zoom, [this, event_of](FX::FXObject* sender, FX::FXSelector, void* ptr) {
        return on_paint_zoom(sender, event_of(ptr));
    });
    zoom_popup_->hide();
}

CHECKED_COMBO* PAGE2::new_checked_combo(FX::FXComposite* parent, std::optional<std::string_view> label, FX::FXuint id,
                                        const CHECKED_COMBO::CHOICES& items, bool small) {
    require(parent != nullptr, "PAGE2.new_checked_combo: parent_not_void");
    require(label.has_value(), "PAGE2.new_checked_combo: label_not_void");
    CHECKED_COMBO* combo = CHECKED_COMBO::make_no_radio(parent, label, id, items, combo_options, small);
    bind(FX::SEL_COMMAND, id, id, [this](FX::FXObject* sender, FX::FXSelector, void*) { return on_combo(sender); });
    combo->setTarget(this);
    combo->setSelector(id);
    return combo;
}

CHECKED_SLIDER* PAGE2::new_checked_slider(FX::FXComposite* parent, std::optional<std::string_view> label,
                                          FX::FXuint id) {
    require(parent != nullptr, "PAGE2.new_checked_slider: parent_not_void");
    require(label.has_value(), "PAGE2.new_checked_slider: label_not_void");
    CHECKED_SLIDER* slider = CHECKED_SLIDER::make(parent, label, id);
    bind(FX::SEL_COMMAND, id, id, [this](FX::FXObject* sender, FX::FXSelector, void*) { return on_slide(sender); });
    slider->setTarget(this);
    slider->setSelector(id);
    return slider;
}

CHECKED_SLIDER* PAGE2::make_color_wedge(FX::FXComposite* parent) {
    CHECKED_SLIDER* slider = new_checked_slider(parent, lbl_colour(), id_color);
    // The colour combo reports under the same id; on_combo and on_slide
    // each pass over the other's kind of sender.
    bind(FX::SEL_COMMAND, id_color, id_color, [this](FX::FXObject* sender, FX::FXSelector, void*) {
        on_combo(sender);
        return on_slide(sender);
    });
    // The canvas belongs to the slider's frame; no field of the page holds it.
    new FX::FXCanvas(slider->frame(), this, id_wedge, FX::FXuint{FX::LAYOUT_FILL_X} | FX::LAYOUT_FIX_HEIGHT, 0, 0, 0,
                     wedge_height);
    bind(FX::SEL_PAINT, id_wedge, id_wedge, [this](FX::FXObject* sender, FX::FXSelector, void* ptr) {
        return on_paint_wedge(sender, static_cast<const FX::FXEvent*>(ptr));
    });
    if (parent->id() != 0) {
        slider->create();
        parent->recalc();
    }
    return slider;
}

long PAGE2::on_paint_wedge(FX::FXObject* sender, const FX::FXEvent* event) {
    require(event != nullptr, "PAGE2.on_paint_wedge: event_exists");
    auto* canvas = dynamic_cast<FX::FXCanvas*>(sender);
    if (canvas == nullptr) return 1;
    const int w = canvas->getWidth();
    const int h = canvas->getHeight();
    FX::FXDCWindow dc(canvas, const_cast<FX::FXEvent*>(event));
    PIXEL colour;
    for (int x = 0; x < w; ++x) {
        colour.put_hsi(x * PIXEL::two_pi / w, 0.5, 0.5);
        dc.setForeground(FXRGB(colour.red(), colour.green(), colour.blue()));
        dc.drawLine(x, 0, x, h - 1);
    }
    return 1;
}

// ---- criteria and list: small operations

void PAGE2::set_slider(CHECKED_SLIDER* slider, double v, bool important) {
    require(slider != nullptr, "PAGE2.set_slider: slider_exists");
    require(0.0 <= v && v <= 1.0, "PAGE2.set_slider: valid_value");
    slider->set_rel_value(v);
    slider->set_important(important);
}

void PAGE2::set_defaults() {
    require(material_combo_ && katalog_combo_ && gestalt_combo_ && farben_combo_ && width_combo_ && type_combo_,
            "PAGE2.set_defaults: mywidgets_exist");
    require(thickness_sl_ != nullptr, "PAGE2.set_defaults: sliders_exist");
    for (CHECKED_COMBO* combo :
         {material_combo_, katalog_combo_, gestalt_combo_, farben_combo_, width_combo_, type_combo_})
        combo->set_value(1);
    set_slider(thickness_sl_, 0.5, false);
}

bool PAGE2::are_order_parameters_set() const { return thickness_sl_->is_important(); }

int PAGE2::icon_slots_for(int width, int height) {
    const int slots = (width / icon_width) * (height / icon_height);
    return slots <= 1 ? 1 : slots;
}

int PAGE2::count_icon_slots() const { return icon_slots_for(icon_list_->getWidth(), icon_list_->getHeight()); }

int PAGE2::column_width(int usable, int columns, int widest_item) {
    int n = std::max(columns, 1);
    if (widest_item > 0) n = std::max(std::min(n, usable / widest_item), 1);
    return std::max(usable / n, widest_item);
}

void PAGE2::spread_columns() {
    const int usable = icon_list_->getWidth() - icon_list_->verticalScrollBar()->getDefaultWidth();
    // The widest item as the list measures it with the spacing it has.
    icon_list_->getContentWidth();
    const int columns = std::max(icon_list_->getWidth() / icon_width, 1);
    icon_list_->setItemSpace(column_width(std::max(usable, 1), columns, icon_list_->getItemWidth()));
}

int PAGE2::left_frame_growth(int page_width, int pad_left, int pad_right, int left_width) {
    const int free_width = page_width - icon_margin - pad_left - pad_right - left_width;
    const int v = std::max(free_width - icon_width, 0);
    return std::min(v % 204, max_left_frame_growth);
}

void PAGE2::adapt_left_frame_width() {
    LEFT_COLUMN* left = left_frame();
    const int width = left->getWidth();
    // The column's least width, so that the layout keeps the growth.
    left->set_least_width(width + left_frame_growth(getWidth(), getPadLeft(), getPadRight(), width));
    recalc();
}

void PAGE2::highlight_text(const FITTING& fitting, int index) {
    require(index >= 1 && index <= icon_list_->getNumItems(), "PAGE2.highlight_text: valid_index");
    if (!data().seen_models().has(fitting.id())) return;
    std::string caption = icon_list_->getItemText(index - 1).text();
    if (caption.empty() || caption.back() != '*') {
        caption += " *";
        icon_list_->setItemText(index - 1, caption.c_str());
    }
}

FITTINGS_LIST& PAGE2::pre_selection_list() const {
    auto* list = dynamic_cast<FITTINGS_PRE_SELECTION*>(&data().pre_selection());
    require(list != nullptr, "PAGE2.pre_selection: pre_selection_is_list");
    return list->list();
}

GLASSES_FACTORY& PAGE2::factory() const {
    GLASSES_FACTORY* factory = data().factory();
    require(factory != nullptr, "PAGE2.factory: non_void");
    return *factory;
}

// ---- the protocol

bool PAGE2::start_condition() const {
    const std::shared_ptr<EXT_PORTRAIT>& portrait = data().portrait();
    if (!portrait || !portrait->kunde() || !portrait->kunde()->sex_defined()) return false;
    const std::shared_ptr<PROC_PORTRAIT> analysis = portrait->cached_portrait();
    return analysis && analysis->eye_positions_ok();
}

void PAGE2::fit_left_column() {
    FX::FXVerticalFrame* left = left_frame();
    int needed = left->getDefaultHeight();
    if (!thickness_sl_->shown()) {
        // Counted as the column would be with the slider shown, so that a
        // column that only fits without it does not show it again.
        needed += thickness_sl_->getDefaultHeight() + spacing;
    }
    if (needed > getHeight()) {
        if (thickness_sl_->shown()) thickness_sl_->hide();
    } else if (!thickness_sl_->shown()) {
        thickness_sl_->show();
    }
    left->recalc();
}

void PAGE2::start(int previous) {
    PAGE::start(previous);
    if (!collection_list_failure_.empty()) {
        show_error(collection_list_failure_);
        collection_list_failure_.clear();
    }
    fit_left_column();
    if (pre_selection_list().is_empty())
        help_label_->show();
    else
        help_label_->hide();
    if (visit_count() == 1 || data().has_kgruppe_changed()) {
        const KUNDE& customer = *data().customer();
        if (customer.alter() < PAGE_DATA::children_age)
            kgruppe_combo_->set_value(kinder);
        else
            kgruppe_combo_->set_value(customer.maennlich() ? herren : damen);
        type_combo_->set_value(customer.diop() == 0 ? typ_egal : fern);
    }
    if (visit_count() <= 1) {
        audio().play_wave(fn_audio(wave_do_mark_1st_glasses));
    } else if (visit_count() == 2 && previous != -1) {
        audio_search_->play_if_first_time();
    } else if (previous != -1) {
        audio().stop();
        audio_search_similar_->play_if_first_time();
    }
    getApp()->addChore(this, FXSEL(FX::SEL_CHORE, id_idle));
}

void PAGE2::on_idle() {
    // The chore runs once the toolkit has no events left: the user may have
    // left the page by then. A page no longer shown neither queries nor
    // takes the portrait page's change; its next start asks again.
    const MAIN_WINDOW* window = main_window();
    if (window == nullptr || window->act_page() != page_no()) return;
    begin_on();
    // The first query after entering needs the list's size: the layout the
    // tab switch asked for is made now, before the slots are counted.
    if (FX::FXWindow* shell = getShell()) shell->layout();
    // A customer's first visit always fills the list: the customer's
    // particulars may equal the search's defaults, so that the portrait page
    // changed nothing, and a touch screen has no pointer that enters the
    // list to start the query.
    if (visit_count() == 1 || data().has_kgruppe_changed()) {
        models_requested_changed_ = true;
        shown_models_start_ = 0;
        update_models();
        data().set_kgruppe_changed(false);
    } else {
        fill_list(nullptr);
    }
    set_changed(true);
    update_locks();
    end_on();
}

void PAGE2::remake() {
    PAGE::remake();
    set_defaults();
    models_requested_changed_ = true;
    have_order_parameters_changed_ = false;
    have_set_parameters_changed_ = false;
    set_changed(false);
    RDBMS* database = data().database();
    is_slow_connection_ = database != nullptr && database->is_remote_host();
    update();
}

void PAGE2::make_audios() {
    PAGE::make_audios();
    const auto prompt = [this](std::string_view file) {
        return AUDIO::make_with_history(fn_audio(file), true, audio_history());
    };
    audio_getback_catalogue_.emplace(prompt(wave_howto_getback_catalogue));
    audio_search_similar_.emplace(prompt(wave_howto_show_similar));
    audio_start_search_.emplace(prompt(wave_howto_start_search));
    audio_search_.emplace(prompt(wave_howto_search));
    audio_proceed_.emplace(prompt(wave_howto_proceed));
    audio_look_and_select_.emplace(prompt(wave_do_look_select));
    require(audio().history() != nullptr, "PAGE2.make_audios: audio_history_exists");
}
