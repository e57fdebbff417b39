#pragma once
// Whether a catalogue database keeps the frame search's own narrow table.
//
// The fast frame search lists ids from the table produkt_suche, and the
// collection list reads the photo flag modell.hat_bild; both are kept by the
// database's own triggers (resources/schema/produkt_suche.sql and
// modell.sql). Databases made by ./studio.sh or the demo tool have them. A
// shop's own catalogue, or one restored from a dump without triggers, may
// lack any of them, and a table or flag without its triggers goes stale
// with the next write. Such a catalogue is still searched, through the
// plain joins over the catalogue tables, which test the photo column itself:
// the same rows in the same order, only slower. The program never adds the
// table, the flag or the triggers by itself (another program may write rows
// of modell without a column list); an administrator applies the schema file
// named below.
//
// The answer is asked of the server once per connection and database and
// kept; a check that fails is not kept (the plain joins serve meanwhile).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RDBMS;

class SEARCH_TABLE {
public:
    // The schema file that gives a catalogue the table, the flag and their triggers.
    static constexpr std::string_view schema_file = "resources/schema/produkt_suche.sql";

    // The triggers that keep the search table and the photo flag.
    static const std::vector<std::string_view>& triggers();

    // Whether the database the connection uses has the table, its source
    // view, the photo flag and every trigger of triggers(). When any is
    // missing, one line on the error stream (once per database and run) says
    // that the plain joins are used and names schema_file.
    bool is_kept(RDBMS& db);

private:
    const RDBMS* checked_connection_ = nullptr;
    std::string checked_database_;
    std::optional<bool> kept_;
};
