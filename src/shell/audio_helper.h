#pragma once
// AUDIO_HELPER: the prompt player through which everything plays a spoken
// prompt. A prompt is the path of a WAVE file (GUI_CONST::fn_audio). The
// player picks the WAVE player of a mode (wave_players.h), honours the
// page's on-demand switch (prompts are then only recorded, and the user
// replays them from the audio-help tab), shows the text twin of a missing
// WAVE file through the shared text routine, records played prompts in the
// page's history, and offers the pages' timing: a prompt that waits for the
// running one, a blocking wait, and a prompt that plays at most once per
// interval. Time comes from the process's clock (platform/clock.h); waits
// block the calling thread and sleep in short slices.
//
// The main window, every page and every prompt object own a player; the
// players share the process's one sound output and one text routine.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "settings/string_helper.h"
#include "settings/text_helper.h"
#include "shell/audio_history.h"

class AUDIO_HELPER : public STRING_HELPER {
public:
    // ---- play modes ----
    static constexpr int async_stop = 1;
    static constexpr int async_nostop = 2;
    static constexpr int sync = 3;
    // As async_stop, but plays nothing when the sound device is busy.
    static constexpr int async_nowait = 4;

    // The ending of a WAVE name, compared without regard to letter case.
    static constexpr std::string_view wav_ext = "WAV";

    // ---- playing ----
    void play_wave(std::string_view prompt) { play_with_options(prompt, async_stop); }
    void play_wave_nostop(std::string_view prompt) { play_with_options(prompt, async_nostop); }
    void play_wave_sync(std::string_view prompt) { play_with_options(prompt, sync); }
    // The whole play decision: on-demand test, WAVE file or text twin,
    // recording in the history. Leaves the forget-next flag cleared.
    void play_with_options(std::string_view prompt, int mode);
    // Plays the prompt after the one that is playing: tries the
    // non-interrupting mode about once a second and, when at least
    // `max_seconds` have passed, cuts the running prompt off. Blocks the
    // calling thread meanwhile; a page uses PAGE::play_after_running.
    void play_but_wait(std::string_view prompt, int max_seconds);
    // One try of a prompt that is to follow the one that is playing: plays
    // it without interrupting; when the sound is still busy it answers false
    // for a later try, unless `max_seconds` have passed since `since`, when
    // it cuts the running prompt off. True when nothing is left to do
    // (played, cut in, nothing to play, or only recorded on demand).
    bool try_play_after_running(std::string_view prompt, CLOCK_READING since, int max_seconds);
    // Plays the prompt without interrupting when at least `interval_seconds`
    // whole seconds have passed since the caller's reference time, and then
    // moves the reference time on by those seconds.
    void play_if_interval_has_passed(std::string_view prompt, CLOCK_READING& reference, int interval_seconds);
    // Stops the sound that the process plays.
    void stop();
    // Whether a sound of the process plays now, whoever started it.
    static bool is_sound_playing();
    // How many sounds the process has started so far; a count that moved
    // means that another prompt has started meanwhile.
    static std::uint64_t sounds_started();

    // ---- time ----
    // Returns when that many seconds have passed (at once for 0 or less).
    void wait(double seconds);
    // Seconds, with fraction, since the reading.
    double sec_passed_since(CLOCK_READING reading) const;

    // ---- prompt files ----
    // The path's last three characters are "wav" in any letter case.
    static bool is_wave_name(std::string_view path);
    // The path ends in "wav" (any case) and the file exists.
    bool wave_exists(std::string_view prompt) const;
    // The text twin of the prompt exists.
    bool text_exists(std::string_view prompt) const;
    bool help_exists(std::string_view prompt) const { return wave_exists(prompt) || text_exists(prompt); }
    // The path without its last four characters, followed by ".txt"; none
    // for a path of four characters or fewer. Postcondition "txt_or_void".
    std::optional<std::string> corr_textfn(std::string_view prompt) const;

    // ---- text routine (shared by all players) ----
    static TEXT_HELPER& texthelp();
    static void set_texthelper(TEXT_HELPER::routine show);
    // Shows the text; contract "show_proc_exists".
    static void show_help(const std::string& text);

    // ---- state ----
    const std::shared_ptr<AUDIO_HISTORY>& history() const { return history_; }
    // Postcondition "ref_eq".
    void set_history(std::shared_ptr<AUDIO_HISTORY> history);
    bool succeeded() const { return succeeded_; }
    bool file_found() const { return file_found_; }
    bool is_important_msg() const { return is_important_msg_; }
    void set_is_important_msg(bool important) { is_important_msg_ = important; }
    bool is_play_next_anyway() const { return is_play_next_anyway_; }
    void set_play_next_audio_anyway() { is_play_next_anyway_ = true; }
    bool is_forget_next() const { return is_forget_next_; }
    void set_forget_next(bool forget) { is_forget_next_ = forget; }
    // Whether the next prompt is only recorded; clears the play-anyway flag.
    bool is_on_demand_only();

    // ---- signatures ----
    static constexpr int wave_format = 1;
    static constexpr std::size_t signature_maxindex = 12;
    // Sample length per format.
    static const std::map<int, std::size_t>& maxindex();
    // Whether the data carries the format's signature (for WAVE: "RIFF" at
    // byte 1 and "WAVE" at byte 9); any other format gives false.
    static bool signature_test(std::string_view data, int format);
    // The first `signature_maxindex` bytes, or all when there are fewer.
    static std::string take_sample(std::string_view data);

private:
    std::shared_ptr<AUDIO_HISTORY> history_;
    bool succeeded_ = false;
    bool is_important_msg_ = false;
    bool is_play_next_anyway_ = false;
    bool is_forget_next_ = false;
    bool file_found_ = false;
};
