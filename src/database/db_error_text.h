#pragma once
// How a failed statement or connect is told in an error box. The
// connection's error text ("2006 (Server has gone away)") is the client
// library's English: the shop reads first, in German, what happened (the
// database cannot be reached, the link to it broke, or the database refused
// what it was asked), and then, on a line of its own after a German
// lead-in, the database software's own words for the technician.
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

// The text for the user: the German sentence of the error's LINK, a line
// break, the lead-in naming the database software's own words, a blank and
// `error_msg`. Callers put what could not be done before it.
std::string for_user(int error_no, const std::string& error_msg);
// The same for the connection's last error.
std::string for_user(const RDBMS& db);

}  // namespace db_error
