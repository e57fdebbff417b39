/*
 * Hands the tab book and a fixed-width, full-height layout to the base, then range-checks the
 * stored page number.
 */
#include "pages/stand_in_page.h"

#include "settings/contract.h"
#include "shell/main_window.h"

STAND_IN_PAGE::STAND_IN_PAGE(FX::FXComposite* tabbook, int number)
    : PAGE(tabbook, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y, 0), number_(number) {
    require(MAIN_WINDOW::first_page <= number && number <= MAIN_WINDOW::last_page, "STAND_IN_PAGE.make: page_number");
}
