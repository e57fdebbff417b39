#pragma once
// An ordered list of try-ons kept in step with a toolkit icon list: while an
// icon list is bound, its item i (counted from 1) shows try-on i, with the
// try-on's subtitle and its thumbnail. The frame-search page's results and
// the pre-selection of the session data are such lists.
//
// Try-ons are compared by equality (the same id, that is the same frame or
// photo), not by identity: `has` and `position` find a try-on for the same
// frame even when it is another object.
//
// The list owns its try-ons' pictures: taking a try-on out removes its icon
// item first (the item shows the thumbnail without owning it) and then
// frees the try-on's images. `remake`, at the end of a visit, first counts
// one try-on hit for every frame held, written relatively into the
// catalogue.
//
// The icon list is a widget that the page owns: unbind it (set_icon_list
// with none) before either it or this list goes away.
#include <memory>
#include <vector>

namespace FX {
class FXIconItem;
class FXIconList;
}  // namespace FX
class EXT_GLASSES;
class FITTING;

class FITTINGS_LIST {
public:
    using ITEM = std::shared_ptr<FITTING>;
    using FRAMES = std::vector<std::shared_ptr<EXT_GLASSES>>;

    // Empty, no icon list.
    FITTINGS_LIST() = default;
    FITTINGS_LIST(const FITTINGS_LIST&) = delete;
    FITTINGS_LIST& operator=(const FITTINGS_LIST&) = delete;

    // ---- the list (indices from 1)
    int count() const { return static_cast<int>(items_.size()); }
    bool is_empty() const { return items_.empty(); }
    bool valid_index(int i) const { return i >= 1 && i <= count(); }
    // Contract "valid_index".
    const ITEM& i_th(int i) const;
    const ITEM& first() const { return i_th(1); }
    const ITEM& last() const { return i_th(count()); }
    // A try-on equal to f (same id) is held.
    bool has(const FITTING& f) const;

    // ---- cursor
    int index() const { return index_; }
    void start() { index_ = 1; }
    void forth() { ++index_; }
    // Before the first or after the last try-on.
    bool off() const { return !valid_index(index_); }
    bool is_before() const { return index_ == 0; }
    // The try-on at the cursor. Contract "not_off".
    const ITEM& item() const;

    // ---- the icon list
    FX::FXIconList* icons() const { return icons_; }
    // Empties a bound icon list, binds il (or none) and shows every try-on
    // in it. Contract "empty_list": il is none or has no items.
    void set_icon_list(FX::FXIconList* il);
    // A new icon item: the subtitle, the thumbnail as big and mini icon.
    // Contract "not_void".
    static FX::FXIconItem* icon_item(FITTING* f);

    // ---- adding (contract "not_void" for the try-on)
    // Ensures "reference_appended", "new_count", "item_inserted".
    void append(ITEM f);
    // Ensures "reference_prepended", "new_count", "item_inserted".
    void prepend(ITEM f);
    // wipe_out, then one new virtual try-on per frame, in order.
    void fill_list(const FRAMES& frames);
    // A new virtual try-on for every frame whose similarity distance is
    // below the limit (strictly) and that is not held yet, in order.
    void append_list(const FRAMES& frames, double limit);

    // ---- finding and taking out
    // The index of the first try-on equal to f, the cursor on it; 0 when
    // none (cursor after the end) or f is none.
    int position(const FITTING* f);
    // Takes out the first try-on equal to f; nothing when none is held.
    void prune(const FITTING* f);
    // Takes out try-on i: its icon item, then its pictures. The cursor
    // stands on the try-on that followed. Contract "valid_index".
    void prune_pos(int i);
    // Takes out every try-on marked for removal; the others keep their order.
    void prune_marked_for_removal();
    // Takes out everything. Ensures "wiped_out", "is_before".
    void wipe_out();
    // One more hit, stored, for every try-on's frame; then wipe_out.
    void remake();

    // ---- selection in the icon list (nothing without one)
    // Contract "valid_index".
    void highlight(int i, bool on);
    void highlight_none();

private:
    std::vector<ITEM> items_;
    int index_ = 0;
    FX::FXIconList* icons_ = nullptr;

    void insert(int at, ITEM f);
};
