#pragma once
// The rows a consultation leaves in the shop's database, read over a
// connection of the test's own to the throwaway server: table sizes, stock
// and sale counts of the products, try-on hits of the models, the bookings,
// customers and visits; and a dump of all of them into text files, kept
// with a failed test's screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "database/mysql_db.h"
#include "database/rdb_result.h"
#include "support/test_db.h"

class SHOP_RECORDS {
public:
    using ROWS = std::vector<std::vector<std::string>>;

    struct STOCK {
        int lager = 0, verkauft = 0;
        friend bool operator==(const STOCK&, const STOCK&) = default;
    };

    // The tables a consultation may write to.
    static std::vector<std::string> written_tables() {
        return {"buchung", "kunde", "besuche", "produkt", "zusatzinfo"};
    }

    SHOP_RECORDS() { db_.login(test_db::socket_settings()); }

    bool is_connected() const { return db_.is_connected(); }
    std::string error() const { return db_.error_msg(); }

    // Every cell of every row the statement answers; empty on failure (the
    // failure is a test failure).
    ROWS rows(const std::string& statement) {
        db_.reset_query();
        db_.set_query(statement);
        std::shared_ptr<RDB_RESULT> answer = db_.get_result();
        EXPECT_FALSE(db_.has_error_occurred()) << statement << ": " << db_.error_msg();
        if (!answer || answer->is_off()) return {};
        return answer->matrix();
    }
    // The first cell of the answer; "<no row>" when there is none.
    std::string cell(const std::string& statement) {
        const ROWS answer = rows(statement);
        return answer.empty() || answer.front().empty() ? "<no row>" : answer.front().front();
    }
    int count(const std::string& table) { return std::stoi(cell("SELECT COUNT(*) FROM " + table)); }

    // The size of every table a consultation may write to.
    std::map<std::string, int> sizes() {
        std::map<std::string, int> made;
        for (const std::string& table : written_tables()) made[table] = count(table);
        return made;
    }
    // Stock and sale count of every product, by product id.
    std::map<int, STOCK> stock() {
        std::map<int, STOCK> made;
        for (const auto& row : rows("SELECT id, anzahl_lager, anzahl_verkauft FROM produkt"))
            made[std::stoi(row.at(0))] = STOCK{std::stoi(row.at(1)), std::stoi(row.at(2))};
        return made;
    }
    // Try-on hits of every model with extra information, by model id.
    std::map<int, int> hits() {
        std::map<int, int> made;
        for (const auto& row : rows("SELECT modell_id, hits FROM zusatzinfo"))
            made[std::stoi(row.at(0))] = std::stoi(row.at(1));
        return made;
    }

    // The product of a model's product number; its id and model id.
    struct PRODUCT {
        int produkt_id = 0, modell_id = 0;
        std::string produktnr_extern, farbkode, hersteller_kurzname;
    };
    std::vector<PRODUCT> products() {
        std::vector<PRODUCT> made;
        for (const auto& row :
             rows("SELECT p.id, m.id, m.produktnr_extern, IFNULL(m.farbkode, ''), h.kurzname FROM produkt p "
                  "JOIN modell m ON m.id = p.modell_id JOIN kollektion k ON k.id = m.kollektion_id "
                  "JOIN hersteller h ON h.id = k.hersteller_id ORDER BY p.id"))
            made.push_back(PRODUCT{std::stoi(row.at(0)), std::stoi(row.at(1)), row.at(2), row.at(3), row.at(4)});
        return made;
    }

    // The rows of every written table and the stock and hits, one text file
    // a table in the folder.
    void dump(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        const std::map<std::string, std::string> statements = {
            {"buchung", "SELECT * FROM buchung"},
            {"kunde", "SELECT * FROM kunde"},
            {"besuche", "SELECT * FROM besuche"},
            {"produkt", "SELECT id, modell_id, anzahl_lager, anzahl_verkauft, preis_euro FROM produkt"},
            {"zusatzinfo", "SELECT modell_id, hits FROM zusatzinfo"},
            {"modell", "SELECT id, kollektion_id, produktnr_extern, farbkode, herren, damen, kinder FROM modell"},
        };
        for (const auto& [table, statement] : statements) {
            std::ofstream out(folder / (table + ".txt"));
            for (const auto& row : rows(statement)) {
                for (std::size_t k = 0; k < row.size(); ++k) out << (k ? "\t" : "") << row[k];
                out << '\n';
            }
        }
    }

private:
    MYSQL_DB db_;
};
