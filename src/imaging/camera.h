#pragma once
// The abstract camera: a source that acquires a picture and develops it
// into a photo, an image record made from the camera's image prototype. The
// camera the program uses is both this and the TWAIN source (DATA_SOURCE is
// a virtual base so that such a camera has one set of connection flags).
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "imaging/data_source.h"

class IMAGE_PROCESSABLE;
class EXT_IMAGE;

class CAMERA : public virtual DATA_SOURCE {
public:
    // The opening angle, in degrees, that cameras report.
    static constexpr double standard_opening_angle = 30.0;

    virtual bool is_available() = 0;
    virtual int state() = 0;
    // A prototype is set, so photos can be made.
    bool is_ready() const { return image_prototype_ != nullptr; }
    virtual bool is_activated() = 0;
    virtual bool hide_ui() const = 0;
    virtual void set_hide_ui(bool hide) = 0;
    // The last photo, or none.
    virtual std::shared_ptr<EXT_IMAGE> photo() const = 0;
    // The image-file bytes of the last picture, or none.
    virtual const std::optional<std::string>& image_str() const = 0;
    // The last picture did not come because the user cancelled it in the
    // camera's dialog.
    virtual bool was_cancelled_by_user() const = 0;
    void set_prototype(std::shared_ptr<IMAGE_PROCESSABLE> prototype) { image_prototype_ = std::move(prototype); }
    // Turns what `execute` acquired into the photo.
    virtual void develop() = 0;
    // `execute`, then `develop` (requires "connected").
    virtual void take();
    virtual double opening_angle() const = 0;
    const std::shared_ptr<IMAGE_PROCESSABLE>& image_prototype() const { return image_prototype_; }

protected:
    CAMERA() = default;

private:
    std::shared_ptr<IMAGE_PROCESSABLE> image_prototype_;
};
