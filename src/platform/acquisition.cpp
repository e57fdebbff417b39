/*
 * Chooses and keeps the acquisition device of the run, keeps the dialog that devices show, and
 * packs RGB pixels into the bitmap form that a PACKED_DIB owns. Device and dialog live in
 * function-local statics that the use_ functions replace and the current_ functions read. A device
 * made on first use is kept, so later changes of the environment variable do not affect it.
 */
#include "platform/acquisition.h"

#include <cstdlib>
#include <utility>

#include "platform/acquisition_sane.h"
#include "settings/contract.h"
#include "settings/text_encoding.h"

PACKED_DIB::PACKED_DIB(std::vector<std::uint8_t> block, RELEASE release)
    : block_(std::move(block)), release_(std::move(release)), held_(true) {}

PACKED_DIB::PACKED_DIB(PACKED_DIB&& other) noexcept
    : block_(std::move(other.block_)), release_(std::move(other.release_)), held_(std::exchange(other.held_, false)) {
    other.block_.clear();
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; the
    // cleared held_ already keeps the source from releasing.
    other.release_ = nullptr;
}

PACKED_DIB& PACKED_DIB::operator=(PACKED_DIB&& other) noexcept {
    if (this != &other) {
        // The bitmap held so far is released before its members are overwritten, or its release
        // would be lost.
        free();
        block_ = std::move(other.block_);
        release_ = std::move(other.release_);
        held_ = std::exchange(other.held_, false);
        other.block_.clear();
        other.release_ = nullptr;
    }
    return *this;
}

void PACKED_DIB::free() noexcept {
    if (!held_) return;
    // The flag is cleared and the callback taken out before it runs, so a nested call to free
    // returns at once. As free is noexcept, a release that throws ends the program.
    held_ = false;
    block_.clear();
    block_.shrink_to_fit();
    RELEASE release = std::exchange(release_, nullptr);
    if (release) release();
}

namespace acquisition {

namespace {

// Writes the lowest byte first whatever the host's byte order; the caller must have sized the
// vector.
void put_le(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::shared_ptr<ACQUISITION_DEVICE>& installed_device() {
    static std::shared_ptr<ACQUISITION_DEVICE> device;
    return device;
}

std::shared_ptr<ACQUISITION_DIALOG>& installed_dialog() {
    static std::shared_ptr<ACQUISITION_DIALOG> dialog;
    return dialog;
}

}  // namespace

std::unique_ptr<ACQUISITION_DEVICE> make_device(const std::string& choice) {
    std::string::size_type colon = choice.find(':');
    // Without a colon, npos makes the whole choice the kind. Only the first colon splits, so
    // "sane:test:0" names the device "test:0", its case kept.
    std::string kind = text::ascii_lower(choice.substr(0, colon));
    if (kind == "sane") {
        std::string device_name = colon == std::string::npos ? std::string() : choice.substr(colon + 1);
        return std::make_unique<SANE_ACQUISITION_DEVICE>(device_name);
    }
    return std::make_unique<NO_ACQUISITION_DEVICE>();
}

std::string configured_choice(const std::string& setting) {
    const char* from_environment = std::getenv(environment_variable);
    if (from_environment != nullptr && *from_environment != '\0') return from_environment;
    return setting;
}

std::shared_ptr<ACQUISITION_DEVICE> current_device() {
    std::shared_ptr<ACQUISITION_DEVICE>& device = installed_device();
    // Installing a null device therefore makes the next call choose afresh.
    if (!device) device = make_device(configured_choice(""));
    return device;
}

void use_device(std::shared_ptr<ACQUISITION_DEVICE> device) {
    installed_device() = std::move(device);
}

std::shared_ptr<ACQUISITION_DIALOG> current_dialog() { return installed_dialog(); }

void use_dialog(std::shared_ptr<ACQUISITION_DIALOG> dialog) { installed_dialog() = std::move(dialog); }

std::vector<std::uint8_t> pack_rgb_as_dib(std::span<const std::uint8_t> rgb, int width, int height) {
    require(width >= 1 && height >= 1, "acquisition.pack_rgb_as_dib: size_pos");
    // Widened before multiplying: even the largest int sides times 3 fit into 64 bits, so the size
    // check cannot wrap.
    const std::uint64_t w = static_cast<std::uint64_t>(width);
    const std::uint64_t h = static_cast<std::uint64_t>(height);
    require(rgb.size() == w * h * 3, "acquisition.pack_rgb_as_dib: is_24bit_rgb_data");
    // Rounds up to a multiple of four: 5 pixels take 15 bytes and a row of 16.
    const std::uint64_t row_size = (w * 3 + 3) / 4 * 4;
    const std::uint64_t image_size = row_size * h;
    // Leaves room for the 40-byte header and the 14-byte header of a bitmap file in a 32-bit size.
    require(image_size <= 0xFFFFFFFFu - 54, "acquisition.pack_rgb_as_dib: fits_bitmap");

    // The zero fill also serves the row padding and the header fields not written below, such as
    // compression, where 0 means uncompressed.
    std::vector<std::uint8_t> dib(info_header_size + image_size, 0);
    put_le(dib, 0, info_header_size, 4);
    put_le(dib, 4, static_cast<std::uint32_t>(width), 4);
    put_le(dib, 8, static_cast<std::uint32_t>(height), 4);  // positive: rows bottom-up
    put_le(dib, 12, 1, 2);                                  // planes
    put_le(dib, 14, 24, 2);                                 // bits per pixel
    put_le(dib, 20, static_cast<std::uint32_t>(image_size), 4);
    for (std::uint64_t row = 0; row < h; ++row) {
        // Target row 0 takes the last source row, as the bitmap is stored bottom-up.
        const std::uint8_t* source = rgb.data() + (h - 1 - row) * w * 3;
        std::uint8_t* target = dib.data() + info_header_size + row * row_size;
        for (std::uint64_t column = 0; column < w; ++column) {
            target[3 * column] = source[3 * column + 2];
            target[3 * column + 1] = source[3 * column + 1];
            target[3 * column + 2] = source[3 * column];
        }
    }
    return dib;
}

}  // namespace acquisition
