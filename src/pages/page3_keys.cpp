// The try-on page's keys: Ctrl+P saves the single view's picture as a JPEG
// in the prints folder, F12 asks for the behind-the-lens view, F1/Shift+F1
// and F10/Shift+F10 move the frame's lower background threshold by 5 or 25
// and Ctrl+S stores the frame's extra information with it.
//
// The hot keys are built from their codes (modifier mask × 65536 + key
// code), not parsed from names: FOX 1.6's parser may give the upper-case
// letter, which a Ctrl+p key press never carries. A key reaches the page's
// table only while the focus lies inside the page. The page owns the table
// (FOX 1.6 windows do not delete theirs).
#include <fx.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "database/db_error_text.h"
#include "database/rdbms.h"
#include "imaging/image_help.h"
#include "pages/page3.h"
#include "pages/tryon_control_rules.h"
#include "records/kunde.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "settings/string_helper.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "shell/page_data.h"
#include "tryon/analysis/proc_glasses.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/fittings/fitting.h"
#include "tryon/records/ext_glasses.h"
#include "tryon/records/ext_portrait.h"

namespace {

constexpr std::string_view wave_saved = "03_msg_saved.wav";
constexpr std::string_view wave_input_diop = "03_msg_input_diop.wav";

constexpr FX::FXuint key_p = 0x70;
constexpr FX::FXuint key_s = 0x73;
constexpr FX::FXuint key_f1 = 0xFFBE;
constexpr FX::FXuint key_f10 = 0xFFC7;
constexpr FX::FXuint key_f12 = 0xFFC9;
constexpr FX::FXuint mask_shift = 1;
constexpr FX::FXuint mask_control = 4;

// The most prints of one name in the prints folder.
constexpr int max_prints_of_a_name = 9999;

constexpr FX::FXuint hot_key(FX::FXuint mask, FX::FXuint code) { return mask * 65536 + code; }

EXT_GLASSES* catalogue_frame(const std::shared_ptr<FITTING>& f) {
    return f ? dynamic_cast<EXT_GLASSES*>(f->fg_layer().get()) : nullptr;
}

}  // namespace

void PAGE3::make_accelerators() {
    const std::vector<int> threshold_ids{id_bg_inc, id_bg_dec, id_bg_inc_big, id_bg_dec_big, id_bg_store};
    require(are_successors(&threshold_ids), "PAGE3.make_accelerators: ids_consecutive");
    struct KEY {
        FX::FXuint mask, code, id;
    };
    accelerators_ = std::make_unique<FX::FXAccelTable>();
    for (const KEY& key : {KEY{mask_control, key_p, id_print}, KEY{0, key_f12, id_resize_behind_lens},
                           KEY{0, key_f1, id_bg_inc}, KEY{mask_shift, key_f1, id_bg_dec},
                           KEY{0, key_f10, id_bg_inc_big}, KEY{mask_shift, key_f10, id_bg_dec_big},
                           KEY{mask_control, key_s, id_bg_store}}) {
        accelerators_->addAccel(hot_key(key.mask, key.code), this, FXSEL(FX::SEL_COMMAND, key.id), 0);
    }
    handlers().add(FX::SEL_COMMAND, id_print, [this](FX::FXObject* sender, FX::FXSelector, void*) {
        on_print(sender);
        return 1L;
    });
    handlers().add(FX::SEL_COMMAND, id_resize_behind_lens, [this](FX::FXObject* sender, FX::FXSelector, void*) {
        on_resize_behind_lens(sender);
        return 1L;
    });
    handlers().add(FX::SEL_COMMAND, id_bg_inc, id_bg_store, [this](FX::FXObject*, FX::FXSelector selector, void*) {
        on_change_bgthresh(FXSELID(selector));
        return 1L;
    });
    setAccelTable(accelerators_.get());
}

namespace {

// Why the system refused a file operation, in German: the reasons a shop
// meets in words, any other by its number.
std::string reason_in_german(int error) {
    switch (error) {
        case EACCES:
        case EPERM: return GUI_DICTIONARY::reason_no_permission();
        case ENOSPC:
        case EDQUOT: return GUI_DICTIONARY::reason_disk_full();
        case EROFS: return GUI_DICTIONARY::reason_read_only();
        case ENOTDIR: return GUI_DICTIONARY::reason_not_a_folder();
        case 0: return GUI_DICTIONARY::reason_system_error();
        default: return GUI_DICTIONARY::reason_system_error() + " " + std::to_string(error);
    }
}

}  // namespace

void PAGE3::on_print(FX::FXObject*) {
    if (const_().is_unsupervised()) return;
    const std::shared_ptr<EXT_PORTRAIT>& under = portrait(0);
    if (!under) return;
    const std::shared_ptr<PROC_PORTRAIT> picture = under->proc_portrait();
    const EXT_GLASSES* frame = catalogue_frame(data().selection());
    begin_on();
    const std::string folder = dir_prints();
    std::error_code error;
    if (!does_dir_exist(folder)) std::filesystem::create_directories(folder, error);
    if (error) {
        // A file standing where the folder should be is the common case.
        const std::string why =
            error == std::errc::file_exists ? reason_not_a_folder() : reason_in_german(error.value());
        show_error(msg_prints_folder_not_made() + "\n" + folder + "\n" + why);
        end_on();
        return;
    }
    const std::shared_ptr<KUNDE> customer = data().customer();
    const std::string surname = customer ? customer->name().value_or("") : "";
    const PAGE_DATA::TIME_OF_DAY& started = data().start_of_session_time_of_day();
    const std::string prod_id = PAGE_DATA::prod_id(frame);
    const std::string bytes = picture->to_string(IMAGE_HELP::jpg);
    // A print never replaces another (two customers of one surname, the
    // same frame twice): the first of name, name_2, name_3, ... that does
    // not exist yet is made, by an exclusive create, so that a print made
    // meanwhile elsewhere is not replaced either.
    std::string path;
    std::FILE* out = nullptr;
    int reason = 0;
    for (int number = 1; number <= max_prints_of_a_name && !out; ++number) {
        path = STRING_HELPER::full_fn(folder, TRYON_CONTROL_RULES::print_file_name(surname, started.hour, started.minute,
                                                                                   started.second, started.millisecond,
                                                                                   prod_id, number));
        out = std::fopen(path.c_str(), "wbx");
        reason = out ? 0 : errno;
        if (!out && reason != EEXIST) break;
    }
    bool written = false;
    if (out) {
        errno = 0;
        written = !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (std::fclose(out) != 0) written = false;
        reason = written ? 0 : errno;
        // No half-written picture stays behind.
        if (!written) std::filesystem::remove(path, error);
    }
    if (!written) show_error(msg_print_not_saved() + "\n" + path + "\n" + reason_in_german(reason));
    end_on();
}

void PAGE3::on_resize_behind_lens(FX::FXObject* sender) {
    require(sender != nullptr, "PAGE3.on_resize_behind_lens: event_exists");
    const std::shared_ptr<EXT_PORTRAIT>& customer_portrait = data().portrait();
    if (!customer_portrait || customer_portrait->proc_portrait()->dioptries() == 0) {
        audio().set_play_next_audio_anyway();
        audio().set_forget_next(true);
        audio().play_wave(fn_audio(wave_input_diop));
        return;
    }
    const std::shared_ptr<FITTING> selected = data().selection();
    if (is_single_view() && catalogue_frame(selected)) {
        begin_on();
        put_on_glasses(selected, 0, false, true);
        end_on();
    }
}

void PAGE3::on_change_bgthresh(FX::FXuint id) {
    const std::shared_ptr<FITTING> selected = data().selection();
    if (!selected) return;
    EXT_GLASSES* frame = catalogue_frame(selected);
    const bool acts = frame && is_single_view();
    int delta = 0;
    if (id == id_bg_inc) delta = 5;
    if (id == id_bg_dec) delta = -5;
    if (id == id_bg_inc_big) delta = 25;
    if (id == id_bg_dec_big) delta = -25;
    if (acts && delta != 0) {
        const bool overwrite = frame->is_overwrite_on();
        frame->set_overwrite(true);
        const std::shared_ptr<PROC_GLASSES> analysis = frame->proc_glasses();
        analysis->change_background_lower_threshold(delta);
        require(frame->zusatzinfo().bg_mingray == analysis->background_lower_threshold(),
                "PAGE3.on_change_bgthresh: sync");
        frame->set_overwrite(overwrite);
    }
    // The frame is cut anew at the threshold. One cut at a threshold past
    // its rim paints nothing and stays the selection, so that the next key
    // brings it back; only a photograph that shows no frame takes it off
    // the face, and then the icon and the frame panel say so too.
    const bool on = put_on_glasses(selected, 0, true, false);
    if (!on) {
        highlight_selection();
        if (is_single_view()) show_large();
    } else if (is_single_view()) {
        // On again with its own lenses (after the store key too): the lens
        // controls of a fresh put-on, or none to tint while the frame paints
        // nothing.
        show_own_lens_controls();
    }
    const GUI_CONST_REPOS& settings = const_();
    // The store key stores the threshold the frame is painted at now; a
    // photograph refused by the put-on was told already.
    if (acts && on && id == id_bg_store && !(settings.is_unsupervised() && !settings.is_touchscreen()))
        store_threshold(*frame, selected->is_cut_to_nothing());
}

void PAGE3::store_threshold(EXT_GLASSES& frame, bool cut_to_nothing) {
    // A threshold that cuts the whole frame away is not stored: every later
    // visit would put the frame on at it and show nothing.
    if (cut_to_nothing) {
        show_error(msg_frame_values_not_stored() + " " + msg_nothing_at_its_threshold() + " " +
                   hint_raise_threshold());
        return;
    }
    const bool overwrite = frame.is_overwrite_on();
    frame.set_overwrite(true);
    begin_on();
    const bool stored = frame.store_zusatzinfo();
    end_on();
    frame.set_overwrite(overwrite);
    if (stored) {
        audio().set_play_next_audio_anyway();
        audio().play_wave(fn_audio(wave_saved));
    } else {
        show_error(msg_frame_values_not_stored() + " " + db_error::for_user(frame.brillen()));
    }
}
