#pragma once
// The database the demo tools work on: the one the settings file names
// (vexa.ini, as the program finds it), with two exceptions for local use:
// the throwaway test server's variables (scripts/testdb.sh start) take
// precedence, with the database studio_test_demo, and MYSQL_UNIX_PORT names
// the socket of a local server.
#include <charconv>
#include <string>
#include <string_view>

#include "database/connection_settings.h"

namespace demo_catalogue {

DB_CONNECTION_SETTINGS connection_settings();

// A database name goes into a statement as an identifier: letters, digits,
// underscores and dollars only, at most 64.
bool is_plain_name(const std::string& name);

// The whole text is the number.
template <class NUMBER>
bool parse_number(std::string_view text, NUMBER& into) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace demo_catalogue
