#pragma once
// The analysis image of one catalogue frame photograph: the frame picture
// with the grey thresholds that tell frame from background, the frame's
// measures in pixels (symmetry axis, edges, lens box), the lens colour and
// the frame's real-size scale. The values come from the frame record (its
// stored analysis values); the transforms of the image with reference
// points keep the pixel measures in step with the pixels.
//
// Pixel classes, with g the grey of a pixel and t the lower threshold:
//   frame       g < t, and not of the lens colour when one is shown;
//   maybe glass the complement of frame;
//   glass       of the lens colour when one is shown, else g >= t;
//   background  g >= t.
// The lens colour is the image's excluded colour; white means none is shown.
//
// Creation has two steps like every image with reference points: construct,
// then make_with_ext_info with a record that offers FRAME_ANALYSIS_STORE.
#include <utility>

#include "imaging/pixel_kernels.h"
#include "imaging/proc_image.h"
#include "tryon/records/frame_analysis_store.h"

class PROC_GLASSES : public PROC_IMAGE {
public:
    PROC_GLASSES() = default;
    ~PROC_GLASSES() override = default;

    // ---- creation
    // Wraps the record's full image and loads the stored thresholds,
    // polarity, measures and lens colour. Contracts "ext_info_exist" (the
    // record offers the stored values) and "pairing_ok". A stored grey level
    // outside 0..255 or a measure outside the picture is outside data: it
    // counts as unset and sets has_error_occurred.
    void make_with_ext_info(EXT_IMAGE& record) override;
    // An analysis image of its own picture made from image-file bytes, with
    // no record and no lens colour; false when the bytes cannot be decoded.
    [[nodiscard]] bool make_special(const std::string& image_file_bytes, const IMAGE_PROCESSABLE& prototype);
    // Attaches the record and loads the model's thumbnail into the image
    // held; thresholds and measures are not loaded. False (nothing loaded)
    // when the record has no thumbnail or it cannot be decoded. Contracts
    // "ext_glasses_exist", "image_exists".
    [[nodiscard]] bool make_with_bildchen(EXT_IMAGE& record);
    // Works on the record's archive photograph from now on (shared). False,
    // and the image kept, when it has another size than the present one.
    // Contract "ext_glasses_exist".
    bool use_archive();
    // The record as the store of analysis values; null without one.
    FRAME_ANALYSIS_STORE* ext_glasses() const;

    // ---- thresholds
    int background_lower_threshold() const { return bg_threshold(); }
    int background_med_threshold() const { return background_med_threshold_; }
    int background_upper_threshold() const { return background_upper_threshold_; }
    // Contract "is_color".
    void set_background_lower_threshold(int t);
    void set_bg_threshold(int t) override { set_background_lower_threshold(t); }
    // Contract "is_color_type".
    void set_background_upper_threshold(int t);
    // The lower threshold moved by delta, held to 1..255, and stored: the
    // threshold keys reach only thresholds that a record stores as set, so
    // that the one painted is the one read again.
    void change_background_lower_threshold(int delta);
    // Sets the lower threshold and hands the three grey levels to the record.
    void update_background_lower_threshold(int t);

    // Contract "is_color_type" for the three.
    void set_background_med_threshold(int t);
    void update_background_med_threshold(int t);
    void update_background_upper_threshold(int t);

    // ---- background
    // Paints every background pixel (and, when a frame box is known, every
    // pixel outside the box widened by 2) in the colour; the lens colour is
    // spared. Contracts "background_analyzed", "is_rgb".
    void clean_background(int red, int green, int blue, double extension);
    // The background becomes flat grey exactly at the lower threshold.
    void threshold_background(double extension);
    void black_background(double extension) { clean_background(0, 0, 0, extension); }
    // Nothing at a lower threshold of 255 (nothing would be background).
    void white_background(double extension);
    void uniform_background_with_lens(int red, int green, int blue, const PIXEL& kept) {
        uniform_background_with_exception(red, green, blue, kept);
    }
    // After the background is made flat grey at the lower threshold: the
    // specks of grain on the frame's side of it (groups of at most three
    // pixels that touch nothing else of the frame: a faint lens or a grainy
    // backdrop near the threshold) take that grey too, the lens colour
    // spared, so that no faint dot is laid on the face.
    void clear_grain_specks();

    // ---- polarity
    // A picture with a dark background is worked on as its negative: its
    // stored thresholds are those of the negative. Inverting the picture
    // inverts the lens colour with it, so that the lens pixels stay
    // recognised in either polarity.
    void negative() override;
    // The colour as this picture shows it now: its complement while the
    // picture is a negative (see inverted_lens_colour); as it is otherwise.
    PIXEL in_present_polarity(const PIXEL& colour) const;
    // The lens colour as the photograph shows it, whatever the polarity now.
    PIXEL shown_lens_pixel() const { return in_present_polarity(lens_pixel()); }
    // The complement of a lens colour with its alpha. White, which means "no
    // lens", stays white; the complement of black would read as "no lens"
    // and becomes (254, 254, 254).
    static PIXEL inverted_lens_colour(const PIXEL& colour);

    // ---- pixel classes
    const PIXEL& lens_pixel() const { return excluded_pix(); }
    // Sets the lens colour and stores it in the record. Black, which the
    // record reads back as "none", sets no lens colour (white). Contracts
    // "ext_glasses_exist", "synchronized_with_eg".
    void set_lens_pixel(const PIXEL& colour);
    bool is_lens_visible() const;
    bool is_excluded_pix_set() const override { return is_lens_visible(); }
    virtual bool is_frame(const PIXEL& p) const;
    bool is_foreground(const PIXEL& p) const override { return is_frame(p); }
    bool is_maybe_glass(const PIXEL& p) const { return !is_frame(p); }
    virtual bool is_glass(const PIXEL& p) const;
    virtual bool is_background(const PIXEL& p) const;

    // ---- measures
    int symmetry_axis() const { return symmetry_axis_; }
    int upper_edge() const { return upper_edge_; }
    int lower_edge() const { return lower_edge_; }
    int left_edge() const { return left_edge_; }
    int right_edge() const { return right_edge_; }
    int scheibenbreite_in_pixel() const { return scheibenbreite_in_pixel_; }
    int scheibenhoehe_in_pixel() const { return scheibenhoehe_in_pixel_; }
    int local_thickness() const { return local_thickness_; }
    int standard_deepness() const { return standard_deepness_; }
    int frame_count() const { return frame_count_; }
    const std::pair<int, int>& base_point() const { return base_point_; }

    // Contracts "within_image".
    void set_symmetry(int x);
    void set_upper_edge(int y);
    void set_scheibenbreite_in_pixel(int w);
    void set_scheibenhoehe_in_pixel(int h);

    // Load the stored values again; one outside the picture counts as unset
    // (0) and sets has_error_occurred.
    void reset_pixel_measures();
    // Contract "synchronized_with_eg".
    void reset_lens_pixel();

    // ---- real-size scale
    // Contract "ext_image_exist".
    double scheibenhoehe_in_mm() const;
    double scheibenbreite_in_mm() const;
    int reference_length_in_pixel() const override { return scheibenhoehe_in_pixel_; }
    double reference_length_in_mm() const override { return scheibenhoehe_in_mm(); }
    // Pixels per millimetre from the lens height, else from the lens width;
    // 0 when neither is known.
    double scale_in_pixels_per_mm() const override;

    // ---- keeping the measures in step (run by the transforms)
    void shift_hotspots(int dx, int dy) override { shift_pixel_measures(dx, dy); }
    void scale_hotspots(double sx, double sy) override { scale_pixel_measures(sx, sy); }
    void shift_pixel_measures(int dx, int dy);
    // Contract "is_scale".
    void scale_pixel_measures(double sx, double sy);

    // ---- symmetry axis and edges from the pixels (frame_edges.cpp). n is
    // the rim thickness in pixels from which the run lengths and bands follow.
    // The symmetry axis, then the upper and the lower edge.
    void compute_geometry(int n);
    // The middle between the left and the right edge; stored in the record.
    void compute_symmetry(int n);
    // Contract "background_analyzed".
    void compute_left_edge(int n);
    void compute_right_edge(int n);
    // Contracts "background_analyzed", "symmetry_analyzed". The upper edge is
    // stored in the record; the lower edge stays here.
    void compute_upper_edge(int n);
    void compute_lower_edge(int n);
    // The topmost (bottom-most) row of the column where t - 1 frame pixels
    // run downward (upward); height - 1 (0) when there is none. Contracts
    // "background_analyzed", "symmetry_analyzed", "column_interior".
    int upper_point(int t, int column) const;
    int lower_point(int t, int column) const;
    // Every row of first..last within the picture holds a frame pixel in
    // columns 0..symmetry_axis. Contracts "symmetry_known", "arguments_ordered".
    bool are_pixels_in_rows(int first, int last) const;
    // Contracts "within_image".
    void set_left_edge(int x);
    void set_right_edge(int x);
    void set_lower_edge(int y);
    // Contract "is_pixel_number".
    void set_frame_count(int count);
    bool is_symmetry_analyzed() const { return symmetry_axis_ > 0; }
    bool is_background_analyzed() const { return background_lower_threshold() > 0; }
    bool is_geometry_analyzed() const { return upper_edge_ > 0 && symmetry_axis_ > 0; }

    // ---- lens box and vertical scale from the pixels (lens_box.cpp)
    // The box of the left lens, walking from (height div 2, width div 4) to
    // the rims; has_error_occurred when that point is no glass. Stored in
    // the record when plausible.
    void compute_box_measures(int n);
    // The same from a lens centre found otherwise (a frame off the
    // picture's middle). Contract "is_within_image".
    void compute_box_measures_at(int n, int row, int column);
    // The same from the stretch first..last of a row whose ends the lens's
    // rims bound (first - 1 and last + 1 are rim pixels): the sides are
    // followed along the rims from there, so that nothing seen through the
    // lens (a nose pad's arm) stops a walk before the rim and a rim a pixel
    // thin does not let one through; the walks up and down start at the
    // stretch's glass pixel nearest its middle and stop at the first pixel
    // that is no glass. has_error_occurred when the stretch holds no glass
    // or that column meets no rim above or below. Contract "is_within_image"
    // (the stretch and its rim pixels within the picture, in order).
    void compute_box_measures_between(int row, int first, int last);
    // The outer boundary column (row) of the lens opening from a glass pixel
    // in direction s along the row (column); 0 when no rim is found.
    // Contracts "start_is_within_image", "start_pixel_is_glass",
    // "stepsign_is_1_or_m1", "result_within_image".
    int side_x_of_glass(int row, int column, int s, int n) const;
    int side_y_of_glass(int row, int column, int s, int n) const;
    // The outermost boundary column (row) between lens and rim on side s,
    // followed row by row (column by column) in direction t.
    int x_on_curve(int row, int column, int s, int t) const;
    int y_on_curve(int row, int column, int s, int t) const;
    // How many of the eight neighbours are no glass. Contracts
    // "is_row_index", "is_column_index", "result_in_0_8".
    int n8_count_nonglass(int row, int column) const;
    bool is_scheibenbreite_ok() const { return scheibenbreite_in_pixel_ > 0 && scheibenbreite_in_pixel_ < width() - 1; }
    bool is_scheibenhoehe_ok() const { return scheibenhoehe_in_pixel_ > 0 && scheibenhoehe_in_pixel_ < height() - 1; }
    // The lens height from the tallest lens column of the left lens, with
    // the base point at its bottom. Contract "background_analyzed".
    void compute_noisy_scale_vertical(int n);
    // (row, column). Contract "is_coord".
    void set_base_point(std::pair<int, int> point);

    // ---- lens location and fill (lens_fill.cpp)
    // Finds both lenses and paints them in the colour, which becomes the
    // lens colour. A lens whose fill ran away takes the other lens's
    // mirror image; has_error_occurred tells of fills that ran away in both
    // lenses. The picture is cleared for the fill first (clear_for_new_lens).
    void locate_and_color_lens(const PIXEL& new_lens);
    // The later steps know lens pixels by their exact colour alone, so only
    // the filled pixels may carry it: a frame's own lens becomes background
    // (grey at the lower threshold), which the fill then finds as the lens
    // opening, and every other pixel of the new colour (a black background
    // turned negative holds the complement of a black tint) moves one step
    // of blue off it, which no eye sees.
    void clear_for_new_lens(const PIXEL& new_lens);
    void put_new_lens_all_sectors_method2(const PIXEL& new_lens);
    // A row of a lens as the fill painted it, with the pixels it held before.
    struct LENS_RUN {
        int row = 0, first = 0, last = 0;
        std::vector<PIXEL> before;
    };
    // One lens from the seed point (row, column); the seed row's bound
    // towards the bridge is the inner rim as seen from the symmetry axis.
    // The rows painted are added to painted when it is given.
    void put_new_lens_method2(const PIXEL& new_lens, int row, int column, std::vector<LENS_RUN>* painted = nullptr);
    // The first column from (row, column) in direction step that is frame
    // with at least deepness frame neighbours; contracts "unit_step",
    // "deepness_defined".
    int next_frame_col(int deepness, int row, int column, int step) const;
    // The same for maybe-glass pixels.
    int next_glass_col(int deepness, int row, int column, int step) const;
    // Contracts "is_row_index", "is_column_index"; ensures "result_in_0_8".
    int n8_count_maybe_glass(int row, int column) const;
    // The column within distance of column whose grey is closest to the
    // lower threshold (the inner edge of the rim).
    int colpos_of_min_intdiff(int row, int column, int distance) const;

protected:
    PROC_GLASSES(const PROC_GLASSES&) = default;
    PROC_GLASSES& operator=(const PROC_GLASSES&) = default;
    std::shared_ptr<IMAGE_PROCESSABLE> shallow_copy() const override;

    // Hands the three grey levels to the record when there is one.
    void store_gray() const;
    void set_lens_colour(const PIXEL& p) { set_excluded_pix(p); }
    // The pixel has the red, green and blue of the lens colour.
    bool is_lens_coloured(const PIXEL& p) const { return p.has_same_rgb(lens_pixel()); }

private:
    // A colour as the pixel kernels take it.
    static pixel_kernels::RGB_TRIPLE kernel_colour(const PIXEL& p);
    // The walk shared by next_frame_col and next_glass_col: the first
    // column from column on whose pixel is a hit (is_hit(row, c)).
    template <typename HIT_TEST>
    int next_col(int row, int column, int step, HIT_TEST is_hit) const;
    // One lens row's bounds (step 3 of a pass).
    std::pair<int, int> row_bounds(int deepness, int row, int pl, int pr, int sl, int sr) const;
    void paint_row(const PIXEL& colour, int row, int c1, int c2);
    bool is_same_side_of_axis(int a, int b) const;
    // A frame is symmetric about its axis: the rows of a lens whose fill
    // ran away (its rim fades into the backdrop somewhere) are undone, and
    // the whole lens's rows, mirrored about the axis, are painted where
    // they meet no frame.
    void complete_from_mirror(const PIXEL& new_lens, const std::vector<LENS_RUN>& whole,
                              const std::vector<LENS_RUN>& ran_away);
    // k frame pixels from (row, column) on in the direction (dr, dc), those
    // beyond the border not required; k <= 1 is the pixel itself.
    bool is_frame_run(int row, int column, int k, int dr, int dc) const;
    // The largest of n, ceil(n/2), ..., 1 at which the upper (lower) rim is
    // seen in the upper (lower) half of the picture in the column.
    int rim_thickness(int n, bool upper, int column) const;
    // Frame neighbours of any position, those outside the picture read white.
    int n8_count_open(int row, int column) const;
    // Boundary following shared by x_on_curve and y_on_curve.
    int on_curve(int row, int column, int s, int t, bool along_rows, int limit) const;
    // The walk shared by side_x_of_glass and side_y_of_glass.
    int side_of_glass(int row, int column, int s, int n, bool along_row) const;
    // The side of the lens opening on side s from the rim met at `from` (a
    // column of the row, or a row of the column): the outermost boundary
    // followed along the rim both ways, at least `least`; a curve that ran
    // off to the border or beyond twice the walk's start (row, column) takes
    // the other curve's point.
    int side_along_rim(int row, int column, int from, int least, int s, bool along_row) const;
    void check_box_measures(const char* routine) const;
    // The box from the boundary columns x1, x2 and rows y1, y2 of the lens
    // opening, stored in the record when plausible.
    void take_box_measures(int x1, int x2, int y1, int y2);
    // The column of the left lens in which the rim thickness is searched.
    int thickness_column() const;

    std::pair<int, int> base_point_{0, 0};
    int frame_count_ = 0;
    int scheibenbreite_in_pixel_ = 0;
    int background_med_threshold_ = 0;
    int background_upper_threshold_ = 0;
    int symmetry_axis_ = 0;
    int upper_edge_ = 0;
    int lower_edge_ = 0;
    int right_edge_ = 0;
    int left_edge_ = 0;
    int local_thickness_ = 0;
    int standard_deepness_ = 0;
    int scheibenhoehe_in_pixel_ = 0;
};
