#pragma once
// The cover that keeps only what it paints: the foreground pixels whose
// alpha is above 0, each with its column and row in foreground coordinates,
// the background pixel saved under each at the current offset, and the
// semi-transparent border pixels that painting softens against the
// background. Placing, moving and restoring cost time in proportion to the
// number of foreground pixels, never to the size of the background.
//
// Index i names one foreground pixel throughout: foreground()[i], x()[i],
// y()[i] and saved()[i] belong together; the border arrays have their own
// index. A foreground pixel (x, y) lands at (row y + dy, column x + dx) of
// the merged image; every read or write there is skipped when that position
// lies outside the merged image.
//
// Usual order of use: construct on the portrait, set_foreground_source (the
// prepared frame image with its alpha plane), set_scale, set_by_foreground_
// source, set_hotspot, paint, then move_to on every drag; restore takes the
// frame off. The lens pixels of a painted cover can be re-tinted
// (paint_replace_color) and given a reflection (paint_inserted_image).
//
// The foreground source is shared, not copied; it is read again for its
// excluded colour (for a frame image its lens colour) and its width.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "imaging/image_processable.h"
#include "tryon/overlay/cover.h"
#include "tryon/overlay/minimal_standard_random.h"

class PARTIAL_COVER : public COVER {
public:
    // Contract "bg_not_void". An empty foreground, no source, no border, scale 0.
    explicit PARTIAL_COVER(std::shared_ptr<IMAGE_PROCESSABLE> background);

    // ---- placement (partial_cover.cpp)

    // Remembers the source and its size; builds nothing yet. Contract "fg_non_void".
    void set_foreground_source(std::shared_ptr<IMAGE_PROCESSABLE> source);
    // The factor the caller scaled the foreground by.
    void set_scale(double s) { scale_ = s; }
    // Builds foreground, coordinates and border from the source's pixels
    // with alpha above 0 (row by row), then `set`. A pixel is a border pixel
    // when its alpha is below 255 and it differs from the source's excluded
    // colour in one of the four channels. Contracts "foreground_source_exists",
    // "alpha_computed", "fg_is_positive_image".
    void set_by_foreground_source();
    // Replaces the foreground: restores what is painted, takes the arrays,
    // saves under the new foreground and measures the range. Nothing is
    // painted; offset and hotspot stay. Contract "valid_fg" (fg, px and py
    // of one length); the border arrays are checked where they are used.
    void set(std::vector<PIXEL> fg, std::vector<int> px, std::vector<int> py, std::vector<int> bx,
             std::vector<int> by);
    // The offsets that keep every foreground pixel inside the background;
    // an empty foreground gives -(w - 1)..w - 1 by -(h - 1)..h - 1.
    void measure_extension();

    void restore() override;
    // Contract "is_original".
    void save() override;

    // ---- painting (overlay_painting.cpp)

    // Composites the foreground over the background, softens the border and
    // resets the lens colour to the source's excluded colour. Contracts
    // "is_original", "border_def", "scale_set"; afterwards the cover is
    // original exactly when the foreground is empty.
    void paint() override;
    // Replaces each border pixel by the mean of its n x n window (centre
    // weight 2n, n = 1 % of the foreground width, at least 2), all means read
    // before any is written. Contracts "border_def", "scale_set".
    void smoothen_border();
    // Gives the lens pixels (foreground pixels of the source's excluded
    // colour) the colour p over the saved background, with p's alpha; earlier
    // tints and reflections do not add up. Contracts "is_not_original",
    // "foreground_source_exists".
    void paint_replace_color(const PIXEL& p);
    // Lets the texture shine through the lens pixels, tinted with the current
    // lens colour, shifted sideways by the next number of the cover's own
    // pseudo-random sequence; right of half the scaled source width the
    // texture is read at half size. Contracts "is_not_original",
    // "inserted_image_exists" (a texture with pixels), "foreground_source_exists",
    // "scale_set".
    void paint_inserted_image(const IMAGE_PROCESSABLE& texture);
    // The same, shifted by `shift` and without moving the sequence on: a
    // reflection painted before is painted again exactly as it was.
    void paint_inserted_image_at(const IMAGE_PROCESSABLE& texture, std::int64_t shift);
    // How many foreground pixels equal p in all four channels.
    int count_fgpixels_like(const PIXEL& p) const;
    // The colours the lens pixels show in place of the source's lens
    // colour, one per foreground pixel (those of other pixels unused): a
    // lens kept as photographed whose tint changes across it. A shade takes
    // the alpha of whatever paints the lens in the lens colour (the lens
    // pixel's own, a re-tint in that colour from the absorption slider, the
    // tint under a reflection); a tint of another colour fills the lens
    // pixels evenly as before. A painted cover shows them at once. A new
    // foreground (set) drops them. Contracts "one_per_pixel" (empty, or as
    // many as the foreground has pixels), "foreground_source_exists" (for
    // shades).
    void paint_lens_shades(std::vector<PIXEL> shades);
    bool has_lens_shades() const { return !lens_shades_.empty(); }

    // ---- queries
    bool is_foreground_source_set() const { return foreground_source_ != nullptr; }
    bool has_foreground_source_alpha() const;
    bool is_scale_set() const { return scale_ > 0; }
    bool is_border_set() const;

    const std::shared_ptr<IMAGE_PROCESSABLE>& foreground_source() const { return foreground_source_; }
    int fg_width() const { return fg_width_; }
    int fg_height() const { return fg_height_; }
    double scale() const { return scale_; }
    const std::vector<PIXEL>& foreground() const { return foreground_; }
    const std::vector<int>& x() const { return x_; }
    const std::vector<int>& y() const { return y_; }
    const std::optional<std::vector<int>>& xborder() const { return xborder_; }
    const std::optional<std::vector<int>>& yborder() const { return yborder_; }
    const std::vector<PIXEL>& saved() const { return saved_; }
    const PIXEL& last_replacement_pixel() const { return last_replacement_pixel_; }
    // The number the next reflection is shifted by.
    std::int64_t reflection_offset() const { return reflection_sequence_.item(); }

private:
    // The merged-image position of foreground pixel i, when inside.
    bool lands_inside(std::size_t i, int& r, int& c) const;
    // The source's excluded colour (the lens colour of a frame image).
    const PIXEL& source_lens() const;
    // What lens pixel i shows where the lens is painted in the tint: its
    // shade with the tint's alpha where the tint is the source's lens colour
    // and shades are set, else the tint.
    PIXEL lens_look(std::size_t i, const PIXEL& tint) const;

    MINIMAL_STANDARD_RANDOM reflection_sequence_;
    std::shared_ptr<IMAGE_PROCESSABLE> foreground_source_;
    int fg_width_ = 0;
    int fg_height_ = 0;
    double scale_ = 0;
    std::vector<PIXEL> foreground_;
    std::vector<int> x_;
    std::vector<int> y_;
    std::optional<std::vector<int>> xborder_;
    std::optional<std::vector<int>> yborder_;
    std::vector<PIXEL> saved_;
    std::vector<PIXEL> lens_shades_;
    PIXEL last_replacement_pixel_;
};
