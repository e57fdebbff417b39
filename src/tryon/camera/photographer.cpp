#include "tryon/camera/photographer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "imaging/image_help.h"
#include "settings/contract.h"

namespace {

// A regular file itself (a link is not followed).
bool is_plain_file(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error));
}

}  // namespace

PHOTOGRAPHER::PHOTOGRAPHER(std::shared_ptr<CAMERA> camera, std::shared_ptr<DIST_SENSOR> sensor,
                           std::shared_ptr<IMAGE_PROCESSABLE> prototype)
    : camera_(std::move(camera)), sensor_(std::move(sensor)), bild_prototype_(std::move(prototype)) {
    require(camera_ != nullptr, "PHOTOGRAPHER.make: camera_exists");
    require(sensor_ != nullptr, "PHOTOGRAPHER.make: sensor_exists");
    if (!camera_->is_connected()) camera_->connect();
    if (!sensor_->is_connected()) sensor_->connect();
    camera_->set_prototype(bild_prototype_);
    set_portrait_height(default_portrait_height);
    set_max_scale(default_max_scale);
    set_delete_files_afterwards(true);
    require(camera_->is_ready(), "PHOTOGRAPHER.make: camera_ready");
}

// ---------------------------------------------------------------- settings

void PHOTOGRAPHER::set_camera_directory(const std::filesystem::path& directory) {
    std::error_code error;
    require(std::filesystem::is_directory(directory, error), "PHOTOGRAPHER.set_camera_directory: exists");
    camera_directory_ = directory;
}

void PHOTOGRAPHER::set_portrait_height(int height) {
    require(height >= 0, "PHOTOGRAPHER.set_portrait_height: valid_height");
    portrait_height_req_ = height;
}

void PHOTOGRAPHER::set_max_scale(double s) {
    require(s >= 1.0, "PHOTOGRAPHER.set_max_scale: valid_magnification");
    max_scale_ = s;
}

// ---------------------------------------------------------------- sources

void PHOTOGRAPHER::take() {
    camera_->take();
    photo_ = std::dynamic_pointer_cast<EXT_PORTRAIT>(camera_->photo());
    no_new_portrait_ = photo_ == nullptr;
    if (photo_ && portrait_height_req_ > 0) scale(*photo_->proc_portrait());
}

void PHOTOGRAPHER::scale(PROC_PORTRAIT& portrait) const {
    const int h = portrait.height();
    const int r = portrait_height_req_;
    if (h < 1 || r < 1) return;
    if (static_cast<double>(std::abs(h - r)) / std::max(h, r) <= height_tolerance) return;
    const double s = std::min(static_cast<double>(r) / h, max_scale_);
    portrait.scale(s);
}

void PHOTOGRAPHER::delete_if_required(const std::optional<std::filesystem::path>& file) const {
    if (!is_delete_files_afterwards_ || !file || !is_plain_file(*file)) return;
    if (::access(file->c_str(), W_OK) != 0) return;
    std::error_code error;
    std::filesystem::remove(*file, error);  // a file that cannot go simply stays
}

bool PHOTOGRAPHER::is_old_portrait(const std::filesystem::path& file) const {
    return old_portrait_fn_ && file.string() == *old_portrait_fn_;
}

std::shared_ptr<EXT_PORTRAIT> PHOTOGRAPHER::newest_portrait_in_dir() {
    std::error_code error;
    require(camera_directory_ && std::filesystem::is_directory(*camera_directory_, error),
            "PHOTOGRAPHER.newest_portrait_in_dir: dir_is_set");
    std::optional<std::filesystem::path> newest;
    std::filesystem::file_time_type newest_date = std::filesystem::file_time_type::min();
    for (const auto& entry : std::filesystem::directory_iterator(*camera_directory_, error)) {
        const std::filesystem::path f = *camera_directory_ / entry.path().filename();
        // Links, sub-folders and special files are neither read nor deleted.
        if (!is_plain_file(f)) continue;
        std::error_code time_error;
        const auto date = std::filesystem::last_write_time(f, time_error);
        if (time_error) continue;
        if (!newest || date > newest_date) {
            // A later file that holds no image is left alone.
            if (IMAGE_HELP::is_file_type_supported(f)) {
                delete_if_required(newest);
                newest = f;
                newest_date = date;
            }
        } else {
            delete_if_required(f);
        }
    }
    if (!newest) {
        no_new_portrait_ = true;
        return nullptr;
    }
    return portrait_in_file(newest);
}

std::shared_ptr<EXT_PORTRAIT> PHOTOGRAPHER::portrait_in_file(const std::optional<std::filesystem::path>& file) {
    std::error_code error;
    require(!file || std::filesystem::exists(*file, error), "PHOTOGRAPHER.portrait_in_file: exists_if_not_void");
    no_new_portrait_ = !file || is_old_portrait(*file);
    if (!file) return nullptr;
    // A file that holds no supported image gives no portrait.
    if (!IMAGE_HELP::is_file_type_supported(*file)) {
        no_new_portrait_ = true;
        return nullptr;
    }
    std::shared_ptr<EXT_PORTRAIT> result = EXT_PORTRAIT::make_from_file(*file, bild_prototype_);
    if (portrait_height_req_ > 0) scale(*result->proc_portrait());
    return result;
}
