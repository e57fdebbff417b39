/*
 * Takes the ini file's connection as the base and lets environment variables override parts of it,
 * and checks the characters of a name before it may stand in a statement.
 */
#include "demo_connection.h"

#include <cstdlib>
#include <optional>

#include "settings/gui_ini.h"

namespace demo_catalogue {

namespace {

// A variable set to an empty text counts as not set, so it cannot select a branch in
// connection_settings.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

}  // namespace

DB_CONNECTION_SETTINGS connection_settings() {
    GUI_INI ini;
    ini.set_ini_values();
    DB_CONNECTION_SETTINGS settings = DB_CONNECTION_SETTINGS::from_ini(ini);
    // Socket and user must both be set for this branch; with the socket alone, MYSQL_UNIX_PORT is
    // still looked at below.
    if (auto socket = environment("STUDIO_TEST_DB_SOCKET"); socket && environment("STUDIO_TEST_DB_USER")) {
        settings.host.clear();
        settings.socket = *socket;
        settings.user = *environment("STUDIO_TEST_DB_USER");
        settings.password = environment("STUDIO_TEST_DB_PASSWORD").value_or("");
        settings.database = "studio_test_demo";
        settings.server_path.clear();
        settings.admin_program.clear();
    } else if (auto socket = environment("MYSQL_UNIX_PORT")) {
        settings.host.clear();
        settings.socket = *socket;
    }
    return settings;
}

bool is_plain_name(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
        if (!plain) return false;
    }
    return true;
}

}  // namespace demo_catalogue
