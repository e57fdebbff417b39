#pragma once
// An array of PIXEL values with integer bounds lower..upper that grows when a
// pixel is forced in outside its bounds, keeping every pixel it holds at its
// index. Pixels are held by value. Slots never written read as the default
// pixel (all four channels 0).
//
// Growth: the storage grows by half the count, at least by 5 slots, except
// that the very first storage is made exactly as large as needed and a jump
// larger than the growth step gets exactly the size it needs. A forced index
// whose storage would exceed max_count pixels is refused, so a wild index
// cannot grow memory without bound.
#include <cstdint>
#include <vector>

#include "imaging/pixel.h"

class PIXEL_ARRAY {
public:
    // The largest number of slots the storage may have (far more than the
    // pixels of the largest picture the program accepts).
    static constexpr std::int64_t max_count = std::int64_t{1} << 26;

    // Bounds min_index..max_index of default pixels; (1, 0) is empty.
    PIXEL_ARRAY(int min_index, int max_index);

    int lower() const { return lower_; }
    int upper() const { return upper_; }
    int count() const { return upper_ - lower_ + 1; }
    // Number of slots in the storage; at least count.
    int capacity() const { return static_cast<int>(storage_.size()); }
    bool valid_index(int i) const { return i >= lower_ && i <= upper_; }

    PIXEL item(int i) const;
    void put(const PIXEL& p, int i);
    // Puts p at i, first widening the bounds when i lies outside them.
    void force(const PIXEL& p, int i);
    // Widens the bounds to cover min_index..max_index, keeping every pixel at its index.
    void auto_resize(int min_index, int max_index);

private:
    std::vector<PIXEL> storage_;
    int lower_;
    int upper_;
};
