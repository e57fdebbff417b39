#pragma once
// The processable image: the vocabulary shared by every image the program
// analyses, edits or paints (the portrait, the frame photographs, their
// thumbnails, the intro picture, the logos, the reflection texture).
//
// It fixes the coordinate convention (row first, row 0 at the top), pixel
// access, neighbour reads that never leave the picture (everything outside
// reads as white with alpha 0), the grey-threshold foreground test, the
// excluded colour, the 8-bit alpha plane kept beside the picture, creation
// from image-file bytes or raw RGB bytes, copies, saving, window statistics
// and the geometric transforms. Heirs hold the pixels; at run time every
// processable image is an IMAGE_IN_FOX (or its icon kind).
//
// Raw RGB bytes ("RGB string"): 3 bytes a pixel (red, green, blue), rows from
// the top, no padding; the exchange form between images, kernels and coders.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/image_abstract.h"
#include "imaging/image_help.h"
#include "imaging/pixel.h"
#include "imaging/pixel_kernels.h"

class IMAGE_PROCESSABLE : public virtual IMAGE_ABSTRACT {
public:
    ~IMAGE_PROCESSABLE() override = default;

    // ---- constants
    static constexpr int max_byte = 255;
    static constexpr int lower_row = 0;
    static constexpr int lower_column = 0;
    static constexpr int lower = 0;
    static constexpr char white_byte = '\xff';
    static constexpr char transparent_byte = '\0';
    static constexpr double two_pi = 6.283185307179587;
    // (255, 255, 255) with alpha 0: every position outside the picture.
    static PIXEL white() { return PIXEL(255, 255, 255); }
    // (0, 0, 0) with alpha 0: the excluded colour that means "none".
    static PIXEL black() { return PIXEL(); }

    // ---- state
    bool has_error_occurred() const { return has_error_occurred_; }
    void set_error(bool b) { has_error_occurred_ = b; }
    bool is_garbage_collection_off() const { return is_garbage_collection_off_; }
    // Virtual: an image that wraps another one hands the flag on to it.
    virtual void set_garbage_collection_off(bool b) { is_garbage_collection_off_ = b; }
    bool is_negative() const { return is_negative_; }
    void set_negative(bool b) { is_negative_ = b; }
    int upper() const { return upper_; }
    int upper_column() const { return upper_column_; }
    int upper_row() const { return upper_row_; }
    int bg_threshold() const { return bg_threshold_; }
    // Virtual, like set_excluded_pix: an image that wraps another one hands
    // the value on, so that the wrapped image's kernels test against it.
    virtual void set_bg_threshold(int t);
    const PIXEL& excluded_pix() const { return excluded_pix_; }
    virtual void set_excluded_pix(const PIXEL& p) { excluded_pix_ = p; }
    // Heirs may narrow when a colour counts as excluded.
    virtual bool is_excluded_pix_set() const { return !(excluded_pix_ == black()); }

    // ---- creation (each but the default leaves a loaded image)

    // Loads image-file bytes (JPEG, PNG or BMP, told by their signature).
    // Answers false, keeping the previous picture, when the bytes carry a
    // supported signature but cannot be decoded.
    [[nodiscard]] bool make(const std::string& image_file_bytes);
    // Loads the whole file; false when it cannot be read or decoded.
    [[nodiscard]] bool make_from_file(const std::filesystem::path& file);
    // Builds the picture from raw RGB bytes of w x h pixels.
    void make_from_rawdata(const std::string& rgb, int w, int h);
    // A white picture of w x h pixels.
    void make_white(int w, int h);

    // ---- what heirs supply
    // Creation from the heir's internal pixel form.
    virtual void make_direct(const std::string& internal, int w, int h) = 0;
    // A pixel string of the internal form, every pixel (r, g, b).
    virtual std::string new_internal_string(int r, int g, int b, int w, int h) const = 0;
    // Loads image-file bytes as the new content; false (previous content
    // kept) when the bytes cannot be decoded. Contract "format_supported".
    [[nodiscard]] virtual bool set_to_external(const std::string& image_file_bytes) = 0;
    // The picture carries its own alpha channel.
    virtual bool has_alpha() const = 0;
    // The string has the internal layout for w x h pixels.
    virtual bool has_internal_form(const std::string& s, int w, int h) const = 0;
    // The pixel at (r, c), alpha 0.
    virtual PIXEL item(int r, int c) const = 0;
    // Writes the colour of p at (r, c); alpha is not written.
    virtual void put(const PIXEL& p, int r, int c) = 0;
    // The picture as a complete JPEG (1), PNG (2) or BMP (3) file; never with alpha.
    virtual std::string to_string(int format) const = 0;
    // Raw RGB bytes turned into the internal form.
    virtual std::string to_internal(const std::string& rgb, int w, int h) const = 0;
    // All pixels as raw RGB bytes, 3 x width x height.
    virtual std::string pix_string() const = 0;
    // Releases the content (the routine called `delete`).
    virtual void delete_content() = 0;

    // ---- copies and saving

    // A copy of this image of the same kind with every attribute and a
    // picture of its own (loaded losslessly through BMP bytes).
    std::shared_ptr<IMAGE_PROCESSABLE> clone_image() const;
    // The same for a picture that is worked on but never drawn itself (the
    // try-on's working copy of a frame photograph): clone_image here; the
    // toolkit-backed image copies its buffer straight and keeps the copy
    // off the display.
    virtual std::shared_ptr<IMAGE_PROCESSABLE> working_copy() const { return clone_image(); }
    // Takes every attribute of `other` and a lossless copy of its picture.
    void copy_image(const IMAGE_PROCESSABLE& other);
    // Writes to_string(format) into a file: the name is kept when it ends in
    // "." and the format's extension (any case), otherwise "." and the
    // extension in upper case are appended. False when nothing was written.
    bool save(int format, const std::string& file_name) const;
    // The file name that save writes for a name and format.
    std::string save_name(int format, const std::string& file_name) const;

    // ---- size and bounds
    int channels() const { return has_alpha() ? 4 : 3; }
    bool is_within_height(int r) const { return r >= 0 && r < height(); }
    bool is_within_width(int c) const { return c >= 0 && c < width(); }
    bool is_within_image(int r, int c) const { return is_within_height(r) && is_within_width(c); }

    // ---- pixel access
    void put_rgb(int red, int green, int blue, int r, int c);
    // The pixel, or white (alpha 0) outside the picture.
    PIXEL item_openb(int r, int c) const;
    PIXEL item_left(int r, int c) const { return item_openb(r, c - 1); }
    PIXEL item_right(int r, int c) const { return item_openb(r, c + 1); }
    PIXEL item_upper(int r, int c) const { return item_openb(r - 1, c); }
    PIXEL item_lower(int r, int c) const { return item_openb(r + 1, c); }
    PIXEL item_upperleft(int r, int c) const { return item_openb(r - 1, c - 1); }
    PIXEL item_upperright(int r, int c) const { return item_openb(r - 1, c + 1); }
    PIXEL item_lowerleft(int r, int c) const { return item_openb(r + 1, c - 1); }
    PIXEL item_lowerright(int r, int c) const { return item_openb(r + 1, c + 1); }
    // Like item_openb, with the alpha plane's byte as alpha; outside the
    // picture transparent white.
    PIXEL item_openb_with_alpha(int r, int c) const;
    PIXEL item_right_with_alpha(int r, int c) const { return item_openb_with_alpha(r, c + 1); }
    PIXEL item_lower_with_alpha(int r, int c) const { return item_openb_with_alpha(r + 1, c); }
    PIXEL item_lowerright_with_alpha(int r, int c) const { return item_openb_with_alpha(r + 1, c + 1); }

    // ---- alpha plane: width x height bytes in linear-index order, 255 opaque;
    // an empty string means no plane.
    virtual const std::string& alpha() const { return alpha_; }
    virtual void set_alpha(std::string plane) { alpha_ = std::move(plane); }
    bool has_external_alpha() const;
    int alpha_item(int r, int c) const;
    void put_alpha_external(int a, int r, int c);

    // ---- foreground: grey value below the background threshold
    virtual bool is_foreground(const PIXEL& p) const { return p.gray() < bg_threshold_; }

    // ---- window statistics (queries). The h x w window at (r, c) covers
    // rows r - h div 2 .. r + (h - 1) div 2 and columns c - w div 2 ..
    // c + (w - 1) div 2; outside positions read as white; areas are h x w.

    // Mean colour of the window with the centre counted `weight` extra times.
    PIXEL color_mean_nx(int h, int w, int weight, int r, int c) const;
    // Mean colour of the window's pixels with grey below t, alpha their
    // coverage 255 x n div (h x w); grey bg_threshold with alpha 0 when none.
    PIXEL color_mean_nx_alpha(int h, int w, int r, int c, int t) const;
    // The window's pixels row by row.
    std::vector<PIXEL> nx(int h, int w, int r, int c) const;
    static PIXEL color_mean(const std::vector<PIXEL>& list);
    // The element with the least sum of colour distances to all others.
    static PIXEL color_median(const std::vector<PIXEL>& list);
    // The brightest element whose grey is below limit, or white.
    static PIXEL color_max(const std::vector<PIXEL>& list, int limit);
    // The darkest element.
    static PIXEL color_min(const std::vector<PIXEL>& list);

    // ---- geometric transforms (commands: the picture is replaced in place)

    // Keeps the w x h rectangle whose top-left pixel is (row y, column x).
    virtual void crop(int x, int y, int w, int h);
    // Left-right mirror image.
    virtual void mirror();
    // Shifted dx columns right and dy rows down; uncovered pixels white.
    virtual void move(int dx, int dy);
    void scale(double s) { scale_non_conform(s, s); }
    // New size nearest(sx x W) x nearest(sy x H); a size beyond what the
    // decoders accept (codec::size_acceptable) is refused.
    virtual void scale_non_conform(double sx, double sy);
    // The picture centred on a white canvas of w x h (cut or padded evenly,
    // an odd difference on the right or at the bottom); the size is held
    // to what the decoders accept.
    virtual void resize_canvas(int w, int h);
    // Bilinear rotation by angle radians (positive: clockwise on the screen).
    virtual void rotate(double angle);
    // The same, rotating the alpha plane with the picture.
    virtual void rotate_with_alpha(double angle);
    // Reduction by 0 < s < 1 with a coverage alpha plane.
    virtual void reduce_with_alpha(double s);
    // The same, with p's colour counted apart and p's alpha as the least
    // coverage of windows that contain that colour.
    virtual void reduce_with_alpha_and_ex_pix(double s, PIXEL p);

    // ==== neighbourhoods, edges and filters (neighbourhood.cpp) ==========
    // The eight neighbours are read with the open-border accessors, so a
    // position outside the picture is white with alpha 0 (never foreground).
    // The 3 x 3 array order: centre, upper-left, left, lower-left, lower,
    // lower-right, right, upper-right, upper.

    // How many of the eight neighbours are foreground.
    int n8_count(int r, int c) const;
    // How many of the eight neighbours equal p in all four fields.
    int n8_count_like(const PIXEL& p, int r, int c) const;
    // How many pixels of the picture have p's red, green and blue.
    int count_pixels_like(const PIXEL& p) const;
    // Solid pixels of rows r1..r2, columns c1..c2 (at least 2 x 2): fully
    // opaque ones when there is an alpha plane, otherwise foreground pixels
    // with eight foreground neighbours.
    int foreground_count(int r1, int c1, int r2, int c2) const;
    // The centre and its eight neighbours in the array order.
    std::vector<PIXEL> n8(int r, int c) const;
    // The centre followed by the neighbours of its class (foreground or
    // not), in the array order; none when all eight are of its class.
    std::optional<std::vector<PIXEL>> n8_symmborder(int r, int c) const;
    // The largest grey difference between a[centre] and the elements after the first.
    static int homogeneity(const std::vector<PIXEL>& a, int centre);
    // Grey-value edge operators, each in -765..765: left column minus right
    // column, lower row minus upper row, and the halves on either side of the
    // two diagonals (upper-left against lower-right, upper-right against
    // lower-left).
    int prewitt_row(int r, int c) const;
    int prewitt_col(int r, int c) const;
    int diagonal_1(int r, int c) const;
    int diagonal_2(int r, int c) const;
    // The pixel, with positions outside the picture wrapped around (also
    // negative ones, to the far side).
    PIXEL item_torus(int r, int c) const;
    // Pixels with no foreground neighbour and at least five neighbours of
    // exactly colour p take colour p; the scan sees its own changes.
    void majority_filter_on_single_color(const PIXEL& p);
    // Smooths the pixels along the foreground border: a border pixel of the
    // foreground with two or more foreground neighbours takes the darkest of
    // them, a lone or protruding pixel the median of its neighbourhood.
    void composite_filter_on_border();

    // ==== fills and colour edits (fills.cpp) =============================
    // Only red, green and blue are written; the alpha plane is untouched.

    // Every background pixel gets the colour.
    virtual void uniform_background(int red, int green, int blue);
    // The same, sparing the pixels of exactly exception's colour.
    virtual void uniform_background_with_exception(int red, int green, int blue, const PIXEL& exception);
    // Every pixel outside rows r1..r2, columns c1..c2 gets the colour.
    virtual void uniform_complement(int red, int green, int blue, int r1, int c1, int r2, int c2);
    // Columns c1..c2 of row r get the colour of p, as put does pixel by
    // pixel; nothing when c1 > c2. Both ends lie inside the picture.
    virtual void put_run(const PIXEL& p, int r, int c1, int c2);
    // Inverts every pixel and flips is_negative.
    virtual void negative();
    // Inverts every pixel (all) or only the foreground, then flips is_negative.
    void negative_incl(bool all);
    // Inverts up to |n| pixels from (r, c) along the row (to the right for
    // n > 0) or the column (downward for n > 0), stopping at the border.
    void put_line_horizontal(int r, int c, int n);
    void put_line_vertical(int r, int c, int n);
    // Writes the colour of hue h (radians), saturation s and intensity i.
    void put_hsi(double h, double s, double i, int r, int c);
    void put_hsi_rectangle(double h, double s, double i, int r1, int c1, int r2, int c2);
    // Every pixel equal to old_colour in all four fields gets new_colour.
    void replace_color(const PIXEL& old_colour, const PIXEL& new_colour);
    // ======================================================================

protected:
    // Contracts 'is_row_index' and 'is_column_index' with the given tags.
    void require_position(int r, int c, const char* row_tag, const char* column_tag) const;

    IMAGE_PROCESSABLE() = default;
    IMAGE_PROCESSABLE(const IMAGE_PROCESSABLE&) = default;
    IMAGE_PROCESSABLE& operator=(const IMAGE_PROCESSABLE&) = default;

    // Heirs call this after every change of size: upper, upper_row,
    // upper_column from width and height.
    void update_bounds();
    // "parameters_plausible": the bounds match the size.
    void check_invariant() const;

    // A new object of the same kind with every attribute of this one,
    // sharing its content (the first step of clone_image).
    virtual std::shared_ptr<IMAGE_PROCESSABLE> shallow_copy() const = 0;
    // Identity of the content, for the "different_object" check of clones;
    // null when there is none.
    virtual const void* content_identity() const = 0;

    // The pixels as a view the kernels read: the base lends pix_string;
    // heirs that hold a buffer lend it directly. `keep` holds any bytes the
    // view points into.
    virtual PIXEL_VIEW kernel_view(std::string& keep) const;
    // Installs a kernel result: the colours as the new picture, the alpha
    // plane beside it. Heirs may release their previous content here.
    virtual void take_kernel_result(pixel_kernels::KERNEL_RESULT result);

private:
    // The rebuilding step of the transforms: RGB bytes of w x h pixels.
    void rebuild(const std::string& rgb, int w, int h);
    // A reduction by s leaves at least one pixel each way.
    bool reduces_to_a_picture(double s) const;

    bool has_error_occurred_ = false;
    bool is_garbage_collection_off_ = false;
    bool is_negative_ = false;
    int upper_ = 0;
    int upper_column_ = 0;
    int upper_row_ = 0;
    int bg_threshold_ = 0;
    PIXEL excluded_pix_;
    std::string alpha_;
};
