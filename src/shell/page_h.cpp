/*
 * Sends the user back to the page they came from, then replays one entry of that page's prompt
 * history through this page's own audio object.
 */
#include "shell/page_h.h"

#include "settings/contract.h"
#include "shell/audio_history.h"
#include "shell/main_window.h"
#include "shell/page_data.h"

void PAGE_H::start(int previous) {
    require(data().valid_page(previous), "PAGE_H.start: valid_previous");
    require(start_condition(), "PAGE_H.start: start_condition");
    MAIN_WINDOW& window = *main_window();
    window.set_act_page(page_no());
    window.goto_page(previous);
    repeat_audio_help();
}

void PAGE_H::repeat_audio_help() {
    const std::shared_ptr<AUDIO_HISTORY> history = data().audio_files();
    if (!history || history->count() == 0) return;
    const std::shared_ptr<AUDIO_HISTORY> own = audio().history();
    const bool was_log_off = history->is_log_off();
    const bool was_on_demand_only = history->is_audio_on_demand_only();
    audio().set_history(history);
    // Logging stays off so that the replay adds nothing to the history it reads; the item is taken
    // before back() moves the position.
    history->set_log_off(true);
    history->set_on_demand_only(false);
    audio().play_wave(fn_audio(history->item()));
    history->back();
    history->set_log_off(was_log_off);
    history->set_on_demand_only(was_on_demand_only);
    audio().set_history(own);
}
