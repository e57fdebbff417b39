/*
 * Replays queued outcomes in order, one per acquisition; the availability and state set by hand do
 * not influence what acquire returns.
 */
#include "platform/acquisition_fixture.h"

#include <utility>

FIXTURE_ACQUISITION_DEVICE::FIXTURE_ACQUISITION_DEVICE() : frees_(std::make_shared<int>(0)) {}

void FIXTURE_ACQUISITION_DEVICE::deliver(std::vector<std::uint8_t> bitmap) {
    outcomes_.push_back(OUTCOME{std::move(bitmap)});
}

void FIXTURE_ACQUISITION_DEVICE::deliver_nothing() { outcomes_.push_back(OUTCOME{}); }

void FIXTURE_ACQUISITION_DEVICE::user_cancels() { outcomes_.push_back(OUTCOME{std::nullopt, true}); }

PACKED_DIB FIXTURE_ACQUISITION_DEVICE::acquire() {
    ++acquisitions_;
    cancelled_by_user_ = false;
    if (outcomes_.empty()) return {};
    OUTCOME outcome = std::move(outcomes_.front());
    outcomes_.pop_front();
    cancelled_by_user_ = outcome.cancelled_by_user;
    if (!outcome.bitmap) return {};
    ++handed_out_;
    // The release captures the shared counter and not the device, so it stays valid for bitmaps
    // that outlive the device.
    std::shared_ptr<int> frees = frees_;
    return PACKED_DIB(std::move(*outcome.bitmap), [frees] { ++*frees; });
}
