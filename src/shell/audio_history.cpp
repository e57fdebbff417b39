/*
 * Keeps a list of distinct file names and a cursor into it. extend looks a name up before adding
 * it; the cursor is a valid index whenever the list is not empty, which item relies on.
 */
#include "shell/audio_history.h"

#include "settings/contract.h"

AUDIO_HISTORY::AUDIO_HISTORY(int room) {
    require(room > 0, "AUDIO_HISTORY.make: at_least_one");
    entries_.reserve(static_cast<std::size_t>(room));
}

void AUDIO_HISTORY::extend(std::string_view path) {
    std::string name = short_fn(path);
    if (!is_log_off_ && sequential_index_of(name, 1) == 0) {
        entries_.push_back(std::move(name));
        cursor_ = entries_.size() - 1;
    }
    require(is_log_off_ || sequential_index_of(short_fn(path), 1) != 0, "AUDIO_HISTORY.extend: extended");
}

void AUDIO_HISTORY::back() {
    require(!entries_.empty(), "AUDIO_HISTORY.back: not_before");
    // Wraps by hand because the index is unsigned: with 3 names 2 goes to 1, 1 to 0 and 0 to 2.
    cursor_ = cursor_ == 0 ? entries_.size() - 1 : cursor_ - 1;
}

void AUDIO_HISTORY::start() { cursor_ = 0; }

std::size_t AUDIO_HISTORY::sequential_index_of(std::string_view value, int occurrence) const {
    require(occurrence > 0, "AUDIO_HISTORY.sequential_index_of: positive_occurrences");
    int found = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Only a match raises the count; the result is 1-based so that 0 can mean not found.
        if (entries_[i] == value && ++found == occurrence) return i + 1;
    }
    return 0;
}

const std::string& AUDIO_HISTORY::item() const {
    require(!entries_.empty(), "AUDIO_HISTORY.item: readable");
    return entries_[cursor_];
}
