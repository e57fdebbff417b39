#pragma once
// The customer search: stored customers in table kunde found by exact
// equality, always by surname and in addition by customer number or, when
// no number is given, by first name. Each hit becomes a customer row object
// on the same connection. The values typed into the customer form reach the
// statement only as literals escaped on the connection.
#include "database/own_table_head.h"
#include "database/rdb_object_factory.h"
#include "records/kunde.h"
#include "records/kunde_table.h"
#include "settings/string_helper.h"

#include <optional>
#include <string>

class RDBMS;

class CUSTOMER_FACTORY final : public RDB_OBJECT_FACTORY<KUNDEN_RDBO> {
public:
    using TEXT = std::optional<std::string>;

    // The search on that connection, with nothing wanted yet.
    explicit CUSTOMER_FACTORY(RDBMS& db);

    RDBMS& brillen() const { return database(); }

    void reset_settings() { reset_wanted(); }
    // Empty surname, first name and number; count 0.
    void reset_wanted();

    const TEXT& wanted_name() const { return wanted_name_; }
    const TEXT& wanted_first_name() const { return wanted_first_name_; }
    const TEXT& wanted_knr() const { return wanted_knr_; }
    void set_name(TEXT text) { wanted_name_ = std::move(text); }
    void set_first_name(TEXT text) { wanted_first_name_ = std::move(text); }
    void set_knr(TEXT text) { wanted_knr_ = std::move(text); }
    // Surname, first name and customer number of the object's row.
    void set_customer(const KUNDEN_RDBO& customer);

    // A value is set when it has at least one character (blanks count).
    bool is_name_set() const { return STRING_HELPER::non_empty(wanted_name_); }
    bool is_first_name_set() const { return STRING_HELPER::non_empty(wanted_first_name_); }
    bool is_knr_set() const { return STRING_HELPER::non_empty(wanted_knr_); }

    // kunde.name='…', kunde.vorname='…', kunde.kundennr='…' with the value
    // escaped on the connection; each requires its value to be set.
    std::string name_cond() const;
    std::string vorname_cond() const;
    std::string knr_cond() const;

    // Every customer who matches, in the server's order, at most `size` of
    // them when size > 0. Without a surname nothing is sent and the list is
    // empty. `offset` is not used for the search (all matches are read).
    OBJECTS recherche(int offset, int size);
    OBJECTS recherche_all() { return recherche(0, 0); }

    OBJECTS new_list(int offset, int size) override { return recherche(offset, size); }
    std::shared_ptr<KUNDEN_RDBO> new_object() override { return new_customer(); }
    // An empty customer row object on the search's connection.
    std::shared_ptr<KUNDEN_RDBO> new_customer();

private:
    OWN_TABLE_HEAD<H_KUNDE> h_kunde_;
    TEXT wanted_name_, wanted_first_name_, wanted_knr_;

    std::string equality(int column_id, const TEXT& value, const char* where_and_tag) const;
};
