/*
 * Marks page 5 as active before goto_page, so the restarted page sees it as its predecessor, and
 * lowers the window last.
 */
#include "shell/page_switch.h"

#include "settings/contract.h"
#include "shell/main_window.h"
#include "shell/page_data.h"

void PAGE_SWITCH::start(int previous) {
    require(data().valid_page(previous), "PAGE_SWITCH.start: valid_previous");
    require(start_condition(), "PAGE_SWITCH.start: start_condition");
    MAIN_WINDOW& window = *main_window();
    window.set_act_page(page_no());
    window.goto_page(previous);
    window.lower();
}
