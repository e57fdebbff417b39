/*
 * Composes SELECT statements over the manufacturer, collection and model tables from small text
 * pieces and turns the replies into CAT_GLASSES records. Two paths share these pieces: the list of
 * collections with photos, built on a grouped derived table, and the list filtered by the wanted
 * names. Both put their query into the one connection in the same order: reset, fields, tables,
 * conditions, sort order, form, then fetch. The wanted names shape the filtered list alone; the
 * wanted rows are held for callers and enter no condition.
 */
#include "catalogue/cat_factory.h"

#include "catalogue/glasses_query.h"
#include "database/sql_literal.h"
#include "records/hersteller.h"
#include "records/kollektion.h"
#include "records/modell.h"
#include "settings/contract.h"

namespace {

using rdb::id_equality;
using rdb::qual_fn;

const std::string blank = " ";

}  // namespace

CAT_FACTORY::CAT_FACTORY(RDBMS& db) : RDB_OBJECT_FACTORY<CAT_GLASSES>(db) {
    reset_settings();
}

void CAT_FACTORY::reset_wanted() {
    wanted_hersteller_name_.clear();
    wanted_hersteller_kname_.clear();
    wanted_kollektion_name_.clear();
    wanted_kollektion_kname_.clear();
    wanted_hersteller_.reset();
    wanted_kollektion_.reset();
    reset_count();
}

// A null or invalid row is refused before the member changes, so a wanted collection can be taken
// back only through reset_wanted().
void CAT_FACTORY::set_kollektion(std::shared_ptr<B_KOLLEKTION> row) {
    require(row != nullptr && row->is_valid(), "CAT_FACTORY.set_kollektion: valid_kollektion");
    wanted_kollektion_ = std::move(row);
}

// ------------------------------------------------------------------ pieces

std::string CAT_FACTORY::name_cond(const RDB_TABLE_HEAD& head, int name_column, const std::string& name,
                                   int kname_column, const std::string& kname) const {
    // The name decides both the column and the text, so the two always match. With an empty name
    // and the short name "AB" the condition compares the short name column with 'AB'. If both were
    // empty it would compare with an empty text, which is why the callers check
    // is_hersteller_set() or is_kollektion_set() first.
    const bool by_name = !name.empty();
    return qual_fn(head, by_name ? name_column : kname_column) + "=" +
           sql::text_literal(brillen(), by_name ? name : kname);
}

std::string CAT_FACTORY::hersteller_cond() const {
    require(is_hersteller_set(), "CAT_FACTORY.hersteller_cond: name_is_set");
    return name_cond(h_hersteller(), H_HERSTELLER::id_name, wanted_hersteller_name_, H_HERSTELLER::id_kurzname,
                     wanted_hersteller_kname_);
}

std::string CAT_FACTORY::kollektion_cond() const {
    require(is_kollektion_set(), "CAT_FACTORY.kollektion_cond: name_is_set");
    return name_cond(h_kollektion(), H_KOLLEKTION::id_name, wanted_kollektion_name_, H_KOLLEKTION::id_kurzname,
                     wanted_kollektion_kname_);
}

std::string CAT_FACTORY::join_producer_and_catalogue_cond() const {
    return id_equality(h_kollektion(), h_hersteller());
}

// Each branch adds its own closing parenthesis, so a new condition has to go in before it. The
// flag column is written out from table name, dot and column name, while the photo column is
// looked up by its number in the table head.
std::string CAT_FACTORY::join_catalogue_and_models_cond(bool by_photo_flag) const {
    // Built by appending: "(" + a temporary makes GCC 12 warn -Wrestrict
    // about an overlap that cannot happen.
    std::string cond = "(";
    cond += id_equality(h_modell(), h_kollektion());
    cond += RDBMS::and_symbol;
    if (by_photo_flag) {
        cond += h_modell().name();
        cond += RDBMS::qdot;
        cond += GLASSES_QUERY::photo_flag_column;
        cond += "=1)";
    } else {
        cond += qual_fn(h_modell(), H_MODELL::id_bild);
        cond += RDBMS::is_not_null;
        cond += ")";
    }
    return cond;
}

// Because these are inner joins and the photo test is part of the second ON condition, a
// collection without a single photographed model drops out entirely and never shows up with a
// count of 0.
std::string CAT_FACTORY::innerjoin_hersteller_kollektion_modell(bool by_photo_flag) const {
    return h_hersteller().name() + blank + RDBMS::innerjoin_symbol + blank + h_kollektion().name() + blank +
           RDBMS::join_on_symbol + blank + join_producer_and_catalogue_cond() + blank + RDBMS::innerjoin_symbol +
           blank + h_modell().name() + blank + RDBMS::join_on_symbol + blank +
           join_catalogue_and_models_cond(by_photo_flag);
}

// The last field belongs to the derived table, so this list fits only a statement that joins that
// table under the alias chosen_table.
std::vector<std::string> CAT_FACTORY::projection_collections() const {
    return {qual_fn(h_hersteller(), H_HERSTELLER::id_kurzname),
            qual_fn(h_hersteller(), H_HERSTELLER::id_id),
            qual_fn(h_kollektion(), H_KOLLEKTION::id_kurzname),
            qual_fn(h_kollektion(), H_KOLLEKTION::id_id),
            qual_fn(h_kollektion(), H_KOLLEKTION::id_hersteller_id),
            std::string(chosen_table) + RDBMS::qdot + "anzahl"};
}

// These are bare table names; the caller must add join_producer_and_catalogue_cond(), or every
// manufacturer would be paired with every collection.
std::vector<std::string> CAT_FACTORY::equijoin_catalogue() const {
    return {h_hersteller().name(), h_kollektion().name()};
}

std::string CAT_FACTORY::order_by_collections() const {
    return qual_fn(h_kollektion(), H_KOLLEKTION::id_kurzname);
}

// ---------------------------------------------------------------- queries

std::string CAT_FACTORY::statement_nonempty_catalogues() {
    RDBMS& db = brillen();
    // The photo flag where the database keeps it, else the photo column.
    const bool by_photo_flag = search_table_kept_.is_kept(db);
    const std::string chosen(chosen_table);
    // Used twice: inside MIN() in the grouped table and again to join the collection back to it.
    // If collections 4 and 9 share a short name and have 2 and 3 photographed models, the group
    // gives id 4 with the count 5.
    const std::string kollektion_id = qual_fn(h_kollektion(), H_KOLLEKTION::id_id);
    // One collection per short name, the one with the smallest id, with the
    // number of its short name's models that have a photo; every column
    // outside the grouping is aggregated.
    const std::string grouped = "SELECT MIN(" + kollektion_id + ") AS kollektion_id," + RDBMS::count_func +
                                " AS anzahl FROM " + innerjoin_hersteller_kollektion_modell(by_photo_flag) +
                                " GROUP BY " +
                                order_by_collections();
    // That collection's own rows.
    db.reset_query();
    db.set_projected_fields(projection_collections());
    // The derived table comes first and has one row per short name. Joining by primary ids then
    // adds exactly that collection and its manufacturer, so no row is multiplied.
    db.set_innerjoin_clause("(" + grouped + ") AS " + chosen + blank + RDBMS::innerjoin_symbol + blank +
                            h_kollektion().name() + blank + RDBMS::join_on_symbol + blank + kollektion_id + "=" +
                            chosen + ".kollektion_id " + RDBMS::innerjoin_symbol + blank + h_hersteller().name() +
                            blank + RDBMS::join_on_symbol + blank + join_producer_and_catalogue_cond());
    // The sort order is set on the outer statement, since the grouping inside the derived table
    // promises no order for the final rows.
    db.set_order(order_by_collections());
    db.form_innerjoin_query();
    return db.query();
}

std::optional<CAT_FACTORY::OBJECTS> CAT_FACTORY::new_nonempty_catalogues() {
    statement_nonempty_catalogues();
    brillen().get_result();
    // The error is tested before the reply is read, because a failed statement and a catalogue
    // without photos must stay distinguishable. The count is reset so that none from an earlier
    // list remains.
    if (brillen().has_error_occurred()) {
        reset_count();
        return std::nullopt;
    }
    return new_from_reply(0);
}

CAT_FACTORY::OBJECTS CAT_FACTORY::new_catalogues(int offset, int size) {
    require(offset >= 0, "CAT_FACTORY.new_catalogues: offset_nneg");
    require(size >= 0, "CAT_FACTORY.new_catalogues: size_pos");
    RDBMS& db = brillen();
    // The join condition is always present and comes first, so each optional filter can simply be
    // appended with a leading "and".
    std::string condition = join_producer_and_catalogue_cond();
    if (is_hersteller_set()) condition += RDBMS::and_symbol + hersteller_cond();
    if (is_kollektion_set()) condition += RDBMS::and_symbol + kollektion_cond();
    db.reset_query();
    db.set_projected_fields(projection_all_fields());
    db.set_equijoined_tables(equijoin_catalogue());
    db.set_equality_condition(condition);
    db.set_order(order_by_collections());
    db.form_join_query();
    db.get_result();
    // The size is applied here, while reading the reply; it is not passed to the query set up
    // above.
    return new_from_reply(size);
}

std::shared_ptr<CAT_GLASSES> CAT_FACTORY::wanted_catalogue() {
    require(is_hersteller_set() && is_kollektion_set(), "CAT_FACTORY.wanted_catalogue: names_are_set");
    // If several collections match, the one with the lowest place in the short name order is
    // taken.
    OBJECTS first = new_catalogues(0, 1);
    return first.empty() ? nullptr : first.front();
}

std::shared_ptr<CAT_GLASSES> CAT_FACTORY::new_folder() {
    auto folder = std::make_shared<CAT_GLASSES>(brillen());
    require(folder != nullptr, "CAT_FACTORY.new_folder: data_non_void");
    return folder;
}
