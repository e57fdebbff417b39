#pragma once
// How a failed statement or connect is told in an error box. The
// connection's error text ("2006 (Server has gone away)") is the client
// library's English; where the connection itself failed, a German sentence
// before it says what happened, so that the shop sees at once that the
// database cannot be reached or the link to it broke. The server's verdict
// on a statement (a missing table, a refused value) keeps its text alone.
#include <string>

class RDBMS;

namespace db_error {

// What an error number says about the connection.
enum class LINK {
    intact,       // the server answered: its verdict on the statement
    unreachable,  // no server to connect to (no socket, refused port, unknown host)
    lost,         // the link broke or the server ended the session
};
LINK link_state(int error_no);

// The text for the user: `error_msg` itself, for a failed connection after
// the German sentence of its LINK and a line break.
std::string for_user(int error_no, const std::string& error_msg);
// The same for the connection's last error.
std::string for_user(const RDBMS& db);

}  // namespace db_error
