#pragma once
// A small catalogue for the frame-search tests, written with plain SQL into
// the test program's own database: two manufacturers, three collections,
// 24 models (customer groups, materials, shapes, frame groups and lens powers
// spread over them, one model without a photo, a product number holding a
// quote and a backslash), one or two products per model with many equal
// stock counts, and extra values for most models (some grey, hue -1; some
// models without any).
#include "database/rdb_result.h"
#include "support/db_test.h"

#include <set>
#include <string>
#include <vector>

// Reading the answers of frame queries on the test program's database.
class CATALOGUE_DB_TEST : public DB_TEST {
public:
    MYSQL_DB& connection() { return db; }

    // The product ids of a statement's answer, in its order.
    std::vector<int> produkt_ids(const std::string& statement) {
        db.set_query(statement);
        auto answer = db.get_result();
        EXPECT_FALSE(db.has_error_occurred()) << statement << ": " << db.error_msg();
        std::vector<int> ids;
        if (!answer || !answer->data_exist()) return ids;
        const std::vector<std::string> tables = answer->table_name_row();
        const std::vector<std::string> names = answer->field_name_row();
        int column = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (tables[i] == "produkt" && names[i] == "id") column = static_cast<int>(i) + 1;
        }
        EXPECT_GT(column, 0) << statement;
        for (; column > 0 && !answer->is_off(); answer->next_row()) ids.push_back(std::stoi(answer->item(column)));
        return ids;
    }

    // The product ids (of models with a photo) that satisfy a condition over the joined catalogue.
    std::set<int> ids_where(const std::string& condition) {
        const std::vector<int> ids = produkt_ids(
            "SELECT produkt.id FROM modell LEFT JOIN zusatzinfo ON zusatzinfo.modell_id=modell.id, produkt, "
            "hersteller, kollektion WHERE produkt.modell_id=modell.id AND modell.kollektion_id=kollektion.id AND "
            "kollektion.hersteller_id=hersteller.id AND modell.bild IS NOT NULL AND (" +
            condition + ")");
        return {ids.begin(), ids.end()};
    }
};

class SEEDED_CATALOGUE : public CATALOGUE_DB_TEST {
protected:
    static constexpr int models = 24;
    // The model that has no photo, and the one with the awkward number.
    static constexpr int model_without_photo = 8;
    static constexpr int model_with_quote = 11;
    static inline const std::string quoted_number = "O'Ne\\il";

    void SetUp() override {
        CATALOGUE_DB_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test_db::create_tables({"hersteller", "kollektion", "modell", "produkt", "zusatzinfo", "produkt_suche"});
        run("INSERT INTO hersteller (id, name, kurzname) VALUES (1, 'Acme Brillen', 'ACME'), (2, 'Optik Nord', 'NORD')");
        run("INSERT INTO kollektion (id, hersteller_id, name, kurzname) VALUES "
            "(1, 1, 'Sommer', 'SO'), (2, 1, 'Winter', 'WI'), (3, 2, 'Klassik', 'KL')");
        static const char* materials[] = {"Metall", "Titan", "Kunststoff", "randlos", "andere"};
        static const char* shapes[] = {"Oval", "Rechteck", "Pilot", "Katzenauge", "Brauen"};
        static const char* groups[] = {"Normal", "Halb", "Sonnen"};
        for (int m = 1; m <= models; ++m) {
            const std::string number = m == model_with_quote ? "'O\\'Ne\\\\il'" : "'P" + std::to_string(m / 3) + "'";
            run("INSERT INTO modell (id, kollektion_id, produktnr_extern, farbkode, herren, damen, kinder, material, "
                "gestalt, brillengruppe, mindiop, maxdiop, bildchen, bild) VALUES (" +
                std::to_string(m) + ", " + std::to_string(1 + m % 3) + ", " + number + ", 'F" + std::to_string(m) +
                "', " + std::to_string(m % 2) + ", " + std::to_string(m % 2 == 0 || m % 3 == 0) + ", " +
                std::to_string(m % 5 == 0) + ", '" + materials[m % 5] + "', '" + shapes[(m / 2) % 5] + "', '" +
                groups[m % 3] + "', " + std::to_string(-2 - m % 4) + ", " + std::to_string(1 + m % 4) +
                ", 'thumb', " + (m == model_without_photo ? "NULL" : "REPEAT('x', 3000)") + ")");
            for (int p = 0; p < 1 + (m % 4 == 0); ++p) {
                run("INSERT INTO produkt (modell_id, scheibenbreite, scheibenhoehe, anzahl_lager, filiale) VALUES (" +
                    std::to_string(m) + ", " + std::to_string(48 + (m + p) % 6) + ", 30, " +
                    std::to_string((m + p) % 3) + ", " + (m % 2 ? "'Nord'" : "''") + ")");
            }
            if (m % 6 != 5) {
                const std::string hue = m % 7 == 0 ? "-1" : std::to_string((m * 37 % 628) / 100.0);
                run("INSERT INTO zusatzinfo (modell_id, thickness, fg_hue, color) VALUES (" + std::to_string(m) +
                    ", " + std::to_string(1 + (m % 4) * 0.5) + ", " + hue + ", '" + (m % 2 ? "rot" : "blau") + "')");
            }
        }
    }
};
