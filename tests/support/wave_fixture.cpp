/*
 * Builds small PCM WAVE images in memory, then derives broken ones from them. wave_image appends
 * the chunks in order and fills in the overall size last. damaged_waves copies a good image and
 * cuts it, reorders it or overwrites single header fields at the offsets the header names, so
 * those offsets and the layout written by wave_image must change together.
 */
#include "support/wave_fixture.h"

namespace wave_fixture {

namespace {

// Copies exactly four characters without a terminator, so the id must have at least four.
void append_id(std::vector<std::uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

// Lowest byte first, as RIFF wants it whatever the machine's own order: 0x01020304 is written as
// 04 03 02 01.
void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void append_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

std::vector<std::uint8_t> counting_samples(std::size_t count, std::uint8_t first) {
    std::vector<std::uint8_t> samples(count);
    // The cast wraps the count: starting from 250, the sixth byte is 255 and the seventh 0.
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::uint8_t>(first + i);
    return samples;
}

std::vector<std::uint8_t> wave_image(const WAVE_SPEC& spec, const std::string& extra_chunk) {
    // Bytes in one frame: 2 for mono 16-bit, which at 8000 frames per second gives 16000 bytes per
    // second below.
    const std::uint16_t block_align = static_cast<std::uint16_t>(spec.channels * (spec.bits / 8));
    std::vector<std::uint8_t> out;
    append_id(out, "RIFF");
    // Holds the place of the RIFF size, which is known only once everything is appended.
    append_u32(out, 0);
    append_id(out, "WAVE");
    append_id(out, "fmt ");
    append_u32(out, 16);
    append_u16(out, 1);
    append_u16(out, static_cast<std::uint16_t>(spec.channels));
    append_u32(out, spec.rate);
    append_u32(out, spec.rate * block_align);
    append_u16(out, block_align);
    append_u16(out, static_cast<std::uint16_t>(spec.bits));
    if (!extra_chunk.empty()) {
        append_id(out, "LIST");
        append_u32(out, static_cast<std::uint32_t>(extra_chunk.size()));
        out.insert(out.end(), extra_chunk.begin(), extra_chunk.end());
        // RIFF chunks start at even offsets. The padding byte is not counted in the chunk's own
        // size, written above.
        if (extra_chunk.size() % 2 == 1) out.push_back(0);
    }
    append_id(out, "data");
    append_u32(out, static_cast<std::uint32_t>(spec.samples.size()));
    out.insert(out.end(), spec.samples.begin(), spec.samples.end());
    // The size leaves out the "RIFF" id and the size field itself: with 64 sample bytes the image
    // is 108 bytes long and the field says 100.
    put_u32(out, riff_size_at, static_cast<std::uint32_t>(out.size() - 8));
    return out;
}

std::vector<std::uint8_t> wave_of_seconds(double seconds) {
    WAVE_SPEC spec;
    // The cast drops a partial frame before doubling to bytes, so the length stays even: 0.5
    // seconds gives 4000 frames, 8000 bytes.
    spec.samples = counting_samples(static_cast<std::size_t>(seconds * spec.rate) * 2);
    return wave_image(spec);
}

// Overwrites in place and does not grow the vector; the caller must see that both bytes exist.
void put_u16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::string as_string(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace wave_fixture

namespace wave_fixture {

namespace {

// The length must not exceed the size of the given bytes.
std::vector<std::uint8_t> exactly(const std::vector<std::uint8_t>& bytes, std::size_t length) {
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// Taking the bytes by value leaves the caller's image untouched, so one good image serves many
// cases and calls can be nested to change two fields.
std::vector<std::uint8_t> with_u16(std::vector<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
    put_u16(bytes, at, value);
    return bytes;
}

std::vector<std::uint8_t> with_u32(std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    put_u32(bytes, at, value);
    return bytes;
}

std::vector<std::uint8_t> with_id(std::vector<std::uint8_t> bytes, std::size_t at, const char* id) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(id[i]);
    return bytes;
}

}  // namespace

std::vector<DAMAGED_WAVE> damaged_waves() {
    WAVE_SPEC spec;
    spec.samples = counting_samples(64);
    const std::vector<std::uint8_t> good = wave_image(spec);
    // The extra chunk starts at 36, where "data" otherwise stands, so its size field lies at 40.
    const std::vector<std::uint8_t> with_list = wave_image(spec, "INFOsoftware");
    // "data" ahead of "fmt ": the data chunk's head and content first.
    std::vector<std::uint8_t> data_first(good.begin(), good.begin() + 12);
    // After the 12 signature bytes come the 72 of the data chunk, then the 24 of the format chunk;
    // the total stays 108.
    data_first.insert(data_first.end(), good.begin() + data_id_at, good.end());
    data_first.insert(data_first.end(), good.begin() + 12, good.begin() + data_id_at);
    // Where 3 channels or 24 bits are set, the block size is changed to match, so that it is not a
    // second reason to refuse the image. The data size 65 is one more than the 64 bytes present,
    // while the sizes near 4 GiB would wrap round if added to an offset in 32 bits.
    return {
        {"no bytes", {}},
        {"signature cut", exactly(good, 11)},
        {"only the signature", exactly(good, 12)},
        {"not RIFF", with_id(good, 0, "RIFX")},
        {"not WAVE", with_id(good, 8, "AVI ")},
        {"format chunk head cut", exactly(good, 18)},
        {"format chunk body cut", exactly(good, 30)},
        {"format chunk past the end", with_u32(good, format_size_at, 0xFFFFFFF0u)},
        {"format chunk too short", with_u32(good, format_size_at, 14)},
        {"no data chunk", exactly(good, data_id_at)},
        {"data chunk head cut", exactly(good, data_id_at + 6)},
        {"data size past the end", with_u32(good, data_size_at, 65)},
        {"data size near 4 GiB", with_u32(good, data_size_at, 0xFFFFFFFFu)},
        {"data ahead of format", data_first},
        {"extra chunk past the end", with_u32(with_list, 40, 0xFFFFFFFEu)},
        {"0 channels", with_u16(good, channels_at, 0)},
        {"3 channels", with_u16(with_u16(good, channels_at, 3), block_align_at, 6)},
        {"rate 0", with_u32(good, rate_at, 0)},
        {"rate too high", with_u32(good, rate_at, 1000000)},
        {"24 bits", with_u16(with_u16(good, bits_at, 24), block_align_at, 3)},
        {"12 bits", with_u16(good, bits_at, 12)},
        {"floating-point samples", with_u16(good, encoding_at, 3)},
        {"extensible format", with_u16(good, encoding_at, 0xFFFE)},
        {"block size does not fit", with_u16(good, block_align_at, 4)},
        {"block size 0", with_u16(good, block_align_at, 0)},
    };
}

}  // namespace wave_fixture
