#pragma once
// WAVE images for tests: a canonical PCM file of given format and samples,
// and the spots in its header that the damaged-header tests change.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct WAVE_SPEC {
    int channels = 1;
    std::uint32_t rate = 8000;
    int bits = 16;
    // Sample bytes (the "data" chunk's content).
    std::vector<std::uint8_t> samples;
};

namespace wave_fixture {

// Offsets in the canonical image: "RIFF" size 12 bytes, then "fmt " with a
// 16-byte body, then "data".
inline constexpr std::size_t riff_size_at = 4;
inline constexpr std::size_t format_size_at = 16;
inline constexpr std::size_t encoding_at = 20;
inline constexpr std::size_t channels_at = 22;
inline constexpr std::size_t rate_at = 24;
inline constexpr std::size_t block_align_at = 32;
inline constexpr std::size_t bits_at = 34;
inline constexpr std::size_t data_id_at = 36;
inline constexpr std::size_t data_size_at = 40;
inline constexpr std::size_t samples_at = 44;

// Sample bytes counting up from `first` (mod 256), so that any shift or cut
// shows in a comparison.
std::vector<std::uint8_t> counting_samples(std::size_t count, std::uint8_t first = 0);

// The canonical image of the spec, optionally with a chunk of the given
// content ("LIST") between "fmt " and "data".
std::vector<std::uint8_t> wave_image(const WAVE_SPEC& spec, const std::string& extra_chunk = {});
// A mono 16-bit image at 8000 frames per second lasting that many seconds.
std::vector<std::uint8_t> wave_of_seconds(double seconds);

void put_u16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value);
void put_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);

std::string as_string(const std::vector<std::uint8_t>& bytes);

}  // namespace wave_fixture

// A damaged or unplayable WAVE image and what is wrong with it.
struct DAMAGED_WAVE {
    std::string what;
    std::vector<std::uint8_t> bytes;
};

namespace wave_fixture {

// Images that must not play: truncated chunks, sizes past the end, 0 or 3
// channels, rate 0, encodings and sample sizes other than PCM 8/16 bits, a
// block size that does not fit, missing chunks. Each vector holds exactly its
// bytes, so that a read past the end shows under AddressSanitizer.
std::vector<DAMAGED_WAVE> damaged_waves();

}  // namespace wave_fixture
