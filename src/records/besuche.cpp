/*
 * Binds the columns of a visit row to the fields of one plain struct, so that reading a column,
 * writing it and resetting the row share a single table of member pointers. The two static helpers
 * at the end work out values for a row and touch no row themselves.
 */
#include "records/besuche.h"

#include <algorithm>
#include <limits>

H_BESUCHE::H_BESUCHE(const RDB_TABLE_HEAD* parent)
    : RDB_TABLE_HEAD("besuche", parent,
                     {{"dauer_min", id_dauer_min},
                      {"brillen_aufgesetzt", id_brillen_aufgesetzt},
                      {"angelegt_am", id_zeitstempel},
                      {"besucher_id", id_instid, varchar(255)},
                      {"id", id_id}},
                     {id_id, id_parent_id, id_zeitstempel}) {}

// There is no entry for id_id, because COLUMNS holds no member for it.
const RDB_ROW_FIELDS<B_BESUCHE::COLUMNS>& B_BESUCHE::fields() {
    static const RDB_ROW_FIELDS<COLUMNS> bound{
        {H_BESUCHE::id_dauer_min, &COLUMNS::dauer_min},
        {H_BESUCHE::id_brillen_aufgesetzt, &COLUMNS::brillen_aufgesetzt},
        {H_BESUCHE::id_zeitstempel, &COLUMNS::zeitstempel},
        {H_BESUCHE::id_instid, &COLUMNS::instid},
    };
    return bound;
}

B_BESUCHE::B_BESUCHE() {
    set_defaults();
}

void B_BESUCHE::set_defaults() {
    columns_ = COLUMNS{};
}

void B_BESUCHE::put_column(std::string_view value, int column_id) {
    fields().put(columns_, value, column_id);
}

RDB_VALUE B_BESUCHE::column_item(int column_id) const {
    return fields().item(columns_, column_id);
}

int B_BESUCHE::minutes_begun(std::chrono::seconds elapsed) {
    if (elapsed.count() <= 0) return 0;
    // Rounds up by testing the remainder instead of adding 59 first, which could overflow near the
    // top of the range: 61 s gives 1 + 1, 120 s gives 2 + 0.
    const std::chrono::seconds::rep minutes = elapsed.count() / 60 + (elapsed.count() % 60 != 0 ? 1 : 0);
    // The limit is applied in the wide type, before the cast, so a huge duration gives the largest
    // int and not a wrapped number.
    return static_cast<int>(std::min<std::chrono::seconds::rep>(minutes, std::numeric_limits<int>::max()));
}

std::string B_BESUCHE::installation_id(std::optional<std::string_view> configured_id, std::string_view version,
                                       std::string_view licensee) {
    // An id that is configured but empty counts as not set and falls through to the built name.
    if (configured_id && !configured_id->empty()) return std::string(*configured_id);
    return std::string(version) + "-" + std::string(licensee);
}
