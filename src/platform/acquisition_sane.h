#pragma once
// Acquisition through SANE, the scanner and camera interface of Linux. One
// acquisition opens the device, asks for colour, reads one image (one RGB
// frame, or a red, a green and a blue frame, or a grey frame) and closes the
// device again; the image becomes a 24-bit bottom-up packed bitmap.
//
// SANE devices have no dialog of their own: unless the dialog is hidden, the
// installed ACQUISITION_DIALOG stands in for it. It is shown with the device
// open and in colour, its previews are read in the device's preview mode
// (an ordinary picture where the device has none), and the picture is read
// only when the dialog says so; a cancelled dialog gives no picture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/acquisition.h"

class SANE_ACQUISITION_DEVICE : public ACQUISITION_DEVICE {
public:
    // An empty name takes the first device that SANE lists.
    explicit SANE_ACQUISITION_DEVICE(std::string device_name = {});

    bool is_available() override;
    int state() override { return state_; }
    void set_hide_ui(bool hide) override { hide_ui_ = hide; }
    PACKED_DIB acquire() override;
    bool was_cancelled_by_user() const override { return cancelled_by_user_; }

    const std::string& device_name() const { return device_name_; }
    bool hide_ui() const { return hide_ui_; }

    // Limits on one image, so that a device that never ends its data or
    // states absurd sizes cannot exhaust the memory.
    static constexpr std::size_t max_frame_bytes = 256u << 20;
    static constexpr std::uint64_t max_pixels = 64u << 20;

private:
    std::string device_name_;
    bool hide_ui_ = false;
    bool cancelled_by_user_ = false;
    int state_ = 1;
};
