#include "platform/acquisition_fixture.h"

#include <utility>

FIXTURE_ACQUISITION_DEVICE::FIXTURE_ACQUISITION_DEVICE() : frees_(std::make_shared<int>(0)) {}

void FIXTURE_ACQUISITION_DEVICE::deliver(std::vector<std::uint8_t> bitmap) {
    outcomes_.emplace_back(std::move(bitmap));
}

void FIXTURE_ACQUISITION_DEVICE::cancel() {
    outcomes_.emplace_back(std::nullopt);
}

PACKED_DIB FIXTURE_ACQUISITION_DEVICE::acquire() {
    ++acquisitions_;
    if (outcomes_.empty()) return {};
    std::optional<std::vector<std::uint8_t>> outcome = std::move(outcomes_.front());
    outcomes_.pop_front();
    if (!outcome) return {};
    ++handed_out_;
    std::shared_ptr<int> frees = frees_;
    return PACKED_DIB(std::move(*outcome), [frees] { ++*frees; });
}
