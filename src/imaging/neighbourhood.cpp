// The processable image's look at one pixel and its eight neighbours:
// neighbour counts, the 3 × 3 neighbourhood as an array, grey-value edge
// operators, wrap-around access, and the two filters that clean an image of
// few colours along its foreground borders.
//
// Every neighbour is read with the open-border accessors, so a position
// outside the picture is white with alpha 0: never foreground, grey 255.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "imaging/image_processable.h"
#include "settings/contract.h"

namespace {

// The eight neighbours in the fixed order of the 3 × 3 array: counter-
// clockwise on the screen, starting at the upper left.
std::array<PIXEL, 8> neighbours(const IMAGE_PROCESSABLE& image, int r, int c) {
    return {image.item_upperleft(r, c),  image.item_left(r, c),  image.item_lowerleft(r, c),  image.item_lower(r, c),
            image.item_lowerright(r, c), image.item_right(r, c), image.item_upperright(r, c), image.item_upper(r, c)};
}

// The remainder that stays in 0..n − 1 for negative values too.
int wrapped(int i, int n) {
    const int m = i % n;
    return m < 0 ? m + n : m;
}

}  // namespace

void IMAGE_PROCESSABLE::require_position(int r, int c, const char* row_tag, const char* column_tag) const {
    require(is_within_height(r), row_tag);
    require(is_within_width(c), column_tag);
}

// ---------------------------------------------------------------- counts

int IMAGE_PROCESSABLE::n8_count(int r, int c) const {
    require_position(r, c, "IMAGE_PROCESSABLE.n8_count: is_row_index", "IMAGE_PROCESSABLE.n8_count: is_column_index");
    int n = 0;
    for (const PIXEL& p : neighbours(*this, r, c)) n += is_foreground(p) ? 1 : 0;
    return n;
}

int IMAGE_PROCESSABLE::n8_count_like(const PIXEL& p, int r, int c) const {
    require_position(r, c, "IMAGE_PROCESSABLE.n8_count_like: is_row_index",
                     "IMAGE_PROCESSABLE.n8_count_like: is_column_index");
    int n = 0;
    for (const PIXEL& q : neighbours(*this, r, c)) n += q == p ? 1 : 0;
    return n;
}

int IMAGE_PROCESSABLE::count_pixels_like(const PIXEL& p) const {
    int n = 0;
    for (int i = 0; i < height(); ++i)
        for (int j = 0; j < width(); ++j) n += item(i, j).has_same_rgb(p) ? 1 : 0;
    return n;
}

int IMAGE_PROCESSABLE::foreground_count(int r1, int c1, int r2, int c2) const {
    require(lower_column <= c1 && c1 < c2 && c2 <= upper_column(),
            "IMAGE_PROCESSABLE.foreground_count: is_column_interval");
    require(lower_row <= r1 && r1 < r2 && r2 <= upper_row(), "IMAGE_PROCESSABLE.foreground_count: is_row_interval");
    const bool with_alpha = has_external_alpha();
    int n = 0;
    for (int i = r1; i <= r2; ++i) {
        for (int j = c1; j <= c2; ++j) {
            const bool solid =
                with_alpha ? alpha_item(i, j) == max_byte : is_foreground(item(i, j)) && n8_count(i, j) == 8;
            n += solid ? 1 : 0;
        }
    }
    return n;
}

// ---------------------------------------------------------------- neighbourhood arrays

std::vector<PIXEL> IMAGE_PROCESSABLE::n8(int r, int c) const {
    require_position(r, c, "IMAGE_PROCESSABLE.n8: is_row_index", "IMAGE_PROCESSABLE.n8: is_column_index");
    std::vector<PIXEL> result{item(r, c)};
    for (const PIXEL& p : neighbours(*this, r, c)) result.push_back(p);
    return result;
}

std::optional<std::vector<PIXEL>> IMAGE_PROCESSABLE::n8_symmborder(int r, int c) const {
    require_position(r, c, "IMAGE_PROCESSABLE.n8_symmborder: is_row_index",
                     "IMAGE_PROCESSABLE.n8_symmborder: is_column_index");
    const PIXEL centre = item(r, c);
    const bool centre_is_foreground = is_foreground(centre);
    std::vector<PIXEL> result{centre};
    for (const PIXEL& p : neighbours(*this, r, c))
        if (is_foreground(p) == centre_is_foreground) result.push_back(p);
    if (result.size() == 9) return std::nullopt;  // not on a border
    return result;
}

int IMAGE_PROCESSABLE::homogeneity(const std::vector<PIXEL>& a, int centre) {
    require(!a.empty(), "IMAGE_PROCESSABLE.homogeneity: non_void");
    require(centre >= 0 && centre < static_cast<int>(a.size()), "IMAGE_PROCESSABLE.homogeneity: center_ok");
    const int m = a[static_cast<std::size_t>(centre)].gray();
    int result = 0;
    for (std::size_t i = 1; i < a.size(); ++i) result = std::max(result, std::abs(a[i].gray() - m));
    return result;
}

// ---------------------------------------------------------------- edge operators

int IMAGE_PROCESSABLE::prewitt_row(int r, int c) const {
    return item_upperleft(r, c).gray() + item_left(r, c).gray() + item_lowerleft(r, c).gray() -
           item_upperright(r, c).gray() - item_right(r, c).gray() - item_lowerright(r, c).gray();
}

int IMAGE_PROCESSABLE::prewitt_col(int r, int c) const {
    return item_lowerleft(r, c).gray() + item_lower(r, c).gray() + item_lowerright(r, c).gray() -
           item_upperleft(r, c).gray() - item_upper(r, c).gray() - item_upperright(r, c).gray();
}

int IMAGE_PROCESSABLE::diagonal_1(int r, int c) const {
    return item_upperleft(r, c).gray() + item_upper(r, c).gray() + item_left(r, c).gray() -
           item_lowerright(r, c).gray() - item_lower(r, c).gray() - item_right(r, c).gray();
}

int IMAGE_PROCESSABLE::diagonal_2(int r, int c) const {
    return item_upperright(r, c).gray() + item_upper(r, c).gray() + item_right(r, c).gray() -
           item_lowerleft(r, c).gray() - item_lower(r, c).gray() - item_left(r, c).gray();
}

// ---------------------------------------------------------------- wrap-around

PIXEL IMAGE_PROCESSABLE::item_torus(int r, int c) const {
    if (is_within_image(r, c)) return item(r, c);
    // A picture without pixels has nothing to wrap onto; item refuses it.
    if (height() <= 0 || width() <= 0) return item(r, c);
    return item(wrapped(r, height()), wrapped(c, width()));
}

// ---------------------------------------------------------------- filters

void IMAGE_PROCESSABLE::majority_filter_on_single_color(const PIXEL& p) {
    // The scan reads the image it changes: a pixel recoloured earlier is seen
    // with its new colour by the tests of the pixels after it.
    for (int i = 0; i < height(); ++i)
        for (int j = 0; j < width(); ++j)
            if (n8_count(i, j) == 0 && !(item(i, j) == p) && n8_count_like(p, i, j) > 4) put(p, i, j);
}

void IMAGE_PROCESSABLE::composite_filter_on_border() {
    // Neighbourhoods come from an unchanged copy, writes go to this image.
    const std::shared_ptr<IMAGE_PROCESSABLE> copy = clone_image();
    for (int i = 0; i < height(); ++i) {
        for (int j = 0; j < width(); ++j) {
            const std::optional<std::vector<PIXEL>> like = copy->n8_symmborder(i, j);
            if (!like) continue;
            if (like->size() >= 3 && copy->is_foreground((*like)[0])) {
                put(color_min(*like), i, j);
            } else if (like->size() < 3) {
                put(color_median(copy->n8(i, j)), i, j);
            }
        }
    }
    copy->delete_content();
}
