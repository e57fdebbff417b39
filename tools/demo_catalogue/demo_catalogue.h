#pragma once
// The demo catalogue as a whole: the catalogue tables made where they are
// missing, the rows written, and the extra information of every analysed
// frame computed from its stored photograph and stored.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue_rows.h"

class RDBMS;

namespace demo_catalogue {

// The six catalogue tables and the frame search's table kept from them,
// last.
const std::vector<std::string>& catalogue_tables();

// Makes each catalogue table that the connected database lacks from its
// statements in the schema folder (<table>.sql); a database made before the
// search table existed gets it, with its triggers, filled from the
// catalogue. Empty when all are there
// afterwards, else what failed.
std::string create_missing_tables(RDBMS& db, const std::filesystem::path& schema_dir);

// Whether the catalogue tables hold no row.
bool is_catalogue_empty(RDBMS& db);

struct DEMO_CATALOGUE {
    CATALOGUE_ROWS rows;
    // Frames whose extra information was stored from the analysis.
    int analysed = 0;
    // What went wrong, one line each.
    std::vector<std::string> failures;

    bool is_complete() const { return rows.failure.empty() && failures.empty(); }
};

// Fills the connected database's (existing, empty) catalogue tables with
// `frames` analysed frames drawn from the seed and the extra models.
// Requires frames >= 0 and the toolkit application (pictures are decoded).
DEMO_CATALOGUE fill_demo_catalogue(RDBMS& db, int frames, std::uint32_t seed);

}  // namespace demo_catalogue
