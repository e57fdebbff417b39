#pragma once
// AUDIO: one spoken prompt of a page: the path of its WAVE file, a prompt
// player of its own and a count of how often it counted as played. A
// prompt counts as played when its sound started, when its text twin was
// shown, when the on-demand mode only recorded it, and also when its WAVE
// file is missing; not when the sound was refused (a prompt still playing)
// or the file was not playable.
//
// The pages make their prompts with `make_with_history` for every new
// customer, so a first-time prompt comes once per customer.
#include <memory>
#include <string>
#include <string_view>

#include "settings/string_helper.h"
#include "shell/audio_helper.h"
#include "shell/audio_history.h"

class AUDIO : public STRING_HELPER {
public:
    // A prompt with a player of its own and no history.
    explicit AUDIO(std::string_view path);
    // A prompt whose player records into (and reads the on-demand switch
    // of) the page's history; with `record_now` the prompt is recorded at
    // once, before it ever played. Contract "history_exists".
    static AUDIO make_with_history(std::string_view path, bool record_now, std::shared_ptr<AUDIO_HISTORY> history);

    // Contract "fn_is_wav": the path ends in "wav" in any letter case.
    void set_audio(std::string_view path);
    const std::string& audio_file_name() const { return audio_file_name_; }

    // Interrupting, non-interrupting and synchronous play; each counts.
    void play();
    void play_nostop();
    void play_sync();
    // Only while the count is 0. A later `play_if_first_time` plays nothing
    // but records the prompt in the history, so that the audio-help tab
    // still offers it.
    void play_if_first_time();
    void play_nostop_if_first_time();
    void play_sync_if_first_time();
    // Only while the count is below n; contract "pos".
    void play_max_n_times(int n);
    void play_nostop_max_n_times(int n);
    // Plays after the running prompt, waiting at most about that long.
    void play_but_wait(int max_seconds);

    // Counts one play when the player succeeded or found no WAVE file.
    void update_log();
    void reset() { playback_count_ = 0; }
    int playback_count() const { return playback_count_; }

    void set_is_important_msg(bool important) { audio_.set_is_important_msg(important); }
    bool is_important_msg() const { return audio_.is_important_msg(); }
    void set_play_now_anyway() { audio_.set_play_next_audio_anyway(); }

    AUDIO_HELPER& audio() { return audio_; }
    const AUDIO_HELPER& audio() const { return audio_; }

private:
    void play_and_count(int mode);

    AUDIO_HELPER audio_;
    std::string audio_file_name_;
    int playback_count_ = 0;
};
