// The try-on page: building the page, entering and leaving it, and the
// switch between the single and the 2x2 view.
#include "pages/page3.h"

#include <fx.h>

#include <algorithm>

#include "colour/histogram_named_colors.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "shell/fittings_pre_selection.h"
#include "shell/page_data.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/fittings/fitting.h"
#include "tryon/fittings/fittings_list.h"
#include "tryon/records/ext_portrait.h"

namespace {

constexpr FX::FXuint canvas_options =
    FX::LAYOUT_FILL_ROW | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y;
constexpr FX::FXuint list_options = FX::ICONLIST_MULTIPLESELECT | FX::ICONLIST_AUTOSIZE | FX::ICONLIST_COLUMNS |
                                    FX::ICONLIST_BIG_ICONS | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y |
                                    FX::LAYOUT_SIDE_LEFT;
constexpr FX::FXColor selection_grey = FXRGB(200, 200, 200);
constexpr FX::FXColor black = FXRGB(0, 0, 0);

const FX::FXEvent* event_of(void* ptr) { return static_cast<const FX::FXEvent*>(ptr); }

// Before its first layout a toolkit window is 1 × 1 pixel (or 0 × 0): it
// has no size to crop or scale to.
bool is_laid_out(const FX::FXWindow* window) { return window->getWidth() > 1 && window->getHeight() > 1; }

}  // namespace

// ---- building the page

PAGE3::PAGE3(FX::FXComposite* tabbook)
    : PAGE(tabbook, FX::FXuint{FX::LAYOUT_FIX_WIDTH} | FX::LAYOUT_FILL_Y, list_width) {
    static_assert(multiple == PAGE_DATA::multiple, "multiplicity_unique");
    make_list();
    make_photo_button(left_frame());
    const FX::FXColor background = const_().bg_color();
    frame_1_ = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    frame_1_->setBackColor(background);
    matrix_ = new FX::FXMatrix(this, 2, FX::FXuint{FX::MATRIX_BY_COLUMNS} | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    matrix_->setBackColor(background);
    make_canvas(frame_1_, matrix_);
    make_large_glasses(frame_1_);
    corr_x_.fill(0);
    corr_y_.fill(0);
    make_accelerators();
}

PAGE3::~PAGE3() {
    // The window base must not reach the key table, which goes with the page's members.
    setAccelTable(nullptr);
    // The try-on list outlives the page: it must not keep the page's icon list.
    if (PAGE_DATA::is_made()) {
        FITTINGS_LIST* list = try_on_list();
        if (list && list->icons() == icon_list_) list->set_icon_list(nullptr);
    }
}

void PAGE3::bind(FX::FXuint type, FX::FXuint first, FX::FXuint last, FOX_HANDLERS::HANDLER handler) {
    handlers().add(type, first, last, std::move(handler));
}

void PAGE3::make_list() {
    icon_list_ = new FX::FXIconList(left_frame(), this, id_list, list_options);
    icon_list_->setSelBackColor(selection_grey);
    icon_list_->setSelTextColor(black);
    icon_list_->setTextColor(black);
    icon_list_->setItemSpace(icon_width);
    // The toolkit's command carries the 0-based index of the clicked icon.
    bind(FX::SEL_COMMAND, id_list, id_list, [this](FX::FXObject*, FX::FXSelector, void* ptr) {
        on_select(static_cast<int>(reinterpret_cast<FX::FXival>(ptr)));
        return 1L;
    });
    bind(FX::SEL_RIGHTBUTTONPRESS, id_list, id_list, [this](FX::FXObject*, FX::FXSelector, void* ptr) {
        on_deselect(event_of(ptr));
        return 1L;
    });
    if (FITTINGS_LIST* list = try_on_list()) list->set_icon_list(icon_list_);
}

void PAGE3::make_canvas(FX::FXComposite* single_parent, FX::FXComposite* quadruple_parent) {
    for (int k = 0; k <= multiple; ++k) {
        const FX::FXuint id = id_canvas + static_cast<FX::FXuint>(k);
        FX::FXCanvas* made = new FX::FXCanvas(k == 0 ? single_parent : quadruple_parent, this, id, canvas_options);
        made->setBackColor(const_().bg_color());
        bind(FX::SEL_PAINT, id, id, [this, k](FX::FXObject*, FX::FXSelector, void* ptr) {
            on_paint(event_of(ptr), k);
            return 1L;
        });
        bind(FX::SEL_LEFTBUTTONPRESS, id, id, [this, k](FX::FXObject*, FX::FXSelector, void* ptr) {
            on_press(event_of(ptr), k);
            return 1L;
        });
        bind(FX::SEL_MOTION, id, id, [this, k](FX::FXObject*, FX::FXSelector, void* ptr) {
            on_motion(event_of(ptr), k);
            return 1L;
        });
        canvas_[static_cast<std::size_t>(k)] = made;
    }
    const FX::FXuint last = id_canvas + multiple;
    bind(FX::SEL_LEFTBUTTONRELEASE, id_canvas, last, [this](FX::FXObject*, FX::FXSelector, void* ptr) {
        on_release(event_of(ptr));
        return 1L;
    });
    bind(FX::SEL_RIGHTBUTTONPRESS, id_canvas, last, [this](FX::FXObject*, FX::FXSelector selector, void* ptr) {
        on_toggle_1_4(FXSELID(selector), event_of(ptr));
        return 1L;
    });
}

FITTINGS_LIST* PAGE3::try_on_list() {
    auto* listed = dynamic_cast<FITTINGS_PRE_SELECTION*>(&data().pre_selection());
    return listed ? &listed->list() : nullptr;
}

// ---- the protocol

bool PAGE3::start_condition() const {
    const PAGE_DATA& session = data();
    if (session.pre_selection().is_empty() || !session.portrait()) return false;
    const std::shared_ptr<PROC_PORTRAIT> analysis = session.portrait()->cached_portrait();
    return analysis && analysis->eye_distance_in_pixel() > 0 && analysis->scale_in_pixels_per_mm() > 0;
}

void PAGE3::start(int previous) {
    PAGE::start(previous);
    begin_on();
    // The frame on the face and its picture may be read from the database.
    const int failed_before = failed_statements();
    play_entry_prompt();
    drop_unlisted_slots();
    // Canvas 0 is measured with the frame panel at its height.
    size_frame_panel();
    if (is_laid_out(this)) layout();
    const std::shared_ptr<EXT_PORTRAIT> customer_portrait = data().portrait();
    bool same = false;
    if (covering_portrait_ == customer_portrait)
        same = is_same_portrait(customer_portrait);
    else
        set_portrait(customer_portrait);
    crop_if_necessary(*customer_portrait->proc_portrait());
    if (same) {
        // finish took the frame off the portrait; it is painted back as it was.
        const std::shared_ptr<FITTING>& f = slot(0);
        if (f && f->is_original()) f->paint_composite();
        repaint(canvas(0));
    } else {
        lay_out_portraits(customer_portrait);
    }
    size_frame_panel();
    recalc();
    layout();
    highlight_selection();
    // The page's keys act only while the focus lies inside the page.
    icon_list_->setFocus();
    if (is_single_view()) show_large();
    if (glass_color_combo_ && canvas(0)->getWidth() < narrow_canvas_width &&
        glass_color_combo_->getNumColumns() > narrow_combo_columns)
        glass_color_combo_->setNumColumns(narrow_combo_columns);
    set_changed(true);
    end_on();
    tell_if_db_failed(failed_before, msg_frame_pictures_not_read());
}

void PAGE3::drop_unlisted_slots() {
    for (int k = 0; k <= multiple; ++k) {
        const std::shared_ptr<FITTING>& f = slot(k);
        if (f && !data().pre_selection().has(*f)) empty_slot(k);
    }
}

void PAGE3::lay_out_portraits(const std::shared_ptr<EXT_PORTRAIT>& customer_portrait) {
    // The crop may have moved the eyes: the recorded geometry describes the cropped picture.
    set_portrait(customer_portrait);
    portrait_[0] = customer_portrait;
    const int half_page = is_laid_out(this) ? getHeight() / 2 : 0;
    const double factor = getHeight() / 2.0 / std::max(customer_portrait->proc_portrait()->height(), 1);
    corr_x_.fill(0);
    corr_y_.fill(0);
    for (int k = 1; k <= multiple; ++k) {
        std::shared_ptr<EXT_PORTRAIT> c = customer_portrait->copy();
        // Before the first layout the page has no height: the copy keeps its size.
        if (half_page >= 1) c->proc_portrait()->scale(factor);
        std::shared_ptr<EXT_PORTRAIT>& old = portrait_[static_cast<std::size_t>(k)];
        if (old) {
            // The try-on moves first: it restores what it painted into the old copy.
            if (const std::shared_ptr<FITTING>& f_k = slot(k)) f_k->set_background(c);
            old->delete_images();
        }
        old = std::move(c);
    }
    put_on_all_selected_glasses();
}

void PAGE3::size_frame_panel() {
    const int full_w = (2 * left_frame()->getWidth() / 4) * 4;
    canvas_w_ = full_w;
    int beside_h = 0;
    if (large_frame_ && is_laid_out(large_frame_)) {
        // The frame data and the lens controls beside the picture keep the
        // room they need: on a narrow page the picture's box gives way.
        const FX::FXSize beside = frame_data_size();
        const int room = large_frame_->getWidth() - large_frame_->getPadLeft() - large_frame_->getPadRight() -
                         large_frame_->getHSpacing() - beside.w;
        canvas_w_ = std::min(canvas_w_, std::max(room, 0) / 4 * 4);
        beside_h = beside.h + large_frame_->getPadTop() + large_frame_->getPadBottom();
    }
    canvas_h_ = canvas_w_ * 75 / 200;
    // The panel's height follows neither the width the frame data takes
    // from the box nor the hint or frame shown: the portrait above it keeps
    // its place as frames go on and off.
    if (large_frame_) large_frame_->setHeight(std::max(full_w * 75 / 200, beside_h));
    if (canvas_of_large_) {
        canvas_of_large_->setWidth(canvas_w_);
        canvas_of_large_->setHeight(canvas_h_);
    }
}

void PAGE3::finish(int next) {
    require(data().valid_page(next), "PAGE3.finish: valid_next");
    if (const std::shared_ptr<FITTING>& f = slot(0)) f->restore_bg();
    set_changed(false);
    PAGE::finish(next);
    prune_marked();
}

void PAGE3::remake() {
    PAGE::remake();
    // A frame still painted goes off its portrait before the slots are emptied.
    for (int k = 0; k <= multiple; ++k)
        take_off(slot(k).get());
    data().discard_items();
    data().set_selection(nullptr);
    covering_portrait_ = nullptr;
    matrix_->hide();
    if (glass_absorption_sl_) glass_absorption_sl_->setValue(GUI_CONST_REPOS::glass_pixels_alpha_default);
    // No frame on: white buttons, and the combo reads "Farbname".
    show_lens_look();
    show_glass_controls(false);
    corr_x_.fill(0);
    corr_y_.fill(0);
    frame_1_->show();
    recalc();
    set_changed(false);
}

// ---- portraits under the slots

void PAGE3::set_portrait(const std::shared_ptr<EXT_PORTRAIT>& p) {
    require(p != nullptr, "PAGE3.set_portrait: not_void");
    const std::shared_ptr<PROC_PORTRAIT> pp = p->proc_portrait();
    covering_portrait_ = p;
    covering_x_ = pp->eyes_center_x();
    covering_y_ = pp->eyes_center_y();
    covering_dist_ = pp->eye_distance_in_pixel();
    covering_angle_ = pp->angle_eye_line();
}

bool PAGE3::is_same_portrait(const std::shared_ptr<EXT_PORTRAIT>& p) const {
    require(p != nullptr, "PAGE3.is_same_portrait: not_void");
    if (covering_portrait_ != p) return false;
    const std::shared_ptr<PROC_PORTRAIT> pp = p->proc_portrait();
    return pp->eyes_center_x() == covering_x_ && pp->eyes_center_y() == covering_y_ &&
           pp->eye_distance_in_pixel() == covering_dist_ && pp->angle_eye_line() == covering_angle_;
}

void PAGE3::crop_if_necessary(PROC_PORTRAIT& pp) {
    require(canvas(0) != nullptr, "PAGE3.crop_if_necessary: canvas_exists");
    if (is_laid_out(canvas(0))) {
        canvas_w_portrait_ = std::max(canvas_w_portrait_, canvas(0)->getWidth());
        canvas_h_portrait_ = std::max(canvas_h_portrait_, canvas(0)->getHeight());
    }
    // Canvas 0 has never been laid out: there is nothing to crop to.
    if (canvas_w_portrait_ < 1 || canvas_h_portrait_ < 1) return;
    if (pp.width() > canvas_w_portrait_ || pp.height() > canvas_h_portrait_)
        pp.crop_to_center(canvas_w_portrait_, canvas_h_portrait_);
}

// ---- views

bool PAGE3::is_single_view() const { return !matrix_->shown(); }

void PAGE3::show_single_view() {
    matrix_->hide();
    frame_1_->show();
}

void PAGE3::show_quadruple_view() {
    frame_1_->hide();
    matrix_->show();
}

void PAGE3::prune_marked() {
    if (FITTINGS_LIST* list = try_on_list()) list->prune_marked_for_removal();
}

void PAGE3::on_toggle_1_4(FX::FXuint id, const FX::FXEvent* event) {
    require(event != nullptr, "PAGE3.on_toggle_1_4: event_exists");
    begin_on();
    const int failed_before = failed_statements();
    prune_marked();
    bool cut_to_nothing = false;
    if (!is_single_view()) {
        show_single_view();
        if (visit_count() <= 1) audio_goback_->play_if_first_time();
        const int k = static_cast<int>(id) - static_cast<int>(id_canvas);
        require(k >= 1 && k <= multiple, "PAGE3.on_toggle_1_4: sender_is_canvas");
        const std::shared_ptr<FITTING> f = slot(k);
        // Another frame comes into the single view with its own lenses: the
        // lens controls of a fresh put-on, as after a click on its icon.
        if (f && !(slot(0) && slot(0)->is_equal(*f)) && put_on_glasses(f->clone_nocover(), 0, true, false)) {
            show_own_lens_controls();
            cut_to_nothing = slot(0)->is_cut_to_nothing();
        }
        update_locks();
        set_transmission_time(data().seconds_passed());
        show_large();
    } else {
        show_quadruple_view();
        if (visit_count() <= 2 && data().sel4_count() == 0) audio_do_tryon_in_quadruple_->play_if_first_time();
    }
    recalc();
    layout();
    getApp()->forceRefresh();
    highlight_selection();
    end_on();
    tell_if_db_failed(failed_before, msg_frame_pictures_not_read());
    if (cut_to_nothing) tell_cut_to_nothing();
}
