/*
 * Keeps the try-ons in a vector and, while an icon list is bound, an icon item for each at the
 * same place. Adding goes through insert; taking out goes through prune_pos or wipe_out, which
 * drop icon items before pictures. The one cursor, index_, serves callers as well as the searching
 * and pruning methods, so those calls move it. Positions count from 1 here, but from 0 in the
 * vector and the toolkit.
 */
#include "tryon/fittings/fittings_list.h"

#include "imaging/image_in_fox.h"
#include "settings/contract.h"
#include "tryon/fittings/fitting_virtual.h"

#include <fx.h>

namespace {

// The toolkit icon of a thumbnail; none when it is no toolkit icon.
FX::FXIcon* toolkit_icon(const FITTING::IMAGE& preview) {
    // A null preview also ends as no icon, since dynamic_cast of a null pointer gives null.
    const auto* image = dynamic_cast<const IMAGE_IN_FOX*>(preview.get());
    if (image == nullptr) return nullptr;
    return dynamic_cast<FX::FXIcon*>(image->content().get());
}

}  // namespace

const FITTINGS_LIST::ITEM& FITTINGS_LIST::i_th(int i) const {
    // first and last rely on this check: on an empty list they ask for 1 and 0, and both are
    // refused.
    require(valid_index(i), "FITTINGS_LIST.i_th: valid_index");
    return items_[static_cast<std::size_t>(i - 1)];
}

bool FITTINGS_LIST::has(const FITTING& f) const {
    for (const ITEM& held : items_) {
        if (held && held->is_equal(f)) return true;
    }
    return false;
}

const FITTINGS_LIST::ITEM& FITTINGS_LIST::item() const {
    require(!off(), "FITTINGS_LIST.item: not_off");
    return i_th(index_);
}

// ------------------------------------------------------------- icon list

void FITTINGS_LIST::set_icon_list(FX::FXIconList* il) {
    // Binding the list that is already bound passes only while it has no items.
    require(il == nullptr || il->getNumItems() == 0, "FITTINGS_LIST.set_icon_list: empty_list");
    if (icons_ != nullptr) icons_->clearItems();
    icons_ = il;
    if (icons_ == nullptr) return;
    for (const ITEM& f : items_) icons_->appendItem(icon_item(f.get()));
}

FX::FXIconItem* FITTINGS_LIST::icon_item(FITTING* f) {
    require(f != nullptr, "FITTINGS_LIST.icon_item: not_void");
    FX::FXIcon* icon = toolkit_icon(f->preview());
    auto* item = new FX::FXIconItem(f->subtitle().c_str(), icon, icon);
    return item;
}

// ----------------------------------------------------------------- adding

void FITTINGS_LIST::insert(int at, ITEM f) {
    if (icons_ != nullptr) {
        FX::FXIconItem* item = icon_item(f.get());
        // A realised list draws the item at once: its icon must be realised too.
        if (icons_->id() != 0) item->create();
        // Callers pass 0 or the current count, so anything but 0 means the end. Appending to an
        // empty list passes 0 as well, where front and end are the same.
        if (at == 0) {
            icons_->prependItem(item);
        } else {
            icons_->appendItem(item);
        }
    }
    items_.insert(at == 0 ? items_.begin() : items_.end(), std::move(f));
}

void FITTINGS_LIST::append(ITEM f) {
    require(f != nullptr, "FITTINGS_LIST.append: not_void");
    const int old_count = count();
    // The raw pointer is kept for the check below, because f is empty once it has been moved into
    // insert.
    const FITTING* added = f.get();
    insert(old_count, std::move(f));
    require(last().get() == added, "FITTINGS_LIST.append: reference_appended");
    require(count() == old_count + 1, "FITTINGS_LIST.append: new_count");
    require(has(*added), "FITTINGS_LIST.append: item_inserted");
}

void FITTINGS_LIST::prepend(ITEM f) {
    require(f != nullptr, "FITTINGS_LIST.prepend: not_void");
    const int old_count = count();
    const FITTING* added = f.get();
    insert(0, std::move(f));
    require(first().get() == added, "FITTINGS_LIST.prepend: reference_prepended");
    require(count() == old_count + 1, "FITTINGS_LIST.prepend: new_count");
    require(has(*added), "FITTINGS_LIST.prepend: item_inserted");
}

void FITTINGS_LIST::fill_list(const FRAMES& frames) {
    wipe_out();
    for (const std::shared_ptr<EXT_GLASSES>& frame : frames) append(FITTING_VIRTUAL::make(frame));
}

void FITTINGS_LIST::append_list(const FRAMES& frames, double limit) {
    for (const std::shared_ptr<EXT_GLASSES>& frame : frames) {
        // The try-on is built before the test because has compares try-ons, not frames; a rejected
        // one must give up its images again.
        std::shared_ptr<FITTING_VIRTUAL> fitting = FITTING_VIRTUAL::make(frame);
        // The distance is held in single precision: the limit is compared
        // as such, so that a frame at the limit is not taken.
        if (frame->sim_dist() < static_cast<float>(limit) && !has(*fitting)) {
            append(std::move(fitting));
        } else {
            fitting->delete_images();
        }
    }
}

// ------------------------------------------------------- finding, removing

int FITTINGS_LIST::position(const FITTING* f) {
    if (f == nullptr) return 0;
    // The search walks the list's own cursor and returns without resetting it. In a list of 3
    // without a match it ends at 4, which is off.
    for (start(); !off(); forth()) {
        if (item() && item()->is_equal(*f)) return index_;
    }
    return 0;
}

void FITTINGS_LIST::prune(const FITTING* f) {
    const int i = position(f);
    if (valid_index(i)) prune_pos(i);
}

void FITTINGS_LIST::prune_pos(int i) {
    require(valid_index(i), "FITTINGS_LIST.prune_pos: valid_index");
    // The item shows the thumbnail without owning it: it goes first.
    if (icons_ != nullptr) icons_->removeItem(i - 1);
    // This copy keeps the try-on alive past the erase, so that its images can still be freed.
    const ITEM taken = items_[static_cast<std::size_t>(i - 1)];
    items_.erase(items_.begin() + (i - 1));
    if (taken) taken->delete_images();
    // The follower has moved up into place i. Taking 2 out of 3 leaves the cursor on the former
    // third; taking out the last of 3 leaves it at 3 with a count of 2, hence off.
    index_ = i;
}

void FITTINGS_LIST::prune_marked_for_removal() {
    start();
    while (!off()) {
        const ITEM& f = item();
        if (f && f->is_marked_for_removal()) {
            // No forth here: prune_pos already leaves the cursor on the follower, and a further
            // step would skip it. The reference f must not be used after this call.
            prune_pos(index_);
        } else {
            forth();
        }
    }
}

void FITTINGS_LIST::wipe_out() {
    if (icons_ != nullptr) icons_->clearItems();
    for (const ITEM& f : items_) {
        if (f) f->delete_images();
    }
    items_.clear();
    index_ = 0;
    require(is_empty(), "FITTINGS_LIST.wipe_out: wiped_out");
    require(is_before(), "FITTINGS_LIST.wipe_out: is_before");
}

void FITTINGS_LIST::remake() {
    for (const ITEM& f : items_) {
        if (!f) continue;
        // Hits are counted and stored while the try-ons are still held; wipe_out then drops them
        // all.
        f->inc_history();
        f->store_history();
    }
    wipe_out();
}

// -------------------------------------------------------------- selection

void FITTINGS_LIST::highlight(int i, bool on) {
    require(valid_index(i), "FITTINGS_LIST.highlight: valid_index");
    if (icons_ == nullptr) return;
    if (on) {
        icons_->selectItem(i - 1);
    } else {
        icons_->deselectItem(i - 1);
    }
}

void FITTINGS_LIST::highlight_none() {
    if (icons_ == nullptr) return;
    for (int i = 0; i < icons_->getNumItems(); ++i) icons_->deselectItem(i);
}
