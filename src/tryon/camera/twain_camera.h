#pragma once
// The program's camera: the TWAIN image source and an abstract camera at
// once. Each picture it acquires (BMP file bytes) becomes a portrait record
// made from the camera's image prototype, with the camera as its source.
#include <memory>
#include <optional>
#include <string>

#include "imaging/camera.h"
#include "imaging/twain.h"
#include "tryon/records/ext_portrait.h"

class TWAIN_CAMERA : public TWAIN, public CAMERA {
public:
    // On the acquisition device of this run.
    TWAIN_CAMERA() = default;
    // On a given device.
    explicit TWAIN_CAMERA(std::shared_ptr<ACQUISITION_DEVICE> device) : TWAIN(std::move(device)) {}

    bool is_available() override { return TWAIN::is_available(); }
    int state() override { return TWAIN::state(); }
    // The source manager is open.
    bool is_activated() override { return state() >= state_source_manager_open; }
    bool hide_ui() const override { return TWAIN::hide_ui(); }
    void set_hide_ui(bool hide) override { TWAIN::set_hide_ui(hide); }
    const std::optional<std::string>& image_str() const override { return TWAIN::image_str(); }
    bool was_cancelled_by_user() const override { return TWAIN::was_cancelled_by_user(); }
    double opening_angle() const override { return standard_opening_angle; }
    void connect() override { TWAIN::connect(); }
    void disconnect() override { TWAIN::disconnect(); }
    void execute() override { TWAIN::execute(); }

    // The portrait made from the last picture; none when the last take
    // delivered nothing.
    std::shared_ptr<EXT_IMAGE> photo() const override { return photo_; }
    const std::shared_ptr<EXT_PORTRAIT>& portrait() const { return photo_; }
    // One picture from the device as BMP bytes (requires "connected" and a
    // prototype, "camera_ready"), and from it the photo.
    void take() override;
    // Wraps the acquired bitmap and makes the photo from its BMP bytes.
    void develop() override;

private:
    // The photo from BMP bytes, or none.
    void make_photo(const std::optional<std::string>& bmp);

    std::shared_ptr<EXT_PORTRAIT> photo_;
};
