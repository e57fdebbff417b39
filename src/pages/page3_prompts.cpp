// The try-on page's spoken prompts: the eight hints made for every customer,
// which of them speaks after a change of the selection, and the prompts the
// page plays directly.
#include "pages/page3.h"
#include "settings/contract.h"
#include "shell/page_data.h"

namespace {

constexpr std::string_view wave_howto_proceed = "03_howto_proceed.wav";
constexpr std::string_view wave_howto_switch_views = "03_howto_switch_views.wav";
constexpr std::string_view wave_howto_compare_old_glasses = "03_howto_compare_old_glasses.wav";
constexpr std::string_view wave_howto_use_with_glasses = "03_howto_use_photo_with_glasses.wav";
constexpr std::string_view wave_goback = "03_do_goback.wav";
constexpr std::string_view wave_howto_shift_glasses = "03_howto_shift_glasses.wav";
constexpr std::string_view wave_do_tryon_in_quadruple = "03_do_tryon_in_quadruple.wav";
constexpr std::string_view wave_msg_do_quadruple = "03_msg_do_quadruple.wav";
constexpr std::string_view wave_click_1st_glasses = "03_do_click_1st_glasses.wav";
constexpr std::string_view wave_howto_put_on = "03_howto_put_on.wav";
constexpr std::string_view wave_too_many_marked = "03_msg_too_many_marked.wav";

}  // namespace

void PAGE3::make_audios() {
    PAGE::make_audios();
    const std::shared_ptr<AUDIO_HISTORY>& history = audio_history();
    // Each stands in the history from the start, for the audio-help tab.
    const auto made = [&history](std::optional<AUDIO>& prompt, std::string_view file) {
        prompt.emplace(AUDIO::make_with_history(fn_audio(file), true, history));
    };
    made(audio_howto_proceed_, wave_howto_proceed);
    made(audio_howto_switch_views_, wave_howto_switch_views);
    made(audio_howto_compare_old_glasses_, wave_howto_compare_old_glasses);
    made(audio_howto_use_with_glasses_, wave_howto_use_with_glasses);
    made(audio_goback_, wave_goback);
    made(audio_howto_shift_glasses_, wave_howto_shift_glasses);
    audio_howto_shift_glasses_->set_is_important_msg(true);
    made(audio_do_tryon_in_quadruple_, wave_do_tryon_in_quadruple);
    made(audio_msg_do_quadruple_, wave_msg_do_quadruple);
    require(audio().history() != nullptr, "PAGE3.make_audios: audio_history_exists");
}

void PAGE3::audio_help_programm(bool frame_went_on) {
    // "Sitzt die Brille nicht richtig ..." speaks of a frame on the face: a
    // click that put none on (refused, or taking one off) leaves it for the
    // next frame that goes on.
    if (frame_went_on) audio_howto_shift_glasses_->play_if_first_time();
    if (visit_count() > 1) {
        audio_howto_switch_views_->play_nostop_if_first_time();
        audio_howto_compare_old_glasses_->play_nostop_if_first_time();
        audio_howto_proceed_->play_nostop_if_first_time();
        return;
    }
    if (!is_single_view()) {
        if (data().sel4_count() == 0 && audio_msg_do_quadruple_->playback_count() >= 1)
            audio_do_tryon_in_quadruple_->play_if_first_time();
    } else {
        audio_msg_do_quadruple_->play_nostop_if_first_time();
    }
    if (audio_do_tryon_in_quadruple_->playback_count() >= 1) audio_goback_->play_if_first_time();
}

void PAGE3::play_entry_prompt() {
    if (visit_count() == 1)
        audio().play_wave(fn_audio(wave_click_1st_glasses));
    else if (visit_count() == 2)
        audio().play_wave(fn_audio(wave_howto_put_on));
    else
        audio().stop();
}

void PAGE3::play_forced(std::string_view file, bool sync) {
    audio().set_play_next_audio_anyway();
    if (sync)
        audio().play_wave_sync(fn_audio(file));
    else
        audio().play_wave(fn_audio(file));
}

void PAGE3::play_too_many_marked() { play_forced(wave_too_many_marked); }
