// The prompt history of a page: bare names, each once, a cursor that steps
// back circularly, and the switches that suspend recording.
#include <gtest/gtest.h>

#include "shell/audio_history.h"
#include "support/broken_contract.h"

// Entries are compared by bare name, so the same file name from another folder is already known. A
// known name is not added and does not move the cursor; a new one is appended and takes the cursor
// with it.
TEST(AudioHistory, RecordsBareNamesOnceAndKeepsTheCursorForAKnownName) {
    AUDIO_HISTORY history(15);
    history.extend("/inst/German/audios/00_wait.wav");
    history.extend("/inst/German/audios/01_next.wav");
    // The index counts from 1, so 2 is the newest of two entries.
    EXPECT_EQ(history.index(), 2u);
    history.extend("/other/00_wait.wav");
    EXPECT_EQ(history.entries(), (std::vector<std::string>{"00_wait.wav", "01_next.wav"}));
    EXPECT_EQ(history.item(), "01_next.wav") << "the cursor did not move";
    // Moves the cursor to the first entry, so that the next call repeats a name while the cursor
    // is not at the end.
    history.back();
    history.extend("00_wait.wav");
    EXPECT_EQ(history.item(), "00_wait.wav");
    history.extend("00_WAIT.wav");
    EXPECT_EQ(history.count(), 3u) << "letter case counts";
    EXPECT_EQ(history.item(), "00_WAIT.wav");
}

TEST(AudioHistory, NothingIsRecordedWhileRecordingIsOff) {
    AUDIO_HISTORY history(1);
    history.set_log_off(true);
    // Extending is allowed while recording is off: the call breaks no contract and simply has no
    // effect.
    EXPECT_EQ(broken_contract([&] { history.extend("00_intro.wav"); }), "nothing broken");
    EXPECT_EQ(history.count(), 0u);
    history.set_log_off(false);
    history.extend("00_intro.wav");
    EXPECT_EQ(history.count(), 1u);
}

TEST(AudioHistory, BackStepsFromTheNewestToTheOldestAndRoundAgain) {
    AUDIO_HISTORY history(15);
    for (const char* name : {"A.wav", "B.wav", "C.wav"}) history.extend(name);
    // Starts with the entry under the cursor, which is the newest after three additions. Four
    // steps back then give B, A, round to C, and B.
    std::vector<std::string> seen{history.item()};
    for (int i = 0; i < 4; ++i) {
        history.back();
        seen.push_back(history.item());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"C.wav", "B.wav", "A.wav", "C.wav", "B.wav"}));
    history.start();
    EXPECT_EQ(history.item(), "A.wav");
    AUDIO_HISTORY one(15);
    one.extend("only.wav");
    // With a single entry, stepping back goes round to that same entry.
    one.back();
    EXPECT_EQ(one.item(), "only.wav");
}

TEST(AudioHistory, GrowsPastItsRoom) {
    // The 15 is a starting room, not a limit. With 20 names nothing is refused and the oldest
    // entry stays in front.
    AUDIO_HISTORY history(15);
    for (int i = 1; i <= 20; ++i) history.extend("prompt_" + std::to_string(i) + ".wav");
    ASSERT_EQ(history.count(), 20u);
    EXPECT_EQ(history.entries().front(), "prompt_1.wav");
    EXPECT_EQ(history.item(), "prompt_20.wav");
}

TEST(AudioHistory, SequentialIndexCountsOccurrencesFromTheFirstEntry) {
    AUDIO_HISTORY history(3);
    for (const char* name : {"A.wav", "B.wav", "C.wav"}) history.extend(name);
    // Moves the cursor away from the end, so that the last check can tell an untouched cursor from
    // one the search had reset.
    history.back();
    struct CASE {
        std::string value;
        int occurrence;
        std::size_t index;
    };
    // The result counts from 1, and 0 means not found. C.wav is third, but has no second
    // occurrence because names are kept once; c.wav differs in letter case and is not found.
    for (const CASE& c : std::vector<CASE>{{"A.wav", 1, 1}, {"C.wav", 1, 3}, {"C.wav", 2, 0}, {"c.wav", 1, 0}, {"", 1, 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(history.sequential_index_of(c.value, c.occurrence), c.index);
    }
    EXPECT_EQ(history.item(), "B.wav") << "the search leaves the cursor";
}

TEST(AudioHistory, Contracts) {
    EXPECT_EQ(broken_contract([] { AUDIO_HISTORY history(0); }), "AUDIO_HISTORY.make: at_least_one");
    AUDIO_HISTORY empty(15);
    // An empty history has nothing to step to or read, so both calls break a precondition instead
    // of returning a default.
    EXPECT_EQ(broken_contract([&] { empty.back(); }), "AUDIO_HISTORY.back: not_before");
    EXPECT_EQ(broken_contract([&] { empty.item(); }), "AUDIO_HISTORY.item: readable");
    EXPECT_EQ(broken_contract([&] { empty.sequential_index_of("A.wav", 0); }),
              "AUDIO_HISTORY.sequential_index_of: positive_occurrences");
    // Zero marks a cursor without an entry, and the failed calls above have left it there.
    EXPECT_EQ(empty.index(), 0u);
}
