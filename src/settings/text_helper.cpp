/*
 * Keeps one replaceable routine for showing help texts; both calls check it through the contract
 * first, since calling an empty std::function would throw.
 */
#include "settings/text_helper.h"

#include "settings/contract.h"

void TEXT_HELPER::set_texthelper_routine(routine show) {
    require(static_cast<bool>(show), "TEXT_HELPER.set_texthelper_routine: helper_routine_defined");
    show_texthelp_ext_ = std::move(show);
}

void TEXT_HELPER::show_texthelp(const std::string& text) const {
    require(is_helper_routine_defined(), "TEXT_HELPER.show_texthelp: helper_routine_defined");
    show_texthelp_ext_(text);
}
