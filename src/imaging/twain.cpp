/*
 * Runs two separate paths over one device, both open only while connected. acquire keeps a raw
 * bitmap that develop wraps as an image object; take converts its bitmap to BMP bytes at once,
 * which save writes out.
 */
#include "imaging/twain.h"

#include <fstream>
#include <utility>

#include "settings/contract.h"

TWAIN::TWAIN() : TWAIN(acquisition::current_device()) {}

TWAIN::TWAIN(std::shared_ptr<ACQUISITION_DEVICE> device) : device_(std::move(device)) {
    require(device_ != nullptr, "TWAIN.make: device_exists");
}

bool TWAIN::is_available() {
    return device_->is_available();
}

int TWAIN::state() {
    return device_->state();
}

void TWAIN::set_hide_ui(bool hide) {
    hide_ui_ = hide;
    device_->set_hide_ui(hide);
}

void TWAIN::connect() {
    require(!is_connected(), "TWAIN.connect: not_connected");
    // Without acquisition software this returns normally with the flag still clear, so callers
    // must test is_connected before acquiring.
    set_is_connected(is_available());
}

void TWAIN::disconnect() {
    require(is_connected(), "TWAIN.disconnect: connected");
    set_is_connected(false);
}

void TWAIN::acquire() {
    require(is_connected(), "TWAIN.acquire: connected");
    handle_ptr_ = device_->acquire();
    cancelled_by_user_ = device_->was_cancelled_by_user();
}

void TWAIN::develop() {
    require(handle_ptr_.is_held(), "TWAIN.develop: image_acquired");
    dib_ = std::make_unique<IMAGE_DIB>(std::move(handle_ptr_));
}

void TWAIN::take() {
    require(is_connected(), "TWAIN.take: connected");
    // Replaces the earlier image even when nothing arrives, so save then returns false.
    image_str_ = dib_to_bmp_string(*device_);
    cancelled_by_user_ = device_->was_cancelled_by_user();
}

bool TWAIN::save(const std::filesystem::path& fn) const {
    if (!image_str_) return false;
    std::ofstream out(fn, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(image_str_->data(), static_cast<std::streamsize>(image_str_->size()));
    out.close();
    // Tested after close, because buffered bytes may fail only when flushed; the old file content
    // is already truncated by then.
    return !out.fail();
}

std::optional<std::string> TWAIN::dib_to_bmp_string(ACQUISITION_DEVICE& device) {
    PACKED_DIB handle = device.acquire();
    if (!handle) return std::nullopt;
    return dib::to_bmp_string(handle.bytes());
}
