#include "catalogue/glasses_query.h"

#include "database/rdbms.h"
#include "database/sql_literal.h"
#include "records/hersteller.h"
#include "records/kollektion.h"
#include "records/modell.h"
#include "records/produkt.h"
#include "records/zusatzinfo.h"
#include "settings/contract.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using rdb::id_equality;
using rdb::qual_fn;

// The single-precision value in "%g" form, as every real of the statement.
std::string real(float value) {
    return sql::real_literal(static_cast<double>(value));
}

// The full circle of the hue and its twelfth, in single precision.
constexpr float full_circle = static_cast<float>(GLASSES_WISHES::pi2);
constexpr float hue_cap = full_circle / 12.0f;

// The end of the circle as a stored hue and as the order text reads it: 2π
// written with six significant digits (6.28319, which lies above 2π) and
// read back in the column's single precision. A frame whose hue was stored
// as 2π has the hue 0, red; the order text counts every hue up to this text
// as on the circle, and so does the distance in memory.
float stored_circle_end() {
    const std::string text = real(full_circle);
    float end = full_circle;
    std::from_chars(text.data(), text.data() + text.size(), end);
    return end;
}

}  // namespace

GLASSES_QUERY::GLASSES_QUERY(RDBMS& db) : brillen_(&db) {}

// --------------------------------------------------------------- conditions

std::string GLASSES_QUERY::column(const RDB_TABLE_HEAD& head, int column_id) const {
    if (!in_search_table_) return qual_fn(head, column_id);
    const std::optional<std::string> name = head.fn(column_id);
    require(name.has_value(), "GLASSES_FACTORY.column: column_exists");
    return std::string(search_table) + RDBMS::qdot + head.name() + "_" + *name;
}

std::string GLASSES_QUERY::text_cond(const RDB_TABLE_HEAD& head, int column_id, const TEXT& target,
                                     const char* tag) const {
    require(target.has_value(), tag);
    return column(head, column_id) + "=" + sql::text_literal(*brillen_, *target);
}

std::string GLASSES_QUERY::lager_cond() const {
    return column(h_produkt(), H_PRODUKT::id_anzahl_lager) + ">0";
}

std::string GLASSES_QUERY::produktnr_extern_cond() const {
    return text_cond(h_modell(), H_MODELL::id_produktnr_extern, soll_produktnr(),
                     "GLASSES_FACTORY.produktnr_extern_cond: soll_produktnr_exists");
}

std::string GLASSES_QUERY::kollektion_id_cond() const {
    return column(h_kollektion(), H_KOLLEKTION::id_id) + "=" + sql::integer_literal(soll_kollektion_id());
}

std::string GLASSES_QUERY::kollektion_cond() const {
    return text_cond(h_kollektion(), H_KOLLEKTION::id_kurzname, soll_kollektion(),
                     "GLASSES_FACTORY.kollektion_cond: soll_kollektion_exists");
}

std::string GLASSES_QUERY::kundengr_cond() const {
    const std::string value = wichtig_kgruppe() == wichtig_ungleich ? "=0" : "=1";
    int group = H_MODELL::id_kinder;
    if (soll_kgruppe() == KUNDE_CONST::kundengruppe_herren) group = H_MODELL::id_herren;
    if (soll_kgruppe() == KUNDE_CONST::kundengruppe_damen) group = H_MODELL::id_damen;
    return column(h_modell(), group) + value;
}

std::string GLASSES_QUERY::brillengr_cond() const {
    return text_cond(h_modell(), H_MODELL::id_brillengruppe, soll_brillengruppe(),
                     "GLASSES_FACTORY.brillengr_cond: soll_brillengruppe_exists");
}

std::string GLASSES_QUERY::material_cond() const {
    require(soll_material().has_value(), "GLASSES_FACTORY.material_cond: soll_material_exists");
    const std::string op = wichtig_material() == wichtig_ungleich ? "<>" : "=";
    return column(h_modell(), H_MODELL::id_material) + op + sql::text_literal(*brillen_, *soll_material());
}

std::string GLASSES_QUERY::gestalt_cond() const {
    return text_cond(h_modell(), H_MODELL::id_gestalt, soll_gestalt(),
                     "GLASSES_FACTORY.gestalt_cond: soll_gestalt_exists");
}

std::string GLASSES_QUERY::hersteller_cond() const {
    return text_cond(h_hersteller(), H_HERSTELLER::id_kurzname, soll_hersteller(),
                     "GLASSES_FACTORY.hersteller_cond: soll_hersteller_exists");
}

std::string GLASSES_QUERY::scheibenbreite_cond() const {
    return column(h_produkt(), H_PRODUKT::id_scheibenbreite) + "=" + real(soll_scheibenbreite());
}

std::string GLASSES_QUERY::farbname_cond() const {
    return text_cond(h_zusatzinfo(), H_ZUSATZINFO::id_color, soll_farbname(),
                     "GLASSES_FACTORY.farbname_cond: soll_farbname_exists");
}

std::string GLASSES_QUERY::posdiop_cond() const {
    return column(h_modell(), H_MODELL::id_maxdiop) + ">=" + real(pos_diop());
}

std::string GLASSES_QUERY::negdiop_cond() const {
    return column(h_modell(), H_MODELL::id_mindiop) + "<=" + real(neg_diop());
}

std::string GLASSES_QUERY::filiale_cond() const {
    return text_cond(h_produkt(), H_PRODUKT::id_filiale, soll_filiale(),
                     "GLASSES_FACTORY.filiale_cond: soll_filiale_exists");
}

std::string GLASSES_QUERY::wish_conditions() const {
    std::string text;
    auto add = [&text](const std::string& condition) { text += RDBMS::and_symbol + condition; };
    if (wichtig_auf_lager()) add(lager_cond());
    if (wichtig_produktnr()) add(produktnr_extern_cond());
    if (wichtig_kollektion() && (soll_kollektion_id() != 0 || soll_kollektion().has_value())) {
        add(soll_kollektion_id() != 0 ? kollektion_id_cond() : kollektion_cond());
    }
    if (wichtig_kgruppe() != unwichtig) add(kundengr_cond());
    if (wichtig_brillengruppe()) add(brillengr_cond());
    if (wichtig_material() != unwichtig) add(material_cond());
    if (wichtig_gestalt()) add(gestalt_cond());
    if (wichtig_hersteller()) add(hersteller_cond());
    if (wichtig_scheibenbreite()) add(scheibenbreite_cond());
    if (wichtig_farbname()) add(farbname_cond());
    if (pos_diop() > 0.0f) add(posdiop_cond());
    if (neg_diop() < 0.0f) add(negdiop_cond());
    // The outlet switch comes from the settings apart from the outlet text;
    // without a text there is nothing to compare with, and the piece is left out.
    if (wichtig_filiale() && soll_filiale().has_value()) add(filiale_cond());
    return text;
}

// -------------------------------------------------------------------- order

void GLASSES_QUERY::set_order_by_produktnr(bool on) {
    if (on) set_order_off();
    order_by_produktnr_ = on;
}

void GLASSES_QUERY::set_order_random(bool on) {
    if (on) set_order_off();
    order_is_random_ = on;
}

void GLASSES_QUERY::set_order_by_lager(bool on) {
    if (on) set_order_off();
    order_by_lager_ = on;
}

void GLASSES_QUERY::set_order_off() {
    order_is_random_ = order_by_produktnr_ = order_by_lager_ = false;
}

std::string GLASSES_QUERY::similarity() const {
    std::string expression = "0";
    if (wichtig_scheibenbreite_approx()) {
        const std::string w = real(soll_scheibenbreite());
        expression += '+';
        expression += real(gewicht_scheibenbreite) + "*ABS(" + w + "-" +
                      column(h_produkt(), H_PRODUKT::id_scheibenbreite) + ")/" + w;
    }
    if (wichtig_farbe()) {
        // A frame without hue (grey, black, white, or none recorded: NULL)
        // is as far from a coloured one as the cap allows; two frames
        // without hue are alike.
        const std::string c = real(full_circle);
        const std::string cap = real(hue_cap);
        const std::string hue = column(h_zusatzinfo(), H_ZUSATZINFO::id_fg_hue);
        const std::string d = std::string("ABS(") + real(soll_farbe()) + "-" + hue + ")";
        const bool coloured = has_hue(soll_farbe());
        expression += '+';
        expression += real(gewicht_farbe) + "*CASE WHEN " + hue + " IS NULL OR " + hue + "<0 OR " + hue + ">" + c +
                      " THEN " + (coloured ? cap : "0") + " ELSE " +
                      (coloured ? "LEAST(" + c + "-" + d + "," + d + "," + cap + ")" : cap) + " END/" + c;
    }
    if (wichtig_dicke()) {
        const std::string t = real(soll_dicke());
        expression += '+';
        expression += real(gewicht_dicke) + "*ABS(" + t + "-" +
                      column(h_zusatzinfo(), H_ZUSATZINFO::id_thickness) + ")/" + t;
    }
    // Without the leading "0+"; nothing when no term is on.
    return expression.size() > 1 ? expression.substr(2) : std::string();
}

std::string GLASSES_QUERY::id_key() const {
    return column(h_produkt(), H_PRODUKT::id_id);
}

std::vector<GLASSES_QUERY::ORDER_KEY> GLASSES_QUERY::order_keys() const {
    const ORDER_KEY last{id_key()};
    if (order_by_produktnr_) return {{column(h_modell(), H_MODELL::id_produktnr_extern), false, false, true}, last};
    if (order_by_lager_) return {{column(h_produkt(), H_PRODUKT::id_anzahl_lager), true, false, true}, last};
    if (order_is_random_) return {{RDBMS::random_func}, last};
    const std::string expression = similarity();
    if (expression.empty()) return {last};
    // Frames without a value (no extra values) after all others.
    return {{expression, false, true}, last};
}

std::string GLASSES_QUERY::order() const {
    std::string text;
    for (const ORDER_KEY& key : order_keys()) {
        if (!text.empty()) text += ',';
        if (key.nulls_last) text += "(" + key.expression + ") IS NULL,";
        text += key.expression;
        if (key.descending) text += " DESC";
    }
    return text;
}

// ------------------------------------------------------------------- pieces

std::vector<std::string> GLASSES_QUERY::projection_some_fields() const {
    std::vector<std::string> fields;
    const H_GLASSES& database = h_glasses();
    for (int table : database.column_ids()) {
        if (table == H_GLASSES::id_modell || table == H_GLASSES::id_bildarchiv) continue;
        fields.push_back(*database.table_name(table) + RDBMS::qdot + RDBMS::qstar);
    }
    return fields;
}

std::vector<std::string> GLASSES_QUERY::projection_all_from_modell_but_bild() const {
    std::vector<std::string> fields;
    for (int column : h_modell().column_ids()) {
        if (column != H_MODELL::id_bild) fields.push_back(qual_fn(h_modell(), column));
    }
    return fields;
}

std::vector<std::string> GLASSES_QUERY::projection_all_from_modell_but_blobs() const {
    std::vector<std::string> fields;
    for (int column : h_modell().column_ids()) {
        if (!h_modell().is_blob_id(column)) fields.push_back(qual_fn(h_modell(), column));
    }
    return fields;
}

std::vector<std::string> GLASSES_QUERY::projection_all_tables() const {
    std::vector<std::string> fields;
    for (const std::string& table : equijoin_all_tables()) fields.push_back(table + RDBMS::qdot + RDBMS::qstar);
    return fields;
}

std::vector<std::string> GLASSES_QUERY::projection() const {
    std::vector<std::string> fields = projection_some_fields();
    const std::vector<std::string> modell =
        is_retrieve_without_blobs_ ? projection_all_from_modell_but_blobs() : projection_all_from_modell_but_bild();
    fields.insert(fields.end(), modell.begin(), modell.end());
    return fields;
}

std::vector<std::string> GLASSES_QUERY::equijoin_rest() const {
    return {h_produkt().name(), h_hersteller().name(), h_kollektion().name()};
}

std::vector<std::string> GLASSES_QUERY::equijoin_all_tables() const {
    std::vector<std::string> tables;
    for (int table : h_glasses().column_ids()) tables.push_back(*h_glasses().table_name(table));
    return tables;
}

std::string GLASSES_QUERY::joins() const {
    return id_equality(h_produkt(), h_modell()) + RDBMS::and_symbol + id_equality(h_modell(), h_kollektion()) +
           RDBMS::and_symbol + id_equality(h_kollektion(), h_hersteller());
}

std::string GLASSES_QUERY::equijoin_cond() const {
    return joins() + RDBMS::and_symbol + qual_fn(h_modell(), H_MODELL::id_bild) + RDBMS::is_not_null;
}

std::pair<std::string, std::string> GLASSES_QUERY::leftjoin_modell_to_zusatzinfo() const {
    return {h_modell().name(), h_zusatzinfo().name()};
}

std::string GLASSES_QUERY::leftjoin_cond() const {
    return id_equality(h_zusatzinfo(), h_modell());
}

// --------------------------------------------------------------- statements

RDBMS::ROW_WINDOW GLASSES_QUERY::limit(int offset, int size) {
    require(offset >= 0, "GLASSES_FACTORY.limit: offset_nneg");
    require(size > 0, "GLASSES_FACTORY.limit: size_pos");
    return {offset, size};
}

std::string GLASSES_QUERY::compose(const std::vector<std::string>& projection, const std::vector<std::string>& tables,
                                   const std::string& condition, const std::string& order, int offset, int count) {
    RDBMS& db = *brillen_;
    const bool desc_of_others = db.is_order_desc();
    db.reset_query();
    db.set_order_desc(false);
    db.set_projected_fields(projection);
    db.set_equijoined_tables(tables);
    db.set_equality_condition(condition);
    db.set_leftjoined_tables(leftjoin_modell_to_zusatzinfo());
    db.set_leftjoin_condition(leftjoin_cond());
    db.set_order(order);
    if (count > 0) db.set_output_filter_limits(limit(offset, count));
    db.form_join_query();
    db.set_order_desc(desc_of_others);
    return db.query();
}

std::string GLASSES_QUERY::statement_as_specified(int offset, int count) {
    require(offset >= 0, "GLASSES_FACTORY.new_catalogue: offset_nneg");
    require(count >= 0, "GLASSES_FACTORY.new_catalogue: size_pos");
    return compose(projection(), equijoin_rest(), equijoin_cond() + wish_conditions(), order(), offset, count);
}

namespace {

// The name of the n-th value the ids step carries out to the rows: k1, k2, …
std::string carried(int n) {
    std::string name = "k";
    name += std::to_string(n);
    return name;
}

const char* direction(const GLASSES_QUERY::ORDER_KEY& key) {
    return key.descending ? " DESC," : ",";
}

}  // namespace

std::string GLASSES_QUERY::page_ids(int offset, int count) {
    // The conditions and order keys name the search table's columns while
    // this statement is made.
    struct SEARCH_TABLE_NAMES {
        bool& on;
        explicit SEARCH_TABLE_NAMES(bool& flag) : on(flag) { on = true; }
        ~SEARCH_TABLE_NAMES() { on = false; }
    } names(in_search_table_);
    const std::vector<ORDER_KEY> keys = order_keys();
    const std::string table(search_table);
    const std::string rows = " FROM " + table + " WHERE " + table + RDBMS::qdot + std::string(listed_column) + "=1" +
                             wish_conditions();
    // A key whose NULLs come last is a computed similarity: the server would
    // compute it for every row once for each of its two sort keys, and that
    // is most of the statement's work. So its value is computed once a row in
    // a table of its own (the LIMIT keeps the server from folding it back
    // into this statement), and the sort keys read that value.
    bool computed_once = false;
    for (const ORDER_KEY& key : keys) computed_once = computed_once || key.nulls_last;
    // The ids, with the values of the keys that are not plain columns (k1,
    // k2, …): the random key is drawn once here and carried out to the rows.
    // Only short values are carried, so the server sorts them with the
    // rows' values at hand instead of reading every row again.
    std::string fields = computed_once ? "produkt_id" : id_key() + " AS produkt_id", values = id_key() + " AS produkt_id",
                order;
    int next = 0;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        std::string value = keys[i].expression;
        if (computed_once) {
            const std::string name = std::string("v") + std::to_string(i + 1);
            values += "," + value + " AS " + name;
            value = name;
        }
        if (keys[i].is_column) {
            order += value + direction(keys[i]);
            continue;
        }
        if (keys[i].nulls_last) {
            fields += ",(" + value + ") IS NULL AS " + carried(++next);
            order += carried(next) + ",";
        }
        fields += "," + value + " AS " + carried(++next);
        order += carried(next) + direction(keys[i]);
    }
    std::string statement =
        "SELECT " + fields +
        (computed_once ? " FROM (SELECT " + values + rows + " LIMIT 18446744073709551615) AS werte" : rows) +
        " ORDER BY " + order + "produkt_id";
    if (count > 0) {
        const RDBMS::ROW_WINDOW window = limit(offset, count);
        statement += " LIMIT " + std::to_string(window.offset) + ", " + std::to_string(window.rows);
    }
    return statement;
}

std::string GLASSES_QUERY::statement_by_pages(int offset, int count) {
    require(offset >= 0, "GLASSES_FACTORY.new_catalogue: offset_nneg");
    require(count >= 0, "GLASSES_FACTORY.new_catalogue: size_pos");
    const std::string page(page_table);
    // The rows in the order of the ids: by the same columns of the joined
    // tables (the search table's are their copies), or by the carried values.
    std::string order;
    int next = 0;
    const std::vector<ORDER_KEY> keys = order_keys();
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        if (keys[i].is_column) {
            order += keys[i].expression + direction(keys[i]);
            continue;
        }
        if (keys[i].nulls_last) order += page + RDBMS::qdot + carried(++next) + ",";
        order += page + RDBMS::qdot + carried(++next) + direction(keys[i]);
    }
    // The server reckons the ids step to give offset + count rows and would
    // then join the whole catalogue before looking the page's ids up; taken
    // once more with no offset, it is known to give count rows and comes first.
    std::string ids = page_ids(offset, count);
    if (count > 0) ids = "SELECT * FROM (" + ids + ") AS seiten_ids LIMIT " + std::to_string(count);
    std::vector<std::string> tables = equijoin_rest();
    tables.push_back("(" + ids + ") AS " + page);
    return compose(projection(), tables, id_key() + "=" + page + ".produkt_id" + RDBMS::and_symbol + joins(),
                   order + page + ".produkt_id", 0, 0);
}

bool GLASSES_QUERY::uses_search_table() {
    return search_table_kept_.is_kept(*brillen_);
}

void GLASSES_QUERY::run(int offset, int count) {
    brillen_->set_query(uses_search_table() ? statement_by_pages(offset, count) : statement_as_specified(offset, count));
    brillen_->get_result();
}

// --------------------------------------------------------------- distance

bool GLASSES_QUERY::has_hue(std::optional<float> hue) {
    static const float circle_end = stored_circle_end();
    return hue && *hue >= 0.0f && *hue <= circle_end;
}

float GLASSES_QUERY::distance(float scheibenbreite, std::optional<float> fg_hue, float thickness,
                              bool has_extra_values) const {
    if (!has_extra_values && wichtig_dicke()) return std::numeric_limits<float>::infinity();
    const std::optional<float> hue = has_extra_values ? fg_hue : std::nullopt;
    float result = 0.0f;
    if (wichtig_scheibenbreite_approx()) {
        const float w = soll_scheibenbreite();
        result = gewicht_scheibenbreite * std::fabs(w - scheibenbreite) / w;
    }
    if (wichtig_farbe()) {
        float d = has_hue(soll_farbe()) == has_hue(hue) ? 0.0f : hue_cap;
        if (has_hue(soll_farbe()) && has_hue(hue)) {
            d = std::fabs(soll_farbe() - *hue);
            // A hue stored as 2π lies a little beyond the full circle: the
            // way round never counts below 0.
            d = std::min(d, std::max(full_circle - d, 0.0f));
            d = std::min(d, hue_cap);
        }
        result += gewicht_farbe * d / full_circle;
    }
    if (wichtig_dicke()) {
        const float t = soll_dicke();
        result += gewicht_dicke * std::fabs(t - thickness) / t;
    }
    return result;
}
