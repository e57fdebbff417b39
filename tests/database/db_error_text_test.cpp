// The text of a database failure as an error box shows it: a failed
// connection is said in German first, the server's verdict on a statement
// stays the connection's own text.
#include <gtest/gtest.h>

#include <string>

#include "database/db_error_text.h"

TEST(DbErrorText, AFailedConnectionIsSaidInGermanBeforeTheLibrarysText) {
    const std::string unreachable = "Der Datenbankserver ist nicht erreichbar.\n";
    const std::string lost = "Die Verbindung zur Datenbank ist unterbrochen.\n";
    struct CASE {
        int error_no;
        const char* error_msg;
        std::string shown;
    };
    const CASE cases[] = {
        {2002, "2002 (Can't connect to local server through socket '/run/mysqld/mysqld.sock' (2))",
         unreachable + "2002 (Can't connect to local server through socket '/run/mysqld/mysqld.sock' (2))"},
        {2003, "2003 (Can't connect to MySQL server on '127.0.0.1' (111))",
         unreachable + "2003 (Can't connect to MySQL server on '127.0.0.1' (111))"},
        {2005, "2005 (Unknown MySQL server host 'laden' (-2))",
         unreachable + "2005 (Unknown MySQL server host 'laden' (-2))"},
        {2006, "2006 (Server has gone away)", lost + "2006 (Server has gone away)"},
        {2013, "2013 (Lost connection to server during query)", lost + "2013 (Lost connection to server during query)"},
        {1927, "1927 (Connection was killed)", lost + "1927 (Connection was killed)"},
        {1053, "1053 (Server shutdown in progress)", lost + "1053 (Server shutdown in progress)"},
        // The server's verdict on a statement, and other faults of the
        // client, keep today's text.
        {1146, "1146 (Table 'augenoptik.produkt' doesn't exist)", "1146 (Table 'augenoptik.produkt' doesn't exist)"},
        {1062, "1062 (Duplicate entry '7' for key 'PRIMARY')", "1062 (Duplicate entry '7' for key 'PRIMARY')"},
        {1045, "1045 (Access denied for user 'laden'@'localhost')",
         "1045 (Access denied for user 'laden'@'localhost')"},
        {2014, "2014 (Commands out of sync; you can't run this command now)",
         "2014 (Commands out of sync; you can't run this command now)"},
        {0, "0 ()", "0 ()"},
    };
    for (const CASE& c : cases) EXPECT_EQ(db_error::for_user(c.error_no, c.error_msg), c.shown) << c.error_no;
}
