// demo_catalogue --frames N [--seed S] [--database NAME] [--schema DIR]
//
// Fills a catalogue database with N frames drawn by code and the values the
// system's frame analysis computes from their photographs (see
// demo_catalogue.h). The database is the one the settings file names
// (vexa.ini, as the program finds it), with two exceptions for local use:
// the throwaway test server's variables (scripts/testdb.sh start) take
// precedence, with the database studio_test_demo, and MYSQL_UNIX_PORT names
// the socket of a local server. --database names another database; it is
// created when it does not exist, and the missing catalogue tables are made
// from the schema folder. The catalogue must be empty: the tool never adds
// to or changes a filled catalogue.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "database/mysql_db.h"
#include "demo_catalogue.h"
#include "demo_connection.h"
#include "settings/single_fox_application.h"

namespace {

using demo_catalogue::is_plain_name;
using demo_catalogue::parse_number;

int usage() {
    std::cerr << "usage: demo_catalogue --frames N [--seed S] [--database NAME] [--schema DIR]\n";
    return 2;
}

// Selects the database, creating it when it does not exist.
bool use_database(MYSQL_DB& db, const std::string& name) {
    db.set_database(name);
    try {
        db.select_database();
        return true;
    } catch (const DB_EXCEPTION&) {
    }
    db.reset_query();
    db.set_query("CREATE DATABASE IF NOT EXISTS `" + name + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    db.execute();
    if (db.has_error_occurred()) {
        std::cerr << "demo_catalogue: cannot create the database " << name << ": " << db.error_msg() << "\n";
        return false;
    }
    try {
        db.select_database();
        return true;
    } catch (const DB_EXCEPTION& failure) {
        std::cerr << "demo_catalogue: cannot use the database " << name << ": " << failure.what() << "\n";
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> frames;
    std::uint32_t seed = 1;
    std::optional<std::string> database;
    std::string schema = STUDIO_SCHEMA_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string_view value = argv[++i];
        if (option == "--frames") {
            int n = 0;
            if (!parse_number(value, n) || n < 0 || n > 100000) return usage();
            frames = n;
        } else if (option == "--seed") {
            if (!parse_number(value, seed)) return usage();
        } else if (option == "--database") {
            database = std::string(value);
        } else if (option == "--schema") {
            schema = std::string(value);
        } else {
            return usage();
        }
    }
    if (!frames) return usage();

    DB_CONNECTION_SETTINGS settings = demo_catalogue::connection_settings();
    if (database) settings.database = *database;
    if (!is_plain_name(settings.database)) {
        std::cerr << "demo_catalogue: not a plain database name: " << settings.database << "\n";
        return 2;
    }
    const std::string name = settings.database;
    settings.database.clear();

    FOX_APPLICATION_SCOPE fox(FOX_APPLICATION_SCOPE::DISPLAY::none);
    MYSQL_DB db;
    db.login(settings);
    if (!db.is_connected()) {
        std::cerr << "demo_catalogue: no connection to the database server: " << db.error_msg() << "\n";
        return 1;
    }
    if (!use_database(db, name)) return 1;
    if (std::string failure = demo_catalogue::create_missing_tables(db, schema); !failure.empty()) {
        std::cerr << "demo_catalogue: " << failure << "\n";
        return 1;
    }
    if (!demo_catalogue::is_catalogue_empty(db)) {
        std::cerr << "demo_catalogue: the catalogue in " << name << " is not empty; nothing written\n";
        return 1;
    }

    const demo_catalogue::DEMO_CATALOGUE catalogue = demo_catalogue::fill_demo_catalogue(db, *frames, seed);
    const demo_catalogue::CATALOGUE_ROWS& rows = catalogue.rows;
    std::cout << "demo_catalogue: " << name << ": " << rows.manufacturers << " manufacturers, " << rows.collections
              << " collections, " << rows.models.size() << " models, " << rows.products << " products, "
              << catalogue.analysed << " frames analysed\n";
    if (!rows.failure.empty()) std::cerr << "demo_catalogue: " << rows.failure << "\n";
    for (const std::string& failure : catalogue.failures) std::cerr << "demo_catalogue: " << failure << "\n";
    return catalogue.is_complete() ? 0 : 1;
}
