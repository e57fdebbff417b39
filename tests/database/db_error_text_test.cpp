// The text of a database failure as an error box shows it: first, in
// German, what happened; then, on a line of its own after a German lead-in,
// the connection's own (English) text for the technician.
#include <gtest/gtest.h>

#include <string>

#include "database/db_error_text.h"

TEST(DbErrorText, GermanFirstThenTheLibrarysWordsOnALineOfTheirOwn) {
    const std::string unreachable = "Der Datenbankserver ist nicht erreichbar.";
    const std::string lost = "Die Verbindung zur Datenbank ist unterbrochen.";
    const std::string refused = "Die Datenbank hat die Anweisung abgelehnt.";
    struct CASE {
        int error_no;
        const char* error_msg;
        const std::string& what_happened;
    };
    const CASE cases[] = {
        {2002, "2002 (Can't connect to local server through socket '/run/mysqld/mysqld.sock' (2))", unreachable},
        {2003, "2003 (Can't connect to MySQL server on '127.0.0.1' (111))", unreachable},
        {2005, "2005 (Unknown MySQL server host 'laden' (-2))", unreachable},
        {2006, "2006 (Server has gone away)", lost},
        {2013, "2013 (Lost connection to server during query)", lost},
        {1927, "1927 (Connection was killed)", lost},
        {1053, "1053 (Server shutdown in progress)", lost},
        // The server's verdict on a statement, and other faults of the client.
        {1146, "1146 (Table 'augenoptik.produkt' doesn't exist)", refused},
        {1062, "1062 (Duplicate entry '7' for key 'PRIMARY')", refused},
        {1045, "1045 (Access denied for user 'laden'@'localhost')", refused},
        {2014, "2014 (Commands out of sync; you can't run this command now)", refused},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(db_error::for_user(c.error_no, c.error_msg),
                  c.what_happened + "\nMeldung der Datenbanksoftware: " + c.error_msg)
            << c.error_no;
    }
}
