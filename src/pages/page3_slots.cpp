// The try-on page: putting frames into the slots and taking them out, the
// icon list's highlights and captions, and the release of decoded pictures
// when many frames are pre-selected.
#include <fx.h>

#include <string>

#include "pages/page3.h"
#include "settings/contract.h"
#include "settings/text_encoding.h"
#include "shell/page_data.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/fittings/fitting.h"
#include "tryon/fittings/fittings_list.h"
#include "tryon/records/ext_glasses.h"
#include "tryon/records/ext_portrait.h"

namespace {

// Maps a slot to its correction pair in corr_x_ and corr_y_: slot 0, the single view, has a pair
// of its own, and the places from 1 up share the other, so slot 3 gives 1.
constexpr int sign(int k) { return k == 0 ? 0 : 1; }

}  // namespace

// Returns a reference into sel4, not a copy. A caller that goes on to replace the entry must copy
// the pointer first, or it ends up looking at the new frame.
const std::shared_ptr<FITTING>& PAGE3::slot(int k) const { return data().sel4().at(static_cast<std::size_t>(k)); }

// update() only marks the window dirty; FOX paints it later from the event loop, so several calls
// within one handler cost little.
void PAGE3::repaint(FX::FXWindow* window) {
    if (window) window->update();
}

void PAGE3::take_off(FITTING* f) {
    if (f && f->bg_layer()) f->restore_bg();
}

// Clears the entry but leaves the canvas as it is; callers repaint it themselves. The background
// is restored first, while the frame is still at hand.
void PAGE3::empty_slot(int k) {
    const std::shared_ptr<FITTING> f = slot(k);
    if (!f) return;
    take_off(f.get());
    // The single view's frame is also the selection, so it is cleared through set_selection; the
    // other places are plain entries.
    if (k == 0)
        data().set_selection(nullptr);
    else
        data().sel4()[static_cast<std::size_t>(k)] = nullptr;
}

// Must run after the slots have been emptied, because is_single looks at what they hold at that
// moment.
void PAGE3::release_if_over_limit(const FITTING& f) {
    if (is_over_release_limit() && is_single(f)) f.fg_layer()->reset_bild();
}

// Strictly above: a pre-selection of exactly release_limit frames keeps its decoded pictures.
bool PAGE3::is_over_release_limit() const { return data().pre_selection().count() > release_limit; }

// ---- putting on and off

bool PAGE3::put_on_glasses(const std::shared_ptr<FITTING>& f, int k, bool keep_original_lens, bool with_optics) {
    require(f != nullptr, "PAGE3.put_on_glasses: fitting_not_void");
    require(k >= 0 && k <= multiple, "PAGE3.put_on_glasses: valid_index");
    // Held here: the slot's entry is replaced below.
    const std::shared_ptr<FITTING> fitting = f;
    // A copy, since the slot is overwritten below and the old frame is still needed, either to be
    // put back or to have its pictures released.
    const std::shared_ptr<FITTING> old = slot(k);
    // Asked while the old try-on still stands in its slot; its pictures go
    // only once the new frame is on.
    const bool release_old = old && !old->is_equal(*fitting) && is_over_release_limit() && is_single(*old);
    take_off(old.get());
    data().sel4()[static_cast<std::size_t>(k)] = fitting;
    fitting->set_background(portrait(k));
    // A comparison photo is shown small in the 2x2 view and large in the single view.
    fitting->switch_to_small_background(k > 0);
    fitting->set_is_with_optics(with_optics);
    // Taken before the merge so that a failed database read can be told apart from a picture that
    // shows no usable frame.
    const int failed_before = failed_statements();
    fitting->analyse_and_merge(keep_original_lens);
    if (fitting->is_photo_unusable()) {
        // Nothing was painted: the frame shown before stays on the face as it
        // was (an empty slot stays empty), and the page says why. A
        // photograph that could not be read is not one that shows no frame.
        if (old && old != fitting) {
            // take_off has already removed the old frame from the face, so putting the entry back
            // is not enough; it has to be painted again.
            data().sel4()[static_cast<std::size_t>(k)] = old;
            old->paint_composite();
        } else {
            // Reached with an empty slot, or when the slot's own frame was put on again and
            // failed; that frame then leaves the slot.
            empty_slot(k);
        }
        repaint(canvas(k));
        if (!tell_if_db_failed(failed_before, msg_frame_pictures_not_read()))
            show_error((fitting->is_photo_at_odds_with_catalogue() ? msg_frame_sizes_at_odds() : msg_frame_not_laid_on()) +
                       "\n" +
                       PAGE_DATA::prod_id(dynamic_cast<const EXT_GLASSES*>(fitting->fg_layer().get())));
        return false;
    }
    // Only after success: on the failure path above, the old frame went back on and still needs
    // its pictures.
    if (release_old) old->fg_layer()->reset_bild();
    const std::shared_ptr<PROC_IMAGE> image = fitting->bg_layer()->proc_image();
    const std::size_t s = static_cast<std::size_t>(sign(k));
    // The reference point counts from the picture's corner and move_fitting expects canvas
    // coordinates, so the picture's offset is added here and taken off again there. With a
    // reference of 200, an offset of 30 both times and a correction of 5, move_fitting gets 235
    // and moves the frame to 205.
    const int x = fitting->ref_point_x() + x_offset(canvas(k), image.get()) + corr_x_[s];
    const int y = fitting->ref_point_y() + y_offset(canvas(k), image.get()) + corr_y_[s];
    move_fitting(x, y, k);
    set_changed(true);
    last_quality_alpha_ = glass_absorption_sl_ ? glass_absorption_sl_->getValue() : 0;
    // The lens controls follow the lenses: a frame put on with its own
    // lenses shows no tint (after a threshold key too, in either view).
    if (k == 0) show_lens_look();
    return true;
}

void PAGE3::move_fitting(int x, int y, int k) {
    require(k >= 0 && k <= multiple, "PAGE3.move_fitting: valid_index");
    const std::shared_ptr<FITTING>& f = slot(k);
    if (!f) return;
    // Without a portrait for this slot, the frame's own background layer gives the offset.
    const std::shared_ptr<EXT_PORTRAIT>& under = portrait(k) ? portrait(k) : f->bg_layer();
    const std::shared_ptr<PROC_PORTRAIT> p = under->proc_portrait();
    f->move_to(x - x_offset(canvas(k), p.get()), y - y_offset(canvas(k), p.get()));
    repaint(canvas(k));
}

void PAGE3::put_off_glasses(const std::shared_ptr<FITTING>& f) {
    require(f != nullptr, "PAGE3.put_off_glasses: not_void");
    // Held by value: the caller may pass a reference to the very slot entry that is emptied below.
    const std::shared_ptr<FITTING> fitting = f;
    const int p = search_in_sel4(fitting.get());
    if (p >= 1 && p <= multiple) {
        empty_slot(p);
        repaint(canvas(p));
    }
    // Checked apart from the places, since the same frame can be worn in the single view and in
    // one of them at once.
    if (slot(0) && slot(0)->is_equal(*fitting)) {
        empty_slot(0);
        repaint(canvas(0));
        show_glasses_info();
        show_glass_controls(false);
        repaint(canvas_of_large_);
    }
    release_if_over_limit(*fitting);
    // Only the first matching place was emptied, so this holds as long as a frame occupies at most
    // one place.
    require(search_in_sel4(fitting.get()) > multiple, "PAGE3.put_off_glasses: deselected_selection_is_void");
}

void PAGE3::put_on_all_selected_glasses() {
    for (int k = 0; k <= multiple; ++k) {
        // Each frame goes back into its own slot, so it is both old and new in put_on_glasses and
        // its pictures are not released. One that cannot be laid on drops out of its slot.
        if (const std::shared_ptr<FITTING> f = slot(k))
            put_on_glasses(f, k, true, false);
        else
            repaint(canvas(k));
    }
}

// ---- searches

int PAGE3::search_in_sel4(const FITTING* f) const {
    // Searches the places from 1 up and leaves out slot 0. A miss returns multiple + 1, so callers
    // test for a result above multiple. Frames are compared with is_equal, which lets a clone find
    // its counterpart.
    require(f != nullptr, "PAGE3.search_in_sel4: not_void");
    for (int p = 1; p <= multiple; ++p)
        if (slot(p) && slot(p)->is_equal(*f)) return p;
    return multiple + 1;
}

int PAGE3::search_void_in_selection() const {
    for (int p = 1; p <= multiple; ++p)
        if (!slot(p)) return p;
    return multiple + 1;
}

// False only for a frame that a place holds and the single view does not. A frame in no slot at
// all counts as single too.
bool PAGE3::is_single(const FITTING& f) const {
    const std::shared_ptr<FITTING>& selection = data().selection();
    if (selection && selection->is_equal(f)) return true;
    return search_in_sel4(&f) == multiple + 1;
}

// ---- the icon list

void PAGE3::highlight_selection() {
    FITTINGS_LIST* list = try_on_list();
    if (!list) return;
    list->highlight_none();
    // Only the slots of the view on screen count: a frame worn in the other view gets no highlight
    // here.
    const int first = is_single_view() ? 0 : 1;
    const int last = is_single_view() ? 0 : multiple;
    for (int k = first; k <= last; ++k) {
        const std::shared_ptr<FITTING>& f = slot(k);
        if (!f) continue;
        const int position = list->position(f.get());
        if (position >= 1 && !list->i_th(position)->is_marked_for_removal()) list->highlight(position, true);
    }
}

void PAGE3::mark_for_removal(FITTING* f, FX::FXIconItem* icon, bool flag) {
    require(f != nullptr && icon != nullptr, "PAGE3.mark_for_removal: obj_exists");
    f->set_marked_for_removal(flag);
    icon->setText(flag ? word_marked_for_removal().c_str() : f->subtitle().c_str());
}

std::string PAGE3::subtitle_with_place(std::string_view caption, std::string_view place) {
    const std::string picture = word_picture();
    const std::string candidate = std::string(caption) + " " + picture + " " + std::string(place);
    // Counted in characters. A candidate 3 over the limit shortens a caption of 20 characters to
    // 17 before the dots, but the cut goes no lower than min_subtitle_chars.
    const int excess = static_cast<int>(text::char_count(candidate)) - FITTING::max_length_subtitle;
    if (excess <= 0) return candidate;
    const int kept = std::max(static_cast<int>(text::char_count(caption)) - excess, min_subtitle_chars);
    return text::first_chars(caption, static_cast<std::size_t>(kept)) + "..." + picture + " " + std::string(place);
}

// With flag false the plain caption returns and place is ignored. The caller redraws the icon with
// updateItem.
void PAGE3::mark_icon_subtitle(FITTING* f, FX::FXIconItem* icon, std::string_view place, bool flag) {
    require(f != nullptr && icon != nullptr, "PAGE3.mark_icon_subtitle: obj_exists");
    const std::string caption = f->subtitle();
    icon->setText(flag ? subtitle_with_place(caption, place).c_str() : caption.c_str());
}

// Runs for both directions of a click: the icon's state decides whether the frame goes on or comes
// off. Failures, cut-to-nothing frames and prompts are only noted on the way and told after
// end_on.
void PAGE3::on_select(int index) {
    begin_on();
    const int failed_before = failed_statements();
    FITTINGS_LIST* list = try_on_list();
    // Icons count from 0, the fittings list from 1.
    const int cur = index + 1;
    bool went_on = false;
    bool cut_to_nothing = false;
    if (list && icon_list_ && list->valid_index(cur) && index < icon_list_->getNumItems()) {
        FX::FXIconItem* icon = icon_list_->getItem(index);
        const std::shared_ptr<FITTING> listed = list->i_th(cur);
        // A click on a frame marked for removal lifts the mark first, whichever way the click
        // goes.
        if (listed->is_marked_for_removal()) {
            mark_for_removal(listed.get(), icon, false);
            icon_list_->updateItem(index);
        }
        // A copy of its own for the slot; it never carries a removal mark.
        const std::shared_ptr<FITTING> f = listed->clone_nocover();
        if (icon_list_->isItemSelected(index)) {
            if (!is_single_view()) {
                // The four-frame view fills the lowest free place and replaces nothing; the single
                // view below puts the new frame in place of the one worn.
                const int p = search_void_in_selection();
                if (p > multiple) {
                    play_too_many_marked();
                } else if (!put_on_glasses(f, p, true, false)) {
                    icon_list_->deselectItem(index);
                } else if (f->is_cut_to_nothing()) {
                    // Nothing of it shows in its place, and the threshold
                    // keys act in the single view only: it takes no place.
                    cut_to_nothing = true;
                    empty_slot(p);
                    repaint(canvas(p));
                    icon_list_->deselectItem(index);
                } else {
                    mark_icon_subtitle(f.get(), icon, std::to_string(p), true);
                    went_on = true;
                }
            } else {
                if (put_on_glasses(f, 0, true, false)) {
                    set_transmission_time(data().seconds_passed());
                    show_own_lens_controls();
                    // Cut to nothing, it stays selected for the threshold keys.
                    cut_to_nothing = f->is_cut_to_nothing();
                    went_on = !cut_to_nothing;
                } else {
                    icon_list_->deselectItem(index);
                }
                show_large();
            }
        } else {
            // The fresh clone serves here because put_off_glasses finds the slots by equality, not
            // by pointer.
            put_off_glasses(f);
            mark_icon_subtitle(f.get(), icon, std::to_string(cur), false);
            if (is_single_view()) show_large();
        }
        icon_list_->updateItem(index);
    }
    // Comes after all slot changes, since the highlights are rebuilt from what the slots hold now.
    highlight_selection();
    update_locks();
    end_on();
    tell_if_db_failed(failed_before, msg_frame_pictures_not_read());
    if (cut_to_nothing) tell_cut_to_nothing();
    audio_help_programm(went_on);
}

void PAGE3::tell_cut_to_nothing() {
    show_error(msg_nothing_at_its_threshold() + " " +
               (is_single_view() ? hint_raise_threshold() : hint_raise_threshold_in_single_view()));
}

void PAGE3::on_deselect(const FX::FXEvent* event) {
    require(event != nullptr, "PAGE3.on_deselect: not_void");
    FITTINGS_LIST* list = try_on_list();
    // getItemAt gives -1 where no icon lies under the pointer; nothing is then taken off or
    // marked.
    const int index = icon_list_ ? icon_list_->getItemAt(event->win_x, event->win_y) : -1;
    if (list && index >= 0 && list->valid_index(index + 1)) {
        begin_on();
        const std::shared_ptr<FITTING> f = list->i_th(index + 1);
        // Also fine for a frame that is not worn: no slot matches, and only the release check
        // runs.
        put_off_glasses(f);
        // Toggles: a second call on the same icon lifts the mark and brings the caption back.
        mark_for_removal(f.get(), icon_list_->getItem(index), !f->is_marked_for_removal());
        icon_list_->updateItem(index);
        highlight_selection();
        end_on();
    }
    update_locks();
}
