#pragma once
// Order statistics for indexable containers: in-place median-of-three
// quicksort, a median found by partial sorting, median, quantile and
// empirical distribution value of a sorted range, minimum, maximum and a text
// form.
//
// The algorithms are written once (SORTABLE_INDEXABLE) over any structure
// whose items are reached by integer index, and work on a sort range
// sort_lower..sort_upper chosen inside the structure's index range; items
// outside the range are never read, moved or compared. SORTABLE_ARRAY is the
// concrete array with bounds lower..upper.
//
// Item types: integers compare with their integer order; objects are held
// through std::shared_ptr and compare with the object's own `<` (the other
// three comparisons follow from it). For colour bins the more frequent bin
// is the smaller, so an ascending sort puts the most frequent bin first.
//
// The sort is deliberately this quicksort and not std::sort: which of several
// equal items ends where is part of the observable behaviour (the dominant
// colour of a sample depends on the order of equally frequent bins).
#include <charconv>
#include <cmath>
#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "settings/contract.h"

namespace sortable {

// Comparison and text of the two kinds of item. Integers use their own
// order; an object held by reference must be present wherever it is compared
// or written out.
template <std::integral T>
bool less(T a, T b) { return a < b; }

template <class T>
bool less(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    require(a != nullptr && b != nullptr, "SORTABLE_INDEXABLE.compare: item_not_void");
    return *a < *b;
}

template <std::integral T>
bool is_void(T) { return false; }

template <class T>
bool is_void(const std::shared_ptr<T>& a) { return a == nullptr; }

template <std::integral T>
std::string text_of(T value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

template <class T>
std::string text_of(const std::shared_ptr<T>& a) {
    require(a != nullptr, "SORTABLE_INDEXABLE.out: item_not_void");
    return a->out();
}

}  // namespace sortable

// The sortable structure: the flag that says whether the sort range is known
// to be in order, and the item-independent operations. The flag is set by
// sort, by is_sorted (to its result) and by set_has_been_sorted; nothing else
// changes it, so a caller that changes items after sorting clears it itself.
class SORTABLE {
public:
    virtual ~SORTABLE() = default;

    bool has_been_sorted() const { return has_been_sorted_; }
    bool has_passed_sort_test() const { return has_been_sorted_; }
    void set_has_been_sorted(bool b) { has_been_sorted_ = b; }

    virtual std::string out() const = 0;
    virtual bool is_sorted() = 0;
    virtual void sort() = 0;

protected:
    SORTABLE() = default;
    SORTABLE(const SORTABLE&) = default;
    SORTABLE& operator=(const SORTABLE&) = default;

private:
    bool has_been_sorted_ = false;
};

template <class ITEM>
class SORTABLE_INDEXABLE : public SORTABLE {
public:
    // The indexable structure underneath.
    virtual bool valid_index(int i) const = 0;
    virtual const ITEM& item(int i) const = 0;
    virtual void put(const ITEM& value, int i) = 0;

    int sort_lower() const { return sort_lower_; }
    int sort_upper() const { return sort_upper_; }
    int sort_count() const { return sort_upper_ - sort_lower_ + 1; }
    // Middle index of the range; for an even count the upper of the two.
    int sort_middle() const { return sort_lower_ + sort_count() / 2; }

    void set_sort_lower(int i) {
        require(valid_index(i), "SORTABLE_INDEXABLE.set_sort_lower: valid_index");
        sort_lower_ = i;
    }
    void set_sort_upper(int i) {
        require(valid_index(i), "SORTABLE_INDEXABLE.set_sort_upper: valid_index");
        sort_upper_ = i;
    }

    void swap(int i, int j) {
        ITEM at_i = item(i);
        ITEM at_j = item(j);
        put(at_j, i);
        put(at_i, j);
    }

    // Orders the items at three (possibly coinciding) indices; the median of
    // the three ends at j.
    void sort_triple(int i, int j, int k) {
        if (greater(item(i), item(j))) swap(i, j);
        if (greater(item(i), item(k))) swap(i, k);
        if (greater(item(j), item(k))) swap(j, k);
    }

    void quicksort(int first, int last) {
        require_range(first, last, "SORTABLE_INDEXABLE.quicksort: range_valid");
        if (last - first + 1 > 3) {
            int left = partition(first, last);
            quicksort(first, left - 1);
            quicksort(left + 1, last);
        } else if (first < last) {
            sort_triple(first, first + 1, last);
        }
    }

    // Puts into index `middle` the item that a full sort of first..last
    // would put there, following only the side that holds it.
    void quickpartial(int first, int last) {
        require_range(first, last, "SORTABLE_INDEXABLE.quickpartial: range_valid");
        if (last - first + 1 > 3) {
            int left = partition(first, last);
            if (left < middle_) {
                quickpartial(left + 1, last);
            } else if (left > middle_) {
                quickpartial(first, left - 1);
            }
        } else if (first < last) {
            sort_triple(first, first + 1, last);
        }
    }

    // Sorts the range ascending. An empty range is already in order.
    void sort() override {
        if (sort_count() > 0) quicksort(sort_lower_, sort_upper_);
        set_has_been_sorted(true);
    }

    bool is_sorted() override {
        bool result = true;
        for (int i = sort_lower_; result && i < sort_upper_; ++i) {
            const ITEM& a = item(i);
            const ITEM& b = item(i + 1);
            result = !sortable::is_void(a) && !sortable::is_void(b) && less_or_equal(a, b);
        }
        set_has_been_sorted(result);
        return result;
    }

    // The middle item by partial sorting; the range is left partially
    // reordered and the sortedness flag unchanged.
    ITEM median() {
        require_non_empty("SORTABLE_INDEXABLE.median: non_empty_range");
        middle_ = sort_middle();
        quickpartial(sort_lower_, sort_upper_);
        return item(sort_middle());
    }

    ITEM median_of_sorted() const {
        require(has_been_sorted(), "SORTABLE_INDEXABLE.median_of_sorted: structure_is_sorted");
        require_non_empty("SORTABLE_INDEXABLE.median_of_sorted: non_empty_range");
        return item(sort_middle());
    }

    // The item at rank floor(count * p); p must lie in [0, 1) so that the
    // rank stays inside the range.
    ITEM quantile_of_sorted(double p) const {
        require(has_been_sorted(), "SORTABLE_INDEXABLE.quantile_of_sorted: structure_is_sorted");
        require(p >= 0.0 && p < 1.0, "SORTABLE_INDEXABLE.quantile_of_sorted: is_probability");
        require_non_empty("SORTABLE_INDEXABLE.quantile_of_sorted: non_empty_range");
        return item(sort_lower_ + static_cast<int>(std::floor(sort_count() * p)));
    }

    // The 1-based rank of the first item not below v, divided by the count;
    // 1 when every item lies below v.
    double cdf_of_sorted(const ITEM& v) const {
        require(has_been_sorted(), "SORTABLE_INDEXABLE.cdf_of_sorted: structure_is_sorted");
        require_non_empty("SORTABLE_INDEXABLE.cdf_of_sorted: non_empty_range");
        int i = sort_lower_;
        while (i <= sort_upper_ && !greater_or_equal(item(i), v)) ++i;
        if (i > sort_upper_) return 1.0;
        return static_cast<double>(i - sort_lower_ + 1) / sort_count();
    }

    // Smallest and largest item; the first of equal items wins.
    ITEM min() const {
        require_non_empty("SORTABLE_INDEXABLE.min: non_empty_range");
        int best = sort_lower_;
        for (int i = sort_lower_ + 1; i <= sort_upper_; ++i) {
            if (sortable::less(item(i), item(best))) best = i;
        }
        return item(best);
    }
    ITEM max() const {
        require_non_empty("SORTABLE_INDEXABLE.max: non_empty_range");
        int best = sort_lower_;
        for (int i = sort_lower_ + 1; i <= sort_upper_; ++i) {
            if (greater(item(i), item(best))) best = i;
        }
        return item(best);
    }

    // "<<" the items of the range separated by ", " ">>".
    std::string out() const override {
        std::string result = "<<";
        for (int i = sort_lower_; i <= sort_upper_; ++i) {
            if (i > sort_lower_) result += ", ";
            result += sortable::text_of(item(i));
        }
        return result + ">>";
    }

protected:
    SORTABLE_INDEXABLE() = default;
    SORTABLE_INDEXABLE(const SORTABLE_INDEXABLE&) = default;
    SORTABLE_INDEXABLE& operator=(const SORTABLE_INDEXABLE&) = default;

    // Sets the sort range without checking the ends, for a structure that
    // has just been made (an empty one has no valid index to name).
    void set_sort_range_unchecked(int lower, int upper) {
        sort_lower_ = lower;
        sort_upper_ = upper;
    }

private:
    static bool greater(const ITEM& a, const ITEM& b) { return sortable::less(b, a); }
    static bool less_or_equal(const ITEM& a, const ITEM& b) { return !sortable::less(b, a); }
    static bool greater_or_equal(const ITEM& a, const ITEM& b) { return !sortable::less(a, b); }

    void require_range(int first, int last, const char* tag) const {
        require(first <= last && sort_lower_ <= first && last <= sort_upper_, tag);
    }
    void require_non_empty(const char* tag) const { require(sort_count() > 0, tag); }

    // Median-of-three partition of first..last (more than three items) with
    // sentinels; both scans stop on items equal to the pivot, so runs of
    // equal items are split between the sides. Returns the pivot's final
    // index, which lies in first + 1..last - 1.
    int partition(int first, int last) {
        int mid = (first + last) / 2;
        sort_triple(first, mid, last);
        ITEM pivot = item(mid);
        swap(mid, last - 1);
        int left = first;
        int right = last - 1;
        while (left <= right) {
            ++left;
            while (sortable::less(item(left), pivot)) ++left;
            --right;
            while (greater(item(right), pivot)) --right;
            if (left < right) swap(left, right);
        }
        swap(left, last - 1);
        return left;
    }

    int sort_lower_ = 1;
    int sort_upper_ = 0;
    int middle_ = 0;
};

// An array with bounds lower..upper that is its own sortable structure.
template <class ITEM>
class SORTABLE_ARRAY : public SORTABLE_INDEXABLE<ITEM> {
public:
    // Indices min_index..max_index with default items (0, or void); the sort
    // range is the whole array. (1, 0) makes an empty array.
    SORTABLE_ARRAY(int min_index, int max_index) { make(min_index, max_index); }

    int lower() const { return lower_; }
    int upper() const { return lower_ + static_cast<int>(items_.size()) - 1; }
    int count() const { return static_cast<int>(items_.size()); }

    bool valid_index(int i) const override { return i >= lower_ && i <= upper(); }
    const ITEM& item(int i) const override {
        require(valid_index(i), "SORTABLE_ARRAY.item: valid_key");
        return items_[static_cast<std::size_t>(i - lower_)];
    }
    void put(const ITEM& value, int i) override {
        require(valid_index(i), "SORTABLE_ARRAY.put: valid_key");
        items_[static_cast<std::size_t>(i - lower_)] = value;
    }

protected:
    // Re-makes the array with the given bounds, every item the default one.
    void make(int min_index, int max_index) {
        require(min_index <= max_index || min_index == max_index + 1, "SORTABLE_ARRAY.make: valid_indices");
        lower_ = min_index;
        items_.assign(static_cast<std::size_t>(static_cast<long long>(max_index) - min_index + 1), ITEM{});
        this->set_sort_range_unchecked(min_index, max_index);
    }

private:
    int lower_ = 1;
    std::vector<ITEM> items_;
};
