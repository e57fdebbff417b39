// The WAVE output through ALSA: the "file" device writes the samples it is
// given into a file (or a named pipe that the test reads at its own pace),
// the "null" device swallows them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "platform/wave_output.h"
#include "platform/wave_output_alsa.h"
#include "support/temp_dir.h"
#include "support/wave_fixture.h"

namespace {

std::string raw_file_device(const std::filesystem::path& file) { return "file:FILE=" + file.string() + ",FORMAT=raw"; }

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Reads one sound from a named pipe: it opens the pipe at once (the device's
// open meets it there), reads nothing until released, then everything up
// to the writer's close. While it does not read, the pipe fills up and the
// device's worker blocks in the middle of the sound.
class PIPE_READER {
public:
    explicit PIPE_READER(std::filesystem::path pipe)
        : pipe_(std::move(pipe)), thread_([this, gate = gate_.get_future()] {
              int fd = ::open(pipe_.c_str(), O_RDONLY | O_CLOEXEC);
              gate.wait();
              std::uint8_t buffer[4096];
              for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes_.insert(bytes_.end(), buffer, buffer + n);
              if (fd >= 0) ::close(fd);
          }) {}
    ~PIPE_READER() {
        release();
        if (thread_.joinable()) {
            // A reader still waiting for a writer is let go by one that
            // opens and closes at once.
            int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            thread_.join();
        }
    }
    void release() {
        if (!released_) gate_.set_value();
        released_ = true;
    }
    // Everything read; waits for the writer's close.
    const std::vector<std::uint8_t>& bytes() {
        release();
        if (thread_.joinable()) thread_.join();
        return bytes_;
    }

private:
    std::filesystem::path pipe_;
    std::promise<void> gate_;
    bool released_ = false;
    std::vector<std::uint8_t> bytes_;
    std::thread thread_;
};

}  // namespace

TEST(AlsaOutput, TheFileDeviceReceivesExactlyTheWholeFramesOfPcmData) {
    struct CASE {
        const char* what;
        WAVE_SPEC spec;
        std::string extra_chunk;
    };
    const std::vector<CASE> cases = {
        {"mono 8 bits", {1, 8000, 8, wave_fixture::counting_samples(8000)}, ""},
        {"stereo 16 bits", {2, 22050, 16, wave_fixture::counting_samples(22050 * 4 / 3, 7)}, ""},
        {"mono 16 bits, extra chunk, partial last frame", {1, 44100, 16, wave_fixture::counting_samples(30001, 3)}, "INFO"},
    };
    TEMP_DIR dir;
    int n = 0;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path out = dir.path() / ("out" + std::to_string(++n) + ".raw");
        WAVE_OUTPUT output(std::make_shared<ALSA_SOUND_DEVICE>(raw_file_device(out)));
        ASSERT_TRUE(output.play(WAVE_MODE::sync, wave_fixture::wave_image(c.spec, c.extra_chunk), "x.wav"));
        EXPECT_FALSE(output.is_playing());
        const std::size_t frame_bytes = static_cast<std::size_t>(c.spec.channels * c.spec.bits / 8);
        std::vector<std::uint8_t> expected = c.spec.samples;
        expected.resize(expected.size() / frame_bytes * frame_bytes);
        EXPECT_EQ(file_bytes(out), expected);
    }
}

TEST(AlsaOutput, DamagedHeadersFailWithoutOpeningTheDevice) {
    TEMP_DIR dir;
    const std::filesystem::path out = dir.path() / "out.raw";
    WAVE_OUTPUT output(std::make_shared<ALSA_SOUND_DEVICE>(raw_file_device(out)));
    for (const DAMAGED_WAVE& damaged : wave_fixture::damaged_waves()) {
        SCOPED_TRACE(damaged.what);
        EXPECT_FALSE(output.play(WAVE_MODE::sync, damaged.bytes, "bad.wav"));
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(AlsaOutput, TheNullDeviceTakesEveryModeAndEnds) {
    std::vector<std::string> log;
    auto device = std::make_shared<ALSA_SOUND_DEVICE>("null");
    WAVE_OUTPUT output(device, [&log](const std::string& line) { log.push_back(line); });
    EXPECT_TRUE(output.play(WAVE_MODE::async_stop, wave_fixture::wave_of_seconds(0.5), "a.wav"));
    EXPECT_TRUE(output.play(WAVE_MODE::async_nowait, wave_fixture::wave_of_seconds(0.5), "b.wav"));
    device->wait_until_ended();
    EXPECT_FALSE(output.is_playing());
    EXPECT_TRUE(output.play(WAVE_MODE::async_nostop, wave_fixture::wave_of_seconds(0.5), "c.wav"));
    EXPECT_TRUE(output.play(WAVE_MODE::sync, wave_fixture::wave_of_seconds(0.5), "d.wav"));
    EXPECT_FALSE(output.is_playing());
    EXPECT_EQ(log, (std::vector<std::string>{"async\ta.wav\t1", "nowait\tb.wav\t1", "nostop\tc.wav\t1", "sync\td.wav\t1"}));
}

TEST(AlsaOutput, ADeviceThatDoesNotOpenFailsTheStart) {
    WAVE_OUTPUT output(std::make_shared<ALSA_SOUND_DEVICE>("no_such_device"));
    EXPECT_FALSE(output.play(WAVE_MODE::async_stop, wave_fixture::wave_of_seconds(0.1), "a.wav"));
    EXPECT_FALSE(output.is_playing());
}

TEST(AlsaOutput, NostopIsRefusedWhileASoundPlaysAndACutOffKeepsAPrefix) {
    TEMP_DIR dir;
    const std::filesystem::path pipe = dir.path() / "sound.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto device = std::make_shared<ALSA_SOUND_DEVICE>(raw_file_device(pipe));
    std::vector<std::string> log;
    WAVE_OUTPUT output(device, [&log](const std::string& line) { log.push_back(line); });

    // A sound far larger than a pipe holds: it cannot end before the reader
    // reads.
    WAVE_SPEC large{1, 8000, 16, wave_fixture::counting_samples(1 << 20)};
    {
        PIPE_READER reader(pipe);
        ASSERT_TRUE(output.play(WAVE_MODE::async_stop, wave_fixture::wave_image(large), "large.wav"));
        EXPECT_TRUE(output.is_playing());
        EXPECT_FALSE(output.play(WAVE_MODE::async_nostop, wave_fixture::wave_of_seconds(0.1), "refused.wav"));
        EXPECT_TRUE(output.is_playing());
        device->cut_off();
        reader.release();
        output.stop();
        EXPECT_FALSE(output.is_playing());
        const std::vector<std::uint8_t>& got = reader.bytes();
        EXPECT_LT(got.size(), large.samples.size()) << "cut off before its end";
        EXPECT_TRUE(std::equal(got.begin(), got.end(), large.samples.begin())) << "what was written is the sound's start";
    }
    // The next sound plays whole after the cut-off.
    WAVE_SPEC small{2, 8000, 8, wave_fixture::counting_samples(3000, 9)};
    {
        PIPE_READER reader(pipe);
        reader.release();
        ASSERT_TRUE(output.play(WAVE_MODE::async_nostop, wave_fixture::wave_image(small), "small.wav"));
        device->wait_until_ended();
        EXPECT_EQ(reader.bytes(), small.samples);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"async\tlarge.wav\t1", "nostop\trefused.wav\t0", "stop", "nostop\tsmall.wav\t1"}));
}
