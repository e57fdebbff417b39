/*
 * Gives a test program databases of its own on a server described by environment variables. The
 * first request for a name creates that database, and one exit handler drops all that were made.
 * Both settings functions ask for the name too, so merely fetching settings creates the first
 * database. Administrative work runs over short-lived ADMIN_LINK connections, which turn failures
 * into exceptions.
 */
#include "support/test_db.h"

#include "support/temp_dir.h"

#include <mysql.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace test_db {

namespace {

// An unset variable and an empty one look the same to callers.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

struct ADMIN_LINK {
    MYSQL* handle = nullptr;
    ADMIN_LINK() {
        handle = mysql_init(nullptr);
        if (handle == nullptr) throw std::runtime_error("mysql_init failed");
        mysql_options(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        std::string socket = env("STUDIO_TEST_DB_SOCKET");
        std::string user = env("STUDIO_TEST_DB_ADMIN_USER");
        std::string password = env("STUDIO_TEST_DB_ADMIN_PASSWORD");
        if (mysql_real_connect(handle, nullptr, user.c_str(), password.c_str(), nullptr, 0, socket.c_str(), 0) ==
            nullptr) {
            // The message is copied before the handle that owns it is closed. Closing by hand is
            // needed because the destructor does not run when the constructor throws.
            std::string message = mysql_error(handle);
            mysql_close(handle);
            throw std::runtime_error("cannot reach the test database server: " + message);
        }
    }
    ~ADMIN_LINK() { mysql_close(handle); }
    void execute(const std::string& statement) {
        if (mysql_real_query(handle, statement.data(), statement.size()) != 0) {
            throw std::runtime_error("test database: " + statement + ": " + mysql_error(handle));
        }
        // A pending result must be taken off the connection, or its next statement would fail as
        // out of sync.
        if (MYSQL_RES* result = mysql_store_result(handle)) mysql_free_result(result);
    }
};

// Lowers capitals and drops characters other than letters, digits and underscores, so
// "Shell-Tests" gives "shelltests". The cut at 36 keeps names within the server's 64 characters:
// 12 for the prefix, 36, an underscore, a seven-digit pid and "_b" make 58.
std::string program_name() {
    std::error_code error;
    std::string name = std::filesystem::read_symlink("/proc/self/exe", error).filename().string();
    std::string clean;
    for (char c : name) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a'), keep = true;
        if (keep && clean.size() < 36) clean += c;
    }
    return clean.empty() ? "program" : clean;
}

// The databases this program made, dropped when it ends.
std::vector<std::string>& made_databases() {
    static std::vector<std::string> names;
    return names;
}

void drop_databases() {
    try {
        ADMIN_LINK link;
        for (const std::string& name : made_databases()) link.execute("DROP DATABASE IF EXISTS `" + name + "`");
    } catch (const std::exception&) {
        // The server is thrown away with its folder anyway.
    }
}

// Makes the database afresh and has it dropped when the program ends.
std::string made_database(const std::string& name) {
    ADMIN_LINK link;
    // Process ids come round again, so a database left by an earlier run may bear this name.
    link.execute("DROP DATABASE IF EXISTS `" + name + "`");
    link.execute("CREATE DATABASE `" + name + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    // Only the first database registers the handler. The call to made_databases() has by then
    // constructed the list, so at exit the handler runs before the list is destroyed.
    if (made_databases().empty()) std::atexit(drop_databases);
    made_databases().push_back(name);
    return name;
}

DB_CONNECTION_SETTINGS user_settings() {
    DB_CONNECTION_SETTINGS settings;
    settings.user = env("STUDIO_TEST_DB_USER");
    settings.password = env("STUDIO_TEST_DB_PASSWORD");
    settings.database = database_name();
    return settings;
}

}  // namespace

bool configured() {
    return !env("STUDIO_TEST_DB_SOCKET").empty() && !env("STUDIO_TEST_DB_USER").empty();
}

bool required() {
    return env("CI") == "true";
}

const std::string& database_name() {
    // The static initializer runs once, so later calls return the same name without touching the
    // server. If creation throws, the next call tries again.
    static const std::string name =
        made_database("studio_test_" + program_name() + "_" + std::to_string(getpid()));
    return name;
}

const std::string& second_database_name() {
    static const std::string name = made_database(database_name() + "_b");
    return name;
}

DB_CONNECTION_SETTINGS socket_settings() {
    DB_CONNECTION_SETTINGS settings = user_settings();
    settings.socket = env("STUDIO_TEST_DB_SOCKET");
    return settings;
}

DB_CONNECTION_SETTINGS port_settings() {
    DB_CONNECTION_SETTINGS settings = user_settings();
    settings.host = env("STUDIO_TEST_DB_HOST").empty() ? "127.0.0.1" : env("STUDIO_TEST_DB_HOST");
    // An unset port variable gives 0.
    settings.port = std::atoi(env("STUDIO_TEST_DB_PORT").c_str());
    return settings;
}

// The connection closes after the statement, so session settings made here do not carry over to
// the next call.
void admin_execute(const std::string& statement) {
    ADMIN_LINK().execute(statement);
}

void create_tables(const std::vector<std::string>& tables) {
    create_tables(tables, database_name());
}

void create_tables(const std::vector<std::string>& tables, const std::string& database) {
    // USE and FOREIGN_KEY_CHECKS hold for one session, so all tables must go through this same
    // link.
    ADMIN_LINK link;
    link.execute("USE `" + database + "`");
    // With the checks off, tables can be dropped and created in any order, whatever their foreign
    // keys refer to.
    link.execute("SET FOREIGN_KEY_CHECKS = 0");
    for (const std::string& table : tables) {
        std::filesystem::path file = source_dir() / "resources" / "schema" / (table + ".sql");
        std::ifstream in(file);
        if (!in) throw std::runtime_error("no schema file " + file.string());
        link.execute("DROP TABLE IF EXISTS `" + table + "`");
        std::string statement, line;
        while (std::getline(in, line)) {
            // Only lines with "--" in the first column are left out; an indented comment stays in
            // the statement.
            if (line.rfind("--", 0) == 0) continue;
            statement += line + '\n';
            // Blanks and a carriage return after the semicolon are ignored. A semicolon in the
            // middle of a line does not end the statement.
            std::size_t end = line.find_last_not_of(" \t\r");
            if (end != std::string::npos && line[end] == ';') {
                link.execute(statement);
                statement.clear();
            }
        }
        // Runs a last statement that lacks its semicolon, but not leftover blank lines, which the
        // server would refuse as an empty query.
        if (statement.find_first_not_of(" \t\r\n") != std::string::npos) link.execute(statement);
    }
    link.execute("SET FOREIGN_KEY_CHECKS = 1");
}

}  // namespace test_db
