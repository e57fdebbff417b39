#pragma once
// Debug switches of the database layer ("server", "query", "simple", "join",
// "insert", "update", "statistical"). They are chosen when the program is
// built (CMake cache entry STUDIO_DEBUG_SWITCHES) and are all off by
// default. Traces go to the error stream only and never carry the password.
#include <string>
#include <string_view>

namespace db_debug {

// Whether the named switch was compiled in.
bool is_on(std::string_view switch_name);

// Writes heading, the statement shortened for display, and a line end to the
// error stream when either of the two switches is on.
void trace_statement(std::string_view switch_a, std::string_view switch_b, std::string_view heading,
                     std::string_view statement);

// A long text shortened for a trace: unchanged up to 1800 characters, else
// its first 100 characters, "...   ", characters 101 to 1000, "...   " and
// its last 101 characters.
std::string short_form(std::string_view text);

}  // namespace db_debug
