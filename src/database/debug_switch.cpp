/*
 * Decides from a comma-separated list fixed at compile time whether a statement is traced, and
 * shortens long ones before they go to standard error. Without that list every switch is off.
 */
#include "database/debug_switch.h"

#include "settings/text_encoding.h"

#include <iostream>

namespace db_debug {

bool is_on(std::string_view switch_name) {
#ifdef STUDIO_DEBUG_SWITCHES
    std::string_view list = STUDIO_DEBUG_SWITCHES;
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        // The match is exact, blanks and case included; without a further comma, substr takes the
        // rest of the list.
        if (list.substr(0, comma) == switch_name) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
#else
    (void)switch_name;
#endif
    return false;
}

std::string short_form(std::string_view text) {
    std::size_t n = text::char_count(text);
    if (n <= 1800) return std::string(text);
    // Of 2000 characters, 0 to 999 and 1899 to 1999 are kept, and the 899 between are dropped.
    return text::char_range(text, 0, 100) + "...   " + text::char_range(text, 100, 900) + "...   " +
           text::char_range(text, n - 101, 101);
}

void trace_statement(std::string_view switch_a, std::string_view switch_b, std::string_view heading,
                     std::string_view statement) {
    if (!is_on(switch_a) && !is_on(switch_b)) return;
    std::cerr << heading << short_form(statement) << '\n';
}

}  // namespace db_debug
