#pragma once
// Developer tracing. Everything here writes to the standard error stream
// only, never to the user interface, a file or the database.
//
// DEBUG_LINE: step and value lines for classes that inherit it.
// debug_switch: named switches fixed when the program is built. A block of
//   diagnostic code runs only when one of its switches is on:
//
//     if constexpr (debug_switch::any_on("query", "simple")) std::cerr << ...;
//
//   The switches are chosen with the CMake cache variable
//   STUDIO_DEBUG_SWITCHES (for example -DSTUDIO_DEBUG_SWITCHES="query;server",
//   or "all"); every switch is off by default. The settings file and the user
//   cannot change them. An unknown switch name fails the build.
#include <initializer_list>
#include <iostream>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace debug_switch {

// Every switch that some block of diagnostic code is guarded by.
inline constexpr std::string_view known[] = {
    "query",   "simple",   "update", "insert",      "join",    "statistical",
    "server",  "pupillen", "gui",    "window_size", "newlens", "ad_hoc_gc",
};

// The switches compiled into this build, separated by commas.
#ifdef STUDIO_DEBUG_SWITCHES
inline constexpr std::string_view compiled = STUDIO_DEBUG_SWITCHES;
#else
inline constexpr std::string_view compiled = "";
#endif

constexpr bool is_known(std::string_view name) {
    for (auto k : known)
        if (k == name) return true;
    return false;
}

// Takes the next comma-separated name off the front of a list, without the
// blanks around it.
constexpr std::string_view take_name(std::string_view& list) {
    std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    return item;
}

// Whether `name` is one of the comma-separated names of `list` (compared
// exactly), or the list holds "all".
constexpr bool is_listed(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        std::string_view item = take_name(list);
        if (item == name || item == "all") return true;
    }
    return false;
}

// Whether every name of the comma-separated list is a known switch or "all".
constexpr bool all_known(std::string_view list) {
    while (!list.empty()) {
        std::string_view item = take_name(list);
        if (!item.empty() && item != "all" && !is_known(item)) return false;
    }
    return true;
}

static_assert(all_known(compiled), "STUDIO_DEBUG_SWITCHES names an unknown debug switch");

// Whether the switch is on in this build. Evaluated while compiling; a name
// that guards no block is a compile error.
consteval bool is_on(std::string_view name) {
    if (!is_known(name)) throw "unknown debug switch";
    return is_listed(compiled, name);
}

// Whether any of the switches is on: a block guarded by several names runs
// when one of them is on.
template <typename... NAMES>
consteval bool any_on(NAMES... names) {
    return (is_on(names) || ...);
}

}  // namespace debug_switch

class DEBUG_LINE {
public:
    // Writes "before <step> . . .  " with no line end and makes the step the
    // pending one. Contract: the step is not empty.
    static void debug_before(std::string_view step);
    // Writes "ready" and a line end when a step is pending, else nothing.
    static void debug_ready();
    // Writes "<name> = <value>" and a line end; "Void" when no value is given.
    static void debug_any(std::string_view name, const std::optional<std::string>& value_text);
    template <typename T>
    static void debug_any(std::string_view name, const T& value) {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << std::boolalpha << value;
        debug_any(name, std::optional<std::string>(text.str()));
    }
    template <typename T>
    static void debug_any(std::string_view name, const std::optional<T>& value) {
        if (value) debug_any(name, *value);
        else debug_any(name, std::optional<std::string>());
    }
    static void debug_any(std::string_view name, std::nullopt_t) { debug_any(name, std::optional<std::string>()); }
    // Writes the text and "  [Press return] ", then reads and drops one line
    // of standard input. Contract: the text is not empty.
    static void debug_wait(std::string_view text);

private:
    // The step announced by debug_before and not yet reported ready; empty
    // when none is pending. Shared by every object of every heir.
    static std::string& prev();
};
