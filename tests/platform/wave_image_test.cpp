// Reading WAVE images held in memory: the playable variants, the samples and
// duration taken from them, and damaged headers that must not play.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/wave_image.h"
#include "support/wave_fixture.h"

using namespace std::chrono_literals;
using namespace std::string_literals;

namespace {

// Builds WAVE images in memory from a spec and compares what the reader takes from them with that
// same spec. A playable case goes through PCM_SOUND::from_image, whose layout and samples are both
// checked; a damaged one must be turned down there and by read_layout alike. The duration and
// signature tests need no image and call their functions directly.
struct PLAYABLE_CASE {
    const char* what;
    WAVE_SPEC spec;
    std::string extra_chunk;
    std::size_t frames;
};

}  // namespace

TEST(WaveImage, PlayableVariantsGiveTheirFormatAndWholeFramesOfSamples) {
    // Frames are sample bytes divided by channels times bytes per sample, rounded down: 42 bytes
    // in stereo at 16 bits are 4 bytes a frame, so 10 frames, and the last 2 bytes are dropped.
    const std::vector<PLAYABLE_CASE> cases = {
        {"mono 8 bits", {1, 8000, 8, wave_fixture::counting_samples(100)}, "", 100},
        {"stereo 8 bits", {2, 11025, 8, wave_fixture::counting_samples(100)}, "", 50},
        {"mono 16 bits", {1, 22050, 16, wave_fixture::counting_samples(100)}, "", 50},
        {"stereo 16 bits", {2, 44100, 16, wave_fixture::counting_samples(100)}, "", 25},
        {"odd extra chunk before the data", {1, 8000, 16, wave_fixture::counting_samples(40)}, "odd", 20},
        {"partial last frame", {2, 8000, 16, wave_fixture::counting_samples(42)}, "", 10},
        {"no samples", {1, 8000, 16, {}}, "", 0},
    };
    for (const PLAYABLE_CASE& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> image = wave_fixture::wave_image(c.spec, c.extra_chunk);
        std::optional<PCM_SOUND> sound = PCM_SOUND::from_image(image);
        ASSERT_TRUE(sound.has_value());
        const WAVE_LAYOUT& layout = sound->layout();
        EXPECT_EQ(layout.channels, c.spec.channels);
        EXPECT_EQ(layout.frames_per_second, c.spec.rate);
        EXPECT_EQ(layout.bits_per_sample, c.spec.bits);
        EXPECT_EQ(layout.frame_count, c.frames);
        std::span<const std::uint8_t> samples = sound->samples();
        // This must stop the test on a mismatch, because the comparison below takes its length
        // from the samples alone.
        ASSERT_EQ(samples.size(), c.frames * layout.bytes_per_frame());
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), c.spec.samples.begin()));
    }
}

TEST(WaveImage, DurationFollowsFramesAndRate) {
    WAVE_LAYOUT layout{1, 8000, 16, 44, 12000};
    EXPECT_EQ(layout.duration(), 1500ms);
    layout.frame_count = 8000 * 3 + 1;
    // 24001 frames at 8000 a second are 3 s and 1/8000 s, which is 125000 ns; rounding to
    // milliseconds would fail here.
    EXPECT_EQ(layout.duration(), 3s + 125000ns);
    layout.frame_count = 0;
    EXPECT_EQ(layout.duration(), 0ns);
}

TEST(WaveImage, DamagedHeadersAreNotPlayable) {
    for (const DAMAGED_WAVE& damaged : wave_fixture::damaged_waves()) {
        SCOPED_TRACE(damaged.what);
        EXPECT_FALSE(wave_image::read_layout(damaged.bytes).has_value());
        EXPECT_FALSE(PCM_SOUND::from_image(damaged.bytes).has_value());
    }
}

TEST(WaveImage, SignatureNeedsRiffAndWaveInTwelveBytes) {
    struct CASE {
        std::string bytes;
        bool wave;
    };
    // The s suffix keeps the zero bytes inside the literals, where a plain C string would end at
    // the first one. The size field is not judged: zero passes too.
    const std::vector<CASE> cases = {
        {"RIFF\x24\0\0\0WAVE"s, true},
        {"RIFF\0\0\0\0WAVEfmt "s, true},
        {"RIFF\x24\0\0\0WAV"s, false},
        {"RIFF\x24\0\0\0AVI "s, false},
        {"riff\x24\0\0\0WAVE"s, false},
        {""s, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(wave_image::has_wave_signature(std::string_view(c.bytes)), c.wave);
    }
}
