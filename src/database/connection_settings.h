#pragma once
// Where and as whom the program logs into its database, and how a local
// server is started when none answers. The settings file fills it; the
// connection (RDBMS) takes it as it is.
#include <string>

class GUI_INI;

struct DB_CONNECTION_SETTINGS {
    // The settings file's values: host, user ("uid"), password ("pwd",
    // decoded), database, server folder ("server_path") and start program
    // ("admin_name"). The file has no socket or port; those stay at the
    // client library's defaults.
    static DB_CONNECTION_SETTINGS from_ini(const GUI_INI& ini);

    std::string host;      // empty: the local machine
    std::string user;
    std::string password;  // handed to the client library only; never traced
    std::string database;
    std::string socket;    // empty: the client library's default
    int port = 0;          // 0: the client library's default
    // Folder and file name of the program that starts a local server; no
    // start is tried while the program is empty.
    std::string server_path;
    std::string admin_program;
};
