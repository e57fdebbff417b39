#pragma once
// Buffer-level pixel routines behind the toolkit-backed image: pixel access
// and rectangle copies, bilinear rotation with an alpha plane, reduction with
// a coverage alpha plane (optionally with one colour counted apart), in-place
// fills and inversion, and a byte-block comparison. They know nothing of
// image objects: they read and write pixel views and hand their results back
// by value.
//
// The transforms and fills read and write only the first three bytes (red,
// green, blue) of a pixel; the fourth byte of a four-byte pixel is never read
// or changed. The copies move whole pixels.
// A pixel is dark for a threshold t (0..255) when red + green + blue < 3 × t,
// the image's foreground test.
//
// The rotate and reduce kernels split their work by rows over several
// threads; the result does not depend on the number of threads. `threads`
// 0 means one per core (small pictures run on the calling thread).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "imaging/pixel_view.h"

namespace pixel_kernels {

struct RGB_TRIPLE {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const RGB_TRIPLE&, const RGB_TRIPLE&) = default;
};

// A block of bytes that is allocated but not filled. The kernels write every
// byte of their results themselves, each worker thread the rows it computes:
// no thread clears a whole result first, and the memory of each row is first
// touched by the thread that computes it.
class RESULT_BYTES {
public:
    RESULT_BYTES() = default;
    // count bytes whose values are not set.
    explicit RESULT_BYTES(std::size_t count);

    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
    void clear();

    std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.get()), size_}; }
    std::string to_string() const { return std::string(view()); }
    friend bool operator==(const RESULT_BYTES& a, const RESULT_BYTES& b) { return a.view() == b.view(); }
    friend bool operator==(const RESULT_BYTES& a, std::string_view b) { return a.view() == b; }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
};

// The result of a rotation or reduction: its size, its colours as red, green,
// blue bytes (3 × width × height, rows from the top, no gap) and, for the
// kernels that compute one, its alpha plane (width × height bytes, 255
// opaque); the alpha plane is empty for `rotate_bilinear`. A reduction whose
// factor truncates a side to 0 gives that size and empty planes.
struct KERNEL_RESULT {
    int width = 0;
    int height = 0;
    RESULT_BYTES rgb;
    RESULT_BYTES alpha;
};

// --- pixel access and copies --------------------------------------------
// The caller keeps row and column inside the view.
inline RGB_TRIPLE get_rgb_triple(const PIXEL_VIEW& view, int row, int column) {
    const std::uint8_t* p = view.pixel(row, column);
    return {p[0], p[1], p[2]};
}

inline void put_rgb_triple(const MUTABLE_PIXEL_VIEW& view, int row, int column, RGB_TRIPLE colour) {
    std::uint8_t* p = view.pixel(row, column);
    p[0] = colour.red;
    p[1] = colour.green;
    p[2] = colour.blue;
}

// Copies the rows × columns rectangle whose top-left pixel is
// (first_row, first_column) of source to (target_row, target_column) of
// target, whole pixels (all channels). Both views have the same channels and
// hold the rectangle.
void copy_pixel_rectangle(const PIXEL_VIEW& source, int first_row, int first_column, int rows,
                          int columns, const MUTABLE_PIXEL_VIEW& target, int target_row,
                          int target_column);

// The rectangle's bytes (all channels), rows from the top, no gap.
std::string subimage_to_string(const PIXEL_VIEW& source, int first_row, int first_column, int rows,
                               int columns);

// The red, green and blue bytes of a four-byte picture, rows from the top.
std::string rgba_buffer_to_rgb_string(const PIXEL_VIEW& source);

// True when the two blocks of count bytes are equal.
bool same_bytes(const void* first, const void* second, std::size_t count);

// --- rotation -----------------------------------------------------------
// Bilinear rotation by angle radians (positive turns clockwise on the
// screen) about the picture's centre. The result is
// min(trunc(|cos| W + |sin| H) + 1, max(W, H)) wide and
// min(trunc(|cos| H + |sin| W) + 1, max(W, H)) high; result pixels whose
// source lies on the outermost rows or columns or outside stay white.
KERNEL_RESULT rotate_bilinear(const PIXEL_VIEW& source, double angle, unsigned threads = 0);

// The same, rotating the alpha plane (width × height bytes) with the
// picture; pixels left white get alpha 0.
KERNEL_RESULT rotate_bilinear_with_alpha(const PIXEL_VIEW& source, std::string_view alpha,
                                         double angle, unsigned threads = 0);

// --- reduction with coverage alpha ----------------------------------------
// Reduces by the factor s (0 < s ≤ 1) to trunc(W s) × trunc(H s) pixels.
// Each result pixel takes the mean colour of the dark pixels of a
// trunc(1/s)-square window, (t, t, t) when there is none, and an alpha
// plane that says how much of its window is dark. Result pixels whose
// source lies on the outermost rows or columns stay white and transparent.
KERNEL_RESULT reduce_with_coverage(const PIXEL_VIEW& source, int threshold, double s,
                                   unsigned threads = 0);

// The same, with dark pixels of exactly the excluded colour counted apart: a
// window wholly of that colour gets alpha minimum_alpha, a window mixing it
// with other dark pixels at least minimum_alpha.
KERNEL_RESULT reduce_with_coverage_excluding(const PIXEL_VIEW& source, int threshold, double s,
                                             RGB_TRIPLE excluded, int minimum_alpha,
                                             unsigned threads = 0);

// --- in place -------------------------------------------------------------
// Every pixel that is not dark gets the colour.
void uniform_background_fill(const MUTABLE_PIXEL_VIEW& view, RGB_TRIPLE colour, int threshold);

// The same, sparing the pixels of exactly the excluded colour.
void uniform_background_fill_except(const MUTABLE_PIXEL_VIEW& view, RGB_TRIPLE colour,
                                    int threshold, RGB_TRIPLE excluded);

// Every pixel outside the rectangle (bounds included in it) gets the colour.
void fill_outside_rectangle(const MUTABLE_PIXEL_VIEW& view, RGB_TRIPLE colour, int first_row,
                            int first_column, int last_row, int last_column);

// Columns first_column..last_column of the row get the colour; nothing when
// first_column > last_column. The caller keeps the run inside the view.
void fill_row_run(const MUTABLE_PIXEL_VIEW& view, int row, int first_column, int last_column, RGB_TRIPLE colour);

// Red, green and blue each become 255 − value.
void invert_rgb(const MUTABLE_PIXEL_VIEW& view);

// Exact colours replaced in one pass: every pixel of exactly the colour
// first.from gets first.to, every other pixel of exactly second.from gets
// second.to (what the first wrote is not looked at again). A replacement of
// a colour by itself changes nothing.
struct COLOUR_REPLACEMENT {
    RGB_TRIPLE from;
    RGB_TRIPLE to;
};
void replace_colours(const MUTABLE_PIXEL_VIEW& view, COLOUR_REPLACEMENT first, COLOUR_REPLACEMENT second);

// Every group of at most `most` dark pixels that touch one another (as
// eight neighbours do) and no other dark pixel gets the colour: specks of a
// camera's grain that crossed the threshold, which a reduction would lay
// on a face as faint dots. A group that holds a pixel of exactly the spared
// colour stays as it is.
void clear_small_dark_groups(const MUTABLE_PIXEL_VIEW& view, RGB_TRIPLE colour, int threshold, int most,
                             std::optional<RGB_TRIPLE> spared = std::nullopt);

// The kernels take the fastest code the processor can run (AVX-512, AVX2 or
// portable code; all give the same bytes). Tests can hold them to a slower
// path to compare the paths.
enum class CODE_PATH { fastest, at_most_avx2, portable };
void use_code_path(CODE_PATH path);

}  // namespace pixel_kernels
