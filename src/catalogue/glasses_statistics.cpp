// The frame search's services for the search controls: statistics of the
// range columns per subset of the catalogue, the value lists, and the sale.
#include "catalogue/glasses_factory.h"

#include "database/column_queries.h"
#include "database/rdbms.h"
#include "records/produkt.h"
#include "records/zusatzinfo.h"
#include "settings/contract.h"
#include "settings/string_helper.h"

#include <algorithm>

// ---------------------------------------------------------------- statistics

std::string GLASSES_FACTORY::subset_cond_on_modell_and_produkt() const {
    std::string subset;
    // Puts the separator only between pieces, unlike wish_conditions, whose text starts with one.
    // One wish gives its bare condition, two give them joined, and no wish leaves the text empty.
    auto add = [&subset](const std::string& condition) {
        if (!subset.empty()) subset += RDBMS::and_symbol;
        subset += condition;
    };
    // These are the condition methods of the frame query, so the statistics cover the same
    // customer group, shape, material and frame group as the search. Other wishes, such as stock
    // or manufacturer, do not narrow the range.
    if (wichtig_kgruppe() != unwichtig) add(kundengr_cond());
    if (wichtig_gestalt()) add(gestalt_cond());
    if (wichtig_material() != unwichtig) add(material_cond());
    if (wichtig_brillengruppe()) add(brillengr_cond());
    return STRING_HELPER::case_convention(subset);
}

// Works as a cache of one entry per column, keyed by the subset text. Changing a wish does not
// refresh it; the next call notices that the text differs and replaces the object, so references
// to the old statistics must not be kept across calls.
void GLASSES_FACTORY::update_statistics(std::unique_ptr<RDB_FIELD_REAL>& field, const RDB_TABLE_HEAD& head,
                                        int column_id) {
    const std::string subset = subset_cond_on_modell_and_produkt();
    if (field && field->subset_cond() == subset) return;
    field = std::make_unique<RDB_FIELD_REAL>(subset, *head.fn(column_id), head, brillen());
    // Statistics of a failed query are not kept for the subset: the next
    // call asks again.
    if (brillen().has_error_occurred()) field->set_subset(std::nullopt);
}

void GLASSES_FACTORY::thickness_statistics() {
    update_statistics(dicke_, h_zusatzinfo(), H_ZUSATZINFO::id_thickness);
}

void GLASSES_FACTORY::size_height_statistics() {
    update_statistics(scheibenhoehe_, h_produkt(), H_PRODUKT::id_scheibenhoehe);
}

void GLASSES_FACTORY::size_width_statistics() {
    update_statistics(scheibenbreite_, h_produkt(), H_PRODUKT::id_scheibenbreite);
}

void GLASSES_FACTORY::price_statistics() {
    update_statistics(preis_euro_, h_produkt(), H_PRODUKT::id_preis_euro);
}

// Maps x linearly from 0..1 onto the column's range: with min 40 and max 60, x = 0.25 gives 45.
// When min equals max, every x gives that one value.
float GLASSES_FACTORY::relative_target(float x, const RDB_FIELD_REAL& statistics) {
    // A negative catalogue value would break the absolute setter's contract.
    return std::max(statistics.min() + x * (statistics.max() - statistics.min()), 0.0f);
}

void GLASSES_FACTORY::set_dicke(float x) {
    require(x >= 0.0f && x <= 1.0f, "GLASSES_FACTORY.set_dicke: normalized");
    // Must run before the dereference below, since it creates the statistics on first use. The
    // target follows the subset wishes set at this moment, so those belong before this call.
    thickness_statistics();
    set_dicke_abs(relative_target(x, *dicke_));
}

void GLASSES_FACTORY::set_scheibenbreite(float x) {
    require(x >= 0.0f && x <= 1.0f, "GLASSES_FACTORY.set_scheibenbreite: normalized");
    size_width_statistics();
    set_scheibenbreite_abs(relative_target(x, *scheibenbreite_));
}

void GLASSES_FACTORY::set_scheibenhoehe(float x) {
    require(x >= 0.0f && x <= 1.0f, "GLASSES_FACTORY.set_scheibenhoehe: normalized");
    size_height_statistics();
    set_scheibenhoehe_abs(relative_target(x, *scheibenhoehe_));
}

void GLASSES_FACTORY::set_preis(float x) {
    require(x >= 0.0f && x <= 1.0f, "GLASSES_FACTORY.set_preis: normalized");
    price_statistics();
    set_preis_abs(relative_target(x, *preis_euro_));
}

// --------------------------------------------------------------- value lists

std::optional<std::vector<std::string>> GLASSES_FACTORY::assumed_values(const RDB_TABLE_HEAD& head, int column_id) {
    RDBMS& db = brillen();
    db.reset_query();
    db.set_table_name(head.name());
    db.set_field_name(*head.fn(column_id));
    std::optional<std::vector<std::string>> values = column_queries::get_assumed_values(db);
    // A list that is returned therefore has at least one entry.
    if (values && values->empty()) values.reset();
    return values;
}

std::optional<std::vector<std::string>> GLASSES_FACTORY::assumed_sizes() {
    std::optional<std::vector<std::string>> sizes = assumed_values(h_produkt(), H_PRODUKT::id_scheibenbreite);
    if (!sizes) return sizes;
    for (std::string& size : *sizes) {
        // A point after the first character ends the whole part.
        const std::size_t point = size.find('.');
        // Cuts rather than rounds: "52.5" becomes "52", while ".5" stays as it is. No entry is
        // removed, so the list keeps its length.
        if (point != std::string::npos && point >= 1) size.erase(point);
    }
    return sizes;
}

std::optional<std::vector<std::string>> GLASSES_FACTORY::assumed_color_names() {
    std::optional<std::vector<std::string>> names = assumed_values(h_zusatzinfo(), H_ZUSATZINFO::id_color);
    if (!names) return names;
    // Trimming serves the test only; the names kept retain their stored spelling, which
    // farbname_cond compares with "=".
    std::erase_if(*names, [](const std::string& name) { return STRING_HELPER::trimmed_blanks(name).empty(); });
    // Tested again because erasing blank names can empty a list that had entries before.
    if (names->empty()) names.reset();
    return names;
}

// ---------------------------------------------------------------------- sale

bool GLASSES_FACTORY::commit_sale(EXT_GLASSES& frame) {
    require(frame.produkt().id() > 0, "GLASSES_FACTORY.commit_sale: is_known_in_db");
    require(brillen().is_connected(), "GLASSES_FACTORY.commit_sale: db_is_connected");
    frame.produkt().commit_sale(brillen());
    // The outcome is read from the product's own error state, not the connection's.
    return !frame.produkt().has_error_occurred();
}
