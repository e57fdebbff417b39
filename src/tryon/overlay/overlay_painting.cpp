// Painting a partial cover into its merged image: the frame with its alpha,
// the softened border, the lens tint and the lens reflection. Every write
// goes only to foreground positions inside the merged image.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "settings/contract.h"
#include "tryon/overlay/partial_cover.h"

namespace {

// The non-negative remainder of n by m (m > 0).
int wrapped(std::int64_t n, int m) {
    // The remainder takes the sign of n in C++: -1 by 5 gives -1, which becomes 4. The 64-bit n
    // leaves room for a shift near 2^31 plus a column.
    const std::int64_t rest = n % m;
    return static_cast<int>(rest < 0 ? rest + m : rest);
}

// How strongly a reflection texel of grey v shows over a background of grey
// g: fully over a bright background, weakened by twice the darkness below
// grey 100, never below 0.
int reflection_alpha(int v, int g) {
    constexpr int dark_limit = 100;
    if (g > dark_limit) return v;
    // Grey 200 over a background of 60 gives 200 - 2 * 40 = 120. At exactly 100 nothing is taken
    // off, so the two branches meet without a jump.
    return std::max(0, v - 2 * (dark_limit - g));
}

}  // namespace

void PARTIAL_COVER::paint() {
    require(is_original(), "PARTIAL_COVER.paint: is_original");
    require(is_border_set(), "PARTIAL_COVER.paint: border_def");
    require(is_scale_set(), "PARTIAL_COVER.paint: scale_set");
    // A fresh painting shows the untinted lens, so a later reflection must not pick up an earlier
    // tint.
    if (is_foreground_source_set()) last_replacement_pixel_ = source_lens();
    IMAGE_PROCESSABLE& merged = *merged_image();
    int r = 0;
    int c = 0;
    const bool shaded = !lens_shades_.empty();
    // Shades can be set only while a source exists, so asking for its lens colour is valid
    // whenever shaded is true.
    const PIXEL lens = shaded ? source_lens() : PIXEL();
    for (std::size_t i = 0; i < saved_.size(); ++i) {
        if (!lands_inside(i, r, c)) continue;
        const PIXEL& p = foreground_[i];
        // The merged image still holds plain background here, so each pixel is composited over
        // what save stored.
        merged.put((shaded && p.has_same_rgb(lens) ? lens_look(i, p) : p).alpha_composite(merged.item(r, c)), r, c);
    }
    // An empty foreground has changed nothing, so the cover stays original and can be painted
    // again without a restore.
    set_original(foreground_.empty());
    smoothen_border();
}

void PARTIAL_COVER::smoothen_border() {
    require(is_border_set(), "PARTIAL_COVER.smoothen_border: border_def");
    require(is_scale_set(), "PARTIAL_COVER.smoothen_border: scale_set");
    // Integer division: a width of 640 gives n = 6 and centre weight 12, while 150 gives 1, which
    // is raised to 2.
    const int n = std::max(2, fg_width_ / 100);
    IMAGE_PROCESSABLE& merged = *merged_image();
    const std::vector<int>& bx = *xborder_;
    const std::vector<int>& by = *yborder_;
    // All means come from the image as painting left it.
    std::vector<PIXEL> means(bx.size());
    for (std::size_t j = 0; j < bx.size(); ++j) {
        const int r = by[j] + dy();
        const int c = bx[j] + dx();
        // Means for positions outside stay default values; the second loop makes the same test and
        // never writes them.
        if (is_inside(r, c)) means[j] = merged.color_mean_nx(n, n, 2 * n, r, c);
    }
    for (std::size_t j = 0; j < bx.size(); ++j) {
        const int r = by[j] + dy();
        const int c = bx[j] + dx();
        if (is_inside(r, c)) merged.put(means[j], r, c);
    }
}

void PARTIAL_COVER::paint_replace_color(const PIXEL& p) {
    require(!is_original(), "PARTIAL_COVER.paint_replace_color: is_not_original");
    require(is_foreground_source_set(), "PARTIAL_COVER.paint_replace_color: foreground_source_exists");
    const PIXEL old = source_lens();
    // Remembered so that a reflection painted later lies under this tint.
    last_replacement_pixel_ = p;
    IMAGE_PROCESSABLE& merged = *merged_image();
    int r = 0;
    int c = 0;
    for (std::size_t i = 0; i < saved_.size(); ++i) {
        // Lens pixels are recognised in the stored foreground, which tinting leaves unchanged, so
        // they are found again after any number of tints. Compositing over the saved background
        // keeps those tints from adding up.
        if (foreground_[i].has_same_rgb(old) && lands_inside(i, r, c))
            merged.put(lens_look(i, p).alpha_composite(saved_[i]), r, c);
    }
}

void PARTIAL_COVER::paint_lens_shades(std::vector<PIXEL> shades) {
    require(shades.empty() || shades.size() == foreground_.size(), "PARTIAL_COVER.paint_lens_shades: one_per_pixel");
    require(shades.empty() || is_foreground_source_set(), "PARTIAL_COVER.paint_lens_shades: foreground_source_exists");
    lens_shades_ = std::move(shades);
    // Shades given to an original cover are only stored; the next paint applies them.
    if (is_original() || lens_shades_.empty()) return;
    const PIXEL lens = source_lens();
    IMAGE_PROCESSABLE& merged = *merged_image();
    int r = 0;
    int c = 0;
    for (std::size_t i = 0; i < saved_.size(); ++i) {
        if (foreground_[i].has_same_rgb(lens) && lands_inside(i, r, c))
            merged.put(lens_look(i, foreground_[i]).alpha_composite(saved_[i]), r, c);
    }
}

PIXEL PARTIAL_COVER::lens_look(std::size_t i, const PIXEL& tint) const {
    if (lens_shades_.empty() || !tint.has_same_rgb(source_lens())) return tint;
    PIXEL shade = lens_shades_[i];
    // Only the colour comes from the shade; how much background shows through is still decided by
    // the tint.
    shade.put_alpha(tint.alpha());
    return shade;
}

void PARTIAL_COVER::paint_inserted_image(const IMAGE_PROCESSABLE& texture) {
    // The number is used before the sequence moves on, so a caller that reads reflection_offset
    // beforehand can repeat this reflection through paint_inserted_image_at.
    paint_inserted_image_at(texture, reflection_sequence_.item());
    reflection_sequence_.forth();
}

void PARTIAL_COVER::paint_inserted_image_at(const IMAGE_PROCESSABLE& texture, std::int64_t shift) {
    require(!is_original(), "PARTIAL_COVER.paint_inserted_image: is_not_original");
    require(texture.width() > 0 && texture.height() > 0, "PARTIAL_COVER.paint_inserted_image: inserted_image_exists");
    require(is_foreground_source_set(), "PARTIAL_COVER.paint_inserted_image: foreground_source_exists");
    require(is_scale_set(), "PARTIAL_COVER.paint_inserted_image: scale_set");
    const PIXEL lens = source_lens();
    // A source 400 wide at scale 0.5 gives half = 100, measured in the foreground's own columns.
    const auto half = static_cast<std::int64_t>(std::floor(foreground_source_->width() * scale_ / 2.0));
    const PIXEL white = IMAGE_PROCESSABLE::white();
    IMAGE_PROCESSABLE& merged = *merged_image();
    int r = 0;
    int c = 0;
    for (std::size_t i = 0; i < saved_.size(); ++i) {
        if (!foreground_[i].has_same_rgb(lens) || !lands_inside(i, r, c)) continue;
        // Left of half the texture is read one to one, from half on at every
        // second texel both ways, starting again at the shifted column.
        const bool left = x_[i] < half;
        const std::int64_t row = left ? y_[i] : 2 * std::int64_t{y_[i]};
        // With half = 100 and shift = 7, the pixel at x 10, y 20 reads row 20, column 17; the one
        // at x 110, y 20 reads row 40, column 7 + 2 * 10 = 27. Both are then wrapped into the
        // texture.
        const std::int64_t column = left ? shift + x_[i] : shift + 2 * (x_[i] - half);
        PIXEL texel = texture.item(wrapped(row, texture.height()), wrapped(column, texture.width()));
        // White texels carry no reflection: the pixel keeps whatever it shows already, including
        // an earlier reflection.
        if (texel.has_same_rgb(white)) continue;
        texel.put_alpha(reflection_alpha(texel.gray(), saved_[i].gray()));
        const PIXEL shine = texel.alpha_composite(saved_[i]);
        // The layers go background, reflection, tint: the shine is laid on the saved pixel first,
        // and the lens colour covers it by its own alpha.
        merged.put(lens_look(i, last_replacement_pixel_).alpha_composite(shine), r, c);
    }
}

int PARTIAL_COVER::count_fgpixels_like(const PIXEL& p) const {
    return static_cast<int>(std::count(foreground_.begin(), foreground_.end(), p));
}
