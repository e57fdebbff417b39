#pragma once
// Image acquisition from a camera or scanner. The program asks a device for
// one image at a time and receives it as a packed device-independent bitmap
// in memory: the 40-byte Windows bitmap information header, the colour table
// and the pixel rows, exactly as a TWAIN source hands it over. Which device
// answers is chosen once per run (a setting or the environment variable
// STUDIO_ACQUISITION); without a device the program behaves as on a computer
// without any camera software.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One acquired bitmap. The handle owns the bitmap: it cannot be copied, a
// move hands the ownership on, and the device's release runs exactly once,
// when the handle is freed or destroyed. A default handle holds nothing.
class PACKED_DIB {
public:
    using RELEASE = std::function<void()>;

    PACKED_DIB() = default;
    explicit PACKED_DIB(std::vector<std::uint8_t> block, RELEASE release = {});
    PACKED_DIB(PACKED_DIB&& other) noexcept;
    PACKED_DIB& operator=(PACKED_DIB&& other) noexcept;
    PACKED_DIB(const PACKED_DIB&) = delete;
    PACKED_DIB& operator=(const PACKED_DIB&) = delete;
    ~PACKED_DIB() { free(); }

    // True while the handle holds a bitmap that has not been freed.
    bool is_held() const { return held_; }
    explicit operator bool() const { return held_; }

    // The bitmap's bytes; empty once freed.
    std::span<const std::uint8_t> bytes() const { return block_; }

    // Releases the bitmap; does nothing on a handle that holds none.
    void free() noexcept;

private:
    std::vector<std::uint8_t> block_;
    RELEASE release_;
    bool held_ = false;
};

// A source of images: a camera, a scanner, or nothing at all.
class ACQUISITION_DEVICE {
public:
    virtual ~ACQUISITION_DEVICE() = default;

    // Whether acquisition software and a device are present at all.
    virtual bool is_available() = 0;

    // The session state on the TWAIN scale 1 to 7: 1 no session, 2 the
    // software loaded, 3 opened, 4 a device open, 5 enabled, 6 an image ready
    // for transfer, 7 transferring. Acquisition runs to its end inside
    // `acquire`, so between calls a device reports 1 or 2; 3 and above means
    // that a session is open at this moment.
    virtual int state() = 0;

    // Whether the device's own dialog is hidden in later acquisitions.
    virtual void set_hide_ui(bool hide) = 0;

    // Acquires one image. The result holds nothing when the user cancelled,
    // the device delivered nothing or the transfer failed.
    virtual PACKED_DIB acquire() = 0;

    // Whether the last acquisition gave nothing because the user cancelled
    // it in the device's dialog: no fault of the device, nothing to warn of.
    virtual bool was_cancelled_by_user() const = 0;
};

// A picture for the eye: top-down RGB pixels, 3 bytes a pixel, no gaps
// between rows.
struct RGB_PICTURE {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// The device's own dialog, shown before the device takes its picture unless
// the dialog is hidden: it shows a preview where the device gives one and
// lets the user say when the picture is taken, so that the customer can get
// ready first (glasses on, head still), or cancel. The device keeps its
// session open meanwhile, so previews and the picture come from the same
// device. The program installs the toolkit's dialog; where none is
// installed a device takes its picture at once, as with the dialog hidden.
class ACQUISITION_DIALOG {
public:
    // Takes one preview picture; none when the device gives none.
    using PREVIEW = std::function<std::optional<RGB_PICTURE>()>;

    virtual ~ACQUISITION_DIALOG() = default;

    // True when the picture is to be taken now; false when the user cancelled.
    virtual bool ready_to_take(const PREVIEW& preview) = 0;
};

// The device of a computer without any acquisition software.
class NO_ACQUISITION_DEVICE : public ACQUISITION_DEVICE {
public:
    bool is_available() override { return false; }
    int state() override { return 1; }
    void set_hide_ui(bool) override {}
    PACKED_DIB acquire() override { return {}; }
    bool was_cancelled_by_user() const override { return false; }
};

namespace acquisition {

// Name of the environment variable that chooses the device; it wins over
// the setting.
inline constexpr const char* environment_variable = "STUDIO_ACQUISITION";

// Makes the device a choice names: "" or "none" for no device; "sane" for
// the first SANE device; "sane:<device name>" for a given SANE device (for
// example "sane:test:0"). Letters of the kind are compared without regard
// to case; an unknown choice gives no device.
std::unique_ptr<ACQUISITION_DEVICE> make_device(const std::string& choice);

// The choice in force: the environment variable when it is set and not
// empty, otherwise the setting's value.
std::string configured_choice(const std::string& setting);

// The device of this run. Made on first use from the environment variable
// alone unless `use_device` installed one before (the shell installs the one
// the settings choose; tests install a fixture).
std::shared_ptr<ACQUISITION_DEVICE> current_device();
void use_device(std::shared_ptr<ACQUISITION_DEVICE> device);

// The devices' dialog of this run; none until `use_dialog` installed one
// (the main window installs the toolkit's, and takes it away again).
std::shared_ptr<ACQUISITION_DIALOG> current_dialog();
void use_dialog(std::shared_ptr<ACQUISITION_DIALOG> dialog);

// Packs top-down RGB pixels (3 bytes a pixel, no gaps between rows) into a
// 24-bit bottom-up packed bitmap: the information header, no colour table,
// rows of blue, green, red filled with zero bytes to a multiple of four.
// Requires width and height of at least 1 and w × h × 3 bytes of pixels.
std::vector<std::uint8_t> pack_rgb_as_dib(std::span<const std::uint8_t> rgb, int width, int height);

// Size of the bitmap information header that every packed bitmap starts with.
inline constexpr std::size_t info_header_size = 40;

}  // namespace acquisition
