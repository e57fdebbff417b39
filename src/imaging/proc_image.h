#pragma once
// The image with reference points: a processable image that holds no pixels
// of its own. It wraps another processable image (at run time a toolkit-
// backed one) and forwards every pixel operation to it, and around it keeps
// what the try-on analyses need besides the pixels:
//   - reference points that follow every geometric transform of the picture
//     (the eye centres of a portrait, the anchor point of a frame);
//   - the record the picture belongs to;
//   - whether the picture's background is darker than its foreground, and
//     whether the pixels are at present its colour negative;
//   - the picture's scale in pixels per millimetre from a reference length;
//   - a copy of the wrapped image's header (size, bit count, alpha flag,
//     bounds), refreshed after every operation that can change it.
// The portrait and frame analyses derive from it and redefine its hooks.
//
// Creation has two steps, so that the heirs' hooks take part: construct the
// object, then give it its wrapped image with make_with_ext_info or
// make_special. No other operation may be used before.
//
// Ownership: the wrapped image is shared (a record and its processed image
// hold one image object, and a change through either is seen by both). The
// record is not owned: the record owns its processed image and detaches it
// when it goes away. The reference-point arrays are shared with whoever set
// them, who reads the moved points from them after a transform.
//
// One background threshold and one excluded colour: setting either here
// hands it to the wrapped image at once, because the wrapped image's kernels
// (the background fills, the reductions) test against their own.
#include <memory>
#include <string>

#include "imaging/image_processable.h"
#include "imaging/reference_points.h"

class EXT_IMAGE;

class PROC_IMAGE : public IMAGE_PROCESSABLE {
public:
    PROC_IMAGE() = default;
    ~PROC_IMAGE() override = default;

    // ---- creation (the second step)

    // Wraps the record's full image itself (not a copy) and remembers the
    // record. Postcondition "pairing_ok".
    virtual void make_with_ext_info(EXT_IMAGE& record);
    // Wraps a new image of the prototype's kind loaded with the image-file
    // bytes; false when the bytes cannot be decoded (the new image is then
    // wrapped all the same, empty). The prototype is not changed.
    [[nodiscard]] bool make_special(const std::string& image_file_bytes, const IMAGE_PROCESSABLE& prototype);

    // ---- the wrapped image and the record
    const std::shared_ptr<IMAGE_PROCESSABLE>& image() const { return image_; }
    // Only stores the reference; set_header_info brings the header up to date.
    void set_image(std::shared_ptr<IMAGE_PROCESSABLE> image) { image_ = std::move(image); }
    EXT_IMAGE* ext_image() const { return ext_image_; }
    void set_ext_image(EXT_IMAGE* record) { ext_image_ = record; }
    // Copies the header from the wrapped image, turns a threshold of 0 into
    // 255 and hands the threshold to the wrapped image. Contract "image_exists".
    virtual void set_header_info();

    // ---- reference points
    const std::shared_ptr<HOTSPOT_ARRAY>& hotspots_x() const { return hotspots_x_; }
    const std::shared_ptr<HOTSPOT_ARRAY>& hotspots_y() const { return hotspots_y_; }
    // Stores the arrays themselves, not copies.
    void set_hotspots(std::shared_ptr<HOTSPOT_ARRAY> xs, std::shared_ptr<HOTSPOT_ARRAY> ys);
    // Both arrays present with the same index range.
    bool exist_hotspots() const;

    // The point hooks, run by the transforms after the header refresh (so
    // they see the new size); each does nothing without reference points.
    // A point goes to (clamp(x − dx, width − 1), clamp(y − dy, height − 1)).
    virtual void shift_hotspots(int dx, int dy);
    // A point goes to (clamp(rounded(sx x), width − 1), clamp(rounded(sy y), height − 1)).
    virtual void scale_hotspots(double sx, double sy);
    // A point turns with a w × h picture rotated by angle onto the present canvas.
    virtual void rotate_hotspots(int w, int h, double angle);
    // A point goes to column width − x − 1.
    virtual void mirror_hotspots();

    // ---- polarity and scale
    bool is_bg_darker_than_fg() const { return is_bg_darker_than_fg_; }
    void set_bg_darker_than_fg(bool b) { is_bg_darker_than_fg_ = b; }
    // Inverts the picture when its polarity differs from the one its
    // background asks for: a picture with a dark background is worked on as
    // its negative, whose background is bright like every other's.
    void bring_into_polarity();
    virtual int reference_length_in_pixel() const { return 4; }
    // Contract "ext_image_exist".
    virtual double reference_length_in_mm() const;
    // reference_length_in_pixel / reference_length_in_mm, or 0 when the
    // length in millimetres is not positive.
    virtual double scale_in_pixels_per_mm() const;

    // ---- threshold, excluded colour and flags, shared with the wrapped image
    void set_bg_threshold(int t) override;
    void set_excluded_pix(const PIXEL& p) override;
    void set_garbage_collection_off(bool b) override;

    // ---- the header copy
    int width() const override { return width_; }
    int height() const override { return height_; }
    int bitcount() const override { return bitcount_; }
    bool has_alpha() const override { return has_alpha_; }

    // ---- forwarded to the wrapped image (rows and columns checked against
    // this object's header)
    PIXEL item(int r, int c) const override;
    void put(const PIXEL& p, int r, int c) override;
    const std::string& alpha() const override;
    void set_alpha(std::string plane) override;
    std::string pix_string() const override;
    bool has_internal_form(const std::string& s, int w, int h) const override;
    std::string new_internal_string(int r, int g, int b, int w, int h) const override;
    std::string to_internal(const std::string& rgb, int w, int h) const override;
    std::string to_string(int format) const override;
    void make_direct(const std::string& internal, int w, int h) override;
    // The reference points stay where they are.
    [[nodiscard]] bool set_to_external(const std::string& image_file_bytes) override;
    void to_printer() override;
    // Releases the wrapped image (and so, when it is shared with a record,
    // the record's image) and forgets it; nothing when there is none.
    void delete_content() override;

    // Inverts the wrapped image and flips is_negative.
    void negative() override;
    // Spares the excluded colour when one is set.
    void uniform_background(int red, int green, int blue) override;
    void uniform_background_with_exception(int red, int green, int blue, const PIXEL& exception) override;
    void uniform_complement(int red, int green, int blue, int r1, int c1, int r2, int c2) override;
    // Ends checked against this object's header, then forwarded.
    void put_run(const PIXEL& p, int r, int c1, int c2) override;

    // ---- the pixels in place, for routines that read or write the picture
    // pixel by pixel without a call per pixel
    // The wrapped image's own buffer (four bytes a pixel, rows without a
    // gap); no data when the wrapped image keeps no toolkit buffer of this
    // picture's size (item and put then serve). Valid until the picture is
    // next replaced, cropped or scaled.
    PIXEL_VIEW buffer_view() const;
    // The same for writing: the picture is rendered again when it is next
    // drawn, as after put.
    MUTABLE_PIXEL_VIEW writable_buffer_view();

    // Takes every attribute of other, with a copy of its wrapped image and
    // of its reference points of its own; the record stays shared.
    void copy_image(const PROC_IMAGE& other);

    // ---- geometric transforms: the wrapped image transforms its picture,
    // the header is refreshed, the reference points follow.
    void crop(int x, int y, int w, int h) override;
    void move(int dx, int dy) override;
    void mirror() override;
    // The points keep their values (they are not re-centred).
    void resize_canvas(int w, int h) override;
    void scale_non_conform(double sx, double sy) override;
    void rotate(double angle) override;
    // Works on the picture whose background is bright: a picture with a dark
    // background is inverted first when it is not yet negative (and a
    // negative one with a bright background turned back).
    void rotate_with_alpha(double angle) override;
    // The same polarity rule; spares the excluded colour when one is set.
    void reduce_with_alpha(double s) override;
    void reduce_with_alpha_and_ex_pix(double s, PIXEL p) override;

protected:
    PROC_IMAGE(const PROC_IMAGE&) = default;
    PROC_IMAGE& operator=(const PROC_IMAGE&) = default;

    // A copy with every attribute, its own copy of the wrapped image and of
    // the reference points, and the same record. Heirs give their own, made
    // of a copy of themselves and take_own_copies.
    std::shared_ptr<IMAGE_PROCESSABLE> shallow_copy() const override;
    // The wrapped image while it holds a picture: a clone of an image whose
    // picture could not be loaded has nothing to copy beyond its own empty
    // wrapped image.
    const void* content_identity() const override {
        return image_ && image_->pixel_count() > 0 ? image_.get() : nullptr;
    }
    // Replaces the shared wrapped image and reference-point arrays of a
    // fresh copy by copies of its own.
    void take_own_copies();

private:
    const std::shared_ptr<IMAGE_PROCESSABLE>& wrapped(const char* where) const;
    // The common path of the two reductions.
    void reduce(double s, const PIXEL* excluded, const char* routine);
    void ensure_polarity_and_alpha(const char* polarity_dark, const char* polarity_bright, const char* alpha) const;
    // "head_matches_image" and "scale_is_valid".
    void check_proc_invariant() const;

    std::shared_ptr<IMAGE_PROCESSABLE> image_;
    EXT_IMAGE* ext_image_ = nullptr;
    std::shared_ptr<HOTSPOT_ARRAY> hotspots_x_;
    std::shared_ptr<HOTSPOT_ARRAY> hotspots_y_;
    bool is_bg_darker_than_fg_ = false;
    bool has_alpha_ = false;
    int bitcount_ = 0;
    int height_ = 0;
    int width_ = 0;
};
