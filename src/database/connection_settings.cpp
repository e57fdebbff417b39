/*
 * Copies the login and server start values out of the settings reader; socket and port keep the
 * struct's own initial values.
 */
#include "database/connection_settings.h"

#include "settings/gui_ini.h"

DB_CONNECTION_SETTINGS DB_CONNECTION_SETTINGS::from_ini(const GUI_INI& ini) {
    DB_CONNECTION_SETTINGS settings;
    settings.host = ini.host();
    settings.user = ini.userid();
    settings.password = ini.passw();
    settings.database = ini.database_name();
    settings.server_path = ini.server_path();
    settings.admin_program = ini.admin_name();
    return settings;
}
