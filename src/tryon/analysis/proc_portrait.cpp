/*
 * Keeps the two eyes as the picture's hotspots and computes distance, centre, tilt and crop from
 * them. Both creation paths run the inherited step first and then set the eyes to 0; real
 * positions are written later through eye_x and eye_y. The measures are worked out afresh on each
 * call, so they follow such writes without an update step. The geometry reads the eyes through
 * these two accessors and therefore needs both arrays in place.
 */
#include "tryon/analysis/proc_portrait.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "imaging/file_system.h"
#include "settings/contract.h"
#include "tryon/records/ext_portrait.h"

namespace {

constexpr int eye_count = 2;

std::shared_ptr<HOTSPOT_ARRAY> unset_eyes() { return std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>(eye_count, 0)); }

bool has_two_items(const std::shared_ptr<HOTSPOT_ARRAY>& a) { return a && a->lower() == 1 && a->count() == eye_count; }

}  // namespace

// ---------------------------------------------------------------- creation

void PROC_PORTRAIT::make_eyes() { set_eyes(unset_eyes(), unset_eyes()); }

bool PROC_PORTRAIT::make_special(const std::string& image_file_bytes, const IMAGE_PROCESSABLE& prototype) {
    const bool loaded = PROC_IMAGE::make_special(image_file_bytes, prototype);
    // Runs even after a failed load, so the eye accessors keep their contract; the load result is
    // returned afterwards.
    make_eyes();
    return loaded;
}

bool PROC_PORTRAIT::make_special_from_file(const std::filesystem::path& file, const IMAGE_PROCESSABLE& prototype) {
    std::error_code ec;
    require(std::filesystem::exists(file, ec), "PROC_PORTRAIT.make_special_from_file: file_exists");
    FILE_SYSTEM source = FILE_SYSTEM::make_direct(file);
    const std::optional<std::string> bytes = source.data();
    if (source.is_connected()) source.disconnect();
    // A file without readable data goes on as empty bytes, so the eyes are still set.
    return make_special(bytes.value_or(std::string()), prototype);
}

void PROC_PORTRAIT::make_with_ext_info(EXT_IMAGE& record) {
    PROC_IMAGE::make_with_ext_info(record);
    make_eyes();
}

std::shared_ptr<IMAGE_PROCESSABLE> PROC_PORTRAIT::shallow_copy() const {
    std::shared_ptr<PROC_PORTRAIT> copy(new PROC_PORTRAIT(*this));
    copy->take_own_copies();
    return copy;
}

// ---------------------------------------------------------------- record and eyes

EXT_PORTRAIT* PROC_PORTRAIT::ext_portrait() const { return dynamic_cast<EXT_PORTRAIT*>(ext_image()); }

void PROC_PORTRAIT::set_ext_portrait(EXT_PORTRAIT* record) { set_ext_image(record); }

// The method is const, yet the reference is writable: a put through it moves the picture's own
// hotspot.
HOTSPOT_ARRAY& PROC_PORTRAIT::eye_x() const {
    require(has_two_items(hotspots_x()), "PROC_PORTRAIT.eye_x: two_eyes");
    return *hotspots_x();
}

HOTSPOT_ARRAY& PROC_PORTRAIT::eye_y() const {
    require(has_two_items(hotspots_y()), "PROC_PORTRAIT.eye_y: two_eyes");
    return *hotspots_y();
}

void PROC_PORTRAIT::set_eyes(std::shared_ptr<HOTSPOT_ARRAY> xs, std::shared_ptr<HOTSPOT_ARRAY> ys) {
    require(has_two_items(xs) && has_two_items(ys), "PROC_PORTRAIT.set_eyes: two_eyes");
    set_hotspots(std::move(xs), std::move(ys));
}

// ---------------------------------------------------------------- geometry

int PROC_PORTRAIT::dx() const { return eye_x().item(2) - eye_x().item(1); }

int PROC_PORTRAIT::dy() const { return eye_y().item(2) - eye_y().item(1); }

int PROC_PORTRAIT::eye_distance_in_pixel() const {
    // Taken as double so that the squares cannot overflow int; dx 60 and dy 11 give 61.
    const double x = dx();
    const double y = dy();
    return static_cast<int>(reference_points::rounded(std::sqrt(x * x + y * y)));
}

int PROC_PORTRAIT::eyes_center_x() const {
    return static_cast<int>(reference_points::rounded((eye_x().item(1) + static_cast<double>(eye_x().item(2))) / 2));
}

int PROC_PORTRAIT::eyes_center_y() const {
    return static_cast<int>(reference_points::rounded((eye_y().item(1) + static_cast<double>(eye_y().item(2))) / 2));
}

double PROC_PORTRAIT::angle_eye_line() const {
    // Avoids 0 / 0 when both eyes coincide, as they do while unset. Swapping the eyes flips both
    // signs in the quotient below and leaves the angle unchanged.
    if (dx() == 0) return vertical_angle;
    return std::atan(static_cast<double>(dy()) / dx());
}

int PROC_PORTRAIT::face_height_in_pixel_expected() const {
    return static_cast<int>(reference_points::rounded(2.8 * eye_distance_in_pixel()));
}

bool PROC_PORTRAIT::eye_positions_ok() const {
    // Eyes at columns 50 and 150 give d = 50 and need a width of at least 200; at 40 and 140 the
    // first is too near the border.
    const int d = std::abs(dx() / 2);
    const int x1 = eye_x().item(1);
    const int x2 = eye_x().item(2);
    return x1 > 0 && x2 > 0 && eye_y().item(1) > 0 && eye_y().item(2) > 0 && x1 >= d && width() - x1 >= d &&
           x2 >= d && width() - x2 >= d;
}

bool PROC_PORTRAIT::are_eye_positions_plausible() const {
    // The tilt is counted in whole degrees with π as 3.1415, so that the
    // limit falls where the portrait page has always put it.
    constexpr double pi_for_degrees = 3.1415;
    constexpr long long max_tilt_in_degrees = 15;
    // An eye distance of 100 expects a face of 280, so the height must exceed 266.
    const bool tall_enough = height() > 0.95 * face_height_in_pixel_expected();
    // Eyes still at 0 count as a vertical line, about 90 degrees, and so fail the limit.
    const long long tilt = reference_points::rounded(std::abs(angle_eye_line()) * 180 / pi_for_degrees);
    return tall_enough && tilt < max_tilt_in_degrees;
}

void PROC_PORTRAIT::set_apparent_eye_distance_in_mm(double millimetres) {
    require(millimetres > 0, "PROC_PORTRAIT.set_apparent_eye_distance_in_mm: positive");
    eye_distance_in_mm_ = millimetres;
}

// ---------------------------------------------------------------- crop

void PROC_PORTRAIT::crop_to_center(int w, int h) {
    require(w > 0 && h > 0, "PROC_PORTRAIT.crop_to_center: is_pos");
    const int cx = eyes_center_x();
    const int cy = eyes_center_y();
    // The centre row lies a tenth of the eyes' row below them, or at 45 % of
    // the wanted height when the eyes sit too close to the top.
    const int r0 = std::abs(dx()) < cy ? cy * 110 / 100 : h * 45 / 100;
    int cw = std::min(w, width());
    int ch = std::min(h, height());
    // Width and height shrink separately and about the centre, so the eyes stay centred between
    // the sides but the proportions of w and h may change. With cx 150 and cw 400, cw becomes 300
    // and the crop starts at column 0.
    if (cx - cw / 2 < 0) cw = 2 * cx;
    if (r0 - ch / 2 < 0) ch = 2 * r0;
    // The part from the centre on, so that an odd size never reaches past
    // the last column or row.
    if (cx + (cw - cw / 2) > width()) cw = std::max(2 * (width() - cx), 0);
    // r0 can lie below the picture: cy 950 of 1000 rows gives 1045. The bound at 0 then leaves an
    // empty height, and nothing is cropped.
    if (r0 + (ch - ch / 2) > height()) ch = std::max(2 * (height() - r0), 0);
    if (cw > 0 && ch > 0) crop(cx - cw / 2, r0 - ch / 2, cw, ch);
}
