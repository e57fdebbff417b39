#include "demo_catalogue.h"

#include <fstream>
#include <sstream>

#include "analysed_values.h"
#include "database/rdb_result.h"
#include "database/rdbms.h"

namespace demo_catalogue {

namespace {

// The first cell of the statement's answer; none when it failed or is empty.
std::optional<std::string> first_cell(RDBMS& db, const std::string& statement) {
    db.reset_query();
    db.set_query(statement);
    std::shared_ptr<RDB_RESULT> answer = db.get_result();
    if (db.has_error_occurred() || answer == nullptr || !answer->data_exist() || answer->is_off()) return std::nullopt;
    return answer->item(1);
}

bool has_table(RDBMS& db, const std::string& table) {
    // The names are our own constants, never outside text.
    return first_cell(db, "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema=DATABASE() "
                          "AND table_name='" + table + "'") == std::optional<std::string>("1");
}

// The statements of a schema file (the CREATE TABLE and, for modell and the
// search table, the triggers and the rest that keep them), each ending with
// ';' at a line end; comment lines left out.
std::vector<std::string> schema_statements(const std::filesystem::path& file) {
    std::vector<std::string> statements;
    std::ifstream in(file);
    std::string statement, line;
    while (std::getline(in, line)) {
        if (line.rfind("--", 0) == 0) continue;
        const std::size_t end = line.find_last_not_of(" \t\r");
        if (end == std::string::npos) continue;
        statement += line.substr(0, end + 1) + '\n';
        if (line[end] == ';') {
            statement.resize(statement.size() - 2);
            statements.push_back(statement);
            statement.clear();
        }
    }
    if (statement.find_first_not_of(" \n") != std::string::npos) statements.push_back(statement);
    return statements;
}

}  // namespace

const std::vector<std::string>& catalogue_tables() {
    // The search table last: its file makes triggers on the others and fills
    // it from them.
    static const std::vector<std::string> tables{"hersteller", "kollektion", "modell",       "produkt",
                                                 "zusatzinfo", "bildarchiv", "produkt_suche"};
    return tables;
}

std::string create_missing_tables(RDBMS& db, const std::filesystem::path& schema_dir) {
    for (const std::string& table : catalogue_tables()) {
        if (has_table(db, table)) continue;
        const std::filesystem::path file = schema_dir / (table + ".sql");
        const std::vector<std::string> statements = schema_statements(file);
        if (statements.empty()) return "no table statement in " + file.string();
        for (const std::string& statement : statements) {
            db.reset_query();
            db.set_query(statement);
            db.execute();
            if (db.has_error_occurred()) return "table " + table + ": " + db.error_msg();
        }
    }
    return {};
}

bool is_catalogue_empty(RDBMS& db) {
    for (const std::string& table : catalogue_tables()) {
        if (first_cell(db, "SELECT COUNT(*) FROM " + table) != std::optional<std::string>("0")) return false;
    }
    return true;
}

DEMO_CATALOGUE fill_demo_catalogue(RDBMS& db, int frames, std::uint32_t seed) {
    DEMO_CATALOGUE catalogue;
    catalogue.rows = write_catalogue_rows(db, frames, seed);
    if (!catalogue.rows.failure.empty()) return catalogue;
    for (const DEMO_MODEL& model : catalogue.rows.models) {
        if (!model.to_analyse) continue;
        std::string failure = store_analysed_values(db, model);
        if (failure.empty()) {
            ++catalogue.analysed;
        } else {
            catalogue.failures.push_back(std::move(failure));
        }
    }
    return catalogue;
}

}  // namespace demo_catalogue
