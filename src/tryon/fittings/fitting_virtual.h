#pragma once
// The virtual try-on: a catalogue frame laid onto the customer's portrait.
//
// The merge (analyse_and_merge) works on a working copy of the frame record,
// so the list record's pictures and its own analysis image stay untouched:
// it prepares the copy's frame analysis image from the stored values, keeps
// or refills the lenses, brings the picture to the portrait's real size
// (enlarge-then-reduce or reduce, with an alpha plane), turns it by the eye
// line and paints it with a new cover into the portrait's analysis image.
// The reference point rides along every transform: the frame's symmetry axis
// at a fifth of the eye distance below its upper edge, so that move_to with
// the eyes' centre puts the bridge between the eyes.
//
// Painting happens in place: the merged picture is the portrait's analysis
// image itself, and every try-on merged onto one portrait paints into that
// one image. restore_bg puts back the portrait pixels under the frame, byte
// for byte, whatever was merged, moved, re-tinted or reflected before.
//
// The lens operations re-tint, change the absorption of and reflect into
// the painted lenses in place; a new merge paints everything afresh. A
// frame's own lens of a gradient tint keeps its lens colour, by which these
// find its pixels, and shows its tint row by row as photographed; the
// absorption and a reflection keep that shading, a chosen tint fills it. The
// tint laid in place and the reflection are remembered with the painted
// frame: painting it again without a merge (a move, paint_composite after
// restore_bg) lays both in again, so the lenses show what was last chosen.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "colour/color.h"
#include "imaging/pixel.h"
#include "tryon/analysis/frame_measures.h"
#include "tryon/analysis/proc_glasses.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/fittings/fitting.h"
#include "tryon/overlay/partial_cover.h"
#include "tryon/records/ext_glasses.h"

class FITTING_VIRTUAL : public FITTING {
public:
    // Added to the inverted lens grey for the absorption of a lens colour.
    static constexpr int lens_alpha_offset = 35;
    // Eye-line tilts up to this (radians) are not turned.
    static constexpr double min_rotation = 0.017;

    // Contracts "image_non_void", "identifier_ok".
    static std::shared_ptr<FITTING_VIRTUAL> make(std::shared_ptr<EXT_GLASSES> frame);

    bool within_range(int i) const override { return i > 0; }
    EXT_GLASSES& ext_glasses() const { return *frame_; }
    const std::shared_ptr<EXT_GLASSES>& frame() const { return frame_; }
    const std::shared_ptr<EXT_PORTRAIT>& ext_portrait() const { return bg_layer(); }

    // ---- the merge
    // The frame-to-portrait factor: the two real-size scales (pixels per
    // millimetre) when the frame has one, else 0.9 of the portrait width over
    // the frame width held to 2.0 at most; 0.5 when the result is not above 0.
    static double frame_to_portrait_factor(double frame_scale, double portrait_scale, int portrait_width,
                                           int frame_width);
    // A frame whose stored values lack what the merge needs has them
    // measured on its photograph first, once per try-on object; when that
    // finds no frame the merge paints nothing (is_photo_unusable). A merge
    // that paints nothing of a photograph that shows a frame (cut at a
    // threshold the threshold keys moved past its rim, or stored so) leaves
    // no cover and refuses nothing (is_cut_to_nothing): the next merge may
    // paint it again.
    void analyse_and_merge(bool keep_original_lens) override;
    bool is_photo_unusable() const override {
        return photo_ == PHOTO::unusable || photo_ == PHOTO::at_odds_with_catalogue;
    }
    bool is_photo_at_odds_with_catalogue() const override { return photo_ == PHOTO::at_odds_with_catalogue; }
    bool is_cut_to_nothing() const override { return cut_to_nothing_; }
    double scale() const { return scale_; }
    bool has_error_occurred() const { return has_error_occurred_; }
    void set_error(bool b) { has_error_occurred_ = b; }
    const std::shared_ptr<PARTIAL_COVER>& cover() const { return cover_; }
    void set_cover(std::shared_ptr<PARTIAL_COVER> cover) { cover_ = std::move(cover); }

    // ---- painting in place
    // The portrait's analysis image.
    IMAGE merged_image() override;
    // Restores the old portrait and drops the cover when another portrait is given.
    void set_background(std::shared_ptr<EXT_PORTRAIT> portrait) override;
    bool is_original() const override;
    void paint_composite() override;
    void restore_bg() override;
    // Puts the frame's reference point at (column x, row y); nothing before a merge.
    void move_to(int x, int y) override;
    int ref_point_x() const override;
    int ref_point_y() const override;

    // ---- pictures and texts
    IMAGE raw_image() override { return frame_->raw_image(); }
    IMAGE zoom_image() override { return raw_image(); }
    IMAGE variants_image() override { return frame_->variants_image(); }
    // Collection short name (else the maker's), a blank and the lens width;
    // cut to 24 characters and "..." when longer.
    std::string subtitle() const override;

    // ---- hits
    void inc_history() override { frame_->inc_history(); }
    void store_history() override { frame_->store_history(); }

    // ---- copies
    std::shared_ptr<FITTING> copy() const override;
    // The same records, no cover.
    std::shared_ptr<FITTING> clone_nocover() override;

    // ---- lens tint, absorption and reflection
    bool is_lens_color_exchange_possible() const override { return true; }
    // Through the base: the frame shows a lens of its own.
    bool is_lens_visible() const override { return was_original_lens_visible(); }
    bool was_original_lens_visible() const { return frame_->is_there_lens_pixel(); }
    // The lens colour the painted frame shows now is not white.
    bool is_active_lens_visible() const;
    // Its grey is below 250.
    bool is_lens_confirmed() const;
    const COLOR& active_lens_pix() const { return active_lens_pix_; }
    const PIXEL& new_lens_pix() const { return new_lens_pix_; }
    // The frame's stored lens colour (white when none is stored).
    PIXEL original_lens_pix() const { return frame_->lens_pixel(); }
    int original_lens_alpha() const override { return lens_alpha_from(original_lens_pix()); }
    // The grey of the stored lens colour in the picture the merge works on
    // (the negative of a photograph on a dark background), to be compared
    // with the frame's lower threshold.
    int original_lens_grey_as_analysed() const;
    int lens_alpha() const { return lens_alpha_from(active_lens_pix_.pixel()); }
    // min(255 − grey + 35, 240).
    static int lens_alpha_from(const PIXEL& p);
    // The shown lens colour becomes the frame's stored one.
    void reset_lens_pixel();
    // All four channels, the alpha being the absorption.
    void set_new_lens_color(const PIXEL& p) { new_lens_pix_ = p; }
    // The grey a merge with a new lens gives the background: the lens grey
    // + 2, at most 255.
    static int lens_background_grey(const PIXEL& new_lens) { return std::min(new_lens.gray() + 2, 255); }
    // The factor a reflection texture of texture_width pixels is enlarged by
    // under a frame painted fg_width × scale pixels wide: none while it
    // covers half of that width.
    static std::optional<double> texture_enlargement(int fg_width, double scale, int texture_width);
    // Contract "is_valid_alpha": 0..255.
    void set_lens_alpha(int a);
    // Re-tints the painted lens pixels with new_lens_pix over the saved
    // portrait pixels. Contract "is_not_original".
    void exchange_lens_color();
    // Paints the texture into the painted lenses; a texture narrower than
    // half the painted frame is enlarged as a copy, the texture given is
    // never changed. Contracts "is_not_original", "lens_is_visible".
    void replace_lens_color_by(const IMAGE_PROCESSABLE& texture);
    // The colour chosen on the page that the painted lenses show (its alpha
    // the absorption): laid in place, or filled in by the last merge; none
    // while they show the frame's own lens.
    std::optional<PIXEL> chosen_lens_pix() const;
    // A reflection lies in the painted lenses.
    bool is_reflection_shown() const { return reflection_ != nullptr; }

protected:
    FITTING_VIRTUAL(const FITTING_VIRTUAL&) = default;

private:
    FITTING_VIRTUAL() = default;

    // ---- the steps of the merge, in their order
    // Whether the frame's photograph can be laid on a face; missing stored
    // values are measured on the first call.
    bool has_usable_photo();
    // The working copy's frame analysis in the polarity it is worked on;
    // null when its photograph cannot be decoded. The photograph is decoded
    // for the first merge only (decoded_photo_).
    std::shared_ptr<PROC_GLASSES> working_analysis(EXT_GLASSES& work);
    // The frame's real size in its photograph, pixels per millimetre: the
    // stored values' scale (from the lens height where the product states
    // one); for a lens box the try-on measured itself, the mean of the
    // scales from its width and its height where the product states both,
    // so that a side measured wrong (a lens that fades into its lower rim
    // shortens the height) errs by half as much.
    double frame_scale(const PROC_GLASSES& glasses) const;
    // The frame-to-portrait factor (scale) and the reference point: the
    // stored symmetry axis, a fifth of the eye distance below the stored
    // upper edge, so that move_to with the eyes' centre puts the bridge
    // between the eyes.
    void place_reference_point(PROC_GLASSES& glasses, const PROC_PORTRAIT& portrait, const B_ZUSATZINFO& stored);
    // The frame's own lens (clear, or its stored colour) on a cleaned background.
    void keep_own_lens(PROC_GLASSES& glasses);
    // For an own lens of a gradient tint (lens_shading_): the shading's
    // first and last row at the symmetry axis become reference points 2 and
    // 3, which the transforms carry along.
    void mark_shading_axis(PROC_GLASSES& glasses) const;
    // After painting: the own lens's pixels show the shading, each by its
    // place along the line between those two points (the lens turns with
    // the eye line); nothing for an even tint.
    void shade_own_lens(const PROC_GLASSES& glasses);
    // Both lenses filled with the chosen colour, which alone is lens after.
    void fill_lenses_with_new_colour(PROC_GLASSES& glasses);
    // The lens pixels must lie below the threshold to be kept as lens by
    // the reduction: for a lens lighter than the threshold, the background
    // takes the lens grey + 2 (lens_background_grey) and the threshold rises
    // to it.
    static void keep_lens_below_threshold(PROC_GLASSES& glasses, const PIXEL& lens);
    // Scaled to the portrait's real size, with the alpha plane.
    void bring_to_portrait_size(PROC_GLASSES& glasses);
    // Turned with an eye line tilted more than min_rotation.
    static void turn_with_eye_line(PROC_GLASSES& glasses, const PROC_PORTRAIT& portrait);
    // A new cover paints the frame, as a positive, into the portrait; false
    // (no cover, nothing painted) when the prepared picture shows no frame.
    bool paint_onto(const std::shared_ptr<PROC_PORTRAIT>& portrait, const std::shared_ptr<PROC_GLASSES>& glasses);
    // The photograph cannot be read or shows no frame: nothing is painted,
    // now or later.
    void refuse_photo();
    // What the last merge left goes: the lenses show the frame as merged
    // (no tint in place, no reflection), and no cut to nothing is told.
    void forget_last_merge();
    // Lays the tint and the reflection in again after the frame was painted afresh.
    void lay_in_lens_look();

    // Whether the frame's photograph was checked for the values the merge
    // needs: usable with its stored values, or with values the try-on
    // measured on it where they were missing.
    enum class PHOTO { unchecked, usable, measured, unusable, at_odds_with_catalogue };

    std::shared_ptr<EXT_GLASSES> frame_;
    PHOTO photo_ = PHOTO::unchecked;
    COLOR active_lens_pix_;
    double scale_ = 0.0;
    bool has_error_occurred_ = false;
    // All zero, alpha included.
    PIXEL new_lens_pix_;
    std::shared_ptr<PARTIAL_COVER> cover_;
    // The last merge onto this portrait painted nothing of a photograph
    // that shows a frame.
    bool cut_to_nothing_ = false;
    // What the painted lenses show beyond the merge: the colour the last
    // merge filled them with, the tint laid in place since, and the
    // reflection (the texture as painted and its sideways shift).
    std::optional<PIXEL> merged_lens_pix_;
    std::optional<PIXEL> tint_in_place_;
    std::shared_ptr<IMAGE_PROCESSABLE> reflection_;
    std::int64_t reflection_shift_ = 0;
    // The frame's photograph as the first merge decoded it and evened out
    // its backdrop (kept off the display, never changed), and the bytes it
    // was decoded from: a later merge works on a copy of its pixels while
    // the record keeps those bytes, instead of decoding them again.
    std::shared_ptr<const IMAGE_PROCESSABLE> decoded_photo_;
    B_MODELL::BYTES decoded_from_;
    // The same photograph with its backdrop evened out but every colour's
    // distance from it as photographed (a frame that stands out by its
    // colour moves a tinted lens's greys too): a gradient tint is shown
    // from this.
    std::shared_ptr<const IMAGE_PROCESSABLE> photographed_;
    // The lens areas the repaint found on that photograph, and the tint of
    // a gradient-tinted lens row by row as photographed there, with what
    // the areas were found for when it was read.
    frame_analysis::LENS_AREAS lens_areas_;
    frame_analysis::LENS_SHADING lens_shading_;
    std::optional<frame_analysis::LENS_AREAS::FOUND_FOR> shading_found_for_;
};
