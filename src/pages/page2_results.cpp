// The frame-search page's result list: paging, picking frames into the
// pre-selection, the zoom window, entering the list, and the colour
// variants and similar frames of a frame.
#include <algorithm>

#include "imaging/image_in_fox.h"
#include "imaging/image_processable.h"
#include "pages/page2.h"
#include "settings/contract.h"
#include "shell/main_window.h"
#include "shell/page_data.h"
#include "tryon/fittings/fitting.h"
#include "tryon/fittings/fitting_virtual.h"

namespace {

constexpr std::string_view wave_msg_use_single_click = "02_msg_use_single_click.wav";

}  // namespace

// ---- paging

int PAGE2::paged_start(int start, bool forward, int shown, int slots) {
    // Forward steps over the frames really shown, backward over a full page of slots, and the
    // start never drops below 0. With 20 slots, forward from 40 with 20 shown gives 60, and
    // backward from 10 gives 0.
    if (forward) return start + shown;
    return std::max(0, start - slots);
}

long PAGE2::on_turn_over(FX::FXuint id) {
    // A moved slider means a new order, so the turn becomes a new search from the first frame.
    // search_database has its own begin_on and end_on, hence the return before this method's pair.
    if (have_order_parameters_changed_) {
        search_database();
        return 1;
    }
    begin_on();
    // update_models queries the factory only while this flag is set, and clears it afterwards;
    // without it the turn would leave the old list standing.
    models_requested_changed_ = true;
    const bool random = factory().order_is_random();
    // A changed criterion or a random order leaves no place to page on from, so the list starts
    // again at frame 0. The order is read before set_default_order replaces it.
    if (have_parameters_changed() || random) {
        shown_models_start_ = 0;
        if (random) data().set_default_order();
    } else {
        shown_models_start_ =
            paged_start(shown_models_start_, id == id_turn_forward, models_.count(), count_icon_slots());
    }
    update_models();
    end_on();
    return 1;
}

// Starts the search only if a criterion or slider change is still pending; otherwise
// search_database leaves the list as it is.
long PAGE2::on_list_enter() {
    search_database();
    return 1;
}

// ---- picking frames

int PAGE2::item_at(const FX::FXEvent& event) const { return icon_list_->getItemAt(event.win_x, event.win_y) + 1; }

// A click toggles the icon under the pointer and keeps the pre-selection in step with it. A click
// beside the icons changes nothing.
long PAGE2::on_list_select_and_zoom(FX::FXObject* sender, const FX::FXEvent* event) {
    require(event != nullptr, "PAGE2.on_list_select_and_zoom: event_exist");
    begin_on();
    require(sender == icon_list_, "PAGE2.on_list_select_and_zoom: sender_is_icon_list");
    // Numbers count from 1 as in models_, while the toolkit counts from 0 and reports -1 for no
    // item, which becomes 0 here.
    const int k = item_at(*event);
    if (k >= 1) {
        const std::shared_ptr<FITTING> fitting = models_.i_th(k);
        // The state is read before highlight changes it: an icon not yet selected is being picked,
        // a selected one is being dropped.
        const bool selected = icon_list_->isItemSelected(k - 1) == FALSE;
        models_.highlight(k, selected);
        FITTINGS_LIST& pre = pre_selection_list();
        if (selected) {
            if (!pre.has(*fitting)) pre.prepend(fitting->copy());
            data().seen_models().extend(fitting->id());
            if (!is_slow_connection_) show_zoom(*fitting, *event);
        } else {
            highlight_text(*fitting, k);
            pre.prune(fitting.get());
        }
        if (pre.is_empty())
            help_label_->show();
        else
            help_label_->hide();
        // Showing or hiding the label changes the room the frame's children need, so the layout
        // must be marked for renewal.
        left_frame()->recalc();
        audio_proceed_->play_if_first_time();
        update_locks();
    }
    end_on();
    return 1;
}

// ---- the zoom window

double PAGE2::zoom_factor(int main_width, int picture_width) {
    // The picture gets about half the window's width, rounded down by the integer division: a
    // window of 1023 gives 510, so a picture 1020 wide is scaled by 0.5. picture_width must not be
    // 0, which show_zoom checks beforehand.
    return static_cast<double>((main_width / 4) * 2) / static_cast<double>(picture_width);
}

// Centres the picture on the pointer and shifts it to stay inside the list. With extent 200 in a
// list of 600, a pointer at 50 gives 0 and one at 580 gives 400. A picture larger than the list
// starts at 0.
int PAGE2::zoom_edge(int at, int extent, int list_extent) {
    return std::max(0, std::min(at - extent / 2, list_extent - extent));
}

void PAGE2::show_zoom(FITTING& fitting, const FX::FXEvent& event) {
    // Dropped first, so that an early return leaves no former picture for on_paint_zoom to draw.
    zoom_img_.reset();
    const FITTING::IMAGE picture = fitting.image();
    if (!picture || picture->width() < 1 || picture->height() < 1) return;
    // A copy is scaled: the record keeps the photograph its stored analysis
    // values were measured on, and the next zoom starts from it again.
    zoom_img_ = picture->clone_image();
    const MAIN_WINDOW* window = main_window();
    const int main_width = window ? window->getWidth() : getShell()->getWidth();
    zoom_img_->scale(zoom_factor(main_width, zoom_img_->width()));
    const int w = zoom_img_->width();
    const int h = zoom_img_->height();
    const int left = zoom_edge(event.win_x, w, icon_list_->getWidth());
    const int top = zoom_edge(event.win_y, h, icon_list_->getHeight());
    // The root position less the window position is the list's origin on the screen; the popup is
    // placed in screen coordinates.
    zoom_popup_->popup(icon_list_, event.root_x - event.win_x + left, event.root_y - event.win_y + top, w, h);
}

// Zooms the icon under the pointer without touching its selection.
long PAGE2::on_show_zoom(const FX::FXEvent* event) {
    require(event != nullptr, "PAGE2.on_show_zoom: event_exist");
    begin_on();
    const int k = item_at(*event);
    if (k >= 1 && !is_slow_connection_) show_zoom(*models_.i_th(k), *event);
    end_on();
    return 1;
}

long PAGE2::on_list_double_click() {
    audio().play_wave(fn_audio(wave_msg_use_single_click));
    return 1;
}

long PAGE2::on_hide_zoom() {
    if (!is_slow_connection_ && zoom_img_) {
        if (zoom_popup_->shown()) zoom_popup_->popdown();
        if (visit_count() == 2) audio_search_->play_if_first_time();
    }
    return 1;
}

long PAGE2::on_paint_zoom(FX::FXObject* sender, const FX::FXEvent* event) {
    require(event != nullptr, "PAGE2.on_paint_zoom: event_exists");
    auto* canvas = dynamic_cast<FX::FXCanvas*>(sender);
    require(canvas != nullptr, "PAGE2.on_paint_zoom: sender_is_canvas");
    // A paint message can arrive when there is no picture or the popup is down; it then counts as
    // handled.
    if (is_slow_connection_ || !zoom_img_ || !zoom_popup_->shown()) return 1;
    const auto* picture = dynamic_cast<const IMAGE_IN_FOX*>(zoom_img_.get());
    const std::shared_ptr<FX::FXImage> content = picture ? picture->content() : nullptr;
    if (!content) return 1;
    // An id of 0 means the image has no resource on the display yet, and it needs one before it
    // can be drawn.
    if (content->id() == 0) content->create();
    FX::FXDCWindow dc(canvas, const_cast<FX::FXEvent*>(event));
    dc.drawImage(content.get(), 0, 0);
    return 1;
}

// ---- colour variants and similar frames

PAGE2::FRAMES PAGE2::query_factory_variants(const EXT_GLASSES* frame) {
    require(frame != nullptr, "PAGE2.query_factory_variants: model_set");
    const int n = count_icon_slots();
    GLASSES_FACTORY& f = factory();
    f.set_retrieve_without_blobs(is_slow_connection_);
    f.set_variants(frame);
    return f.new_catalogue(0, n);
}

PAGE2::FRAMES PAGE2::query_factory_similar_models(int n, const EXT_GLASSES* frame) {
    require(frame != nullptr, "PAGE2.query_factory_similar_models: model_set");
    require(n > 0, "PAGE2.query_factory_similar_models: is_pos");
    const int slots = count_icon_slots();
    GLASSES_FACTORY& f = factory();
    f.set_order_off();
    f.set_similar_to(frame);
    // The caller's n is capped by the icon slots: 30 asked for with 20 slots fetches 20.
    return f.new_catalogue(0, std::min(slots, n));
}

// Replaces the list by the colour variants of the frame under the pointer, then appends similar
// frames under similarity_limit. If the first query fails the old list stays; if the second fails
// the variants stay alone.
long PAGE2::on_similar(FX::FXObject* sender, const FX::FXEvent* event) {
    require(event != nullptr, "PAGE2.on_similar: event_exist");
    const int n = count_icon_slots();
    require(sender == icon_list_, "PAGE2.on_similar: sender_is_icon_list");
    const int k = item_at(*event);
    if (k < 1) return 1;
    FX::FXCursor* saved = getDefaultCursor();
    setDefaultCursor(getApp()->getWaitCursor());
    const auto* fitting = dynamic_cast<const FITTING_VIRTUAL*>(models_.i_th(k).get());
    require(fitting != nullptr, "PAGE2.on_similar: frame_try_on");
    // Held here: refilling the list lets the try-on go.
    const std::shared_ptr<EXT_GLASSES> frame = fitting->frame();
    GLASSES_FACTORY& f = factory();
    const FRAMES variants = query_factory_variants(frame.get());
    if (!has_search_failed()) {
        f.calculate_distances(variants);
        fill_list(&variants);
        const FRAMES similar = query_factory_similar_models(n, frame.get());
        if (!has_search_failed()) {
            f.calculate_distances(similar);
            append_list(&similar, similarity_limit);
            audio_getback_catalogue_->play_if_first_time();
        }
    }
    setDefaultCursor(saved);
    return 1;
}
