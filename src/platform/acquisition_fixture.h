#pragma once
// A device for tests and demonstrations: it hands out the bitmaps it was
// given, one per acquisition and in order, or nothing, or the user's
// cancel, and counts what happens to the bitmaps, so that tests can check
// that every bitmap is freed exactly once and that an acquisition without
// one frees nothing.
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
    // The next acquisition delivers nothing, as a camera that fails.
    void deliver_nothing();
    // The next acquisition delivers nothing because the user cancels it in
    // the device's dialog.
    void user_cancels();

    void set_available(bool available) { available_ = available; }
    void set_state(int state) { state_ = state; }

    bool is_available() override { return available_; }
    int state() override { return state_; }
    void set_hide_ui(bool hide) override { hide_ui_calls_.push_back(hide); }
    // Hands out the next outcome; with none left it delivers nothing.
    PACKED_DIB acquire() override;
    bool was_cancelled_by_user() const override { return cancelled_by_user_; }

    int acquisitions() const { return acquisitions_; }
    // Bitmaps handed out and bitmaps freed; the count of frees also grows
    // after the device itself is gone.
    int handed_out() const { return handed_out_; }
    int frees() const { return *frees_; }
    // The arguments of every `set_hide_ui` call, in order.
    const std::vector<bool>& hide_ui_calls() const { return hide_ui_calls_; }

private:
    // A bitmap, nothing (none), or the user's cancel (none, flagged).
    struct OUTCOME {
        std::optional<std::vector<std::uint8_t>> bitmap;
        bool cancelled_by_user = false;
    };
    std::deque<OUTCOME> outcomes_;
    std::shared_ptr<int> frees_;
    std::vector<bool> hide_ui_calls_;
    bool available_ = true;
    bool cancelled_by_user_ = false;
    int state_ = 1;
    int acquisitions_ = 0;
    int handed_out_ = 0;
};
