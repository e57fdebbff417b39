// The portrait page: building it, the page protocol, the prompts and the
// instruction box.
#include "pages/page1.h"

#include <algorithm>
#include <cmath>

#include "records/kunde.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "shell/audio_history.h"
#include "shell/db_owner.h"
#include "shell/main_window.h"
#include "shell/page_data.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/records/ext_portrait.h"

// ---- building the page

// The left column is the base's width, or wider when its contents need it:
// the longest line of its boxes, the news included.
PAGE1::PAGE1(FX::FXComposite* tabbook) : PAGE(tabbook, FX::LAYOUT_FILL_Y, 0) {
    LEFT_COLUMN* left = left_frame();
    left->set_least_width(left_frame_width);
    // This is only the starting width; keep_left_column_steady raises it on the first visit if the
    // contents need more.
    left->setPadTop(spacing);
    left->setVSpacing(spacing);
    help_label_ = new_label_in_box(lbl_operating_hint(), hint_next_step_red(), box_options, line_length,
                                   spacing / 2, left);
    // The box already has this text; the call also gives it the help colour.
    set_help_label_hint(hint_next_step_red());
    DB_OWNER* owner = data().db_owner();
    // Without an owner the news text is nullopt. The box itself may be missing, which is why start
    // tests news_box_ before showing it.
    news_box_ = new_frame_box(lbl_news(), owner ? owner->neues() : std::nullopt, box_options, line_length,
                              spacing / 2, left);
    make_particulars_box1();
    make_particulars_box2();
    make_scaling_data_box();
    make_snapshot();
    const FOOT foot = make_foot(left, id_canvas_logo);
    version_label_ = foot.version_label;
    canvas_logo_ = foot.logo;
    make_canvas();
}

PAGE1::~PAGE1() = default;

// ---- the protocol

void PAGE1::start(int previous) {
    PAGE::start(previous);
    // Silences what is still playing before one of the prompts below starts.
    audio().stop();
    // The block sets up the page for a first visit. Later visits skip it, so they keep the state
    // of the groups, the canvas and the snapshot button.
    if (visit_count() <= 1) {
        show_test_photo();
        if (MAIN_WINDOW* window = main_window()) {
            window->enable();
            window->raise();
        }
        canvas_->disable();
        if (news_box_) news_box_->show();
        if (measure_group_) measure_group_->hide();
        part1_group_->hide();
        part2_group_->hide();
        snapshot_->show();
        snapshot_->enable();
        snapshot_->setTextColor(const_().text_color_alert());
        const bool newest_file = is_newest_file_mode();
        if (data().is_waiting_for_customer()) {
            // Both settings come before play_wave because they concern the next audio. The start
            // prompt is not played in this case, only handed to the history, and not even that in
            // newest-file mode.
            audio().set_play_next_audio_anyway();
            audio().set_forget_next(true);
            audio().play_wave(fn_audio(wave_waiting));
            if (audio_history() && !newest_file) audio_history()->extend(fn_audio(wave_howto_start));
        } else if (!newest_file) {
            audio().play_wave(fn_audio(wave_howto_start));
        }
        // In newest-file mode no start prompt is played above; a delayed message is requested
        // instead, unless audio plays only on demand.
        if (!is_audio_on_demand() && newest_file) send_in_x_msec(photo_prompt_delay_ms);
        keep_left_column_steady();
    }
    // The canvas is redrawn while fewer than two clicks have been counted; remake sets the count
    // back to 0.
    if (click_count_ < 2) canvas_->update();
    require(data().portrait() != nullptr, "PAGE1.start: portrait_exists");
}

void PAGE1::finish(int next) {
    PAGE::finish(next);
    // Nothing is cropped when next is below 1, while a customer is still awaited or without a
    // portrait. The last test also protects the dereference in the next line.
    if (next < 1 || data().is_waiting_for_customer() || !data().portrait()) return;
    const std::shared_ptr<PROC_PORTRAIT> pp = data().portrait()->proc_portrait();
    int half = pp->width() / 2;
    // Keeps the divisor below from being 0: a width of 0 or 1 would give a half of 0.
    if (half <= 1) half = 1;
    const int cx = pp->eyes_center_x();
    const bool plausible = !data().is_test_portrait() && pp->are_eye_positions_plausible();
    // The distance of the eyes' centre from the middle, as a fraction of half the width. With a
    // width of 400 and a centre at 230 it is 30 / 200 = 0.15, and the portrait is cropped; a
    // centre at 215 gives 0.075, and it stays as it is.
    const double off_centre = std::abs(static_cast<double>(cx - half)) / half;
    if (cx > 0 && plausible && off_centre > 0.1) pp->crop_to_center(pp->width(), pp->height());
}

void PAGE1::remake() {
    PAGE::remake();
    click_count_ = 0;
    age_ = age_unknown;
    sex_ = 0;
    diop_ = 0;
    eye_dist_mm_ = 0;
    set_sex_radios(0);
    // Item 0 stands for no choice: audio_help_programm tests diop_combo_ for it. The fields above
    // are reset separately, so a new input needs both its field and its box reset here.
    age_combo_->setCurrentItem(0);
    diop_combo_->setCurrentItem(0);
    if (eye_dist_combo_) eye_dist_combo_->setCurrentItem(0);
    show_eye_dist();
    set_changed(false);
    if (customer_exists()) {
        const std::shared_ptr<EXT_PORTRAIT>& portrait = data().portrait();
        // The source file is deleted before the customer is remade and reset, and only for a real
        // portrait in newest-file mode. A test portrait keeps its file.
        if (portrait && !data().is_test_portrait() && is_newest_file_mode()) portrait->delete_source_file();
        data().customer()->remake();
        reset_customer();
    }
    if (is_newest_file_mode())
        show_wrapped_text(hint_take_photo());
    else
        show_wrapped_hint(hint_next_step_red());
}

void PAGE1::make_audios() {
    PAGE::make_audios();
    // The five prompts share the page's history. Only the two that report a missing photo or
    // missing space are marked as important messages.
    const std::shared_ptr<AUDIO_HISTORY>& history = audio_history();
    audio_howto_diop_.emplace(AUDIO::make_with_history(fn_audio(wave_howto_diop), false, history));
    audio_howto_photo_.emplace(AUDIO::make_with_history(fn_audio(wave_howto_photo()), true, history));
    audio_howto_newphoto_.emplace(AUDIO::make_with_history(fn_audio(wave_howto_newphoto), false, history));
    audio_no_photo_.emplace(AUDIO::make_with_history(fn_audio(wave_no_photo), false, history));
    audio_no_photo_->set_is_important_msg(true);
    audio_no_space_.emplace(AUDIO::make_with_history(fn_audio(wave_no_space), false, history));
    audio_no_space_->set_is_important_msg(true);
    require(audio().history() != nullptr, "PAGE1.make_audios: audio_history_exists");
}

void PAGE1::on_send_audio(FX::FXObject* sender) {
    require(sender != nullptr, "PAGE1.on_send_audio: event_exists");
    // A waiting prompt takes precedence and ends the call; the photo prompt is played only if its
    // wave exists.
    if (const std::optional<std::string> waiting = waiting_prompt()) {
        play_after_running(*waiting);
        return;
    }
    const std::string prompt = fn_audio(wave_howto_photo());
    if (audio().wave_exists(prompt)) play_after_running(prompt);
}

const std::string& PAGE1::wave_howto_photo() {
    // The choice is made at the first call and kept, so a file or setting that changes later has
    // no effect on this page. If the configured help is not there, the default name is taken
    // without a further test.
    if (!wave_howto_photo_) {
        const std::string& configured = const_().wave_howto_photo();
        wave_howto_photo_ = audio().help_exists(fn_audio(configured)) ? configured
                                                                       : std::string(GUI_INI::default_wave_howto_photo);
    }
    return *wave_howto_photo_;
}

const std::string& PAGE1::wave_howto_photo2() {
    // Same scheme as wave_howto_photo, with a cache of its own.
    if (!wave_howto_photo2_) {
        const std::string& configured = const_().wave_howto_photo2();
        wave_howto_photo2_ = audio().help_exists(fn_audio(configured))
                                 ? configured
                                 : std::string(GUI_INI::default_wave_howto_photo2);
    }
    return *wave_howto_photo2_;
}

void PAGE1::audio_help_programm() {
    const std::shared_ptr<EXT_PORTRAIT>& portrait = data().portrait();
    // The first case that applies wins: pupils not yet marked (an eye distance of 0), then no
    // choice in diop_combo_ while its prompt has not been played, then the prompt to proceed.
    // Without a portrait the first case is skipped. make_audios must have run, since
    // audio_howto_diop_ is dereferenced.
    if (portrait && portrait->proc_portrait()->eye_distance_in_pixel() == 0)
        audio().play_wave(fn_audio(wave_mark_pupils));
    else if (diop_combo_->getCurrentItem() == 0 && audio_howto_diop_->playback_count() == 0)
        audio_howto_diop_->play();
    else
        audio().play_wave(fn_audio(wave_proceed));
}

void PAGE1::set_help_label_text(std::string_view text) {
    require(help_label_ != nullptr, "PAGE1.set_help_label_text: help_label_exists");
    // Copied into a string because c_str() needs an ending null character, which a string_view
    // does not promise.
    help_label_->setText(std::string(text).c_str());
    help_label_->setTextColor(const_().text_color_alert());
}

void PAGE1::set_help_label_hint(std::string_view text) {
    require(help_label_ != nullptr, "PAGE1.set_help_label_hint: help_label_exists");
    help_label_->setText(std::string(text).c_str());
    help_label_->setTextColor(const_().text_color_help());
}

std::vector<std::string> PAGE1::instruction_texts() const {
    std::vector<std::string> texts;
    // An instruction that the help label can show belongs in this list; one left out is not
    // measured by keep_left_column_steady and could still widen the column or exceed the fixed
    // height.
    for (const std::string& text :
         {hint_next_step_red(), hint_click_pupil(), hint_click_other_pupil(), hint_enter_age_sex()})
        texts.push_back(wrapped(text));
    if (is_newest_file_mode()) texts.push_back(wrapped(hint_take_photo()));
    return texts;
}

// The column's width would otherwise follow what it shows: it would widen
// and narrow with each instruction, and move the boxes below as the user
// aims at them. It takes the widest of each of its boxes (the hidden ones
// too) and of the instruction box with each of its texts. Likewise the
// instruction grows from two lines to five and back after the user's clicks:
// its label keeps the height of the tallest, its text at the top.
void PAGE1::keep_left_column_steady() {
    LEFT_COLUMN* left = left_frame();
    int widest = left->width_for_every_child();
    int tallest = 0;
    // The label itself serves as the measuring tool, so its text is saved here and put back after
    // the loop.
    const FX::FXString shown = help_label_->getText();
    for (const std::string& text : instruction_texts()) {
        help_label_->setText(text.c_str());
        widest = std::max(widest, left->width_for(help_label_->getParent()));
        tallest = std::max(tallest, help_label_->getDefaultHeight());
    }
    help_label_->setText(shown);
    // The restored text is measured too, as it need not be one of the instructions.
    tallest = std::max(tallest, help_label_->getDefaultHeight());
    left->set_least_width(std::max(left_frame_width, widest));
    help_label_->setJustify(FX::JUSTIFY_TOP);
    // The toolkit's layout respects the height set below only with this hint; otherwise it would
    // go back to the default height of the current text.
    help_label_->setLayoutHints(help_label_->getLayoutHints() | FX::LAYOUT_FIX_HEIGHT);
    help_label_->setHeight(tallest);
}

void PAGE1::play_forced(std::string_view file, bool sync) {
    // Must come before the play call, since it applies to the next audio.
    audio().set_play_next_audio_anyway();
    if (sync)
        audio().play_wave_sync(fn_audio(file));
    else
        audio().play_wave(fn_audio(file));
}

bool PAGE1::is_newest_file_mode() const { return const_().photo_option() == GUI_INI::photo_option_newest_file; }
