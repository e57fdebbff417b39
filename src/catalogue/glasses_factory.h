#pragma once
// The frame search of the catalogue: one object for the whole run, on the
// program's one connection. The pages set its wishes and order mode
// (GLASSES_QUERY), then ask new_catalogue for one page of frame records.
// It also runs the two searches for the relatives of one frame: its colour
// and size variants, and the frames similar to it, each record given its
// similarity distance to the frame.
#include "catalogue/glasses_query.h"
#include "database/rdb_object_factory.h"
#include "tryon/records/ext_glasses.h"

#include <memory>

class GLASSES_FACTORY final : public RDB_OBJECT_FACTORY<EXT_GLASSES>, public GLASSES_QUERY {
public:
    using IMAGE = EXT_GLASSES::IMAGE;

    // The search on that connection: customer group "Damen" must match, no
    // order mode, an empty toolkit image as photograph prototype, no
    // thumbnail prototype.
    explicit GLASSES_FACTORY(RDBMS& db);

    using GLASSES_QUERY::brillen;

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
    // hue and rim thickness. A grey frame (hue -1) brings no hue term, nor
    // does a stored hue outside the circle; a width or thickness not above 0
    // brings no term of its own.
    void set_similar_to(const EXT_GLASSES* frame);
    // The frame's distance to the current targets, the same sum as the
    // similarity order (contract "model_non_void").
    float distance(const EXT_GLASSES* frame) const;
    using GLASSES_QUERY::distance;
    // set_sim(distance) for every record of the list; empty places skipped.
    void calculate_distances(const OBJECTS& list) const;

private:
    IMAGE bild_prototype_;
    IMAGE bildchen_prototype_;
};
