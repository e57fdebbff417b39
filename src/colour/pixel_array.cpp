/*
 * Maps an index i to storage slot i - lower, so the pixels fill the storage from its front and
 * spare slots lie only behind upper. force widens the bounds through auto_resize before put, while
 * item and put refuse an index outside them. Index differences are taken in 64 bits because bounds
 * far apart would overflow int.
 */
#include "colour/pixel_array.h"

#include <algorithm>

PIXEL_ARRAY::PIXEL_ARRAY(int min_index, int max_index) : lower_(min_index), upper_(max_index) {
    std::int64_t n = std::int64_t{max_index} - min_index + 1;
    require(n >= 0, "PIXEL_ARRAY.make: valid_indices");
    require(n <= max_count, "PIXEL_ARRAY.make: size_capped");
    storage_.resize(static_cast<std::size_t>(n));
}

PIXEL PIXEL_ARRAY::item(int i) const {
    require(valid_index(i), "PIXEL_ARRAY.item: valid_key");
    return storage_[static_cast<std::size_t>(std::int64_t{i} - lower_)];
}

void PIXEL_ARRAY::put(const PIXEL& p, int i) {
    require(valid_index(i), "PIXEL_ARRAY.put: valid_key");
    storage_[static_cast<std::size_t>(std::int64_t{i} - lower_)] = p;
}

void PIXEL_ARRAY::force(const PIXEL& p, int i) {
    if (i < lower_) {
        auto_resize(i, upper_);
    } else if (i > upper_) {
        auto_resize(lower_, i);
    }
    put(p, i);
}

void PIXEL_ARRAY::auto_resize(int min_index, int max_index) {
    require(min_index <= max_index, "PIXEL_ARRAY.auto_resize: valid_indices");
    const bool empty = storage_.empty();
    const int new_lower = empty ? min_index : std::min(lower_, min_index);
    const int new_upper = empty ? max_index : std::max(upper_, max_index);
    const std::int64_t old_size = static_cast<std::int64_t>(storage_.size());
    std::int64_t n = std::int64_t{new_upper} - new_lower + 1;
    const std::int64_t growth_step = std::max<std::int64_t>(std::int64_t{count()} * 50 / 100, 5);
    // With 20 pixels in 20 slots, forcing index upper + 1 asks for 21 slots but gets 30, so the
    // next nine appends need no allocation; upper + 21 asks for 41 and gets exactly that.
    if (!empty && n > old_size && n - old_size < growth_step) n = old_size + growth_step;
    require(n <= max_count, "PIXEL_ARRAY.auto_resize: size_capped");

    const std::int64_t shift = std::int64_t{lower_} - new_lower;  // how far each kept pixel moves up
    if (n > old_size) {
        std::vector<PIXEL> grown(static_cast<std::size_t>(n));
        if (!empty) {
            std::copy(storage_.begin(), storage_.begin() + count(), grown.begin() + shift);
        }
        storage_ = std::move(grown);
    } else if (shift > 0) {
        // The two ranges may overlap, so copying runs from the last pixel down. The slots freed in
        // front would still show old pixels and are cleared next.
        std::copy_backward(storage_.begin(), storage_.begin() + count(), storage_.begin() + shift + count());
        std::fill(storage_.begin(), storage_.begin() + shift, PIXEL{});
    }
    lower_ = new_lower;
    upper_ = new_upper;
}
