/*
 * Checks a WAVE image held in memory and finds its samples without copying them. The walk over the
 * chunks ends at the first data chunk and yields offsets and counts, which the sound stores beside
 * the moved bytes. Cutting out the samples and working out the duration rely on that layout
 * without checking it again, so it must belong to the same bytes.
 */
#include "platform/wave_image.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint16_t format_pcm = 1;
constexpr std::size_t chunk_head_size = 8;
constexpr std::size_t format_body_size = 16;

// The caller must have checked that four bytes lie at this position. The top byte is widened to
// unsigned first, since as an int a value from 128 up would shift into the sign bit.
std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t u16_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool id_at(std::span<const std::uint8_t> bytes, std::size_t at, const char (&id)[5]) {
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

// Reads the body of a "fmt " chunk (at least 16 bytes) into the layout.
bool read_format(std::span<const std::uint8_t> body, WAVE_LAYOUT& layout) {
    if (body.size() < format_body_size) return false;
    std::uint16_t encoding = u16_at(body, 0);
    std::uint16_t channels = u16_at(body, 2);
    std::uint32_t rate = u32_at(body, 4);
    std::uint16_t block_align = u16_at(body, 12);
    std::uint16_t bits = u16_at(body, 14);
    if (encoding != format_pcm) return false;
    if (channels < 1 || channels > 2) return false;
    if (rate < 1 || rate > wave_image::max_frames_per_second) return false;
    if (bits != 8 && bits != 16) return false;
    // Two channels of 16 bits need a block of 4. The frame size is later computed from channels
    // and bits, so a block of another size would put the following frames out of step.
    if (block_align != channels * (bits / 8)) return false;
    layout.channels = channels;
    layout.frames_per_second = rate;
    layout.bits_per_sample = bits;
    return true;
}

}  // namespace

std::chrono::nanoseconds WAVE_LAYOUT::duration() const {
    if (frames_per_second == 0) return std::chrono::nanoseconds(0);
    std::uint64_t whole = frame_count / frames_per_second;
    std::uint64_t rest = frame_count % frames_per_second;
    // Only the remainder is scaled to nanoseconds, which keeps the product small: 66150 frames at
    // 44100 per second give 1 s and 22050 frames over, together 1.5 s.
    return std::chrono::seconds(whole) + std::chrono::nanoseconds(rest * 1'000'000'000ULL / frames_per_second);
}

namespace wave_image {

bool has_wave_signature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= signature_length && id_at(bytes, 0, "RIFF") && id_at(bytes, 8, "WAVE");
}

bool has_wave_signature(std::string_view bytes) {
    return has_wave_signature(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<WAVE_LAYOUT> read_layout(std::span<const std::uint8_t> bytes) {
    if (!has_wave_signature(bytes)) return std::nullopt;
    WAVE_LAYOUT layout;
    bool format_seen = false;
    // Positions and sizes in 64 bits: a chunk size near 4 GiB must not wrap.
    const std::uint64_t end = bytes.size();
    std::uint64_t at = signature_length;
    // A tail too short for a chunk head ends the walk, as does a pad byte that would lie past the
    // end.
    while (at + chunk_head_size <= end) {
        std::uint64_t size = u32_at(bytes, at + 4);
        std::uint64_t body = at + chunk_head_size;
        if (body + size > end) return std::nullopt;
        std::span<const std::uint8_t> content = bytes.subspan(body, size);
        if (id_at(bytes, at, "fmt ")) {
            if (format_seen || !read_format(content, layout)) return std::nullopt;
            format_seen = true;
        } else if (id_at(bytes, at, "data")) {
            if (!format_seen) return std::nullopt;
            layout.data_offset = body;
            // An accepted format makes the divisor 1, 2 or 4, never zero. At 4 bytes per frame, 10
            // bytes count as 2 frames.
            layout.frame_count = size / layout.bytes_per_frame();
            return layout;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace wave_image

std::optional<PCM_SOUND> PCM_SOUND::from_image(std::vector<std::uint8_t> image) {
    // The layout holds offsets rather than pointers, so it stays valid when the bytes are moved.
    std::optional<WAVE_LAYOUT> layout = wave_image::read_layout(image);
    if (!layout) return std::nullopt;
    return PCM_SOUND(std::move(image), *layout);
}

std::span<const std::uint8_t> PCM_SOUND::samples() const {
    return std::span(image_).subspan(layout_.data_offset, layout_.data_size());
}
