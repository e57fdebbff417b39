// The WAVE file players: what they tell on the standard output when a file
// cannot be read, and what reaches the sound output when it can.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "shell/wave_players.h"
#include "prompt_fixture.h"

using WavePlayers = PromptTest;

// Crosses four unreadable files with the four players, sixteen calls in all; each must return 0
// and print its file's message.
TEST_F(WavePlayers, FilesThatCannotBeReadAreToldOnTheStandardOutput) {
    dir.write("empty.wav", "");
    std::filesystem::create_directory(dir.path() / "folder.wav");
    const std::string huge = (dir.path() / "huge.wav").string();
    {
        // Sparse: one byte above the limit without writing it.
        int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(wave_players::max_wave_file_size + 1)), 0);
        ::close(fd);
    }
    struct CASE {
        std::string file;
        std::string told;
    };
    const std::vector<CASE> cases = {
        {missing("none.wav"), "Can't load the WAVE file!\n"},
        {(dir.path() / "folder.wav").string(), "Can't load the WAVE file!\n"},
        {(dir.path() / "empty.wav").string(), "Bad WAVE size!\n"},
        {huge, "Can't get memory!\n"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.file);
        for (auto player : {wave_players::play_wave_file_async, wave_players::play_wave_file_nostop,
                            wave_players::play_wave_file_sync, wave_players::play_wave_file_nowait}) {
            // Captured afresh for every call, so one player's message can't hide another's
            // silence; googletest allows only one stdout capture at a time.
            testing::internal::CaptureStdout();
            EXPECT_EQ(player(c.file), 0);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), c.told);
        }
    }
    // The fixture fills heard from the output's request log, so an empty list shows that no call
    // got as far as a request.
    EXPECT_TRUE(heard.empty()) << "nothing reached the output";
}

TEST_F(WavePlayers, EachPlayerHandsTheWholeFileToTheOutputInItsMode) {
    const std::string file = prompt("00_intro.wav", 3);
    const std::string garbage = dir.write("garbage.wav", "RIFF but nothing more").string();
    testing::internal::CaptureStdout();
    EXPECT_NE(wave_players::play_wave_file_sync(file), 0);
    // The fake clock starts at 1000.5 s and moves only when something sleeps on it. The sync
    // player waits out the 3-second prompt, so the clock then reads 1003.5 s.
    EXPECT_EQ(clock.now() - CLOCK_READING(std::chrono::milliseconds(1000500)), std::chrono::seconds(3));
    EXPECT_NE(wave_players::play_wave_file_async(file), 0);
    // No time has passed since the async call, so its sound still plays and nostop is refused with
    // 0; nowait, at the same instant, is accepted.
    EXPECT_EQ(wave_players::play_wave_file_nostop(file), 0);
    EXPECT_NE(wave_players::play_wave_file_nowait(file), 0);
    wave_players::stop_wave();
    // This file is readable and not empty, so it does reach the output, which refuses it: the log
    // gains a line with result 0 and nothing is printed.
    EXPECT_EQ(wave_players::play_wave_file_async(garbage), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the output refuses silently";
    EXPECT_EQ(heard, (std::vector<std::string>{"sync 00_intro.wav 1", "async 00_intro.wav 1", "nostop 00_intro.wav 0",
                                               "nowait 00_intro.wav 1", "stop", "async garbage.wav 0"}));
}
