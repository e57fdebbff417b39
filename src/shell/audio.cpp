/*
 * Plays one WAVE prompt and counts the plays, so that callers can limit how often it is heard. The
 * playing calls hand the path to the prompt player and then let update_log read the player's
 * result, which describes only the latest call. The limited variants compare the count first and
 * delegate to the plain ones.
 */
#include "shell/audio.h"

#include <utility>

#include "settings/contract.h"

AUDIO::AUDIO(std::string_view path) { set_audio(path); }

AUDIO AUDIO::make_with_history(std::string_view path, bool record_now, std::shared_ptr<AUDIO_HISTORY> history) {
    require(history != nullptr, "AUDIO.make_with_history: history_exists");
    AUDIO prompt(path);
    // Recorded before the next line moves the pointer away and leaves `history` empty.
    if (record_now) history->extend(path);
    prompt.audio_.set_history(std::move(history));
    return prompt;
}

void AUDIO::set_audio(std::string_view path) {
    require(AUDIO_HELPER::is_wave_name(path), "AUDIO.set_audio: fn_is_wav");
    audio_file_name_ = std::string(path);
}

void AUDIO::play_and_count(int mode) {
    audio_.play_with_options(audio_file_name_, mode);
    update_log();
}

void AUDIO::play() { play_and_count(AUDIO_HELPER::async_stop); }
void AUDIO::play_nostop() { play_and_count(AUDIO_HELPER::async_nostop); }
void AUDIO::play_sync() { play_and_count(AUDIO_HELPER::sync); }

void AUDIO::play_if_first_time() {
    if (playback_count_ == 0) {
        play();
    } else if (audio_.help_exists(audio_file_name_) && audio_.history()) {
        audio_.history()->extend(audio_file_name_);
    }
}

void AUDIO::play_nostop_if_first_time() {
    if (playback_count_ == 0) play_nostop();
}

void AUDIO::play_sync_if_first_time() {
    if (playback_count_ == 0) play_sync();
}

void AUDIO::play_max_n_times(int n) {
    require(n > 0, "AUDIO.play_max_n_times: pos");
    // With n = 2 the prompt plays at counts 0 and 1 and is skipped from 2 on.
    if (playback_count_ < n) play();
}

void AUDIO::play_nostop_max_n_times(int n) {
    require(n > 0, "AUDIO.play_nostop_max_n_times: pos");
    if (playback_count_ < n) play_nostop();
}

void AUDIO::play_but_wait(int max_seconds) {
    audio_.play_but_wait(audio_file_name_, max_seconds);
    update_log();
}

void AUDIO::update_log() {
    if (audio_.succeeded() || !audio_.file_found()) ++playback_count_;
}
