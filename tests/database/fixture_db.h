#pragma once
// A connection to the throwaway server with the two fixture tables made
// afresh for every test.
#include "fixture_tables.h"
#include "support/db_test.h"

#include <optional>
#include <string>

class FIXTURE_DB : public DB_TEST {
protected:
    void SetUp() override {
        DB_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* statement : fixture::create_statements) run(statement);
    }

    // A stored maker of that name with that note.
    int new_marke(const std::string& name, std::optional<std::string> notiz = std::nullopt) {
        fixture::B_MARKE marke;
        marke.name = name;
        marke.notiz = std::move(notiz);
        marke.store(db);
        EXPECT_FALSE(marke.has_error_occurred()) << db.query() << ": " << db.error_msg();
        return marke.id();
    }

    int new_artikel(int marke_id, const std::string& bezeichnung, float preis) {
        fixture::B_ARTIKEL artikel;
        artikel.marke_id = marke_id;
        artikel.bezeichnung = bezeichnung;
        artikel.preis = preis;
        artikel.store(db);
        EXPECT_FALSE(artikel.has_error_occurred()) << db.query() << ": " << db.error_msg();
        return artikel.id();
    }
};
