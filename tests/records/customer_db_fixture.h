#pragma once
// A connection to the throwaway server with table kunde made afresh for
// every test, and a helper that stores a customer.
#include "records/kunde.h"
#include "support/db_test.h"

#include <optional>
#include <string>

class CUSTOMER_DB : public DB_TEST {
protected:
    void SetUp() override {
        DB_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test_db::create_tables({"kunde"});
    }

    // A stored customer; answers its id.
    int new_kunde(const std::string& vorname, const std::string& name, B_KUNDE::TEXT kundennr = std::nullopt) {
        KUNDEN_RDBO record(db);
        record.kunde().set_name(vorname, name);
        record.kunde().set_kundennr(std::move(kundennr));
        record.store();
        EXPECT_FALSE(record.has_error_occurred()) << db.query() << ": " << db.error_msg();
        return record.kunde().id();
    }
};
