#pragma once
// A catalogue folder: one manufacturer row above one collection row, filled
// from one row of the collection query. Cells of the other catalogue tables
// and computed columns (a row count) are dropped.
#include "database/rdb_object.h"
#include "records/hersteller.h"
#include "records/kollektion.h"

#include <memory>

class CAT_GLASSES final : public RDB_OBJECT {
public:
    explicit CAT_GLASSES(RDBMS& db);

    // The folder's rows: the tree's root and its one child.
    const std::shared_ptr<B_HERSTELLER>& hersteller() const { return hersteller_; }
    const std::shared_ptr<B_KOLLEKTION>& kollektion() const { return kollektion_; }

    // Fresh empty rows in a new tree.
    void make_data_fields() override;
    // Takes the connection and makes the rows afresh.
    void prepare_for_data(RDBMS& db) override;
    RDBMS& brillen() const override { return *brillen_; }
    // The catalogue database head, which numbers the tables.
    const RDB_HEAD* head() const override;

    // Routes a cell by the catalogue table number of its source table.
    void put_item(std::string_view value, std::string_view table_name, std::string_view column_name) override;

    // Gives a new collection row the manufacturer's id; then the invariant
    // must hold. Requires a known manufacturer.
    void establish_invariant() override;

    // Copy every field of the given row into the folder's own row (which
    // stays the tree's).
    void set_hersteller(const B_HERSTELLER& row);
    void set_kollektion(const B_KOLLEKTION& row);

    // Invariant "same_hersteller": a known manufacturer is the collection's.
    bool same_hersteller() const;

private:
    RDBMS* brillen_;
    std::shared_ptr<B_HERSTELLER> hersteller_;
    std::shared_ptr<B_KOLLEKTION> kollektion_;
};
