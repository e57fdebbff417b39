/*
 * Finds stored customers by turning the wanted values into one equality condition and the reply
 * into customer objects. The setters or set_customer supply the values, recherche picks which of
 * them take part, and equality renders each as a column compared with an escaped literal. The
 * connection carries the query state, so each search clears it before setting table and condition.
 */
#include "records/customer_factory.h"

#include "database/rdbms.h"
#include "database/sql_literal.h"
#include "settings/contract.h"

CUSTOMER_FACTORY::CUSTOMER_FACTORY(RDBMS& db) : RDB_OBJECT_FACTORY<KUNDEN_RDBO>(db) {
    reset_settings();
}

void CUSTOMER_FACTORY::reset_wanted() {
    // Empty and void texts both count as not set, so these switch the conditions off.
    wanted_name_ = std::string();
    wanted_first_name_ = std::string();
    wanted_knr_ = std::string();
    reset_count();
}

void CUSTOMER_FACTORY::set_customer(const KUNDEN_RDBO& customer) {
    // All three values are replaced, so a void column also clears what an earlier search wanted.
    const B_KUNDE& row = customer.kunde();
    set_name(row.name);
    set_first_name(row.vorname);
    set_knr(row.kundennr);
}

std::string CUSTOMER_FACTORY::equality(int column_id, const TEXT& value, const char* where_and_tag) const {
    require(STRING_HELPER::non_empty(value), where_and_tag);
    return qual_fn(*h_kunde_, column_id) + "=" + sql::text_literal(brillen(), *value);
}

std::string CUSTOMER_FACTORY::name_cond() const {
    return equality(H_KUNDE::id_name, wanted_name_, "CUSTOMER_FACTORY.name_cond: name_is_set");
}

std::string CUSTOMER_FACTORY::vorname_cond() const {
    return equality(H_KUNDE::id_vorname, wanted_first_name_, "CUSTOMER_FACTORY.vorname_cond: name_is_set");
}

std::string CUSTOMER_FACTORY::knr_cond() const {
    return equality(H_KUNDE::id_kundennr, wanted_knr_, "CUSTOMER_FACTORY.knr_cond: name_is_set");
}

CUSTOMER_FACTORY::OBJECTS CUSTOMER_FACTORY::recherche(int offset, int size) {
    require(offset >= 0, "CUSTOMER_FACTORY.recherche: offset_nneg");
    require(size >= 0, "CUSTOMER_FACTORY.recherche: size_pos");
    RDBMS& db = brillen();
    db.reset_query();
    // A number or first name alone finds nobody: the surname is always asked.
    if (!is_name_set()) return {};
    // The surname test above guarantees the precondition of name_cond.
    std::string condition = name_cond();
    // The customer number, when known, outranks the first name.
    if (is_knr_set()) {
        condition += RDBMS::and_symbol + knr_cond();
    } else if (is_first_name_set()) {
        condition += RDBMS::and_symbol + vorname_cond();
    }
    db.set_table_name(h_kunde_->name());
    db.set_equality_condition(std::move(condition));
    db.form_simple_query();
    db.get_result();
    // Only the size limit is passed on; 0 leaves the list unlimited.
    return new_list_from_reply(size);
}

std::shared_ptr<KUNDEN_RDBO> CUSTOMER_FACTORY::new_customer() {
    return std::make_shared<KUNDEN_RDBO>(brillen());
}
