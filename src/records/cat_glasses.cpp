/*
 * Holds a manufacturer and a collection as a two-level tree and fills them cell by cell from query
 * results. make_data_fields builds both rows, put_item routes cells into them, and
 * establish_invariant then checks that the two belong together.
 */
#include "records/cat_glasses.h"

#include "records/catalogue_heads.h"
#include "settings/contract.h"

CAT_GLASSES::CAT_GLASSES(RDBMS& db) : brillen_(&db) {
    make_data_fields();
}

void CAT_GLASSES::make_data_fields() {
    // Pointers handed out earlier keep the old rows, which later cells no longer reach.
    hersteller_ = std::make_shared<B_HERSTELLER>();
    kollektion_ = std::make_shared<B_KOLLEKTION>();
    table_tree_ = RDB_TABLE_TREE();
    const RDB_TABLE_TREE::NODE root = table_tree_.make_root(hersteller_);
    table_tree_.add_child(root, kollektion_);
}

void CAT_GLASSES::prepare_for_data(RDBMS& db) {
    brillen_ = &db;
    make_data_fields();
}

const RDB_HEAD* CAT_GLASSES::head() const {
    return &GLASSES_HEADS_ACCESSOR::h_glasses();
}

void CAT_GLASSES::put_item(std::string_view value, std::string_view table_name, std::string_view column_name) {
    switch (GLASSES_HEADS_ACCESSOR::h_glasses().ti(table_name)) {
        case H_GLASSES::id_hersteller: hersteller_->put(value, column_name); break;
        case H_GLASSES::id_kollektion: kollektion_->put(value, column_name); break;
        default: break;
    }
}

void CAT_GLASSES::establish_invariant() {
    RDB_OBJECT::establish_invariant();
    require(same_hersteller(), "CAT_GLASSES.establish_invariant: same_hersteller");
}

void CAT_GLASSES::set_hersteller(const B_HERSTELLER& row) {
    *hersteller_ = row;
}

void CAT_GLASSES::set_kollektion(const B_KOLLEKTION& row) {
    *kollektion_ = row;
}

bool CAT_GLASSES::same_hersteller() const {
    // Manufacturer id 0 passes with whatever the collection holds; with id 7, hersteller_id must
    // be 7 too.
    return hersteller_->id() == 0 || kollektion_->hersteller_id == hersteller_->id();
}
