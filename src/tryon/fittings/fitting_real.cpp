/*
 * Shows a second photo of the customer at a height comparable to the portrait's. A merge needs the
 * background set first, because the portrait's height decides the target; it then either rescales
 * the photo itself or, in the small view, points the merged picture at a separate reduced copy.
 * That copy is kept once made, so later merges do not follow a change of the portrait's height.
 */
#include "tryon/fittings/fitting_real.h"

#include <algorithm>
#include <cmath>

#include "settings/contract.h"
#include "settings/gui_dictionary.h"

std::shared_ptr<FITTING_REAL> FITTING_REAL::make(std::shared_ptr<EXT_PORTRAIT> photo) {
    require(photo != nullptr, "FITTING_REAL.make: image_non_void");
    std::shared_ptr<FITTING_REAL> fitting(new FITTING_REAL());
    fitting->make_with_explicit_id(photo, photo->id());
    // The base's foreground and photo_ are one record held under two types; whatever replaces one
    // must replace the other.
    fitting->photo_ = std::move(photo);
    require(fitting->within_range(fitting->id()), "FITTING_REAL.make: identifier_ok");
    return fitting;
}

// With 600 configured, a portrait of 450 rows gives 450, one of 800 or 0 gives 600.
int FITTING_REAL::target_height_for(int target_height, int b) {
    if (target_height == 0) return b;
    return b > 0 && b < target_height ? b : target_height;
}

std::optional<double> FITTING_REAL::large_view_factor(int t, int hg) {
    if (hg <= 0) return std::nullopt;
    if (std::abs(t - hg) / static_cast<double>(hg) <= 0.05) return std::nullopt;
    // For t 600 and hg 400 the factor 1.5 is cut to 1.4, giving about 560 rows; the next merge,
    // still 7 % off, closes the gap.
    return std::min(static_cast<double>(t) / hg, max_magnification);
}

void FITTING_REAL::analyse_and_merge(bool) {
    require(is_analyze_condition_satisfied(), "FITTING_REAL.analyse_and_merge: analyse_condition");
    const std::shared_ptr<PROC_PORTRAIT> photo = photo_->proc_portrait();
    // Scaling below changes this same object, so the pointer needs no update afterwards.
    merged_image_ = photo;
    const int hg = photo->height();
    const int t = target_height_for(target_height(), portrait_without_glasses()->proc_portrait()->height());
    if (is_small_portrait_) {
        if (!small_photo_ && photo_->is_source_known() && t > 0 && hg > 0) make_small_copy(t);
        if (small_photo_) merged_image_ = small_photo_->proc_portrait();
    } else if (const std::optional<double> factor = large_view_factor(t, hg)) {
        photo->scale(*factor);
    }
    require(merged_image_ != nullptr, "FITTING_REAL.analyse_and_merge: merged_image_exists");
}

void FITTING_REAL::make_small_copy(int t) {
    // The source may be gone (a vanished file): the small view then shows
    // the photo itself, and the source is kept for a later attempt.
    std::shared_ptr<EXT_PORTRAIT> copy = EXT_PORTRAIT::make_from_source(*photo_);
    if (!copy) return;
    photo_->delete_source();
    const std::shared_ptr<PROC_PORTRAIT> small = copy->proc_portrait();
    // Built at the source's own size, which may differ from the photo's
    // present one: scaled by T over its own height it stands T rows high.
    if (small->height() > 0) small->scale(static_cast<double>(t) / small->height());
    small_photo_ = std::move(copy);
}

std::string FITTING_REAL::subtitle() const {
    return bounded_subtitle(GUI_DICTIONARY::real_fitting(), false, "FITTING_REAL.subtitle: bounded_length");
}

int FITTING_REAL::ref_point_x() const {
    require_background("FITTING_REAL.ref_point_x: background_exists");
    return 0;
}

int FITTING_REAL::ref_point_y() const {
    require_background("FITTING_REAL.ref_point_y: background_exists");
    return 0;
}

void FITTING_REAL::paint_composite() { require(is_original(), "FITTING_REAL.paint_composite: is_original"); }

void FITTING_REAL::restore_bg() {
    require_background("FITTING_REAL.restore_bg: background_exists");
    if (cover_) cover_->restore();
}

std::shared_ptr<FITTING> FITTING_REAL::copy() const {
    std::shared_ptr<FITTING_REAL> twin(new FITTING_REAL(*this));
    twin->photo_ = photo_->copy();
    // The member-wise copy still shares cover, small copy and merged picture with the original.
    // The duplicated photo must also become the foreground, or image() and delete_images would act
    // on the original's record.
    twin->set_fg_layer(twin->photo_);
    return twin;
}

void FITTING_REAL::delete_images() {
    FITTING::delete_images();
    // The base knows just the foreground, so the small copy is released here.
    if (small_photo_) small_photo_->delete_images();
}
