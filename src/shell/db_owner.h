#pragma once
// DB_OWNER: the profile of the business that owns the installation's
// database (trade, name, group membership, contact data, currency, sales and
// news texts). The profile lives in the database as keyword/value entries
// (table signatur); a group of opticians keeps one row per member business
// in table signatur_gruppe. The profile is filled once, when it is made, and
// only read afterwards; it is never written back.
//
// Keywords are compared lower-cased (A to Z only), each field by its German
// or its English keyword; an entry counts when its language is empty or,
// without blanks and in lower case, "de". The first accepted entry wins.
// The keyword entries are read from the database once per profile object
// (the program makes one per run).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/rdb_object_factory.h"
#include "records/signatur.h"
#include "settings/gui_dictionary.h"

class RDBMS;

class DB_OWNER final : public RDB_OBJECT_FACTORY<SIGNATUR_RDBO>, public GUI_DICTIONARY {
public:
    using TEXT = std::optional<std::string>;

    static constexpr std::string_view default_currency = "EUR";
    // The English trade word of an optician (the German one is a text).
    static constexpr std::string_view optician = "optician";

    // The profile of the business named by the settings' licensee, read on
    // the open connection.
    explicit DB_OWNER(RDBMS& db);
    // The same for the business of the given name.
    DB_OWNER(RDBMS& db, std::string wanted_name);

    RDBMS& brillen() const { return database(); }

    // ---- the profile (missing texts are none)
    const TEXT& ansprechpartner() const { return ansprechpartner_; }
    const TEXT& branche() const { return branche_; }
    const TEXT& datum() const { return datum_; }
    const TEXT& email() const { return email_; }
    const TEXT& fax() const { return fax_; }
    const TEXT& gruppe() const { return gruppe_; }
    const TEXT& kommentar() const { return kommentar_; }
    const TEXT& name() const { return name_; }
    const TEXT& neues() const { return neues_; }
    const TEXT& online_order() const { return online_order_; }
    const TEXT& ort() const { return ort_; }
    const TEXT& plz() const { return plz_; }
    const TEXT& strasse() const { return strasse_; }
    const TEXT& telefon() const { return telefon_; }
    const TEXT& verkauf() const { return verkauf_; }
    const TEXT& verkaufsstellen() const { return verkaufsstellen_; }
    const TEXT& url() const { return url_; }
    // "EUR" unless the profile names another currency.
    const TEXT& waehrung() const { return waehrung_; }
    bool is_group_of_opticians() const { return is_group_of_opticians_; }
    bool is_online_order_possible() const { return is_online_order_possible_; }
    // The trade, lower-cased, is "optiker" or "optician"; false without a trade.
    bool is_optician() const;

    // ---- the business looked for
    const TEXT& wanted_name() const { return wanted_name_; }
    void set_wanted_name(TEXT name) { wanted_name_ = std::move(name); }
    bool is_name_set() const { return STRING_HELPER::non_empty(wanted_name_); }
    // Empty name, count 0.
    void reset_wanted();

    // ---- queries
    // Fills the profile from the database (done once, when it is made).
    void parse_recherche();
    // The value of the first entry whose keyword, lower-cased, is k1 or k2
    // (each lower-cased) and whose language is accepted; none when there is
    // none. Contract "keyword_exists" (k1 is not empty).
    static TEXT keyval(const OBJECTS& entries, std::string_view k1, std::string_view k2);
    // Every keyword entry (SELECT * FROM signatur), keywords lower-cased, at
    // most `size` when size > 0; read once, later calls answer the same
    // list whatever their arguments. The offset is not used. Contracts
    // "offset_nneg" and "size_pos".
    OBJECTS new_recherche(int offset, int size);
    OBJECTS new_recherche_all() { return new_recherche(0, 0); }
    // The signatur_gruppe row of the wanted name (at most one).
    OBJECTS new_recherche_group();
    // signatur_gruppe.name='<wanted name>', the name escaped on the
    // connection. Contract "name_is_set".
    std::string name_cond() const;
    // The all-columns projection.
    static std::vector<std::string> projection_all_fields() { return {"*"}; }

    OBJECTS new_list(int offset, int size) override { return new_recherche(offset, size); }
    std::shared_ptr<SIGNATUR_RDBO> new_object() override { return new_entry(); }
    // An empty profile object on the profile's connection.
    std::shared_ptr<SIGNATUR_RDBO> new_entry();
    std::shared_ptr<SIGNATUR_RDBO> new_signatur() { return new_entry(); }

    const H_SIGNATUR& h_signatur() const { return SIGNATUR_RDBO::h_signatur(); }
    const H_SIGNATUR_GRUPPE& h_signatur_gruppe() const { return SIGNATUR_RDBO::h_signatur_gruppe(); }

private:
    // Without blanks and lower-cased, the text equals "Ja" or "Yes" so
    // treated; false for none.
    static bool is_yes(const TEXT& value);
    // The business's own contact data from the keyword entries.
    void take_contact_entries(const OBJECTS& entries);
    // A member's contact data from its signatur_gruppe row.
    void take_member_row(const B_SIGNATUR_GRUPPE& row);

    TEXT wanted_name_;
    TEXT ansprechpartner_, branche_, datum_, email_, fax_, gruppe_, kommentar_, name_, neues_, online_order_, ort_,
        plz_, strasse_, telefon_, verkauf_, verkaufsstellen_, url_, waehrung_;
    bool is_group_of_opticians_ = false;
    bool is_online_order_possible_ = false;
    std::optional<OBJECTS> entries_;
};
