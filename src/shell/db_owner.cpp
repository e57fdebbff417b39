/*
 * Reads a business profile while the object is constructed: the wanted name is set first, then
 * parse_recherche loads the keyword entries, picks each field out of them with keyval and, for a
 * member of a group, lays the member's row over the group's values. The entries stay cached in
 * entries_, while the member row is queried anew on each call. Both queries use the one
 * connection's query state, so each sequence from reset_query to new_list_from_reply has to run to
 * its end before another starts.
 */
#include "shell/db_owner.h"

#include "database/rdbms.h"
#include "database/sql_literal.h"
#include "settings/contract.h"
#include "settings/gui_const.h"

DB_OWNER::DB_OWNER(RDBMS& db) : DB_OWNER(db, GUI_CONST::const_().licensee()) {}

DB_OWNER::DB_OWNER(RDBMS& db, std::string wanted_name) : RDB_OBJECT_FACTORY<SIGNATUR_RDBO>(db) {
    // The shared heads of both tables exist before the first row arrives.
    SIGNATUR_RDBO::h_signatur();
    SIGNATUR_RDBO::h_signatur_gruppe();
    waehrung_ = std::string(default_currency);
    set_wanted_name(std::move(wanted_name));
    parse_recherche();
}

// Leaves an empty text rather than none; is_name_set answers false for both. The profile fields
// already read stay as they are.
void DB_OWNER::reset_wanted() {
    wanted_name_ = std::string();
    reset_count();
}

bool DB_OWNER::is_optician() const {
    if (!branche_) return false;
    const std::string trade = case_convention(*branche_);
    return trade == case_convention(word_optician()) || trade == case_convention(optician);
}

bool DB_OWNER::is_yes(const TEXT& value) {
    if (!value) return false;
    const std::string word = standard_form(*value);
    return word == standard_form(word_yes()) || word == standard_form(kw_yes());
}

DB_OWNER::TEXT DB_OWNER::keyval(const OBJECTS& entries, std::string_view k1, std::string_view k2) {
    require(!k1.empty(), "DB_OWNER.keyval: keyword_exists");
    const std::string first = case_convention(k1);
    const std::string second = case_convention(k2);
    const std::string accepted_language = standard_form(language_code());
    // The order of the list decides. An entry in another language is passed over and the search
    // goes on: with "fax" in "en" before "fax" in "DE", the second one answers. An accepted entry
    // without a value ends the search with none, even if a later one has a value.
    for (const std::shared_ptr<SIGNATUR_RDBO>& entry : entries) {
        const B_SIGNATUR& row = entry->signatur();
        if (!row.keyword) continue;
        const std::string keyword = case_convention(*row.keyword);
        if (keyword != first && keyword != second) continue;
        if (!row.language || row.language->empty() || standard_form(*row.language) == accepted_language) {
            return row.keyval;
        }
    }
    return std::nullopt;
}

DB_OWNER::OBJECTS DB_OWNER::new_recherche(int offset, int size) {
    require(offset >= 0, "DB_OWNER.new_recherche: offset_nneg");
    require(size >= 0, "DB_OWNER.new_recherche: size_pos");
    // The arguments of the call that fills the cache fix its content. The constructor comes first,
    // through new_recherche_all with size 0, so the cache holds every entry and a later call with
    // size 10 still gets them all.
    if (!entries_) {
        RDBMS& db = brillen();
        db.reset_query();
        db.set_table_name(h_signatur().name());
        db.form_simple_query();
        db.get_result();
        OBJECTS entries = new_list_from_reply(size);
        for (const std::shared_ptr<SIGNATUR_RDBO>& entry : entries) {
            std::optional<std::string>& keyword = entry->signatur().keyword;
            if (keyword) keyword = case_convention(*keyword);
        }
        entries_ = std::move(entries);
    }
    return *entries_;
}

std::string DB_OWNER::name_cond() const {
    // Dereferencing wanted_name_ needs a value, so callers check is_name_set first, as
    // parse_recherche does.
    require(is_name_set(), "DB_OWNER.name_cond: name_is_set");
    return qual_fn(h_signatur_gruppe(), H_SIGNATUR_GRUPPE::id_name) + "=" + sql::text_literal(brillen(), *wanted_name_);
}

DB_OWNER::OBJECTS DB_OWNER::new_recherche_group() {
    RDBMS& db = brillen();
    db.reset_query();
    db.set_table_name(h_signatur_gruppe().name());
    db.set_equality_condition(name_cond());
    db.form_simple_query();
    db.get_result();
    // The limit of 1 means that of several rows with the same name only the first in the reply
    // counts.
    return new_list_from_reply(1);
}

std::shared_ptr<SIGNATUR_RDBO> DB_OWNER::new_entry() {
    auto entry = std::make_shared<SIGNATUR_RDBO>(brillen());
    require(entry != nullptr, "DB_OWNER.new_entry: data_non_void");
    return entry;
}

void DB_OWNER::take_contact_entries(const OBJECTS& entries) {
    ansprechpartner_ = keyval(entries, lbl_contact(), kw_contact());
    email_ = keyval(entries, lbl_email(), lbl_email());
    fax_ = keyval(entries, lbl_fax(), kw_fax());
    ort_ = keyval(entries, lbl_town(), kw_town());
    plz_ = keyval(entries, lbl_zip(), kw_zip());
    strasse_ = keyval(entries, lbl_street(), kw_street());
    telefon_ = keyval(entries, lbl_phone(), kw_phone());
    url_ = keyval(entries, lbl_url(), lbl_url());
}

void DB_OWNER::take_member_row(const B_SIGNATUR_GRUPPE& row) {
    // Replaces the group's name, which parse_recherche took from the keyword entries. The contact
    // fields below are copied even when the row has none, so a gap in a member's data is never
    // filled with the group's.
    name_ = wanted_name_;
    ansprechpartner_ = row.ansprechpartner;
    email_ = row.email;
    fax_ = row.fax;
    ort_ = row.ort;
    plz_ = row.plz;
    strasse_ = row.strasse;
    telefon_ = row.telefon;
    url_ = row.url;
    // The member's own texts only when it has them; else the group's stay.
    if (non_empty(row.neues)) neues_ = row.neues;
    if (non_empty(row.verkauf)) verkauf_ = row.verkauf;
}

void DB_OWNER::parse_recherche() {
    const OBJECTS entries = new_recherche_all();
    branche_ = keyval(entries, lbl_trade(), kw_trade());
    datum_ = keyval(entries, lbl_date(), kw_date());
    gruppe_ = keyval(entries, lbl_group(), kw_group());
    kommentar_ = keyval(entries, lbl_comment(), kw_comment());
    name_ = keyval(entries, lbl_name(), kw_name());
    neues_ = keyval(entries, lbl_news(), kw_news());
    online_order_ = keyval(entries, lbl_online_order(), kw_online_order());
    verkauf_ = keyval(entries, lbl_sale(), kw_sale());
    verkaufsstellen_ = keyval(entries, kw_outlets(), kw_outlets());
    waehrung_ = keyval(entries, lbl_currency(), kw_currency());
    // keyval has just overwritten the constructor's default, with none if there is no entry, so
    // "EUR" is put back for a missing or empty currency.
    if (!non_empty(waehrung_)) waehrung_ = std::string(default_currency);
    is_online_order_possible_ = is_yes(online_order_);
    is_group_of_opticians_ = is_yes(gruppe_);

    // Both names must be present; two missing names do not make the business the group itself.
    const bool is_the_group_itself =
        name_ && wanted_name_ && standard_form(*name_) == standard_form(*wanted_name_);
    // A business outside a group, or the group itself, has its contact data in the keyword
    // entries. Another wanted name is looked up as a member; if it is empty or has no row, name_
    // stays the group's and the contact fields are left unset.
    if (!is_group_of_opticians_ || is_the_group_itself) {
        take_contact_entries(entries);
    } else if (is_name_set()) {
        const OBJECTS member = new_recherche_group();
        if (!member.empty()) take_member_row(member.front()->signatur_gruppe());
    }
}
