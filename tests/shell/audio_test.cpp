// One prompt of a page: when it plays, when it counts as played, and how it
// records itself in the page's history.
#include "prompt_fixture.h"
#include "shell/audio.h"
#include "support/broken_contract.h"

using namespace std::chrono_literals;

using Audio = PromptTest;

// Counting and recording are separate. The first play sounds and counts while recording is off, so
// the history stays empty. The second is past its first time and makes no sound, yet it still
// records the name now that recording is on again.
TEST_F(Audio, PlayIfFirstTimePlaysOnceAndLaterOnlyRecords) {
    auto history = new_history();
    AUDIO hint = AUDIO::make_with_history(prompt("03_do_goback.wav"), false, history);
    history->set_log_off(true);
    hint.play_if_first_time();
    EXPECT_EQ(hint.playback_count(), 1);
    EXPECT_EQ(history->count(), 0u);
    history->set_log_off(false);
    clock.advance(10s);
    hint.play_if_first_time();
    EXPECT_EQ(hint.playback_count(), 1);
    EXPECT_EQ(history->entries(), (std::vector<std::string>{"03_do_goback.wav"})) << "recorded without sound";
    EXPECT_EQ(heard, (std::vector<std::string>{"async 03_do_goback.wav 1"}));
}

TEST_F(Audio, WhatCountsAsPlayed) {
    struct CASE {
        const char* what;
        bool on_demand;
        bool other_playing;
        bool wave_present;
        // Chooses which of the three play methods is called below.
        int mode;
        int count;
        std::vector<std::string> heard;
    };
    // The count rises for a prompt that sounds, for one whose wave is missing and for one that is
    // silent on demand. Of these cases only the refused nostop stays at 0, which leaves it free to
    // try again. The sync case sounds although another prompt is running.
    const std::vector<CASE> cases = {
        {"played", false, false, true, AUDIO_HELPER::async_stop, 1, {"async 01_hint.wav 1"}},
        {"missing, no twin", false, false, false, AUDIO_HELPER::async_stop, 1, {}},
        {"nostop refused", false, true, true, AUDIO_HELPER::async_nostop, 0, {"nostop 01_hint.wav 0"}},
        {"on demand", true, false, true, AUDIO_HELPER::async_stop, 1, {}},
        {"sync", false, true, true, AUDIO_HELPER::sync, 1, {"sync 01_hint.wav 1"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the wave written for one case cannot be found by the case
        // that needs it missing.
        TEMP_DIR folder;
        const std::string path = (folder.path() / "01_hint.wav").string();
        if (c.wave_present) folder.write("01_hint.wav", wave_fixture::as_string(wave_fixture::wave_of_seconds(1)));
        // The clock does not move in this loop, so a prompt from the case before would still be
        // playing and would refuse the nostop case.
        wave_output::current().stop();
        // The player is a temporary, but its sound runs on after it is gone because the output
        // belongs to the process.
        if (c.other_playing) AUDIO_HELPER().play_wave(prompt("running.wav", 30));
        // Drops the entries made by this preparation.
        take_heard();
        auto history = new_history(c.on_demand);
        AUDIO hint = AUDIO::make_with_history(path, false, history);
        if (c.mode == AUDIO_HELPER::async_stop) hint.play();
        if (c.mode == AUDIO_HELPER::async_nostop) hint.play_nostop();
        if (c.mode == AUDIO_HELPER::sync) hint.play_sync();
        EXPECT_EQ(hint.playback_count(), c.count);
        EXPECT_EQ(take_heard(), c.heard);
    }
}

TEST_F(Audio, MaxNTimesAndFirstTimeVariantsStopAtTheirCount) {
    auto history = new_history();
    AUDIO hint = AUDIO::make_with_history(prompt("02_howto_search.wav", 1), false, history);
    // Four calls with a limit of 2: the first two play, the others find the count at 2 and stay
    // silent. The two seconds between them outlast the one-second prompt.
    for (int i = 0; i < 4; ++i) {
        hint.play_max_n_times(2);
        clock.advance(2s);
    }
    EXPECT_EQ(hint.playback_count(), 2);
    EXPECT_EQ(take_heard(), (std::vector<std::string>(2, "async 02_howto_search.wav 1")));
    // Sets the count back to 0, without which every call below would be past its limit.
    hint.reset();
    hint.play_nostop_max_n_times(1);
    // Silent because the count is already 1. The two first-time calls after it read the same
    // count, so it makes no difference which variant played first.
    hint.play_nostop_max_n_times(1);
    hint.play_nostop_if_first_time();
    hint.play_sync_if_first_time();
    EXPECT_EQ(take_heard(), (std::vector<std::string>{"nostop 02_howto_search.wav 1"}));
    hint.reset();
    hint.play_sync_if_first_time();
    hint.play_nostop_if_first_time();
    EXPECT_EQ(take_heard(), (std::vector<std::string>{"sync 02_howto_search.wav 1"}));
    // A limit must be at least 1; zero and negative values break the contract.
    EXPECT_EQ(broken_contract([&] { hint.play_max_n_times(0); }), "AUDIO.play_max_n_times: pos");
    EXPECT_EQ(broken_contract([&] { hint.play_nostop_max_n_times(-1); }), "AUDIO.play_nostop_max_n_times: pos");
}

TEST_F(Audio, AFailedFirstTimeNostopMayTryAgain) {
    AUDIO_HELPER().play_wave(prompt("running.wav", 5));
    AUDIO hint = AUDIO::make_with_history(prompt("02_howto_search.wav", 1), false, new_history());
    // Refused while the other prompt runs, so the count stays 0 and this still is the first time
    // for the later call.
    hint.play_nostop_if_first_time();
    EXPECT_EQ(hint.playback_count(), 0);
    // Exactly the length of the running prompt, which counts as over at that moment.
    clock.advance(5s);
    hint.play_nostop_if_first_time();
    EXPECT_EQ(hint.playback_count(), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"async running.wav 1", "nostop 02_howto_search.wav 0", "nostop 02_howto_search.wav 1"}));
}

TEST_F(Audio, ImportantPromptsSoundOnDemandAndTheOverrideHoldsOnce) {
    auto history = new_history(true);
    AUDIO shift = AUDIO::make_with_history(prompt("03_howto_shift_glasses.wav", 1), false, history);
    AUDIO other = AUDIO::make_with_history(prompt("03_howto_proceed.wav", 1), false, history);
    // Importance is held by the single prompt, whereas the on-demand mode comes from the history
    // both share. That is why shift sounds and other does not.
    shift.set_is_important_msg(true);
    EXPECT_TRUE(shift.is_important_msg());
    EXPECT_FALSE(other.is_important_msg()) << "the flag belongs to one prompt";
    shift.play();
    other.play();
    // Good for one play: the next call sounds, and the play_sync after it is silent again.
    other.set_play_now_anyway();
    clock.advance(2s);
    other.play();
    other.play_sync();
    EXPECT_EQ(take_heard(), (std::vector<std::string>{"async 03_howto_shift_glasses.wav 1", "async 03_howto_proceed.wav 1"}));
    // One silent play, one heard and one more silent play all count, while the history lists the
    // name once.
    EXPECT_EQ(other.playback_count(), 3);
    EXPECT_EQ(history->entries(), (std::vector<std::string>{"03_howto_shift_glasses.wav", "03_howto_proceed.wav"}));
}

TEST_F(Audio, MakeWithHistoryCanRecordBeforeTheFirstPlay) {
    auto history = new_history();
    // Passing true records the name at once, before any play and although the wave is missing.
    // With false the prompt stays out of the history until it is played.
    AUDIO now = AUDIO::make_with_history(missing("03_howto_proceed.wav"), true, history);
    AUDIO later = AUDIO::make_with_history(missing("03_do_goback.wav"), false, history);
    EXPECT_EQ(history->entries(), (std::vector<std::string>{"03_howto_proceed.wav"}));
    EXPECT_EQ(now.audio().history(), history);
    EXPECT_EQ(later.playback_count(), 0);
    EXPECT_EQ(broken_contract([] { AUDIO::make_with_history("x.wav", true, nullptr); }), "AUDIO.make_with_history: history_exists");
    EXPECT_EQ(broken_contract([] { AUDIO prompt("x.mp3"); }), "AUDIO.set_audio: fn_is_wav");
    // The name check ignores letter case and does not ask whether the file exists.
    EXPECT_EQ(broken_contract([] { AUDIO prompt("X.WAV"); }), "nothing broken");
}

TEST_F(Audio, PlayButWaitCountsLikeAnyPlay) {
    AUDIO_HELPER().play_wave(prompt("running.wav", 30));
    AUDIO bye = AUDIO::make_with_history(prompt("04_msg_bye.wav", 1), false, new_history());
    bye.play_but_wait(2);
    // The refused attempts on the way to the cut-in are not counted, so the whole call adds 1.
    // With a limit of 2 against 30 seconds of sound, the last entry heard must be the async
    // cut-in.
    EXPECT_EQ(bye.playback_count(), 1);
    EXPECT_EQ(heard.back(), "async 04_msg_bye.wav 1");
}
