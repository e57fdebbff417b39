// The frame-search page's query: the criteria as wishes of the frame
// search, the query of one page of frames, the filling of the result list
// (at once, or icon by icon on a slow connection), and the changes of the
// criteria that ask for a new search.
#include <algorithm>
#include <iostream>

#include "pages/page2.h"
#include "records/kunde.h"
#include "records/kunde_const.h"
#include "settings/contract.h"
#include "settings/debug_line.h"
#include "settings/gui_const_repos.h"
#include "settings/string_helper.h"
#include "shell/page_data.h"
#include "tryon/fittings/fitting.h"
#include "tryon/fittings/fitting_virtual.h"

namespace {

constexpr std::string_view wave_msg_nothing_found = "02_msg_nothing_found.wav";

// Value words of the catalogue.
constexpr std::string_view group_normal = "Normal";
constexpr std::string_view group_half = "Halb";
constexpr std::string_view group_sun = "Sonnen";
constexpr std::string_view material_plastic = "Kunststoff";
// Items 2 to 5 of the material and 2 to 6 of the shape combo.
constexpr std::string_view materials[] = {"Metall", "Titan", material_plastic, "randlos"};
constexpr std::string_view shapes[] = {"Oval", "Rechteck", "Pilot", "Katzenauge", "Brauen"};

// A lens-width item as a number, without the locale; -1 for an item that is
// no non-negative number.
float lens_width_of(const std::string& item) {
    if (!STRING_HELPER::is_real_text(item)) return -1.0f;
    const float value = STRING_HELPER::conv_to_real(item);
    return value >= 0.0f ? value : -1.0f;
}

void debug_gui(std::string_view message) {
    if constexpr (debug_switch::is_on("gui")) std::cerr << message << '\n';
}

}  // namespace

// ---- criteria to wishes

void PAGE2::set_wishes(GLASSES_FACTORY& f, int customer_diop) {
    // 1. Customer group; its importance is not consulted.
    switch (kgruppe_combo_->value()) {
        case herren: f.set_kgruppe(KUNDE_CONST::kundengruppe_herren, true); break;
        case damen: f.set_kgruppe(KUNDE_CONST::kundengruppe_damen, true); break;
        case herren_damen: f.set_kgruppe(KUNDE_CONST::kundengruppe_kinder, false); break;
        case kinder: f.set_kgruppe(KUNDE_CONST::kundengruppe_kinder, true); break;
        default: f.set_unwichtig_kgruppe(); break;
    }
    // 2. Glasses type: frame group and the dioptre condition.
    f.set_unwichtig_typ();
    f.set_brillengruppe(std::string(group_normal));
    switch (type_combo_->value()) {
        case fern:
        case fern_nah: f.set_diop(static_cast<float>(customer_diop)); break;
        case nah: f.set_unwichtig_typ(); break;
        case halb: f.set_brillengruppe(std::string(group_half)); break;
        case sonnen: f.set_brillengruppe(std::string(group_sun)); break;
        default: f.set_unwichtig_brillengruppe(); break;
    }
    // 3. Material.
    const int material = material_combo_->value();
    if (material >= 2 && material <= 5)
        f.set_material(std::string(materials[static_cast<std::size_t>(material - 2)]), true);
    else if (material == 6)
        f.set_material(std::string(material_plastic), false);
    else
        f.set_unwichtig_material();
    if (!material_combo_->is_important()) f.set_unwichtig_material();
    // 4. Shape, by the catalogue's words.
    const int shape = gestalt_combo_->value();
    if (shape >= 2 && shape <= 6)
        f.set_gestalt(std::string(shapes[static_cast<std::size_t>(shape - 2)]));
    else
        f.set_unwichtig_gestalt();
    if (!gestalt_combo_->is_important()) f.set_unwichtig_gestalt();
    // 5. Colour, by its full name.
    const int colour = farben_combo_->value();
    if (colour > 1 && colour <= static_cast<int>(farben_.size()))
        f.set_farbname(farben_[static_cast<std::size_t>(colour - 1)]);
    else
        f.set_unwichtig_farbname();
    // 6. Collection.
    if (katalog_combo_->value() > 1)
        f.set_kollektion(katalog_combo_->string_value());
    else
        f.set_unwichtig_kollektion();
    // 7. The colour similarity never counts on this page.
    f.set_unwichtig_farbe();
    // 8. Lens width: the item read as a non-negative number.
    const int width = width_combo_->value();
    const float lens_width = width > 1 && width <= static_cast<int>(groessen_.size())
                                 ? lens_width_of(groessen_[static_cast<std::size_t>(width - 1)])
                                 : -1.0f;
    if (lens_width >= 0.0f)
        f.set_scheibenbreite_abs(lens_width);
    else
        f.set_unwichtig_scheibenbreite();
    // 9. Rim thickness, over the frames the conditions above select.
    if (thickness_sl_->is_important())
        f.set_dicke(static_cast<float>(thickness_sl_->rel_value()));
    else
        f.set_unwichtig_dicke();
}

void PAGE2::update_models() {
    require(data().factory() != nullptr, "PAGE2.update_models: non_void");
    const int n = count_icon_slots();
    const std::shared_ptr<KUNDE> customer = data().customer();
    set_wishes(factory(), customer ? customer->diop() : 0);
    if (models_requested_changed_) {
        data().set_time_to_now();
        const FRAMES frames = query_factory(n);
        fill_list(&frames);
        if (const std::optional<bool> slow =
                slow_connection_after(static_cast<int>(frames.size()), data().seconds_passed()))
            is_slow_connection_ = *slow;
    }
    update_locks();
    models_requested_changed_ = false;
    have_set_parameters_changed_ = false;
    have_order_parameters_changed_ = false;
    turn_forward_->setTextColor(const_().text_color());
}

std::optional<bool> PAGE2::slow_connection_after(int frames, int seconds) {
    if (frames <= untimed_frames) return std::nullopt;
    // In hundredths of a second, so that a limit of whole seconds compares exactly.
    const auto per_frame = static_cast<long>(GUI_CONST_REPOS::small_image_time_limit * 100.0f + 0.5f);
    const long limit = std::max(static_cast<long>(min_slow_seconds * 100.0), frames * per_frame);
    return seconds * 100L > limit;
}

// ---- the query

PAGE2::FRAMES PAGE2::query_factory(int n) {
    GLASSES_FACTORY& f = factory();
    f.set_retrieve_without_blobs(is_slow_connection_);
    FRAMES frames = f.new_catalogue(shown_models_start_, n);
    if (has_search_failed()) {
        debug_gui("The frame search failed!");
    } else if (frames.empty()) {
        audio().play_wave(fn_audio(wave_msg_nothing_found));
        debug_gui("NO DATA from database!");
    }
    if (static_cast<int>(frames.size()) < n)
        turn_forward_->disable();
    else
        turn_forward_->enable();
    if (shown_models_start_ == 0) {
        turn_backward_->disable();
        turn_forward_->enable();
    } else {
        turn_backward_->enable();
    }
    return frames;
}

// ---- the result list

void PAGE2::highlight_list() {
    const FITTINGS_LIST& pre = pre_selection_list();
    for (int i = 1; i <= models_.count(); ++i) {
        const FITTING& fitting = *models_.i_th(i);
        const bool chosen = pre.has(fitting);
        models_.highlight(i, chosen);
        if (!chosen) highlight_text(fitting, i);
    }
    set_changed(true);
    if (models_.is_empty()) debug_gui("No entry in icon list!");
}

void PAGE2::fill_list(const FRAMES* frames) {
    if (frames) {
        // A new list shows from its top: the list would keep the place the
        // user scrolled the last one to.
        icon_list_->setPosition(0, 0);
        was_filled_stepwise_ = is_slow_connection_ && static_cast<int>(frames->size()) >= stepwise_frames;
        if (was_filled_stepwise_)
            models_fill_list_stepwise(*frames);
        else
            models_.fill_list(*frames);
        spread_columns();
    }
    highlight_list();
}

void PAGE2::models_fill_list_stepwise(const FRAMES& frames) {
    models_.wipe_out();
    FX::FXApp& app = *getApp();
    for (const std::shared_ptr<EXT_GLASSES>& frame : frames) {
        models_.append(FITTING_VIRTUAL::make(frame));
        // Only the list's own layout and the paint messages: no event of the
        // user is handled until the list is full.
        icon_list_->layout();
        app.repaint();
        app.flush();
    }
}

void PAGE2::append_list(const FRAMES* frames, double threshold) {
    if (frames) models_.append_list(*frames, threshold);
    highlight_list();
}

// ---- a new search

void PAGE2::search_database() {
    begin_on();
    if (models_requested_changed_) {
        if (visit_count() == 2) audio_look_and_select_->play_if_first_time();
        const bool p = are_order_parameters_set();
        if (const_().is_stockfirst())
            factory().set_order_by_lager(!p);
        else
            factory().set_order_random(!p);
        shown_models_start_ = 0;
        update_models();
    }
    have_order_parameters_changed_ = false;
    end_on();
}

void PAGE2::ask_for_search() {
    models_requested_changed_ = true;
    turn_forward_->setTextColor(const_().text_color_alert());
    turn_forward_->enable();
    turn_backward_->disable();
    audio_start_search_->play_nostop_if_first_time();
}

long PAGE2::on_combo(FX::FXObject* sender) {
    require(sender != nullptr, "PAGE2.on_combo: event_exists");
    if (dynamic_cast<CHECKED_COMBO*>(sender) == nullptr) return 1;
    have_set_parameters_changed_ = true;
    ask_for_search();
    return 1;
}

long PAGE2::on_slide(FX::FXObject* sender) {
    require(sender != nullptr, "PAGE2.on_slide: event_exists");
    if (dynamic_cast<CHECKED_SLIDER*>(sender) == nullptr) return 1;
    have_order_parameters_changed_ = true;
    ask_for_search();
    return 1;
}
