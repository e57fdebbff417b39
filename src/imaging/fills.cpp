// Colour edits of the processable image, in place: the background painted
// one colour (optionally sparing one colour), everything outside a rectangle
// painted, the colours inverted, inverted lines, HSI fills and the
// replacement of one exact colour.
//
// The bodies of IMAGE_PROCESSABLE go pixel by pixel and fix the results.
// The toolkit-backed image runs the three fills and the inversion as pixel
// kernels on its buffer, with the same foreground test (grey below the
// threshold is red + green + blue < 3 × threshold) and so the same pixels.
#include <cstdlib>

#include "imaging/image_in_fox.h"
#include "imaging/image_processable.h"
#include "imaging/pixel_kernels.h"
#include "settings/contract.h"

namespace {

// Callers check with this before triple, whose cast to eight bits would turn 256 into 0 without
// notice.
bool is_colour(int red, int green, int blue) {
    return red >= 0 && red <= IMAGE_PROCESSABLE::max_byte && green >= 0 && green <= IMAGE_PROCESSABLE::max_byte &&
           blue >= 0 && blue <= IMAGE_PROCESSABLE::max_byte;
}

pixel_kernels::RGB_TRIPLE triple(int red, int green, int blue) {
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)};
}

// Gives 1, 0 or -1, the step by which the line methods walk from their start.
int sign(int n) { return (n > 0) - (n < 0); }

}  // namespace

// ---------------------------------------------------------------- fills

void IMAGE_PROCESSABLE::uniform_background(int red, int green, int blue) {
    require(is_colour(red, green, blue), "IMAGE_PROCESSABLE.uniform_background: rgb_values");
    // Each pixel is judged by its own colour just before it may be painted, so pixels painted
    // earlier do not sway later ones.
    for (int i = 0; i < height(); ++i)
        for (int j = 0; j < width(); ++j)
            if (!is_foreground(item(i, j))) put_rgb(red, green, blue, i, j);
}

void IMAGE_PROCESSABLE::uniform_background_with_exception(int red, int green, int blue, const PIXEL& exception) {
    require(is_colour(red, green, blue), "IMAGE_PROCESSABLE.uniform_background_with_exception: rgb_values");
    for (int i = 0; i < height(); ++i) {
        for (int j = 0; j < width(); ++j) {
            const PIXEL p = item(i, j);
            // A background pixel of exactly the spared colour stays; one that differs by a single
            // step in one channel is painted.
            if (!is_foreground(p) && !p.has_same_rgb(exception)) put_rgb(red, green, blue, i, j);
        }
    }
}

void IMAGE_PROCESSABLE::uniform_complement(int red, int green, int blue, int r1, int c1, int r2, int c2) {
    require(is_colour(red, green, blue), "IMAGE_PROCESSABLE.uniform_complement: rgb_values");
    require(c1 <= c2, "IMAGE_PROCESSABLE.uniform_complement: ordered_col_values");
    require(r1 <= r2, "IMAGE_PROCESSABLE.uniform_complement: ordered_row_values");
    // The rectangle's edges belong to it: in a 4 × 4 image, rows 1 to 2 and columns 1 to 2 keep 4
    // pixels and 12 are painted. It may reach past the image, and if it lies wholly outside, the
    // whole image is painted.
    for (int i = 0; i < height(); ++i)
        for (int j = 0; j < width(); ++j)
            if (i < r1 || i > r2 || j < c1 || j > c2) put_rgb(red, green, blue, i, j);
}

void IMAGE_PROCESSABLE::put_run(const PIXEL& p, int r, int c1, int c2) {
    // Both ends are included, so c1 == c2 writes one pixel and c1 > c2 writes none.
    for (int c = c1; c <= c2; ++c) put(p, r, c);
}

// ---------------------------------------------------------------- inversion

void IMAGE_PROCESSABLE::negative() { negative_incl(true); }

void IMAGE_PROCESSABLE::negative_incl(bool all) {
    // Read before the loop, so that the flag flips from its value on entry whatever put does to
    // it.
    const bool was_negative = is_negative();
    for (int i = 0; i < height(); ++i) {
        for (int j = 0; j < width(); ++j) {
            const PIXEL p = item(i, j);
            // The test sees the colour before inversion. With all false a second call need not
            // restore the image: a dark pixel turned light is background by then and stays light.
            if (all || is_foreground(p)) put(p.complement(), i, j);
        }
    }
    set_negative(!was_negative);
}

// ---------------------------------------------------------------- lines and HSI

void IMAGE_PROCESSABLE::put_line_horizontal(int r, int c, int n) {
    require_position(r, c, "IMAGE_PROCESSABLE.put_line_horizontal: is_row_index",
                     "IMAGE_PROCESSABLE.put_line_horizontal: is_column_index");
    const int s = sign(n);
    const int k = std::abs(n);
    // A negative n runs to the left: c = 5, n = -3 inverts columns 5, 4 and 3. The line is cut at
    // the edge, so c = 1, n = -3 inverts columns 1 and 0 only; n = 0 changes nothing.
    for (int i = 0; i < k && is_within_width(c + s * i); ++i) put(item(r, c + s * i).complement(), r, c + s * i);
}

void IMAGE_PROCESSABLE::put_line_vertical(int r, int c, int n) {
    require_position(r, c, "IMAGE_PROCESSABLE.put_line_vertical: is_row_index",
                     "IMAGE_PROCESSABLE.put_line_vertical: is_column_index");
    const int s = sign(n);
    const int k = std::abs(n);
    // Positive n runs down the rows: r = 2, n = 4 in an image 4 rows high inverts rows 2 and 3 and
    // stops.
    for (int i = 0; i < k && is_within_height(r + s * i); ++i) put(item(r + s * i, c).complement(), r + s * i, c);
}

void IMAGE_PROCESSABLE::put_hsi(double h, double s, double i, int r, int c) {
    require_position(r, c, "IMAGE_PROCESSABLE.put_hsi: is_row_index", "IMAGE_PROCESSABLE.put_hsi: is_column_index");
    PIXEL p;
    p.put_hsi(h, s, i);
    put(p, r, c);
}

void IMAGE_PROCESSABLE::put_hsi_rectangle(double h, double s, double i, int r1, int c1, int r2, int c2) {
    // Both comparisons of the corners are strict, so a rectangle of a single row or column is
    // refused, and unlike in uniform_complement it must lie wholly inside the image.
    require(0 <= r1 && r1 < r2 && r2 < height(), "IMAGE_PROCESSABLE.put_hsi_rectangle: row_indeices");
    require(0 <= c1 && c1 < c2 && c2 < width(), "IMAGE_PROCESSABLE.put_hsi_rectangle: column_indices");
    PIXEL p;
    // Converted once, as the whole rectangle gets the same colour; rows 2 to 4 are three rows,
    // both ends included.
    p.put_hsi(h, s, i);
    for (int row = r1; row <= r2; ++row)
        for (int column = c1; column <= c2; ++column) put(p, row, column);
}

// ---------------------------------------------------------------- replacement

void IMAGE_PROCESSABLE::replace_color(const PIXEL& old_colour, const PIXEL& new_colour) {
    // Two calls cannot swap colours A and B: after A becomes B, the second call turns the old and
    // the new B alike into A. A swap needs a third colour in between.
    for (int i = 0; i < height(); ++i)
        for (int j = 0; j < width(); ++j)
            if (item(i, j) == old_colour) put(new_colour, i, j);
}

// ---------------------------------------------------------------- kernels of the toolkit-backed image

void IMAGE_IN_FOX::uniform_background(int red, int green, int blue) {
    require(is_colour(red, green, blue), "IMAGE_IN_FOX.uniform_background: rgb_values");
    // Comes after the contract, so a bad colour is refused even for an empty image, which has no
    // pixels for the kernel.
    if (pixel_count() == 0) return;
    // With a threshold of 200, a pixel of 200, 200, 199 sums to 599, below 600, and is kept; 200,
    // 200, 200 is painted.
    pixel_kernels::uniform_background_fill(buffer_view(), triple(red, green, blue), bg_threshold());
    // The kernel writes straight into the buffer, past put, so the image has to be told of the
    // change afterwards.
    changed_in_place();
}

void IMAGE_IN_FOX::uniform_background_with_exception(int red, int green, int blue, const PIXEL& exception) {
    require(is_colour(red, green, blue), "IMAGE_IN_FOX.uniform_background_with_exception: rgb_values");
    if (pixel_count() == 0) return;
    pixel_kernels::uniform_background_fill_except(buffer_view(), triple(red, green, blue), bg_threshold(),
                                                  triple(exception.red(), exception.green(), exception.blue()));
    changed_in_place();
}

void IMAGE_IN_FOX::uniform_complement(int red, int green, int blue, int r1, int c1, int r2, int c2) {
    require(is_colour(red, green, blue), "IMAGE_IN_FOX.uniform_complement: rgb_values");
    require(c1 <= c2, "IMAGE_IN_FOX.uniform_complement: ordered_col_values");
    require(r1 <= r2, "IMAGE_IN_FOX.uniform_complement: ordered_row_values");
    if (pixel_count() == 0) return;
    // The corners go to the kernel unclipped; only their order has been checked.
    pixel_kernels::fill_outside_rectangle(buffer_view(), triple(red, green, blue), r1, c1, r2, c2);
    changed_in_place();
}

void IMAGE_IN_FOX::put_run(const PIXEL& p, int r, int c1, int c2) {
    // Stands before the index checks, so an empty run is accepted even with a row or column
    // outside the image.
    if (c1 > c2) return;
    require(r >= 0 && r < height_, "IMAGE_IN_FOX.put_run: is_row_index");
    // With c1 <= c2 known, checking the left end against 0 and the right end against the width
    // covers the whole run.
    require(c1 >= 0 && c2 < width_, "IMAGE_IN_FOX.put_run: is_column_index");
    pixel_kernels::fill_row_run(buffer_view(), r, c1, c2, triple(p.red(), p.green(), p.blue()));
    // Without this mark the new pixels would be in the buffer with no sign that the picture must
    // be rendered again.
    needs_render_ = true;
}

void IMAGE_IN_FOX::negative() {
    const bool was_negative = is_negative();
    // No early return here, unlike in the fills: the flag below has to flip for an empty image
    // too, as it does in negative_incl.
    if (pixel_count() > 0) {
        pixel_kernels::invert_rgb(buffer_view());
        changed_in_place();
    }
    set_negative(!was_negative);
}
