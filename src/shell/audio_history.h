#pragma once
// AUDIO_HISTORY: the prompts of one page, for the audio-help tab. It keeps
// the bare file names of the prompts played on the page (or, when prompts
// play only on demand, requested), each name once and oldest first; names
// that differ in letter case are different names. The list only grows: the
// room given at creation is a first size, not a limit.
//
// A cursor stands on the newest name after each new one and steps backwards
// circularly with `back` (from the oldest to the newest), so that repeated
// replays give the newest prompt, then older ones, then the newest again.
//
// The history also carries the page's switches: recording suspended
// (`is_log_off`), and prompts only recorded, not played
// (`is_audio_on_demand_only`), which every prompt player recording into it
// reads.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/string_helper.h"

class AUDIO_HISTORY : public STRING_HELPER {
public:
    // An empty history with room for n names; contract "at_least_one".
    explicit AUDIO_HISTORY(int room);

    // Records the bare file name of the path unless recording is off or the
    // name is already recorded; a new name becomes the newest and takes the
    // cursor, a known one leaves the cursor where it is. Postcondition
    // "extended".
    void extend(std::string_view path);
    // Moves the cursor one name back, from the oldest to the newest.
    // Contract "not_before": the history is not empty.
    void back();
    // Puts the cursor on the oldest name (nothing when the history is empty).
    void start();

    // 1-based position of the i-th name equal to the value, 0 when there are
    // fewer; contract "positive_occurrences". The cursor stays.
    std::size_t sequential_index_of(std::string_view value, int occurrence) const;

    std::size_t count() const { return entries_.size(); }
    // The name at the cursor; contract "readable": the history is not empty.
    const std::string& item() const;
    // 1-based position of the cursor, 0 in an empty history.
    std::size_t index() const { return entries_.empty() ? 0 : cursor_ + 1; }
    const std::vector<std::string>& entries() const { return entries_; }

    bool is_log_off() const { return is_log_off_; }
    void set_log_off(bool off) { is_log_off_ = off; }
    bool is_audio_on_demand_only() const { return is_audio_on_demand_only_; }
    void set_on_demand_only(bool on_demand) { is_audio_on_demand_only_ = on_demand; }

private:
    std::vector<std::string> entries_;
    std::size_t cursor_ = 0;
    bool is_log_off_ = false;
    bool is_audio_on_demand_only_ = false;
};
