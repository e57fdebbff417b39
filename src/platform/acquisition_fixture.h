#pragma once
// A device for tests and demonstrations: it hands out the bitmaps it was
// given, one per acquisition and in order, or a cancel, and counts what
// happens to them, so that tests can check that every bitmap is freed
// exactly once and that a cancel frees nothing.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/acquisition.h"

class FIXTURE_ACQUISITION_DEVICE : public ACQUISITION_DEVICE {
public:
    FIXTURE_ACQUISITION_DEVICE();

    // The next acquisition hands out this packed bitmap (any bytes, also
    // malformed ones).
    void deliver(std::vector<std::uint8_t> bitmap);
    // The next acquisition delivers nothing, as when the user cancels.
    void cancel();

    void set_available(bool available) { available_ = available; }
    void set_state(int state) { state_ = state; }

    bool is_available() override { return available_; }
    int state() override { return state_; }
    void set_hide_ui(bool hide) override { hide_ui_calls_.push_back(hide); }
    // Hands out the next outcome; with none left it delivers nothing.
    PACKED_DIB acquire() override;

    int acquisitions() const { return acquisitions_; }
    // Bitmaps handed out and bitmaps freed; the count of frees also grows
    // after the device itself is gone.
    int handed_out() const { return handed_out_; }
    int frees() const { return *frees_; }
    // The arguments of every `set_hide_ui` call, in order.
    const std::vector<bool>& hide_ui_calls() const { return hide_ui_calls_; }

private:
    std::deque<std::optional<std::vector<std::uint8_t>>> outcomes_;
    std::shared_ptr<int> frees_;
    std::vector<bool> hide_ui_calls_;
    bool available_ = true;
    int state_ = 1;
    int acquisitions_ = 0;
    int handed_out_ = 0;
};
