// The login settings taken from the settings file: no server needed.
#include "database/connection_settings.h"
#include "database/mysql_db.h"
#include "settings/gui_ini.h"
#include "settings/ini_pwd.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The settings model read from <temp>/inst/bin/vexa.ini, as the program's
// start reads it from <temp>/inst/work.
GUI_INI read_settings(const std::string& content) {
    TEMP_DIR root;
    root.write("inst/bin/vexa.ini", content);
    fs::create_directories(root.path() / "inst" / "work");
    fs::path previous = fs::current_path();
    // The working directory belongs to the whole process, so it is changed only for the one read
    // and set back before returning. Otherwise later tests would resolve relative paths from this
    // folder.
    fs::current_path(root.path() / "inst" / "work");
    // This removal lasts for the rest of the test process, since nothing sets the variable again.
    unsetenv("Vexa");
    GUI_INI ini;
    ini.set_ini_values();
    fs::current_path(previous);
    return ini;
}

}  // namespace

TEST(ConnectionSettings, TakenFromTheSettingsFile) {
    // The password is written in its scrambled form and expected back as plain "Geheim!", so this
    // also covers the decoding on the way.
    GUI_INI ini = read_settings("host = db.optik.example\n"
                                "uid = optiker\n"
                                "pwd = " + INI_PWD::scrambled_entry("Geheim!", 7, INI_PWD::default_scrambling_key) + "\n"
                                "database = filiale\n"
                                "server_path = /opt/mariadb/bin\n"
                                "admin_name = mysqld_safe\n");
    DB_CONNECTION_SETTINGS settings = DB_CONNECTION_SETTINGS::from_ini(ini);
    EXPECT_EQ(settings.host, "db.optik.example");
    EXPECT_EQ(settings.user, "optiker");
    EXPECT_EQ(settings.password, "Geheim!") << "the decoded password";
    EXPECT_EQ(settings.database, "filiale");
    // The entry has no closing slash but the setting has one. The program name can thus follow
    // directly: "/opt/mariadb/bin/" and "mysqld_safe" give the path expected from
    // server_programm() below.
    EXPECT_EQ(settings.server_path, "/opt/mariadb/bin/");
    EXPECT_EQ(settings.admin_program, "mysqld_safe");
    EXPECT_EQ(settings.socket, "") << "the settings file names no socket";
    EXPECT_EQ(settings.port, 0) << "the settings file names no port";

    MYSQL_DB db;
    // Settings are handed over without a login, which is why the composed path can be checked with
    // no server running.
    db.apply_settings(settings);
    EXPECT_EQ(db.server_programm(), "/opt/mariadb/bin/mysqld_safe");
}

TEST(ConnectionSettings, DefaultsOfAnEmptySettingsFileStartNoServer) {
    // No key is present, so every value expected here is a fallback of the program.
    DB_CONNECTION_SETTINGS settings = DB_CONNECTION_SETTINGS::from_ini(read_settings(""));
    EXPECT_EQ(settings.host, "localhost");
    EXPECT_EQ(settings.user, "mirt");
    EXPECT_EQ(settings.password, "mirt");
    EXPECT_EQ(settings.database, "augenoptik");
    EXPECT_EQ(settings.server_path, "");
    EXPECT_EQ(settings.admin_program, "") << "no start program is configured, so no server start is tried";
}
