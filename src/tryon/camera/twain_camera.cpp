#include "tryon/camera/twain_camera.h"

#include "imaging/image_help.h"
#include "settings/contract.h"

void TWAIN_CAMERA::make_photo(const std::optional<std::string>& bmp) {
    // A cancelled or malformed acquisition leaves no photo, so that an
    // earlier picture is never handed out again as a new one.
    if (bmp && IMAGE_HELP::is_image_type_supported(*bmp)) {
        photo_ = EXT_PORTRAIT::make_from_string(*bmp, this, image_prototype());
    } else {
        photo_.reset();
    }
}

void TWAIN_CAMERA::take() {
    require(is_ready(), "TWAIN_CAMERA.take: camera_ready");
    TWAIN::take();
    make_photo(image_str());
}

void TWAIN_CAMERA::develop() {
    require(is_ready(), "TWAIN_CAMERA.develop: camera_ready");
    TWAIN::develop();
    make_photo(dib() ? dib()->content() : std::nullopt);
}
