#pragma once
// WAVE files held in memory: the checks that tell whether the bytes are a
// sound the output can play, and the sound made of them.
//
// Playable are RIFF/WAVE images with uncompressed PCM samples of 8 bits
// (unsigned) or 16 bits (signed, little-endian), one or two channels, at a
// frame rate of 1 to 384000 per second. The chunks are walked in order with
// every size checked against the bytes that are really there (in 64 bits):
// a truncated chunk, a size past the end, a missing format or data chunk,
// a block size that does not fit the format, or any other encoding makes the
// image unplayable, and nothing outside the bytes is ever read. Chunks other
// than "fmt " and "data" are skipped; a last byte of partial frame is not
// played.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Where the samples lie in a WAVE image and how they are laid out.
struct WAVE_LAYOUT {
    int channels = 0;
    std::uint32_t frames_per_second = 0;
    int bits_per_sample = 0;
    // Byte offset and whole frames of the samples.
    std::size_t data_offset = 0;
    std::size_t frame_count = 0;

    std::size_t bytes_per_frame() const { return static_cast<std::size_t>(channels) * (bits_per_sample / 8); }
    std::size_t data_size() const { return frame_count * bytes_per_frame(); }
    // How long the samples play (rounded down to the nanosecond).
    std::chrono::nanoseconds duration() const;
};

namespace wave_image {

inline constexpr std::uint32_t max_frames_per_second = 384000;
// Length of the signature at the head of every WAVE image.
inline constexpr std::size_t signature_length = 12;

// Whether the bytes begin with the WAVE signature: "RIFF", four bytes of
// size and "WAVE". Fewer than 12 bytes never carry it.
bool has_wave_signature(std::span<const std::uint8_t> bytes);
bool has_wave_signature(std::string_view bytes);

// The layout of a playable image; nothing for anything else.
std::optional<WAVE_LAYOUT> read_layout(std::span<const std::uint8_t> bytes);

}  // namespace wave_image

// A playable sound: the whole WAVE image with its layout. Whoever plays it
// keeps the object, and with it the bytes, until the sound has ended.
class PCM_SOUND {
public:
    // A sound of the image; nothing when the image is not playable.
    static std::optional<PCM_SOUND> from_image(std::vector<std::uint8_t> image);

    const WAVE_LAYOUT& layout() const { return layout_; }
    // The samples, whole frames only.
    std::span<const std::uint8_t> samples() const;
    std::chrono::nanoseconds duration() const { return layout_.duration(); }

private:
    PCM_SOUND(std::vector<std::uint8_t> image, WAVE_LAYOUT layout) : image_(std::move(image)), layout_(layout) {}

    std::vector<std::uint8_t> image_;
    WAVE_LAYOUT layout_;
};
