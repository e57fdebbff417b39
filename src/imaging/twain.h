#pragma once
// The camera source of the program: acquires one image at a time from the
// acquisition device of this run and keeps it as the bytes of a BMP file.
// Without acquisition software the source does not connect, and the pages
// take their portrait from a file instead.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "imaging/data_source.h"
#include "imaging/image_dib.h"
#include "platform/acquisition.h"

class TWAIN : public virtual DATA_SOURCE {
public:
    // The session states of the TWAIN standard, as the device reports them.
    static constexpr int state_pre_session = 1;
    static constexpr int state_source_manager_loaded = 2;
    static constexpr int state_source_manager_open = 3;
    static constexpr int state_source_open = 4;
    static constexpr int state_source_enabled = 5;
    static constexpr int state_transfer_ready = 6;
    static constexpr int state_transferring = 7;

    // On the acquisition device of this run (`acquisition::current_device`).
    TWAIN();
    // On a given device.
    explicit TWAIN(std::shared_ptr<ACQUISITION_DEVICE> device);

    virtual bool is_available();
    virtual int state();
    virtual bool hide_ui() const { return hide_ui_; }
    // Hides (true) or shows the device's own dialog in later acquisitions.
    virtual void set_hide_ui(bool hide);
    // The bitmap of the last `acquire` wrapped by `develop`, or none.
    const std::unique_ptr<IMAGE_DIB>& dib() const { return dib_; }
    // The bitmap of the last `acquire` while `develop` has not taken it.
    const PACKED_DIB& handle_ptr() const { return handle_ptr_; }
    // The BMP file bytes of the last `take`; none when it delivered nothing.
    virtual const std::optional<std::string>& image_str() const { return image_str_; }
    // The last `take` or `acquire` gave nothing because the user cancelled
    // it in the device's dialog.
    bool was_cancelled_by_user() const { return cancelled_by_user_; }

    // Connected when acquisition software is present (requires "not_connected").
    void connect() override;
    // Clears the flag only (requires "connected").
    void disconnect() override;
    // Acquires one bitmap and keeps it for `develop` (requires "connected");
    // a bitmap acquired before and not developed is freed.
    void acquire();
    void execute() override { acquire(); }
    // Wraps the acquired bitmap as `dib`, which then owns it (requires
    // "image_acquired").
    virtual void develop();
    // Acquires one image as BMP file bytes into `image_str` (requires "connected").
    virtual void take();
    // Writes `image_str` to the file; false when there is no image or the
    // file cannot be written completely.
    bool save(const std::filesystem::path& fn) const;

    // Acquires one bitmap from the device and converts it; the bitmap is
    // freed on every path. None when nothing came or the bitmap is malformed.
    static std::optional<std::string> dib_to_bmp_string(ACQUISITION_DEVICE& device);

    ACQUISITION_DEVICE& device() const { return *device_; }

private:
    std::shared_ptr<ACQUISITION_DEVICE> device_;
    std::optional<std::string> image_str_;
    std::unique_ptr<IMAGE_DIB> dib_;
    PACKED_DIB handle_ptr_;
    bool hide_ui_ = false;
    bool cancelled_by_user_ = false;
};
