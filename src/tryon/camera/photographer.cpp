#include "tryon/camera/photographer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/image_help.h"
#include "settings/contract.h"

namespace {

// A regular file itself (a link is not followed).
bool is_plain_file(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error));
}

struct DATED_FILE {
    std::filesystem::path file;
    std::filesystem::file_time_type date;
};

// The regular files directly in the folder whose bytes start with a
// supported image signature, with their modification times, in the order
// the folder lists them.
std::vector<DATED_FILE> pictures_in(const std::filesystem::path& folder) {
    std::vector<DATED_FILE> pictures;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path f = folder / entry.path().filename();
        if (!is_plain_file(f) || !IMAGE_HELP::is_file_type_supported(f)) continue;
        std::error_code time_error;
        const auto date = std::filesystem::last_write_time(f, time_error);
        if (!time_error) pictures.push_back({f, date});
    }
    return pictures;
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
    cancelled_by_user_ = !photo_ && camera_->was_cancelled_by_user();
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
    // The pictures of the folder, newest first; among pictures of the same
    // time the one listed first comes first.
    std::vector<DATED_FILE> pictures = pictures_in(*camera_directory_);
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const DATED_FILE& a, const DATED_FILE& b) { return a.date > b.date; });
    // The camera may still be writing its newest file: the newest picture
    // that decodes is taken, and newer ones that do not are left alone.
    std::shared_ptr<EXT_PORTRAIT> result;
    std::size_t taken = 0;
    while (taken < pictures.size() && !result) result = portrait_in_file(pictures[taken++].file);
    if (!result) {
        no_new_portrait_ = true;
        return nullptr;
    }
    // Only once the portrait is in hand do the older pictures go.
    for (std::size_t k = taken; k < pictures.size(); ++k) delete_if_required(pictures[k].file);
    return result;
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
    // Nor does a file that cannot be decoded (cut short, damaged): an empty
    // picture is no portrait.
    if (result->proc_portrait()->has_error_occurred()) {
        result->delete_images();
        no_new_portrait_ = true;
        return nullptr;
    }
    if (portrait_height_req_ > 0) scale(*result->proc_portrait());
    return result;
}
