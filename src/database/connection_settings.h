#pragma once
// Where and as whom the program logs into its database, and how a local
// server is started when none answers. The settings file fills it; the
// connection (RDBMS) takes it as it is.
#include <string>

struct DB_CONNECTION_SETTINGS {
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
