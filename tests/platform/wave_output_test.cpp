// The WAVE output's modes, stop and request log over the null device on a
// clock the tests move, and the choice of the run's device.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/wave_output.h"
#include "platform/wave_output_alsa.h"
#include "support/fake_clock.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/wave_fixture.h"

using namespace std::chrono_literals;
using wave_fixture::wave_of_seconds;

namespace {

// A device that another program holds: only a start that may wait gets it.
class HELD_ELSEWHERE_DEVICE final : public SOUND_DEVICE {
public:
    // Succeeds exactly when the caller is willing to wait, so the result shows which flag the
    // output passed for a mode.
    bool start(PCM_SOUND, bool refuse_when_busy) override { return !refuse_when_busy; }
    bool is_playing() override { return false; }
    void cut_off() override {}
    void wait_until_ended() override {}
};

// Joins a WAVE output, a null device on the fake clock and a log kept in memory. Member order
// matters: the clock scope comes first because the device takes its clock, and the log stands
// before the output whose callback writes to it, so it is also destroyed after it.
class NullOutput : public ::testing::Test {
protected:
    FAKE_CLOCK_SCOPE scope;
    FAKE_CLOCK& clock = scope.clock();
    std::vector<std::string> log;
    WAVE_OUTPUT output{std::make_shared<NULL_SOUND_DEVICE>(scope.shared()),
                       [this](const std::string& line) { log.push_back(line); }};
};

}  // namespace

TEST_F(NullOutput, AsyncReturnsAtOnceAndCutsOffTheRunningSound) {
    EXPECT_TRUE(output.play(WAVE_MODE::async_stop, wave_of_seconds(10), "long.wav"));
    EXPECT_TRUE(output.is_playing());
    clock.advance(1s);
    EXPECT_TRUE(output.play(WAVE_MODE::async_stop, wave_of_seconds(2), "short.wav"));
    // The short sound started at 1 s and lasts 2 s, so it ends at 3 s. The long one would have run
    // until 10 s, so silence at 3 s proves that it was not kept.
    clock.advance(2s - 1ns);
    EXPECT_TRUE(output.is_playing());
    clock.advance(1ns);
    EXPECT_FALSE(output.is_playing()) << "the first sound was cut off, not resumed";
    EXPECT_EQ(log, (std::vector<std::string>{"async\tlong.wav\t1", "async\tshort.wav\t1"}));
    // No sleep was recorded, so neither asynchronous start waited on the clock.
    EXPECT_TRUE(clock.sleeps().empty());
}

TEST_F(NullOutput, NostopIsRefusedExactlyWhileASoundPlays) {
    ASSERT_TRUE(output.play(WAVE_MODE::async_stop, wave_of_seconds(2), "first.wav"));
    // One nanosecond before the end still counts as playing; the end itself, reached below, does
    // not. The two steps pin the boundary from both sides.
    clock.advance(2s - 1ns);
    EXPECT_FALSE(output.play(WAVE_MODE::async_nostop, wave_of_seconds(1), "second.wav"));
    EXPECT_TRUE(output.is_playing()) << "the refused sound leaves the first one alone";
    clock.advance(1ns);
    EXPECT_TRUE(output.play(WAVE_MODE::async_nostop, wave_of_seconds(1), "second.wav"));
    EXPECT_EQ(log, (std::vector<std::string>{"async\tfirst.wav\t1", "nostop\tsecond.wav\t0", "nostop\tsecond.wav\t1"}));
}

TEST_F(NullOutput, SyncCutsOffAndReturnsWhenItsSoundHasEnded) {
    ASSERT_TRUE(output.play(WAVE_MODE::async_stop, wave_of_seconds(30), "long.wav"));
    const CLOCK_READING before = clock.now();
    EXPECT_TRUE(output.play(WAVE_MODE::sync, wave_of_seconds(1.5), "sync.wav"));
    // The fake clock moves during the call because the wait sleeps on it. Waiting for the replaced
    // sound as well would give at least 30 s.
    EXPECT_EQ(clock.now() - before, 1500ms) << "waits for its own sound, not the cut-off one";
    EXPECT_FALSE(output.is_playing());
    for (CLOCK::span sleep : clock.sleeps()) EXPECT_LE(sleep, CLOCK::slice);
}

TEST_F(NullOutput, StopEndsTheSoundAndIsLogged) {
    ASSERT_TRUE(output.play(WAVE_MODE::async_stop, wave_of_seconds(5), "a.wav"));
    output.stop();
    EXPECT_FALSE(output.is_playing());
    // A nostop start is refused while a sound plays, so its success shows that the stop really
    // freed the device.
    EXPECT_TRUE(output.play(WAVE_MODE::async_nostop, wave_of_seconds(1), "b.wav"));
    output.stop();
    // Nothing plays any more at this second stop, yet it gets its own line in the log.
    output.stop();
    EXPECT_EQ(log, (std::vector<std::string>{"async\ta.wav\t1", "stop", "nostop\tb.wav\t1", "stop", "stop"}));
}

TEST_F(NullOutput, UnplayableDataFailsAndLeavesThePlayingSoundAlone) {
    ASSERT_TRUE(output.play(WAVE_MODE::async_stop, wave_of_seconds(5), "a.wav"));
    // The nostop mode is not in the list: it would be refused because of the playing sound,
    // whatever the data, and so would prove nothing about damaged images.
    for (WAVE_MODE mode : {WAVE_MODE::async_stop, WAVE_MODE::sync, WAVE_MODE::async_nowait}) {
        for (const DAMAGED_WAVE& damaged : wave_fixture::damaged_waves()) {
            SCOPED_TRACE(damaged.what);
            EXPECT_FALSE(output.play(mode, damaged.bytes, "bad.wav"));
            // Async and sync normally cut off the running sound, so the data has to be checked
            // before the device is touched.
            EXPECT_TRUE(output.is_playing());
        }
    }
    // The last mode of the loop wrote this line: a start that fails is logged as well, with 0 as
    // its result.
    EXPECT_EQ(log.back(), "nowait\tbad.wav\t0");
}

TEST_F(NullOutput, CountsTheSoundsThatStartedOnly) {
    EXPECT_EQ(output.sounds_started(), 0u);
    ASSERT_TRUE(output.play(WAVE_MODE::async_stop, wave_of_seconds(5), "a.wav"));
    // Refused because a.wav still plays; the next call fails for its data instead. Neither adds to
    // the count, and stopping does not lower it.
    EXPECT_FALSE(output.play(WAVE_MODE::async_nostop, wave_of_seconds(1), "refused.wav"));
    EXPECT_FALSE(output.play(WAVE_MODE::async_stop, wave_fixture::damaged_waves().front().bytes, "bad.wav"));
    output.stop();
    EXPECT_EQ(output.sounds_started(), 1u);
    ASSERT_TRUE(output.play(WAVE_MODE::sync, wave_of_seconds(1), "b.wav"));
    // Can start without a stop in between, since the sync call returned after its own sound had
    // ended. With b.wav this brings the count from 1 to 3.
    ASSERT_TRUE(output.play(WAVE_MODE::async_nostop, wave_of_seconds(1), "c.wav"));
    EXPECT_EQ(output.sounds_started(), 3u);
}

TEST(WaveOutput, NowaitFailsOnADeviceHeldElsewhereWhereAsyncWaitsForIt) {
    std::vector<std::string> log;
    WAVE_OUTPUT output(std::make_shared<HELD_ELSEWHERE_DEVICE>(), [&log](const std::string& line) { log.push_back(line); });
    // Nothing is playing by this device's own account, so the failure comes from the refusal to
    // wait and not from a busy check.
    EXPECT_FALSE(output.play(WAVE_MODE::async_nowait, wave_of_seconds(1), "x.wav"));
    EXPECT_TRUE(output.play(WAVE_MODE::async_stop, wave_of_seconds(1), "x.wav"));
    EXPECT_EQ(log, (std::vector<std::string>{"nowait\tx.wav\t0", "async\tx.wav\t1"}));
}

TEST(WaveOutput, TheRunsOutputComesFromTheEnvironmentAndAppendsItsLog) {
    TEMP_DIR dir;
    const std::string log_file = (dir.path() / "audio.log").string();
    // The temporary stream closes at the end of this statement, so the line is in the file before
    // the output adds to it.
    std::ofstream(log_file) << "earlier line\n";
    FAKE_CLOCK_SCOPE scope;
    {
        SCOPED_ENV device("STUDIO_AUDIO", "null");
        SCOPED_ENV log("STUDIO_AUDIO_LOG", log_file);
        // Drops an output that an earlier test may have left behind, so that the next call of
        // current() makes one from the two variables set above.
        wave_output::use_output(nullptr);
        WAVE_OUTPUT& output = wave_output::current();
        EXPECT_NE(dynamic_cast<NULL_SOUND_DEVICE*>(&output.device()), nullptr);
        EXPECT_EQ(&wave_output::current(), &output) << "made once";
        EXPECT_TRUE(output.play(WAVE_MODE::sync, wave_of_seconds(1), "/inst/German/audios/00_intro.wav"));
        output.stop();
        // Lets the output go while the variables still hold, so that later tests do not inherit
        // one that logs into this temporary directory.
        wave_output::use_output(nullptr);
    }
    std::ifstream in(log_file);
    std::stringstream text;
    text << in.rdbuf();
    // The earlier line must survive, which shows that the log is opened for appending. The sound's
    // path is logged as it was given.
    EXPECT_EQ(text.str(), "earlier line\nsync\t/inst/German/audios/00_intro.wav\t1\nstop\n");
}

TEST(WaveOutput, ChoiceOfDevice) {
    struct CASE {
        std::string choice;
        std::string alsa_name;  // empty: the null device
    };
    // Everything after the first colon is the ALSA name, further colons and commas included. A
    // bare "alsa" means "default", and an unknown word such as "pulse" ends at the null device.
    const std::vector<CASE> cases = {
        {"null", ""},
        {"alsa", "default"},
        {"alsa:null", "null"},
        {"alsa:file:FILE=/tmp/x.raw,FORMAT=raw", "file:FILE=/tmp/x.raw,FORMAT=raw"},
        {"pulse", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.choice);
        std::shared_ptr<SOUND_DEVICE> device = wave_output::make_device(c.choice);
        auto* alsa = dynamic_cast<ALSA_SOUND_DEVICE*>(device.get());
        if (c.alsa_name.empty()) {
            EXPECT_NE(dynamic_cast<NULL_SOUND_DEVICE*>(device.get()), nullptr);
        } else {
            // Has to be an ASSERT because the next line dereferences the pointer; a failure ends
            // the whole test, not just this case.
            ASSERT_NE(alsa, nullptr);
            EXPECT_EQ(alsa->device_name(), c.alsa_name);
        }
    }
    // A name that ALSA cannot open yields the null device instead of an error, whereas make_device
    // above keeps the ALSA name it is given.
    EXPECT_NE(dynamic_cast<NULL_SOUND_DEVICE*>(wave_output::alsa_or_null("no_such_device").get()), nullptr);
    std::shared_ptr<SOUND_DEVICE> opened = wave_output::alsa_or_null("null");
    auto* alsa = dynamic_cast<ALSA_SOUND_DEVICE*>(opened.get());
    ASSERT_NE(alsa, nullptr) << "ALSA's null device always opens";
    EXPECT_EQ(alsa->device_name(), "null");
}

// These words form the first field of the log lines that the other tests compare, so changing one
// changes the log's format.
TEST(WaveOutput, ModeWordsOfTheLog) {
    EXPECT_EQ(wave_output::mode_word(WAVE_MODE::async_stop), "async");
    EXPECT_EQ(wave_output::mode_word(WAVE_MODE::async_nostop), "nostop");
    EXPECT_EQ(wave_output::mode_word(WAVE_MODE::sync), "sync");
    EXPECT_EQ(wave_output::mode_word(WAVE_MODE::async_nowait), "nowait");
}
