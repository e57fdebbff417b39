// The prompt player: the play decision (on-demand mode, one-shot flags, text
// twins, recording), its timing on a clock the tests move, and the WAVE
// signature.
#include <cmath>
#include <limits>

#include "prompt_fixture.h"
#include "shell/audio_history.h"
#include "support/broken_contract.h"

using namespace std::chrono_literals;

using AudioHelper = PromptTest;

// A refused prompt leaves its file marked as found but counts as not succeeded, and that failure
// keeps it out of the history. One second into a five-second prompt the device is still busy, so
// the nostop call is turned down.
TEST_F(AudioHelper, NostopWhileAnotherPromptPlaysPlaysAndRecordsNothing) {
    AUDIO_HELPER page;
    page.set_history(new_history());
    page.play_wave(prompt("00_intro.wav", 5));
    clock.advance(1s);
    page.play_wave_nostop(prompt("00_wait.wav"));
    EXPECT_FALSE(page.succeeded());
    EXPECT_TRUE(page.file_found());
    EXPECT_EQ(page.history()->entries(), (std::vector<std::string>{"00_intro.wav"}));
    // Each entry gives the mode, the bare file name, and 1 if the sound was accepted or 0 if it
    // was refused.
    EXPECT_EQ(heard, (std::vector<std::string>{"async 00_intro.wav 1", "nostop 00_wait.wav 0"}));
}

TEST_F(AudioHelper, OnDemandRecordsWithoutSoundUnlessImportantOrForced) {
    const std::string intro = prompt("00_intro.wav");
    AUDIO_HELPER page;
    // The missing wave leaves file_found at false. The on-demand call below must leave that old
    // value standing, which shows that it never looked for its file, although that file exists.
    page.play_wave(missing("gone.wav"));
    ASSERT_FALSE(page.file_found());
    page.set_history(new_history(true));

    page.play_wave(intro);
    EXPECT_TRUE(page.succeeded());
    EXPECT_FALSE(page.file_found()) << "the file was not looked at";
    EXPECT_TRUE(take_heard().empty());
    EXPECT_EQ(page.history()->entries(), (std::vector<std::string>{"00_intro.wav"}));

    // The override lets 01_a.wav sound and is used up by it. 01_b.wav is silent again but still
    // enters the history, as the final check shows.
    page.set_play_next_audio_anyway();
    page.play_wave(prompt("01_a.wav"));
    page.play_wave(prompt("01_b.wav"));
    EXPECT_EQ(take_heard(), (std::vector<std::string>{"async 01_a.wav 1"})) << "the override holds once";

    AUDIO_HELPER important;
    // Both players write to one history, which also carries the on-demand mode, so the prompts of
    // both appear in the last list.
    important.set_history(page.history());
    important.set_is_important_msg(true);
    important.play_wave(prompt("03_shift.wav"));
    // The second call shows that importance, unlike the override, is not used up by a play. The
    // history still holds the name once, because a known name is not added again.
    important.play_wave(prompt("03_shift.wav"));
    EXPECT_EQ(take_heard(), (std::vector<std::string>{"async 03_shift.wav 1", "async 03_shift.wav 1"}));
    EXPECT_EQ(page.history()->entries(),
              (std::vector<std::string>{"00_intro.wav", "01_a.wav", "01_b.wav", "03_shift.wav"}));
}

// play_but_wait spends the override on its first look at the on-demand mode. By the time the
// prompt itself is due the mode applies again, so the prompt is recorded without sound and without
// waiting.
TEST_F(AudioHelper, PlayButWaitUsesUpAPendingOverrideInItsFirstTest) {
    AUDIO_HELPER page;
    page.set_history(new_history(true));
    page.set_play_next_audio_anyway();
    page.play_but_wait(prompt("04_msg_bye.wav"), 15);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(page.succeeded());
    EXPECT_FALSE(page.is_play_next_anyway());
    EXPECT_EQ(page.history()->entries(), (std::vector<std::string>{"04_msg_bye.wav"}));
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(AudioHelper, ForgetNextKeepsOnlyTheNextPromptOutOfTheHistory) {
    AUDIO_HELPER page;
    page.set_history(new_history());
    // The flag suppresses the record, not the sound. The first play clears it, so the second
    // prompt is recorded as usual.
    page.set_forget_next(true);
    page.play_wave(prompt("03_msg_input_diop.wav"));
    EXPECT_FALSE(page.is_forget_next());
    page.play_wave(prompt("03_howto.wav"));
    EXPECT_EQ(take_heard(), (std::vector<std::string>{"async 03_msg_input_diop.wav 1", "async 03_howto.wav 1"}));
    EXPECT_EQ(page.history()->entries(), (std::vector<std::string>{"03_howto.wav"}));
}

TEST_F(AudioHelper, AMissingWaveShowsItsTwinOnlyWithARoutineInstalled) {
    const std::string bye = missing("04_msg_bye.wav");
    // Windows-1252 with carriage returns, as the original prompt texts are.
    twin("04_msg_bye.txt", "Auf Wiedersehen,\r\nsch\xF6n, dass Sie da waren. 100%");
    // The order matters: the routine is shared by all players, so once collect_texts has installed
    // it the case without a routine could no longer be tested.
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        if (installed) collect_texts();
        AUDIO_HELPER page;
        page.set_history(new_history());
        page.play_wave(bye);
        // Showing the text counts as success although no wave was found, and success is what puts
        // the prompt into the history. Without a routine the same call fails and records nothing.
        EXPECT_EQ(page.succeeded(), installed);
        EXPECT_FALSE(page.file_found());
        EXPECT_EQ(page.history()->count(), installed ? 1u : 0u);
    }
    // One text arrives from two passes, since the first had no routine. The carriage return is
    // gone, the single byte F6 has become the UTF-8 pair C3 B6, and the percent sign comes through
    // as plain text.
    EXPECT_EQ(shown, (std::vector<std::string>{"Auf Wiedersehen,\nsch\xC3\xB6n, dass Sie da waren. 100%"}));
    EXPECT_TRUE(heard.empty());
}

// The fallback depends on whether the wave file exists, not on whether it plays. The twin and the
// routine are both in place here, so the existing file is the one thing that holds the text back.
TEST_F(AudioHelper, AWaveThatExistsButDoesNotPlayNeverFallsBackToItsText) {
    const std::string broken = dir.write("02_broken.wav", "not a sound").string();
    twin("02_broken.txt", "Text");
    collect_texts();
    AUDIO_HELPER page;
    page.set_history(new_history());
    page.play_wave(broken);
    EXPECT_FALSE(page.succeeded());
    EXPECT_TRUE(page.file_found());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(page.history()->count(), 0u);
}

TEST_F(AudioHelper, ModesOutsideOneToFourPlayNothing) {
    const std::string intro = prompt("00_intro.wav");
    AUDIO_HELPER page;
    // Values on both sides of the range are refused as a failure rather than a broken contract.
    // The file is still looked up, so file_found is true while succeeded is false.
    for (int mode : {0, 5, -1}) {
        page.play_with_options(intro, mode);
        EXPECT_FALSE(page.succeeded());
        EXPECT_TRUE(page.file_found());
    }
    EXPECT_TRUE(heard.empty());
    page.play_with_options(intro, AUDIO_HELPER::async_nowait);
    page.play_with_options(intro, AUDIO_HELPER::sync);
    EXPECT_EQ(heard, (std::vector<std::string>{"nowait 00_intro.wav 1", "sync 00_intro.wav 1"}));
}

TEST_F(AudioHelper, WaveNamesAndTextTwins) {
    struct CASE {
        std::string prompt;
        bool wave_name;
        // Empty when the prompt name is too short to have a twin.
        std::optional<std::string> twin;
    };
    // A wave name is one that ends in the letters wav in either case; no dot is needed. The twin
    // replaces the last four characters by .txt, so "abwav" gives "a.txt", while ".wav" leaves
    // nothing in front and has no twin. Characters are counted, not bytes: the last name has five
    // characters in nine bytes, and cutting four bytes would split an umlaut.
    const std::vector<CASE> cases = {
        {"/inst/German/audios/04_msg_bye.wav", true, "/inst/German/audios/04_msg_bye.txt"},
        {"04_MSG_BYE.WAV", true, "04_MSG_BYE.txt"},
        {"a.wav", true, "a.txt"},
        {"abwav", true, "a.txt"},
        {".wav", true, std::nullopt},
        {"wav", true, std::nullopt},
        {"prompt.mp3", false, "prompt.txt"},
        {"gr\xC3\xBC\xC3\x9F.wav", true, "gr\xC3\xBC\xC3\x9F.txt"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9Fx", false, "\xC3\xA4.txt"},
    };
    AUDIO_HELPER player;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.prompt);
        EXPECT_EQ(AUDIO_HELPER::is_wave_name(c.prompt), c.wave_name);
        EXPECT_EQ(player.corr_textfn(c.prompt), c.twin);
    }
}

TEST_F(AudioHelper, PromptFilesExistAsWaveTextOrNeither) {
    // The capital extension checks that the wave is recognised whatever its letter case.
    const std::string wave = prompt("00_intro.WAV");
    const std::string text_only = missing("01_text.wav");
    twin("01_text.txt", "Text");
    dir.write("02_other.mp3", "x");
    AUDIO_HELPER player;
    EXPECT_TRUE(player.wave_exists(wave));
    EXPECT_FALSE(player.text_exists(wave));
    EXPECT_FALSE(player.wave_exists(text_only));
    EXPECT_TRUE(player.text_exists(text_only));
    // help_exists is content with the text alone; it fails below where there is neither wave nor
    // text.
    EXPECT_TRUE(player.help_exists(text_only));
    EXPECT_FALSE(player.wave_exists(missing("02_other.mp3")));
    EXPECT_FALSE(player.help_exists(missing("03_none.wav")));
}

TEST_F(AudioHelper, AnEmptyWaveFileIsRetriedOnceASecondUntilTheTimeIsUp) {
    const std::string empty = dir.write("00_empty.wav", "").string();
    AUDIO_HELPER page;
    testing::internal::CaptureStdout();
    // A plain play makes one attempt, so the message appears once. The retries further down come
    // from play_but_wait.
    page.play_wave(empty);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad WAVE size!\n");
    EXPECT_FALSE(page.succeeded());

    const CLOCK_READING before = clock.now();
    testing::internal::CaptureStdout();
    page.play_but_wait(empty, 3);
    std::string told = testing::internal::GetCapturedStdout();
    // Started half a second into a clock second: attempts at 0.5, 1.5, 2.5
    // and 3.5 seconds of the clock second's count, then the cut-in.
    std::string five;
    for (int i = 0; i < 5; ++i) five += "Bad WAVE size!\n";
    EXPECT_EQ(told, five);
    // Four attempts lie one second apart and one more second passes before the cut-in, so a limit
    // of 3 takes 4 seconds in all. The cut-in reads the same empty file and adds the fifth
    // message.
    EXPECT_EQ(clock.now() - before, 4s);
    EXPECT_FALSE(page.succeeded());
    EXPECT_TRUE(heard.empty());
}

TEST_F(AudioHelper, PlayButWaitRetriesThenCutsInOrFollowsTheRunningPrompt) {
    struct CASE {
        // Length of the prompt started before the call under test.
        double running_seconds;  // 0: nothing plays
        int max_seconds;
        std::vector<std::string> heard;
        // Clock time that play_but_wait itself must use up.
        CLOCK::span waited;
    };
    // With nothing running the first attempt is accepted at once. A prompt of 30 seconds outlasts
    // the limit of 3: four refusals, then an async play that cuts it off. A prompt of 2.2 seconds
    // refuses the attempts at 0, 1 and 2 seconds and is over at the one after 3, so no cut-in is
    // needed.
    const std::vector<CASE> cases = {
        {0, 15, {"nostop next.wav 1"}, 0s},
        {30, 3, {"nostop next.wav 0", "nostop next.wav 0", "nostop next.wav 0", "nostop next.wav 0", "async next.wav 1"}, 4s},
        {2.2, 15, {"nostop next.wav 0", "nostop next.wav 0", "nostop next.wav 0", "nostop next.wav 1"}, 3s},
    };
    const std::string next = prompt("next.wav", 1);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.running_seconds);
        AUDIO_HELPER page;
        page.set_history(new_history());
        // A minute outlasts every prompt left from the previous case, so none can cause a refusal
        // here. Being whole seconds, it also keeps the clock's place within its second.
        clock.advance(1min);
        if (c.running_seconds > 0) {
            page.play_wave(prompt("running.wav", c.running_seconds));
            // Empties the log of the running prompt's own entry, so that the list below holds what
            // play_but_wait did.
            take_heard();
        }
        const CLOCK_READING before = clock.now();
        page.play_but_wait(next, c.max_seconds);
        EXPECT_EQ(take_heard(), c.heard);
        EXPECT_EQ(clock.now() - before, c.waited);
        EXPECT_TRUE(page.succeeded());
        // The cursor stands on the newest entry. The refused attempts recorded nothing; the
        // accepted one put the prompt there.
        EXPECT_EQ(page.history()->item(), "next.wav");
        EXPECT_FALSE(page.is_forget_next());
        for (CLOCK::span sleep : clock.sleeps()) EXPECT_LE(sleep, CLOCK::slice);
    }
}

// The page's way of waiting: one try at a time, never sleeping; the caller
// tries again a second later until the prompt follows or cuts in.
TEST_F(AudioHelper, TryPlayAfterRunningNeverSleepsAndTellsWhenItIsDone) {
    struct CASE {
        double running_seconds;  // 0: nothing plays
        // Counted from the reading passed as since, not from the first try.
        int max_seconds;
        // The results of tries a second apart, and what was heard.
        std::vector<bool> done;
        std::vector<std::string> heard;
    };
    // The running prompt of 2.2 seconds is over at the fourth try, 3 seconds after the first. In
    // the last case the third try comes 2.5 seconds after since and is past the limit of 2, so it
    // is refused and then cuts in within the same call. play_but_wait differs here, as it lets
    // another second pass after its last refusal.
    const std::vector<CASE> cases = {
        {0, 15, {true}, {"nostop next.wav 1"}},
        {2.2, 15, {false, false, false, true},
         {"nostop next.wav 0", "nostop next.wav 0", "nostop next.wav 0", "nostop next.wav 1"}},
        {30, 2, {false, false, true},
         {"nostop next.wav 0", "nostop next.wav 0", "nostop next.wav 0", "async next.wav 1"}},
    };
    const std::string next = prompt("next.wav", 1);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.running_seconds);
        AUDIO_HELPER page;
        page.set_history(new_history());
        clock.advance(1min);
        if (c.running_seconds > 0) {
            page.play_wave(prompt("running.wav", c.running_seconds));
            take_heard();
        }
        // Rounded down to the clock second, so the count already includes the part of that second
        // which had passed before the first try.
        const CLOCK_READING since = CLOCK::start_of_second(clock.now());
        // The clock keeps its list of sleeps across the cases, so the number is compared with this
        // starting value.
        const std::size_t sleeps = clock.sleeps().size();
        std::vector<bool> done;
        for (std::size_t i = 0; i < c.done.size(); ++i) {
            if (i > 0) clock.advance(1s);
            // Each try must get the same since and limit. A fresh reading each time would restart
            // the count, and the cut-in would be put off.
            done.push_back(page.try_play_after_running(next, since, c.max_seconds));
        }
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(take_heard(), c.heard);
        EXPECT_EQ(clock.sleeps().size(), sleeps) << "the caller's thread never sleeps";
        EXPECT_EQ(page.history()->item(), "next.wav");
    }

    // On demand it is only recorded, at once.
    AUDIO_HELPER on_demand;
    on_demand.set_history(new_history(true));
    // True at the first try tells the caller that no further tries are needed, even though nothing
    // sounded.
    EXPECT_TRUE(on_demand.try_play_after_running(prompt("04_msg_bye.wav"), clock.now(), 15));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(on_demand.history()->entries(), (std::vector<std::string>{"04_msg_bye.wav"}));
}

TEST_F(AudioHelper, PlayButWaitOnAMissingWaveShowsItsTextAndCutsNothingOff) {
    twin("04_msg_bye.txt", "Auf Wiedersehen");
    collect_texts();
    AUDIO_HELPER page;
    page.play_wave(prompt("running.wav", 30));
    take_heard();
    page.play_but_wait(missing("04_msg_bye.wav"), 15);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(shown, (std::vector<std::string>{"Auf Wiedersehen"}));
    // The text is shown beside the running sound. Cutting in would have gained nothing, as there
    // is no wave to play, so the 30-second prompt goes on.
    EXPECT_TRUE(wave_output::current().is_playing());
}

TEST_F(AudioHelper, PlayIfIntervalHasPassedCountsWholeSecondsOfTheCallersReference) {
    struct CASE {
        CLOCK::span reference_before_now;
        // In whole seconds; reaching it exactly is enough.
        int interval;
        bool plays;
        // How far the call moves the caller's reference: by the whole seconds counted, or not at
        // all if the interval has not passed.
        CLOCK::span moved;
    };
    // The clock stands at half past a second. A reference 600 ms back lies in the second before
    // and counts as 1, so it moves by a full second and ends 400 ms ahead of now. One 400 ms back
    // lies in the same second and counts as 0.
    const std::vector<CASE> cases = {
        {3s, 4, false, 0s},
        {5s, 4, true, 5s},
        {4s, 4, true, 4s},
        // Half a second apart in two neighbouring clock seconds: one whole second.
        {600ms, 1, true, 1s},
        {400ms, 1, false, 0s},
    };
    const std::string wait = prompt("00_wait.wav", 0.5);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.reference_before_now.count());
        // Lets the half-second prompt of the previous case end, since nostop would be refused
        // while it plays.
        clock.advance(1min);
        CLOCK_READING reference = clock.now() - c.reference_before_now;
        const CLOCK_READING before = reference;
        AUDIO_HELPER page;
        page.set_forget_next(true);
        page.play_if_interval_has_passed(wait, reference, c.interval);
        EXPECT_EQ(take_heard(), c.plays ? std::vector<std::string>{"nostop 00_wait.wav 1"} : std::vector<std::string>{});
        EXPECT_EQ(reference - before, c.moved);
        // The flag is cleared in every case, including those where the interval has not passed and
        // nothing is tried.
        EXPECT_FALSE(page.is_forget_next());
    }
}

TEST_F(AudioHelper, AnIntervalRefusedBecauseAPromptPlaysIsNotRetriedEarly) {
    AUDIO_HELPER page;
    page.play_wave(prompt("running.wav", 30));
    // Five seconds back with an interval of 4, so the first call is due. It is refused, yet the
    // reference moves up by 5 to now; the second call then counts 0 seconds and does not reach the
    // device, which is why one nostop entry is heard.
    CLOCK_READING reference = clock.now() - 5s;
    page.play_if_interval_has_passed(prompt("00_wait.wav"), reference, 4);
    EXPECT_EQ(reference, clock.now()) << "moved on although refused";
    page.play_if_interval_has_passed(prompt("00_wait.wav"), reference, 4);
    EXPECT_EQ(take_heard(), (std::vector<std::string>{"async running.wav 1", "nostop 00_wait.wav 0"}));
}

TEST_F(AudioHelper, WaitSleepsInShortSlicesOnTheClock) {
    AUDIO_HELPER player;
    const CLOCK_READING before = clock.now();
    player.wait(2.5);
    EXPECT_GE(clock.now() - before, 2500ms);
    // The wait may overshoot by less than a microsecond, which leaves room for rounding the
    // seconds given as a double.
    EXPECT_LT(clock.now() - before, 2500ms + 1us);
    // At least 250 sleeps in 2.5 seconds means 10 ms or less on average.
    EXPECT_GE(clock.sleeps().size(), 250u);
    for (CLOCK::span sleep : clock.sleeps()) EXPECT_LE(sleep, CLOCK::slice);
    EXPECT_NEAR(player.sec_passed_since(before), 2.5, 1e-6);
    // Zero, negative and NaN lengths return without a sleep. NaN needs its own case because it is
    // false in every ordered comparison.
    for (double none : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        const std::size_t sleeps = clock.sleeps().size();
        player.wait(none);
        EXPECT_EQ(clock.sleeps().size(), sleeps);
    }
}

TEST_F(AudioHelper, WaitsAcrossMidnightLastTheirRealTime) {
    // The clock's own count says nothing of the time of day; a reading just
    // before a day's end behaves as any other.
    clock.set(CLOCK_READING(std::chrono::hours(24) - 500ms));
    AUDIO_HELPER player;
    const CLOCK_READING before = clock.now();
    // Starts 500 ms before the 24-hour mark and ends 500 ms after it. A count that began again
    // each day would give a wrong difference here.
    player.wait(1.0);
    EXPECT_EQ(clock.now() - before, 1s);
    CLOCK_READING reference = before;
    clock.advance(4s);
    player.play_if_interval_has_passed(prompt("00_wait.wav"), reference, 4);
    // One second waited plus four advanced makes 5, which passes the interval of 4 and moves the
    // reference by all 5.
    EXPECT_EQ(reference - before, 5s);
}

TEST_F(AudioHelper, StopFromAnyPlayerStopsTheProcessesSound) {
    AUDIO_HELPER first, second;
    first.play_wave(prompt("00_intro.wav", 30));
    EXPECT_TRUE(wave_output::current().is_playing());
    // The second player has started nothing itself. Its stop works because the sound belongs to
    // the one output of the process, not to the player that began it.
    second.stop();
    EXPECT_FALSE(wave_output::current().is_playing());
    EXPECT_EQ(heard, (std::vector<std::string>{"async 00_intro.wav 1", "stop"}));
}

TEST_F(AudioHelper, TheTextRoutineIsSharedByAllPlayers) {
    AUDIO_HELPER installer, other;
    // Must come before a routine is installed, because calling show_help without one breaks its
    // precondition. broken_contract returns the class, routine and tag of the contract that
    // failed.
    EXPECT_EQ(broken_contract([] { AUDIO_HELPER::show_help("x"); }), "AUDIO_HELPER.show_help: show_proc_exists");
    installer.set_texthelper([this](const std::string& text) { shown.push_back(text); });
    twin("01_hint.txt", "Hinweis");
    // This player was given no routine of its own, so the text can only arrive through the one set
    // on the other.
    other.play_wave(missing("01_hint.wav"));
    EXPECT_TRUE(other.succeeded());
    EXPECT_EQ(shown, (std::vector<std::string>{"Hinweis"}));
}

TEST_F(AudioHelper, WaveSignatureAndSample) {
    using namespace std::string_literals;
    const std::string wave = wave_fixture::as_string(wave_fixture::wave_of_seconds(0.1));
    EXPECT_TRUE(AUDIO_HELPER::signature_test(wave, AUDIO_HELPER::wave_format));
    EXPECT_FALSE(AUDIO_HELPER::signature_test(wave, 2));
    // One byte short of the twelve that the signature needs: RIFF, four bytes of size, then WAVE.
    EXPECT_FALSE(AUDIO_HELPER::signature_test(wave.substr(0, 11), AUDIO_HELPER::wave_format));
    // The s suffix keeps the zero bytes in the string. As a plain literal it would end after RIFF
    // and be turned down for its length instead of for its last four bytes.
    EXPECT_FALSE(AUDIO_HELPER::signature_test("RIFF\0\0\0\0AVI "s, AUDIO_HELPER::wave_format));
    EXPECT_EQ(AUDIO_HELPER::take_sample(wave), wave.substr(0, 12));
    // Input shorter than a sample is returned whole instead of failing.
    EXPECT_EQ(AUDIO_HELPER::take_sample("RIFF"), "RIFF");
    EXPECT_EQ(AUDIO_HELPER::maxindex().at(AUDIO_HELPER::wave_format), AUDIO_HELPER::signature_maxindex);
}
