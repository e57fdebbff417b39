#pragma once
// The comparison-photo try-on: a second photo of the customer wearing real
// glasses, shown in place of the portrait with a virtual frame so that both
// can be compared side by side. Its merge paints nothing: it brings the
// photo to the height of the customer's portrait (large view), or makes a
// small copy of it once for the four-up view.
//
// Height rule: the target height T is the portrait's height when no target
// height is configured, else the smaller of the two (the configured one when
// the portrait has no rows). The large view scales the photo's analysis
// image in place when it is more than 5 % off, by T / height, enlarging by
// at most max_magnification a merge.
//
// The small copy is built from the photo's source (its bytes or file), at
// the source's own size, and scaled by T over that size, so it stands about
// T rows high; the photo then forgets its source, and later small merges
// reuse the copy. Without a source (or when the source no longer gives a
// picture) the small view shows the photo's own analysis image.
//
// A lens colour can be set (set_new_lens_color) and an overlay over the
// photo kept (`cover`), which restore_bg takes off again; the try-on page
// changes neither, since the lenses of real glasses are in the photo.
#include <memory>
#include <optional>
#include <string>

#include "imaging/pixel.h"
#include "tryon/fittings/fitting.h"
#include "tryon/overlay/partial_cover.h"

class FITTING_REAL : public FITTING {
public:
    // Contracts "image_non_void", "identifier_ok".
    static std::shared_ptr<FITTING_REAL> make(std::shared_ptr<EXT_PORTRAIT> photo);

    bool within_range(int i) const override { return i < 0; }
    EXT_PORTRAIT& portrait_with_glasses() const { return *photo_; }
    const std::shared_ptr<EXT_PORTRAIT>& portrait_without_glasses() const { return bg_layer(); }
    const std::shared_ptr<EXT_PORTRAIT>& portrait_with_glasses4() const { return small_photo_; }

    // The configured portrait height of the photo record.
    int target_height() const { return photo_->target_height(); }
    // The height the photo is brought to for a portrait of b rows.
    static int target_height_for(int target_height, int b);
    // Whether a photo of hg rows is scaled towards t rows in the large view,
    // and by what.
    static std::optional<double> large_view_factor(int t, int hg);

    void switch_to_small_background(bool b) override { is_small_portrait_ = b; }
    bool is_small_portrait() const { return is_small_portrait_; }
    // The argument is ignored. Contracts "analyse_condition", "merged_image_exists".
    void analyse_and_merge(bool keep_original_lens) override;
    IMAGE merged_image() override { return merged_image_; }

    // The photo shows the customer's own glasses: there is no lens of a
    // frame that the page could tint, so choosing the photo leaves the
    // lens controls (the absorption slider) as they are.
    bool is_lens_visible() const override { return false; }

    std::string subtitle() const override;
    IMAGE raw_image() override { return nullptr; }
    IMAGE zoom_image() override { return image(); }
    IMAGE variants_image() override { return nullptr; }
    int ref_point_x() const override;
    int ref_point_y() const override;
    void move_to(int, int) override {}
    bool is_original() const override { return true; }
    void paint_composite() override;
    // Takes the cover's pixels off the photo when a cover is held.
    void restore_bg() override;

    // ---- lens colour
    const PIXEL& new_lens_pix() const { return new_lens_pix_; }
    void set_new_lens_color(const PIXEL& p) { new_lens_pix_ = p; }
    // An overlay over the photo; none unless set.
    const std::shared_ptr<PARTIAL_COVER>& cover() const { return cover_; }
    void set_cover(std::shared_ptr<PARTIAL_COVER> cover) { cover_ = std::move(cover); }

    std::shared_ptr<FITTING> copy() const override;
    // The try-on itself: one comparison photo in several slots is one try-on.
    std::shared_ptr<FITTING> clone_nocover() override { return shared_from_this(); }
    void delete_images() override;

protected:
    FITTING_REAL(const FITTING_REAL&) = default;

private:
    FITTING_REAL() = default;
    // The first small merge's copy, made from the photo's source.
    void make_small_copy(int t);

    std::shared_ptr<EXT_PORTRAIT> photo_;
    PIXEL new_lens_pix_;
    std::shared_ptr<PARTIAL_COVER> cover_;
    bool is_small_portrait_ = false;
    std::shared_ptr<EXT_PORTRAIT> small_photo_;
    IMAGE merged_image_;
};
