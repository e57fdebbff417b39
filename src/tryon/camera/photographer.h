#pragma once
// The photographer: turns a picture of the customer into a portrait record
// whose picture has the portrait height the program works with. The picture
// comes from the camera (take), from the newest image file of the camera's
// download folder (newest_portrait_in_dir, which also clears the older
// files out of that folder), or from a given file (portrait_in_file: the
// file dialog, the built-in test portrait). A new photographer serves each
// request of a page.
//
// The camera folder is tidied with care: only regular files directly in it
// that carry an image signature are read or deleted; links, sub-folders and
// other files are left alone, so nothing outside the folder is ever touched.
// The camera may still be writing its newest file, so the newest picture
// that decodes is taken, pictures newer than it stay, and older ones are
// deleted only after it was taken.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "imaging/camera.h"
#include "imaging/dist_sensor.h"
#include "tryon/records/ext_portrait.h"

class PHOTOGRAPHER {
public:
    static constexpr int default_portrait_height = 600;
    static constexpr double default_max_scale = 1.4;
    // A picture this close to the wanted height (relative) is not scaled.
    static constexpr double height_tolerance = 0.05;

    // Connects camera and sensor ("camera_exists", "sensor_exists") and
    // gives the camera an empty image of kind IMAGE as its prototype.
    template <typename IMAGE>
    static PHOTOGRAPHER make(std::shared_ptr<CAMERA> camera, std::shared_ptr<DIST_SENSOR> sensor) {
        return PHOTOGRAPHER(std::move(camera), std::move(sensor), std::make_shared<IMAGE>());
    }

    // ---- the three sources
    // Takes a picture with the camera: the result is in photo and
    // no_new_portrait.
    void take();
    // The portrait of the newest image file in the camera folder that
    // decodes ("dir_is_set"); older image files are then deleted when so
    // wished. None when no image of the folder decodes.
    std::shared_ptr<EXT_PORTRAIT> newest_portrait_in_dir();
    // The portrait of the file ("exists_if_not_void"); none without a file
    // or when the file holds no supported image or cannot be decoded.
    std::shared_ptr<EXT_PORTRAIT> portrait_in_file(const std::optional<std::filesystem::path>& file);

    // Scales the picture to the wanted height unless it is within 5 % of it;
    // enlargements stop at max_scale. Nothing when scaling is off.
    void scale(PROC_PORTRAIT& portrait) const;
    // Deletes the file when deleting is wished and it is a writable regular
    // file (not a link, not a folder); otherwise nothing.
    void delete_if_required(const std::optional<std::filesystem::path>& file) const;

    // ---- results
    const std::shared_ptr<EXT_PORTRAIT>& photo() const { return photo_; }
    bool no_new_portrait() const { return no_new_portrait_; }
    // The last take gave no photo because the user cancelled it in the
    // camera's dialog (not because the camera failed).
    bool was_cancelled_by_user() const { return cancelled_by_user_; }

    // ---- settings
    const std::optional<std::filesystem::path>& camera_directory() const { return camera_directory_; }
    // Contract "exists": an existing folder.
    void set_camera_directory(const std::filesystem::path& directory);
    const std::optional<std::string>& old_portrait_fn() const { return old_portrait_fn_; }
    void set_old_portrait_fn(std::optional<std::string> path) { old_portrait_fn_ = std::move(path); }
    void set_hide_ui(bool hide) { camera_->set_hide_ui(hide); }
    int portrait_height_req() const { return portrait_height_req_; }
    // Contract "valid_height": ≥ 0; 0 switches scaling off.
    void set_portrait_height(int height);
    double max_scale() const { return max_scale_; }
    // Contract "valid_magnification": ≥ 1.0.
    void set_max_scale(double s);
    bool use_newest_file() const { return use_newest_file_; }
    void set_newest_file(bool b) { use_newest_file_ = b; }
    bool is_delete_files_afterwards() const { return is_delete_files_afterwards_; }
    void set_delete_files_afterwards(bool b) { is_delete_files_afterwards_ = b; }

    // ---- passed through from camera and sensor
    bool hide_ui() const { return camera_->hide_ui(); }
    double opening_angle() const { return camera_->opening_angle(); }
    std::string laengenmass() const { return sensor_->laengenmass(); }
    double laengenmass_in_mm() const { return sensor_->laengenmass_in_mm(); }

    const std::shared_ptr<CAMERA>& camera() const { return camera_; }
    const std::shared_ptr<IMAGE_PROCESSABLE>& bild_prototype() const { return bild_prototype_; }

private:
    PHOTOGRAPHER(std::shared_ptr<CAMERA> camera, std::shared_ptr<DIST_SENSOR> sensor,
                 std::shared_ptr<IMAGE_PROCESSABLE> prototype);

    bool is_old_portrait(const std::filesystem::path& file) const;

    std::optional<std::filesystem::path> camera_directory_;
    std::shared_ptr<CAMERA> camera_;
    std::shared_ptr<DIST_SENSOR> sensor_;
    std::optional<std::string> old_portrait_fn_;
    std::shared_ptr<IMAGE_PROCESSABLE> bild_prototype_;
    std::shared_ptr<EXT_PORTRAIT> photo_;
    bool use_newest_file_ = false;
    bool no_new_portrait_ = false;
    bool cancelled_by_user_ = false;
    bool is_delete_files_afterwards_ = true;
    int portrait_height_req_ = default_portrait_height;
    double max_scale_ = default_max_scale;
};
