#pragma once
// The frame query of the catalogue: the search wishes turned into one SQL
// join over modell, produkt, kollektion and hersteller, with zusatzinfo
// joined where a row exists, filtered by one condition per switched-on wish,
// ordered by stock, by product number, by chance or by similarity to target
// values, and cut to one page.
//
// Paging needs a total order: every order ends with the product id, so that
// the pages of one order hold every matching frame exactly once (a stock
// order has many ties). Frames without a value of the similarity expression
// (no zusatzinfo row) come after all others.
//
// Two statements give the same rows in the same order:
// - `statement_as_specified`, one join that filters on the photo column
//   itself (modell.bild IS NOT NULL); the server then reads every photo of
//   the catalogue for every page.
// - `statement_by_pages`, the one that runs: first the ids of one page with
//   their order keys, from the narrow search table alone (one row per
//   product with copies of the columns the conditions and orders read, kept
//   by the database's own triggers, resources/schema/produkt_suche.sql), then
//   the full rows of just those ids in the order of those keys. No join and
//   no wide row is read to list ids; no photo is read at all, and the
//   thumbnails only for the rows of the page. The conditions and orders are
//   the same texts over the copies, with the same types and collation, so
//   they select and order the same rows.
// The second runs where the database keeps the search table (SEARCH_TABLE);
// on a catalogue without it the first does.
//
// The descending flag of the connection is shared with every other user of
// the connection and survives reset_query; this query writes its direction
// into its own order text and composes with the flag off, leaving it as it
// found it.
#include "catalogue/glasses_wishes.h"
#include "catalogue/search_table.h"
#include "database/rdbms.h"
#include "records/catalogue_heads.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class GLASSES_QUERY : public GLASSES_WISHES, public GLASSES_HEADS_ACCESSOR {
public:
    // The column of modell that the database sets to 1 for a model with a
    // photo (bild IS NOT NULL) and to 0 otherwise.
    static constexpr std::string_view photo_flag_column = "hat_bild";
    // The narrow table the database keeps itself (resources/schema/
    // produkt_suche.sql): one row per product with every column the wishes
    // compare or the orders read, named <table>_<column> after their sources.
    static constexpr std::string_view search_table = "produkt_suche";
    // Its column that is 1 for the products the frame query lists: a model
    // with a photo, of a collection and manufacturer that exist.
    static constexpr std::string_view listed_column = "gelistet";
    // The names of the page's ids in the paged statement.
    static constexpr std::string_view page_table = "seite";

    // The query on that connection; wishes as GLASSES_WISHES makes them, no
    // order mode, photos' thumbnails included.
    explicit GLASSES_QUERY(RDBMS& db);
    virtual ~GLASSES_QUERY() = default;
    GLASSES_QUERY(const GLASSES_QUERY&) = delete;
    GLASSES_QUERY& operator=(const GLASSES_QUERY&) = delete;

    RDBMS& brillen() const { return *brillen_; }

    // ---- conditions, one per filtering wish (no blanks, no parentheses).
    // Texts are escaped on the connection; each text piece requires its
    // target present.
    std::string lager_cond() const;
    std::string produktnr_extern_cond() const;
    std::string kollektion_id_cond() const;
    std::string kollektion_cond() const;
    std::string kundengr_cond() const;
    std::string brillengr_cond() const;
    std::string material_cond() const;
    std::string gestalt_cond() const;
    std::string hersteller_cond() const;
    std::string scheibenbreite_cond() const;
    std::string farbname_cond() const;
    std::string posdiop_cond() const;
    std::string negdiop_cond() const;
    std::string filiale_cond() const;

    // ---- order modes: at most one is on; turning one on turns the others off
    void set_order_by_produktnr(bool on);
    void set_order_random(bool on);
    void set_order_by_lager(bool on);
    void set_order_off();
    bool order_by_produktnr() const { return order_by_produktnr_; }
    bool order_is_random() const { return order_is_random_; }
    bool order_by_lager() const { return order_by_lager_; }

    // Whether a hue lies on the circle: 0 up to 2π as it is stored
    // (6.28319, the same hue as 0). Grey, black and white frames are stored
    // with hue -1, and a frame whose hue was never recorded has none (NULL):
    // neither has a hue.
    static bool has_hue(std::optional<float> hue);
    // The weighted similarity of the switched-on terms (lens width, hue,
    // thickness), smaller meaning more similar; empty when no term is on.
    // The hue term of two frames with a hue is their distance round the
    // circle, capped; of a frame with a hue and one without, the cap; of two
    // frames without hue, 0. The target may be without hue too. No term is
    // ever negative.
    std::string similarity() const;
    // One key of an order: an expression, whether it runs downwards, whether
    // rows without a value (NULL) come after all others, as the two keys
    // "(expression) IS NULL" and the expression itself, and whether it is a
    // plain column of the catalogue (which the rows of a page can be ordered
    // by again, rather than by a value carried out of the ids step).
    struct ORDER_KEY {
        std::string expression;
        bool descending = false;
        bool nulls_last = false;
        bool is_column = false;
    };
    // The keys of the current mode, the product id last.
    std::vector<ORDER_KEY> order_keys() const;
    // The ORDER BY text of those keys.
    std::string order() const;

    // ---- pieces of the statement
    // The rows of one page: from row `offset` (>= 0, "offset_nneg") on,
    // `size` of them (> 0, "size_pos").
    static RDBMS::ROW_WINDOW limit(int offset, int size);
    void set_retrieve_without_blobs(bool on) { is_retrieve_without_blobs_ = on; }
    bool is_retrieve_without_blobs() const { return is_retrieve_without_blobs_; }
    // zusatzinfo.*, produkt.*, hersteller.*, kollektion.*
    std::vector<std::string> projection_some_fields() const;
    // modell.<column> for every column but the photo (and the thumbnail).
    std::vector<std::string> projection_all_from_modell_but_bild() const;
    std::vector<std::string> projection_all_from_modell_but_blobs() const;
    std::vector<std::string> projection_all_tables() const;
    // The projection of a list query under the current blob choice.
    std::vector<std::string> projection() const;
    std::vector<std::string> equijoin_rest() const;
    std::vector<std::string> equijoin_all_tables() const;
    // The joins of produkt, modell, kollektion and hersteller, then the photo
    // test on the photo column itself; ends with a blank.
    std::string equijoin_cond() const;
    std::pair<std::string, std::string> leftjoin_modell_to_zusatzinfo() const;
    std::string leftjoin_cond() const;
    // " and " and one condition for each switched-on filtering wish.
    std::string wish_conditions() const;

    // ---- statements (offset >= 0, "offset_nneg"; count >= 0, "size_pos";
    // count 0 means every matching row)
    std::string statement_as_specified(int offset, int count);
    std::string statement_by_pages(int offset, int count);
    // Whether the connection's database keeps the search table, so that the
    // paged form runs (asked of the server once per database).
    bool uses_search_table();
    // Runs statement_by_pages where the search table is kept, else
    // statement_as_specified; the connection's data() holds the rows.
    void run(int offset, int count);

    // ---- similarity in memory: the same sum, term for term, as similarity().
    // `has_extra_values` tells whether the frame has a zusatzinfo row. A
    // missing value counts as the order text counts the NULL of its column:
    // a hue of none (NULL in the row, or no row) as no hue; a frame without
    // a row has no thickness and, while that term is on, gets infinity, as
    // its place after all others in the order.
    float distance(float scheibenbreite, std::optional<float> fg_hue, float thickness, bool has_extra_values) const;

protected:
    // The query composes and runs on that connection from now on.
    void set_brillen(RDBMS& db) { brillen_ = &db; }

private:
    RDBMS* brillen_;
    bool order_by_produktnr_ = false;
    bool order_by_lager_ = false;
    bool order_is_random_ = false;
    bool is_retrieve_without_blobs_ = false;

    // While on, conditions and order keys name the columns of the search
    // table instead of those of the joined tables.
    bool in_search_table_ = false;
    SEARCH_TABLE search_table_kept_;

    std::string joins() const;
    // The id statement of one page (see statement_by_pages).
    std::string page_ids(int offset, int count);
    // The column as the statement being made names it: table.column of the
    // joined tables, or the search table's copy of it.
    std::string column(const RDB_TABLE_HEAD& head, int column_id) const;
    std::string id_key() const;
    std::string text_cond(const RDB_TABLE_HEAD& head, int column_id, const TEXT& target, const char* tag) const;
    // Composes on the connection with its descending flag off.
    std::string compose(const std::vector<std::string>& projection, const std::vector<std::string>& tables,
                        const std::string& condition, const std::string& order, int offset, int count);
};
