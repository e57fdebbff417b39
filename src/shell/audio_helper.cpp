/*
 * Decides for a prompt whether to record it, play its WAVE file or show its text twin.
 * play_with_options is the centre: the waiting calls go through it and read succeeded_ and
 * file_found_ afterwards to tell a refused sound from a missing file. The switches for one prompt,
 * play-anyway and forget-next, are used up by a call, so they must be set again before the next
 * prompt they are meant for.
 */
#include "shell/audio_helper.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/wave_image.h"
#include "settings/contract.h"
#include "settings/text_encoding.h"
#include "shell/wave_players.h"

namespace {

constexpr std::string_view txt_ext = "txt";
constexpr std::string_view twin_ending = ".txt";

// The last three bytes in lower case; ASCII endings such as "wav" are the
// same in bytes and characters.
bool ends_with_lower(std::string_view path, std::string_view ending) {
    // The size test must come first: for "ab" and "wav" the unsigned subtraction would wrap and
    // substr would throw.
    return path.size() >= ending.size() && STRING_HELPER::case_convention(path.substr(path.size() - ending.size())) == ending;
}

}  // namespace

void AUDIO_HELPER::play_with_options(std::string_view prompt, int mode) {
    // Mere recording counts as success. file_found_ then keeps its value from an earlier prompt,
    // so succeeded_ has to be read first.
    succeeded_ = is_on_demand_only();
    if (!succeeded_) {
        file_found_ = wave_exists(prompt);
        if (file_found_) {
            const std::string path(prompt);
            int result = 0;
            switch (mode) {
                case async_stop: result = wave_players::play_wave_file_async(path); break;
                case async_nostop: result = wave_players::play_wave_file_nostop(path); break;
                case sync: result = wave_players::play_wave_file_sync(path); break;
                case async_nowait: result = wave_players::play_wave_file_nowait(path); break;
                // An unknown mode leaves the result 0, which counts as refused.
                default: break;
            }
            succeeded_ = result != 0;
        } else if (text::char_count(prompt) > 4 && text_exists(prompt) && texthelp().is_helper_routine_defined()) {
            // A twin that vanished or cannot be read is as good as missing.
            std::optional<std::string> text;
            try {
                // The dereference holds because more than four characters were required above.
                text = str_from_file(*corr_textfn(prompt));
            } catch (const std::runtime_error&) {
            }
            if (text) {
                show_help(*text);
                succeeded_ = true;
            }
        }
    }
    // Recorded after the outcome is known, so a refused prompt stays out of the history.
    if (succeeded_ && history_ && !is_forget_next_) history_->extend(prompt);
    set_forget_next(false);
}

void AUDIO_HELPER::play_but_wait(std::string_view prompt, int max_seconds) {
    const CLOCK_READING start = CLOCK::start_of_second(CLOCK::current().now());
    bool played = false;
    bool time_up = false;
    while (!played && !time_up && !is_on_demand_only()) {
        // Read before the try, so that even with max_seconds = 0 one non-interrupting try is made
        // before the running prompt is cut off.
        time_up = sec_passed_since(start) >= max_seconds;
        play_wave_nostop(prompt);
        // A missing file ends the loop too, since there is no sound to wait for.
        played = succeeded_ || !file_found_;
        if (!succeeded_ && file_found_) wait(1.0);
    }
    if ((!played && time_up) || is_on_demand_only()) play_wave(prompt);
    set_forget_next(false);
}

bool AUDIO_HELPER::try_play_after_running(std::string_view prompt, CLOCK_READING since, int max_seconds) {
    if (is_on_demand_only()) {
        play_wave(prompt);
        return true;
    }
    const bool time_up = sec_passed_since(since) >= max_seconds;
    play_wave_nostop(prompt);
    const bool played = succeeded_ || !file_found_;
    if (!played && time_up) play_wave(prompt);
    return played || time_up;
}

void AUDIO_HELPER::play_if_interval_has_passed(std::string_view prompt, CLOCK_READING& reference, int interval_seconds) {
    const std::int64_t passed = CLOCK::whole_seconds(CLOCK::current().now()) - CLOCK::whole_seconds(reference);
    if (passed >= interval_seconds) {
        play_wave_nostop(prompt);
        // Moves on by all the seconds passed, even when the sound was refused: with an interval of
        // 10 and 12 seconds passed the reference advances by 12, so missed intervals are not made
        // up.
        reference += std::chrono::seconds(passed);
    }
    set_forget_next(false);
}

void AUDIO_HELPER::stop() { wave_players::stop_wave(); }

bool AUDIO_HELPER::is_sound_playing() { return wave_players::is_playing(); }

std::uint64_t AUDIO_HELPER::sounds_started() { return wave_players::sounds_started(); }

void AUDIO_HELPER::wait(double seconds) {
    CLOCK& clock = CLOCK::current();
    const CLOCK_READING start = clock.now();
    const double slice_seconds = std::chrono::duration<double>(CLOCK::slice).count();
    // The comparison also returns at once for a NaN.
    while (sec_passed_since(start) < seconds) {
        const double left = std::min(seconds - sec_passed_since(start), slice_seconds);
        const auto left_span = std::chrono::duration_cast<CLOCK::span>(std::chrono::duration<double>(left));
        // A remainder below one clock tick is cut to zero by the cast; asking for at least one
        // tick keeps the loop from spinning.
        clock.sleep_for(std::max(left_span, CLOCK::span(1)));
    }
}

double AUDIO_HELPER::sec_passed_since(CLOCK_READING reading) const {
    return CLOCK::seconds_between(reading, CLOCK::current().now());
}

bool AUDIO_HELPER::is_wave_name(std::string_view path) { return ends_with_lower(path, case_convention(wav_ext)); }

bool AUDIO_HELPER::wave_exists(std::string_view prompt) const {
    return is_wave_name(prompt) && exists_as_file(prompt);
}

bool AUDIO_HELPER::text_exists(std::string_view prompt) const {
    std::optional<std::string> twin = corr_textfn(prompt);
    return twin && ends_with_lower(*twin, txt_ext) && exists_as_file(*twin);
}

std::optional<std::string> AUDIO_HELPER::corr_textfn(std::string_view prompt) const {
    const std::size_t chars = text::char_count(prompt);
    if (chars <= 4) return std::nullopt;
    // Counted in characters, so an umlaut in the name is not cut: "a/hello.wav" has 11, the first
    // 7 give "a/hello" and the twin is "a/hello.txt".
    std::string twin = text::first_chars(prompt, chars - 4) + std::string(twin_ending);
    require(twin.ends_with(twin_ending), "AUDIO_HELPER.corr_textfn: txt_or_void");
    return twin;
}

TEXT_HELPER& AUDIO_HELPER::texthelp() {
    // A function-local static, made at the first call and shared by all players, so a newly
    // installed routine applies to every one of them.
    static TEXT_HELPER shared;
    return shared;
}

void AUDIO_HELPER::set_texthelper(TEXT_HELPER::routine show) { texthelp().set_texthelper_routine(std::move(show)); }

void AUDIO_HELPER::show_help(const std::string& text) {
    require(texthelp().is_helper_routine_defined(), "AUDIO_HELPER.show_help: show_proc_exists");
    texthelp().show_texthelp(text);
}

void AUDIO_HELPER::set_history(std::shared_ptr<AUDIO_HISTORY> history) {
    history_ = std::move(history);
}

bool AUDIO_HELPER::is_on_demand_only() {
    const bool only_recorded =
        !is_important_msg_ && !is_play_next_anyway_ && history_ && history_->is_audio_on_demand_only();
    // Cleared on every call, whatever the answer, so the flag lifts the on-demand switch for one
    // question only.
    is_play_next_anyway_ = false;
    return only_recorded;
}

const std::map<int, std::size_t>& AUDIO_HELPER::maxindex() {
    static const std::map<int, std::size_t> table{{wave_format, signature_maxindex}};
    return table;
}

bool AUDIO_HELPER::signature_test(std::string_view data, int format) {
    return format == wave_format && wave_image::has_wave_signature(take_sample(data));
}

std::string AUDIO_HELPER::take_sample(std::string_view data) {
    return std::string(data.substr(0, std::min(data.size(), signature_maxindex)));
}
