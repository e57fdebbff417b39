#pragma once
// A try-on: a foreground record laid onto the customer's portrait record,
// giving the merged picture the try-on page draws. The foreground is a
// catalogue frame (FITTING_VIRTUAL) or a second photo of the customer
// wearing real glasses (FITTING_REAL); the background is always the
// customer's portrait.
//
// Identity. A try-on's id is its foreground record's id: positive for frames,
// negative for portraits, so a virtual and a comparison-photo try-on never
// meet. Try-ons are equal when their ids are, whatever object or background.
//
// Ownership. The try-on refers to its foreground and background records (it
// does not copy them at creation); `copy` is the whole-object copy that owns
// a copy of the foreground, `clone_nocover` the shallow copy a try-on page
// slot merges on its own.
//
// Creation: the heirs' `make`, which construct the object and then run
// make_with_explicit_id (so that the heir's within_range decides).
#include <memory>
#include <string>

#include "imaging/ext_image.h"
#include "imaging/image_processable.h"
#include "tryon/records/ext_portrait.h"

class FITTING : public std::enable_shared_from_this<FITTING> {
public:
    using IMAGE = std::shared_ptr<IMAGE_PROCESSABLE>;

    // Longest subtitle before it is cut.
    static constexpr int max_length_subtitle = 24;
    // Largest enlargement of a photo with glasses.
    static constexpr double max_magnification = 1.4;

    virtual ~FITTING() = default;

    // ---- layers and identity
    const std::shared_ptr<EXT_IMAGE>& fg_layer() const { return fg_layer_; }
    const std::shared_ptr<EXT_PORTRAIT>& bg_layer() const { return bg_layer_; }
    int id() const { return id_; }
    // Contract "identifier_ok".
    void set_id(int i);
    // Whether i has the sign of this kind's ids.
    virtual bool within_range(int i) const = 0;
    // Same id. Contract "other_exists" for a null pointer is the caller's:
    // the reference cannot be void.
    bool is_equal(const FITTING& other) const { return id_ == other.id_; }

    // ---- flags the pages keep here
    bool is_marked_for_removal() const { return is_marked_for_removal_; }
    bool is_zoom_shown() const { return is_zoom_shown_; }
    bool is_color_variant_shown() const { return is_color_variant_shown_; }
    bool is_with_optics() const { return is_with_optics_; }
    void set_marked_for_removal(bool b) { is_marked_for_removal_ = b; }
    void set_zoom_shown(bool b) { is_zoom_shown_ = b; }
    void set_color_variant_shown(bool b) { is_color_variant_shown_ = b; }
    void set_is_with_optics(bool b) { is_with_optics_ = b; }

    // ---- pictures
    virtual IMAGE merged_image() = 0;
    // The foreground as loaded, and its thumbnail.
    IMAGE image() { return fg_layer_->server_image(); }
    IMAGE preview() { return fg_layer_->preview(); }
    virtual IMAGE raw_image() = 0;
    virtual IMAGE zoom_image() = 0;
    virtual IMAGE variants_image() = 0;
    // A new text of at most max_length_subtitle (+ 3) characters.
    virtual std::string subtitle() const = 0;

    // ---- lens questions asked through the base
    virtual bool is_lens_color_exchange_possible() const { return false; }
    // Whether the foreground shows a visible lens of its own.
    virtual bool is_lens_visible() const { return true; }
    virtual int original_lens_alpha() const { return 0; }

    // ---- merging and painting
    bool is_analyze_condition_satisfied() const { return fg_layer_ && bg_layer_; }
    // Ensures "ref_equal".
    virtual void set_background(std::shared_ptr<EXT_PORTRAIT> portrait);
    virtual void switch_to_small_background(bool) {}
    // Contract "analyse_condition"; ensures "merged_image_exists".
    virtual void analyse_and_merge(bool keep_original_lens) = 0;
    // The foreground's photograph cannot be laid on a face: the merge
    // painted nothing and the portrait is as it was.
    virtual bool is_photo_unusable() const { return false; }
    // It is unusable because what was measured on it disagrees with the
    // sizes its catalogue row states: it would sit on the face at a size it
    // does not have.
    virtual bool is_photo_at_odds_with_catalogue() const { return false; }
    // The last merge painted nothing of a photograph that shows a frame: the
    // frame's lower threshold cuts all of it away (a threshold the threshold
    // keys can move).
    virtual bool is_cut_to_nothing() const { return false; }
    virtual bool is_original() const = 0;
    // Contract "is_original".
    virtual void paint_composite() = 0;
    // Contract "background_exists".
    virtual void restore_bg() = 0;
    virtual void move_to(int x, int y) = 0;
    // Contract "background_exists".
    virtual int ref_point_x() const = 0;
    virtual int ref_point_y() const = 0;

    // ---- hits of the foreground
    virtual void store_history() {}
    virtual void inc_history() {}

    // ---- copies and release
    // The whole-object copy: equal by id, sharing background and cover, with
    // a copy of the foreground record of its own.
    virtual std::shared_ptr<FITTING> copy() const = 0;
    // The copy a try-on page slot merges (see the heirs).
    virtual std::shared_ptr<FITTING> clone_nocover() = 0;
    // Frees the foreground record's images ("delete").
    virtual void delete_images() { fg_layer_->delete_images(); }

protected:
    FITTING() = default;
    FITTING(const FITTING&) = default;
    FITTING& operator=(const FITTING&) = default;

    // The creation step shared by both kinds. Contracts "image_non_void",
    // "identifier_ok".
    void make_with_explicit_id(std::shared_ptr<EXT_IMAGE> record, int i);
    void set_fg_layer(std::shared_ptr<EXT_IMAGE> record) { fg_layer_ = std::move(record); }
    // Contract "background_exists".
    void require_background(const char* where_and_tag) const;
    // text cut to max_length_subtitle characters (not bytes), with the
    // ellipsis appended when it was cut and one is wanted. Ensures
    // "bounded_length".
    static std::string bounded_subtitle(std::string text, bool with_ellipsis, const char* where_and_tag);

private:
    std::shared_ptr<EXT_IMAGE> fg_layer_;
    std::shared_ptr<EXT_PORTRAIT> bg_layer_;
    int id_ = 0;
    bool is_marked_for_removal_ = false;
    bool is_zoom_shown_ = false;
    bool is_color_variant_shown_ = false;
    bool is_with_optics_ = false;
};
