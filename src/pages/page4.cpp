// The closing page: building it, the page protocol, the prompts and the
// handlers' bindings.
#include "pages/page4.h"

#include <ctime>

#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "shell/audio_history.h"
#include "shell/main_window.h"
#include "shell/page_data.h"
#include "tryon/fittings/fitting.h"

namespace {

// The try-on page and the portrait page, where an entry without a chosen
// frame goes instead.
constexpr int try_on_page = 3;
constexpr int portrait_page = 1;

std::chrono::year_month_day current_date() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

}  // namespace

// The left column takes the width of its contents.
PAGE4::PAGE4(FX::FXComposite* tabbook) : PAGE(tabbook, FX::LAYOUT_FILL_Y, 0) {
    audio().play_if_interval_has_passed(fn_audio(wave_wait), data().time(), PAGE_DATA::max_user_wait_secs);
    today_ = current_date();
    GUI_CONST_REPOS& look = const_();
    FX::FXVerticalFrame* left = left_frame();
    left->setPadTop(spacing / 2);
    right_frame_ = new FX::FXVerticalFrame(this, FX::LAYOUT_FILL_Y | FX::LAYOUT_CENTER_X);
    right_frame_->setBackColor(look.bg_color());
    right_frame_->setVSpacing(spacing);
    make_owner_data(left, owner_line_length);
    make_info_box(left, owner_line_length, box_options);
    make_finish_btns(left);
    const FOOT foot = make_foot(left, id_canvas_logo);
    version_label_ = foot.version_label;
    canvas_logo_ = foot.logo;

    FX::FXGroupBox* customer_box =
        new_group_box(right_frame_, particulars_str(), box_options);
    customer_box->setVSpacing(spacing / 2);
    make_customer_data(customer_box);
    auto* picture_frame = new FX::FXVerticalFrame(right_frame_, FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_X);
    picture_frame->setBackColor(look.bg_color());
    make_selected_glasses_paint(picture_frame);
    order_box_ = new_group_box(right_frame_, lbl_glasses_data(), box_options);
    order_box_->setVSpacing(spacing / 2);
    make_order_data(order_box_);
}

void PAGE4::create() {
    PAGE::create();
    fit_lens_value_columns();
}

// ---- the protocol

bool PAGE4::start_condition() const { return data().selection() != nullptr || data().sel4_count() > 0; }

void PAGE4::start(int previous) {
    require(data().valid_page(previous), "PAGE4.start: valid_previous");
    require(start_condition(), "PAGE4.start: start_condition");
    previous_page_ = previous;
    // A single view whose frame has left the pre-selection is empty.
    data().update();
    if (data().selection()) {
        if (previous != MAIN_WINDOW::first_page) goodbye_due_ = true;
        data().make_stammdaten();
        PAGE::start(previous);
        order_selection();
        return;
    }
    // Only places of the four-frame view hold frames: the user chooses one
    // for the single view first. The try-on page may not be enterable now
    // (a new portrait whose pupils are not marked): then the portrait page.
    play_forced(wave_select_glasses, true);
    MAIN_WINDOW* window = main_window();
    if (window == nullptr) return;
    window->set_act_page(page_no());
    window->goto_page(window->page(try_on_page).start_condition() ? try_on_page : portrait_page);
}

void PAGE4::finish(int next) {
    PAGE::finish(next);
    if (next != MAIN_WINDOW::first_page) goodbye_due_ = false;
}

void PAGE4::remake() {
    PAGE::remake();
    goodbye_due_ = false;
    today_ = current_date();
    if (ordered_glasses_) {
        ordered_glasses_->delete_images();
        ordered_glasses_.reset();
    }
    reset_customer_fields();
    reset_order_fields();
    recherche_.reset();
    cursor_ = 0;
    // A booking of the customer before whose outcome stayed unknown is not
    // looked up for the next one (its user was told so).
    unverified_.reset();
    disable_critical_buttons();
}

void PAGE4::make_audios() {
    PAGE::make_audios();
    const std::shared_ptr<AUDIO_HISTORY>& history = audio_history();
    if (is_audio_on_demand()) history->extend(fn_audio(wave_bye));
    history->extend(fn_audio(wave_howto_restart));
    require(audio().history() != nullptr, "PAGE4.make_audios: audio_history_exists");
}

void PAGE4::on_send_audio(FX::FXObject* sender) {
    // The timer's sender is its forwarding target; the message's data is
    // null and is not looked at.
    require(sender != nullptr, "PAGE4.on_send_audio: not_void");
    const std::string prompt = fn_audio(wave_bye);
    if (!goodbye_due_ || is_audio_on_demand() || !audio().wave_exists(prompt)) return;
    const std::shared_ptr<AUDIO_HISTORY>& history = audio_history();
    const bool was_off = history && history->is_log_off();
    if (history) history->set_log_off(true);
    // The goodbye follows the running prompt; the form takes input meanwhile.
    const bool done = play_after_running(prompt);
    if (done) goodbye_due_ = false;
    if (history) {
        history->set_log_off(was_off);
        if (done) history->start();
    }
}

void PAGE4::play_forced(std::string_view file, bool sync) {
    const std::shared_ptr<AUDIO_HISTORY>& history = audio_history();
    // On demand the forced prompt sounds but is not recorded.
    const bool keep_out = history && is_audio_on_demand();
    const bool was_off = history && history->is_log_off();
    if (keep_out) history->set_log_off(true);
    audio().set_play_next_audio_anyway();
    if (sync)
        audio().play_wave_sync(fn_audio(file));
    else
        audio().play_wave(fn_audio(file));
    if (keep_out) history->set_log_off(was_off);
}

// ---- small shared pieces

std::string PAGE4::text_of(const FX::FXTextField* field) { return field ? field->getText().text() : std::string(); }

void PAGE4::set_text(FX::FXTextField* field, std::string_view text) {
    if (field) field->setText(std::string(text).c_str());
}
