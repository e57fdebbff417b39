/*
 * Writes step and value traces to standard error, with at most one step pending at a time. The
 * writing methods first call debug_ready, which closes an open "before" line, so that their own
 * text starts on a new one.
 */
#include "settings/debug_line.h"

#include "settings/contract.h"

std::string& DEBUG_LINE::prev() {
    static std::string pending = [] {
        std::string s;
        s.reserve(128);
        return s;
    }();
    return pending;
}

void DEBUG_LINE::debug_before(std::string_view step) {
    require(!step.empty(), "DEBUG_LINE.debug_before: not_empty");
    // Must come before the assignment below, which replaces the earlier step's name.
    debug_ready();
    std::cerr << "before " << step << " . . .  ";
    prev().assign(step);
}

void DEBUG_LINE::debug_ready() {
    if (prev().empty()) return;
    std::cerr << "ready\n";
    prev().clear();
}

void DEBUG_LINE::debug_any(std::string_view name, const std::optional<std::string>& value_text) {
    require(!name.empty(), "DEBUG_LINE.debug_any: not_empty");
    debug_ready();
    std::cerr << name << " = " << (value_text ? *value_text : std::string("Void")) << '\n';
}

void DEBUG_LINE::debug_wait(std::string_view text) {
    require(!text.empty(), "DEBUG_LINE.debug_wait: not_empty");
    debug_ready();
    std::cerr << text << "  [Press return] ";
    std::string dropped;
    std::getline(std::cin, dropped);
}
