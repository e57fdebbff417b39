/*
 * Decides whether the fast search can be used by counting the needed schema objects with one query
 * and comparing the counts with the expected ones. A definite answer, yes or no, is stored
 * together with the connection and database it belongs to, and later calls reuse it while both
 * stay the same. A failed query gives false but stores nothing, so the next call asks again. The
 * record of databases already reported is shared by all SEARCH_TABLE objects of the process.
 */
#include "catalogue/search_table.h"

#include "database/rdb_result.h"
#include "database/rdbms.h"
#include "database/sql_literal.h"

#include <iostream>
#include <memory>
#include <mutex>
#include <set>

namespace {

// The objects of the search table's schema besides the triggers.
constexpr std::string_view search_table_name = "produkt_suche";
constexpr std::string_view source_view_name = "produkt_suche_quelle";
constexpr std::string_view flagged_table = "modell";
constexpr std::string_view photo_flag = "hat_bild";

// Builds the inside of an SQL IN (...) list, with a comma before each name but the first. The list
// must not be empty, since IN () is not valid in MySQL.
std::string names_list(const RDBMS& db, const std::vector<std::string_view>& names) {
    std::string list;
    for (std::string_view name : names) {
        if (!list.empty()) list += ',';
        list += sql::text_literal(db, name);
    }
    return list;
}

// Once per database and run, whichever factory asks first.
void report_plain_joins(const std::string& database) {
    static std::mutex guard;
    static std::set<std::string> reported;
    // The lock is held until the message is written, so two threads can neither both report a
    // database nor mix their lines.
    const std::lock_guard<std::mutex> lock(guard);
    if (!reported.insert(database).second) return;
    std::cerr << "Frame search: database " << database
              << " lacks the search table, the photo flag or one of their triggers; searching through the joined "
                 "catalogue tables (slower). An administrator makes it fast by applying "
              << SEARCH_TABLE::schema_file << " to it.\n";
}

}  // namespace

const std::vector<std::string_view>& SEARCH_TABLE::triggers() {
    // is_kept compares the length of this list with the number of triggers found. A name listed
    // twice, or one the schema does not create, would therefore make every database look
    // incomplete.
    static const std::vector<std::string_view> names = {
        "modell_hat_bild_insert",           "modell_hat_bild_update",
        "produkt_suche_produkt_insert",     "produkt_suche_produkt_update",
        "produkt_suche_produkt_update_id",  "produkt_suche_produkt_delete",
        "produkt_suche_modell_insert",      "produkt_suche_modell_update",
        "produkt_suche_modell_delete",      "produkt_suche_kollektion_insert",
        "produkt_suche_kollektion_update",  "produkt_suche_kollektion_delete",
        "produkt_suche_hersteller_insert",  "produkt_suche_hersteller_update",
        "produkt_suche_hersteller_delete",  "produkt_suche_zusatzinfo_insert",
        "produkt_suche_zusatzinfo_update",  "produkt_suche_zusatzinfo_delete",
    };
    return names;
}

bool SEARCH_TABLE::is_kept(RDBMS& db) {
    if (kept_ && checked_connection_ == &db && checked_database_ == db.database()) return *kept_;
    // With the old answer dropped first, a failure below leaves nothing stored, and even a return
    // to the earlier database asks again.
    kept_.reset();
    // One statement counts the three kinds of object in the connection's
    // current database.
    const std::string in_this_database = "_SCHEMA=DATABASE() AND ";
    // The shared text completes the column names TABLE_SCHEMA and TRIGGER_SCHEMA.
    // information_schema.TABLES lists views as well as tables, so one count covers the search
    // table and its source view.
    db.set_query("SELECT (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE" + in_this_database +
                 "TABLE_NAME IN (" + names_list(db, {search_table_name, source_view_name}) +
                 ")),(SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE" + in_this_database +
                 "TABLE_NAME=" + sql::text_literal(db, flagged_table) +
                 " AND COLUMN_NAME=" + sql::text_literal(db, photo_flag) +
                 "),(SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER" + in_this_database +
                 "TRIGGER_NAME IN (" + names_list(db, triggers()) + "))");
    const std::shared_ptr<RDB_RESULT> answer = db.get_result();
    if (db.has_error_occurred() || !answer || !answer->data_exist() || answer->is_off()) return false;
    // The counts arrive as text and must be exactly 2, 1 and 18; with 17 triggers present the
    // answer is no.
    const bool kept = answer->item(1) == "2" && answer->item(2) == "1" &&
                      answer->item(3) == std::to_string(triggers().size());
    // Written only after a successful query, so the stored key and the stored answer always belong
    // together.
    checked_connection_ = &db;
    checked_database_ = db.database();
    kept_ = kept;
    if (!kept) report_plain_joins(checked_database_);
    return kept;
}
