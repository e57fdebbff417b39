#pragma once
// The frame search of the catalogue: one object for the whole run, on the
// program's one connection. The pages set its wishes and order mode
// (GLASSES_QUERY), then ask new_catalogue for one page of frame records.
// It also runs the two searches for the relatives of one frame: its colour
// and size variants, and the frames similar to it, each record given its
// similarity distance to the frame.
//
// Beside the query it serves the search controls: the relative setters turn
// a slider position into a target between the smallest and the largest value
// the catalogue holds for the frames of the current customer group, shape,
// material and frame group (statistics made once per such subset), the
// lens-width and colour-name lists come from the catalogue, and a sale is
// booked on a frame's product row.
#include "catalogue/glasses_query.h"
#include "database/rdb_field.h"
#include "database/rdb_object_factory.h"
#include "tryon/records/ext_glasses.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class GLASSES_FACTORY final : public RDB_OBJECT_FACTORY<EXT_GLASSES>, public GLASSES_QUERY {
public:
    using IMAGE = EXT_GLASSES::IMAGE;

    // The search on that connection: customer group "Damen" must match, no
    // order mode, an empty toolkit image as photograph prototype, no
    // thumbnail prototype.
    explicit GLASSES_FACTORY(RDBMS& db);

    using GLASSES_QUERY::brillen;
    // Moves the search to another connection (the one held so far is
    // disconnected when it is another and still open). The statistics of
    // the range controls are dropped: they describe the other catalogue.
    void change_db(RDBMS& db) override;

    // One page of the frames the wishes select, in the order of the order
    // mode: from row `offset` on (>= 0, "offset_nneg"), at most `count`
    // (>= 0, "size_pos"; 0 for all). A frame of a model with several products
    // comes once per product. A failed statement gives an empty list.
    OBJECTS new_catalogue(int offset, int count);
    OBJECTS new_list(int offset, int size) override { return new_catalogue(offset, size); }
    // An empty record ready for one result row, with the prototypes.
    std::shared_ptr<EXT_GLASSES> new_glasses();
    std::shared_ptr<EXT_GLASSES> new_object() override { return new_glasses(); }

    // Contract "prototype_exists" for both.
    void set_bild_prototype(IMAGE prototype);
    void set_bildchen_prototype(IMAGE prototype);
    const IMAGE& bild_prototype() const { return bild_prototype_; }
    // None until set; the try-on page takes it for its comparison photos too.
    const IMAGE& bildchen_prototype() const { return bildchen_prototype_; }

    // ---- relatives of one frame (contract "non_void")
    // Wishes for the frame's colour and size variants: its collection (by
    // id) and its product number; every other wish off except customer
    // group, stock, outlet and lens power; no order mode.
    void set_variants(const EXT_GLASSES* frame);
    // Wishes and order for frames like this one: the same material (and
    // shape and frame group where valid), ordered by closeness of lens width,
    // hue and rim thickness. A grey frame (hue -1), or one whose stored hue
    // lies off the circle, is a target without hue (see similarity()); a
    // width or thickness not above 0 brings no term of its own.
    void set_similar_to(const EXT_GLASSES* frame);
    // The frame's distance to the current targets, the same sum as the
    // similarity order (contract "model_non_void").
    float distance(const EXT_GLASSES* frame) const;
    using GLASSES_QUERY::distance;
    // set_sim(distance) for every record of the list; empty places skipped.
    void calculate_distances(const OBJECTS& list) const;

    // ---- statistics behind the range controls
    // The conditions of the switched-on customer group, shape, material and
    // frame group wishes, joined by " and ", in lower case; empty when none
    // is on. The key under which the statistics below are kept.
    std::string subset_cond_on_modell_and_produkt() const;
    // Each brings its column's statistics up to date for the current subset:
    // a new statistics query only when the subset changed since the last
    // one (or that one failed). Over no frames min and max are 0.
    void thickness_statistics();
    void size_height_statistics();
    void size_width_statistics();
    void price_statistics();
    // The statistics last made; none before the first.
    const RDB_FIELD_REAL* dicke() const { return dicke_.get(); }
    const RDB_FIELD_REAL* scheibenhoehe() const { return scheibenhoehe_.get(); }
    const RDB_FIELD_REAL* scheibenbreite() const { return scheibenbreite_.get(); }
    const RDB_FIELD_REAL* preis_euro() const { return preis_euro_.get(); }

    // Relative targets: x in 0 … 1 ("normalized") between the subset's
    // smallest and largest value; the wish is on when the target is above 0.
    // A negative catalogue value gives the target 0.
    void set_dicke(float x);
    void set_scheibenbreite(float x);
    void set_scheibenhoehe(float x);
    void set_preis(float x);

    // ---- value lists of the search controls, ascending; none without rows
    // The distinct lens widths of the products, a decimal part cut off
    // ("48.5" lists as "48").
    std::optional<std::vector<std::string>> assumed_sizes();
    // The distinct colour names of the extra values. A frame without a name
    // (NULL, an empty or a blank text) is found by no name: no empty entry
    // is listed.
    std::optional<std::vector<std::string>> assumed_color_names();

    // ---- the sale
    // One more sold and one less in stock (never below 0) on the frame's
    // product row, in the database in one statement and then in the row
    // object. Contracts "is_known_in_db" (the product row's id above 0) and
    // "db_is_connected". Whether the sale was booked; on false the product
    // row's outcome_unknown tells whether it may have been booked all the
    // same.
    [[nodiscard]] bool commit_sale(EXT_GLASSES& frame);

private:
    IMAGE bild_prototype_;
    IMAGE bildchen_prototype_;
    std::unique_ptr<RDB_FIELD_REAL> dicke_, scheibenhoehe_, scheibenbreite_, preis_euro_;

    void update_statistics(std::unique_ptr<RDB_FIELD_REAL>& field, const RDB_TABLE_HEAD& head, int column_id);
    // min + x × (max − min) of the statistics, not below 0.
    static float relative_target(float x, const RDB_FIELD_REAL& statistics);
    std::optional<std::vector<std::string>> assumed_values(const RDB_TABLE_HEAD& head, int column_id);
};
