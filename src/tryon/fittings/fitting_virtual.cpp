#include "tryon/fittings/fitting_virtual.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "imaging/reference_points.h"
#include "settings/contract.h"
#include "tryon/analysis/frame_measures.h"
#include "tryon/analysis/proc_glasses.h"
#include "tryon/analysis/proc_glasses_with_lens.h"

std::shared_ptr<FITTING_VIRTUAL> FITTING_VIRTUAL::make(std::shared_ptr<EXT_GLASSES> frame) {
    require(frame != nullptr, "FITTING_VIRTUAL.make: image_non_void");
    std::shared_ptr<FITTING_VIRTUAL> fitting(new FITTING_VIRTUAL());
    fitting->make_with_explicit_id(frame, frame->id());
    fitting->frame_ = std::move(frame);
    fitting->reset_lens_pixel();
    require(fitting->within_range(fitting->id()), "FITTING_VIRTUAL.make: identifier_ok");
    return fitting;
}

// ---------------------------------------------------------------- the merge

namespace {

// A prepared frame picture shows a frame when at least one in a thousand of
// its pixels is painted (the share the frame analysis asks of a photograph
// before it measures one): a blank photograph with stored values shows
// nothing, or a few grains.
bool shows_a_frame(const PARTIAL_COVER& cover) {
    const auto picture = static_cast<std::int64_t>(cover.fg_width()) * cover.fg_height();
    return static_cast<std::int64_t>(cover.foreground().size()) * 1000 >= picture && !cover.foreground().empty();
}

}  // namespace

double FITTING_VIRTUAL::frame_to_portrait_factor(double frame_scale, double portrait_scale, int portrait_width,
                                                 int frame_width) {
    double e = 0.0;
    if (frame_scale > 0.0) {
        e = portrait_scale / frame_scale;
    } else {
        e = 0.9 * portrait_width / std::max(frame_width, 1);
        if (e >= 2.0) e = 2.0;
    }
    // Also catches a factor that is not a number.
    if (!(e > 0.0)) e = 0.5;
    return e;
}

void FITTING_VIRTUAL::analyse_and_merge(bool keep_original_lens) {
    require(is_analyze_condition_satisfied(), "FITTING_VIRTUAL.analyse_and_merge: analyse_condition");
    // A merge paints the frame afresh: earlier tints and reflections go.
    forget_last_merge();
    if (!has_usable_photo()) return refuse_photo();
    // Everything below changes the working copy's analysis image only.
    const std::shared_ptr<EXT_GLASSES> work = frame_->copy();
    const std::shared_ptr<PROC_GLASSES> glasses = working_analysis(*work);
    const std::shared_ptr<PROC_PORTRAIT> portrait = ext_portrait()->proc_portrait();
    bool painted = false;
    if (glasses) {
        place_reference_point(*glasses, *portrait, work->zusatzinfo());
        if (keep_original_lens) {
            keep_own_lens(*glasses);
            mark_shading_axis(*glasses);
        } else {
            fill_lenses_with_new_colour(*glasses);
        }
        glasses->clear_grain_specks();
        bring_to_portrait_size(*glasses);
        turn_with_eye_line(*glasses, *portrait);
        painted = paint_onto(portrait, glasses);
        if (painted && keep_original_lens) shade_own_lens(*glasses);
    }
    // The cover keeps what it paints; the working copy's pictures go.
    work->delete_images();
    if (painted) {
        require(merged_image() != nullptr, "FITTING_VIRTUAL.analyse_and_merge: merged_image_exists");
        return;
    }
    // Nothing painted. A photograph that cannot be read or shows no frame
    // (nothing in it stands out from its background, as the frame analysis
    // asks before it measures one) is refused; a frame cut at a threshold
    // that leaves nothing of it (the threshold keys move it) paints nothing
    // until it is merged again. The photograph as decoded is asked, since
    // the working copy was cut and reduced.
    cover_ = nullptr;
    if (!glasses || !frame_analysis::background_greys(*decoded_photo_))
        refuse_photo();
    else
        cut_to_nothing_ = true;
}

bool FITTING_VIRTUAL::has_usable_photo() {
    // A frame without the stored values the merge needs (a model without
    // extra information, a shop's catalogue never analysed) is measured
    // first, once; one whose photograph shows no frame is not laid on.
    if (photo_ == PHOTO::unchecked) {
        switch (frame_analysis::complete_values(*frame_)) {
            case frame_analysis::COMPLETION::unusable: photo_ = PHOTO::unusable; break;
            case frame_analysis::COMPLETION::disagrees: photo_ = PHOTO::at_odds_with_catalogue; break;
            case frame_analysis::COMPLETION::measured: photo_ = PHOTO::measured; break;
            case frame_analysis::COMPLETION::stored: photo_ = PHOTO::usable; break;
        }
    }
    return photo_ == PHOTO::usable || photo_ == PHOTO::measured;
}

std::shared_ptr<PROC_GLASSES> FITTING_VIRTUAL::working_analysis(EXT_GLASSES& work) {
    // The photograph decoded for an earlier merge serves while the record
    // keeps the bytes it was decoded from: the copy works on its pixels.
    const bool decoded_before = decoded_photo_ && decoded_from_ && decoded_from_ == frame_->modell().bild_string();
    if (decoded_before) {
        work.modell().set_bild(decoded_photo_->working_copy());
    } else if (const EXT_GLASSES::IMAGE& prototype = frame_->bild_prototype()) {
        // Decoded off the display: nobody looks at the working copy's pictures.
        work.set_bild_prototype(prototype->working_copy());
    }
    const std::shared_ptr<PROC_GLASSES> glasses = work.proc_glasses();
    // The photograph bytes the copy read go back to the list record for next time.
    frame_->set_bild_string_like(work);
    // Damaged photograph bytes decode to a white placeholder.
    if (!work.is_image_ok()) return nullptr;
    if (!decoded_before) {
        // The stored thresholds are those of the photograph with its
        // backdrop evened out, as the frame analysis measured it.
        const std::shared_ptr<IMAGE_PROCESSABLE> photographed = glasses->image()->working_copy();
        if (frame_analysis::even_out_backdrop(*glasses, work.is_bg_darker_than_fg())) {
            decoded_photo_ = glasses->image()->working_copy();
            frame_analysis::even_out_backdrop(*photographed, work.is_bg_darker_than_fg(), true);
        } else {
            decoded_photo_ = photographed;
        }
        photographed_ = photographed;
        decoded_from_ = work.modell().bild_string();
        lens_areas_ = {};
        lens_shading_ = {};
        shading_found_for_.reset();
    }
    // The stored thresholds of a photograph on a dark background are those
    // of its negative: the background is cleaned, the lens filled and the
    // picture reduced on the negative; it is turned back before painting.
    glasses->bring_into_polarity();
    // A photograph kept as JPEG does not keep one exact lens colour: its
    // tinted lenses are painted in the stored lens colour again.
    frame_analysis::paint_lens_colour(*glasses, &lens_areas_);
    // A gradient tint's rows as photographed, read once for the areas found.
    if (lens_areas_.found_for != shading_found_for_) {
        lens_shading_ = frame_analysis::lens_shading(*photographed_, lens_areas_);
        shading_found_for_ = lens_areas_.found_for;
    }
    return glasses;
}

double FITTING_VIRTUAL::frame_scale(const PROC_GLASSES& glasses) const {
    const double stored = glasses.scale_in_pixels_per_mm();
    const double height_mm = glasses.scheibenhoehe_in_mm(), width_mm = glasses.scheibenbreite_in_mm();
    if (photo_ != PHOTO::measured || !(height_mm > 0.0) || !(width_mm > 0.0) || glasses.scheibenbreite_in_pixel() <= 0 ||
        glasses.scheibenhoehe_in_pixel() <= 0)
        return stored;
    return std::sqrt(glasses.scheibenbreite_in_pixel() / width_mm * (glasses.scheibenhoehe_in_pixel() / height_mm));
}

void FITTING_VIRTUAL::place_reference_point(PROC_GLASSES& glasses, const PROC_PORTRAIT& portrait,
                                            const B_ZUSATZINFO& stored) {
    scale_ = frame_to_portrait_factor(frame_scale(glasses), portrait.scale_in_pixels_per_mm(),
                                      portrait.width(), glasses.width());
    // A fifth of the eye distance, in frame photograph pixels.
    const int dy = static_cast<int>(reference_points::rounded(0.2 * portrait.eye_distance_in_pixel() / scale_));
    glasses.set_hotspots(std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>{stored.symmetry_axis}),
                         std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>{stored.upper_edge + dy}));
}

void FITTING_VIRTUAL::keep_own_lens(PROC_GLASSES& glasses) {
    reset_lens_pixel();
    // A lens colour at or above the threshold would be cut away as
    // background: a light tint on a light backdrop (the frame analysis
    // keeps the threshold below a tinted lens), or a dark lens in a rim
    // lighter than a dark backdrop, which the negative turns light. In
    // either polarity such a lens raises the threshold as a chosen colour
    // does.
    if (glasses.is_lens_visible() && glasses.background_lower_threshold() < lens_background_grey(glasses.lens_pixel())) {
        keep_lens_below_threshold(glasses, glasses.lens_pixel());
    } else {
        glasses.threshold_background(1.0);
    }
}

void FITTING_VIRTUAL::keep_lens_below_threshold(PROC_GLASSES& glasses, const PIXEL& lens) {
    const int a = lens_background_grey(lens);
    glasses.uniform_background_with_lens(a, a, a, lens);
    glasses.set_background_lower_threshold(a);
}

void FITTING_VIRTUAL::mark_shading_axis(PROC_GLASSES& glasses) const {
    if (lens_shading_.empty()) return;
    const int axis = glasses.symmetry_axis();
    glasses.set_hotspots(
        std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>{glasses.hotspots_x()->item(1), axis, axis}),
        std::make_shared<HOTSPOT_ARRAY>(
            1, std::vector<int>{glasses.hotspots_y()->item(1), lens_shading_.first_row, lens_shading_.last_row()}));
}

void FITTING_VIRTUAL::shade_own_lens(const PROC_GLASSES& glasses) {
    const HOTSPOT_ARRAY& xs = *glasses.hotspots_x();
    const HOTSPOT_ARRAY& ys = *glasses.hotspots_y();
    if (lens_shading_.empty() || !xs.valid_index(3) || !ys.valid_index(3)) return;
    // The shading's first and last row as the transforms left them: each
    // lens pixel takes the shade of its place along the line between them.
    const double top_x = xs.item(2), top_y = ys.item(2);
    const double down_x = xs.item(3) - top_x, down_y = ys.item(3) - top_y;
    const double length = down_x * down_x + down_y * down_y;
    if (!(length > 0.0)) return;
    const double rows = lens_shading_.last_row() - lens_shading_.first_row;
    const PIXEL lens = glasses.lens_pixel();
    const std::vector<PIXEL>& pixels = cover_->foreground();
    std::vector<PIXEL> shades(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (!pixels[i].has_same_rgb(lens)) continue;
        const double along = ((cover_->x()[i] - top_x) * down_x + (cover_->y()[i] - top_y) * down_y) / length;
        shades[i] = lens_shading_.at(lens_shading_.first_row + along * rows);
    }
    cover_->paint_lens_shades(std::move(shades));
}

void FITTING_VIRTUAL::fill_lenses_with_new_colour(PROC_GLASSES& glasses) {
    const int threshold_before = glasses.background_lower_threshold();
    // On a negative the lens is filled with the complement, which turns
    // into the chosen colour when the picture is turned back.
    const PIXEL painted = glasses.in_present_polarity(new_lens_pix_);
    glasses.locate_and_color_lens(painted);
    set_error(glasses.has_error_occurred());
    active_lens_pix_ = COLOR(new_lens_pix_);
    if (!has_error_occurred_) merged_lens_pix_ = new_lens_pix_;
    if (threshold_before < lens_background_grey(painted)) {
        keep_lens_below_threshold(glasses, painted);
    } else {
        glasses.threshold_background(1.0);
    }
}

void FITTING_VIRTUAL::bring_to_portrait_size(PROC_GLASSES& glasses) {
    // The reduction with alpha takes factors below 1 only: an enlargement
    // overshoots by a tenth and is reduced back.
    if (scale_ >= 1.0) {
        glasses.scale(scale_ * 1.1);
        scale_ = 1.0 / 1.1;
    }
    glasses.reduce_with_alpha(scale_);
}

void FITTING_VIRTUAL::turn_with_eye_line(PROC_GLASSES& glasses, const PROC_PORTRAIT& portrait) {
    const double angle = portrait.angle_eye_line();
    if (std::abs(angle) > min_rotation) glasses.rotate_with_alpha(angle);
}

bool FITTING_VIRTUAL::paint_onto(const std::shared_ptr<PROC_PORTRAIT>& portrait,
                                 const std::shared_ptr<PROC_GLASSES>& glasses) {
    // Painted as a positive: the lens colour turns back with the pixels.
    if (glasses->is_negative()) glasses->negative();
    cover_ = std::make_shared<PARTIAL_COVER>(portrait);
    cover_->set_foreground_source(glasses);
    cover_->set_scale(scale_);
    cover_->set_by_foreground_source();
    if (!shows_a_frame(*cover_)) {
        cover_ = nullptr;
        return false;
    }
    cover_->set_hotspot(glasses->hotspots_x()->item(1), glasses->hotspots_y()->item(1));
    cover_->paint();
    return true;
}

void FITTING_VIRTUAL::refuse_photo() {
    // Refused for its sizes, it stays refused for them.
    if (photo_ != PHOTO::at_odds_with_catalogue) photo_ = PHOTO::unusable;
    cover_ = nullptr;
}

void FITTING_VIRTUAL::forget_last_merge() {
    cut_to_nothing_ = false;
    merged_lens_pix_.reset();
    tint_in_place_.reset();
    reflection_ = nullptr;
}

void FITTING_VIRTUAL::lay_in_lens_look() {
    if (is_original() || !cover_->is_foreground_source_set()) return;
    if (tint_in_place_) cover_->paint_replace_color(*tint_in_place_);
    if (reflection_) cover_->paint_inserted_image_at(*reflection_, reflection_shift_);
}

// ---------------------------------------------------------------- painting in place

FITTING::IMAGE FITTING_VIRTUAL::merged_image() {
    if (!ext_portrait()) return nullptr;
    return ext_portrait()->proc_portrait();
}

void FITTING_VIRTUAL::set_background(std::shared_ptr<EXT_PORTRAIT> portrait) {
    if (ext_portrait() && ext_portrait() != portrait) {
        restore_bg();
        set_cover(nullptr);
        forget_last_merge();
    }
    const EXT_PORTRAIT* given = portrait.get();
    FITTING::set_background(std::move(portrait));
    require(ext_portrait().get() == given, "FITTING_VIRTUAL.set_background: ref_equal");
}

bool FITTING_VIRTUAL::is_original() const { return !cover_ || cover_->is_original(); }

void FITTING_VIRTUAL::paint_composite() {
    require(is_original(), "FITTING_VIRTUAL.paint_composite: is_original");
    if (!cover_) return;
    cover_->paint();
    lay_in_lens_look();
}

void FITTING_VIRTUAL::restore_bg() {
    require_background("FITTING_VIRTUAL.restore_bg: background_exists");
    if (cover_) cover_->restore();
}

void FITTING_VIRTUAL::move_to(int x, int y) {
    if (!cover_) return;
    cover_->move_to(x, y);
    // A move paints the frame as merged.
    lay_in_lens_look();
}

int FITTING_VIRTUAL::ref_point_x() const {
    require_background("FITTING_VIRTUAL.ref_point_x: background_exists");
    return ext_portrait()->proc_portrait()->eyes_center_x();
}

int FITTING_VIRTUAL::ref_point_y() const {
    require_background("FITTING_VIRTUAL.ref_point_y: background_exists");
    return ext_portrait()->proc_portrait()->eyes_center_y();
}

// ---------------------------------------------------------------- texts and copies

std::string FITTING_VIRTUAL::subtitle() const {
    std::string text = frame_->kollektion().kurzname.value_or("");
    if (text.empty()) text = frame_->hersteller().kurzname.value_or("");
    text += ' ';
    text += std::to_string(frame_->produkt().scheibenbreite);
    return bounded_subtitle(std::move(text), true, "FITTING_VIRTUAL.subtitle: bounded_length");
}

std::shared_ptr<FITTING> FITTING_VIRTUAL::copy() const {
    std::shared_ptr<FITTING_VIRTUAL> twin(new FITTING_VIRTUAL(*this));
    twin->frame_ = frame_->copy();
    twin->set_fg_layer(twin->frame_);
    return twin;
}

std::shared_ptr<FITTING> FITTING_VIRTUAL::clone_nocover() {
    std::shared_ptr<FITTING_VIRTUAL> twin(new FITTING_VIRTUAL(*this));
    twin->set_cover(nullptr);
    twin->forget_last_merge();
    return twin;
}

// ---------------------------------------------------------------- lens tint, absorption, reflection

int FITTING_VIRTUAL::lens_alpha_from(const PIXEL& p) { return PROC_GLASSES_WITH_LENS::lens_alpha_from(p); }

int FITTING_VIRTUAL::original_lens_grey_as_analysed() const {
    const PIXEL lens = original_lens_pix();
    return (frame_->is_bg_darker_than_fg() ? PROC_GLASSES::inverted_lens_colour(lens) : lens).gray();
}

void FITTING_VIRTUAL::reset_lens_pixel() { active_lens_pix_ = COLOR(frame_->lens_pixel()); }

bool FITTING_VIRTUAL::is_active_lens_visible() const {
    const PIXEL& p = active_lens_pix_.pixel();
    return !(p.red() == 255 && p.green() == 255 && p.blue() == 255);
}

bool FITTING_VIRTUAL::is_lens_confirmed() const { return active_lens_pix_.pixel().gray() < 250; }

void FITTING_VIRTUAL::set_lens_alpha(int a) {
    require(a >= 0 && a <= 255, "FITTING_VIRTUAL.set_lens_alpha: is_valid_alpha");
    new_lens_pix_.put_alpha(a);
}

void FITTING_VIRTUAL::exchange_lens_color() {
    require(!is_original(), "FITTING_VIRTUAL.exchange_lens_color: is_not_original");
    if (!cover_->is_foreground_source_set()) return;
    cover_->paint_replace_color(new_lens_pix_);
    // The tint is composited over the portrait: a reflection does not stay.
    tint_in_place_ = new_lens_pix_;
    reflection_ = nullptr;
}

std::optional<double> FITTING_VIRTUAL::texture_enlargement(int fg_width, double scale, int texture_width) {
    const double w = fg_width * scale;
    if (w / 2 > texture_width) return w / (2.0 * texture_width + 1);
    return std::nullopt;
}

void FITTING_VIRTUAL::replace_lens_color_by(const IMAGE_PROCESSABLE& texture) {
    require(!is_original(), "FITTING_VIRTUAL.replace_lens_color_by: is_not_original");
    require(is_active_lens_visible(), "FITTING_VIRTUAL.replace_lens_color_by: lens_is_visible");
    if (!cover_->is_foreground_source_set()) return;
    // The texture is shared by every try-on: the try-on keeps a copy of its
    // own, enlarged where needed, to paint the reflection again.
    std::shared_ptr<IMAGE_PROCESSABLE> painted = texture.clone_image();
    if (const std::optional<double> factor = texture_enlargement(cover_->fg_width(), scale_, texture.width()))
        painted->scale(*factor);
    reflection_shift_ = cover_->reflection_offset();
    cover_->paint_inserted_image(*painted);
    reflection_ = std::move(painted);
}

std::optional<PIXEL> FITTING_VIRTUAL::chosen_lens_pix() const {
    if (tint_in_place_) return tint_in_place_;
    return merged_lens_pix_;
}
