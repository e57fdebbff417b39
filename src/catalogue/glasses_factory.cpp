/*
 * Joins two bases: GLASSES_QUERY holds the wishes, targets and order mode, and RDB_OBJECT_FACTORY
 * turns reply rows into EXT_GLASSES records. A search sets wishes and then calls new_catalogue().
 * For similar frames, set_similar_to() must run before calculate_distances(), which measures
 * against whatever targets are set at that moment.
 */
#include "catalogue/glasses_factory.h"

#include "database/rdbms.h"
#include "imaging/image_in_fox.h"
#include "settings/contract.h"

#include <algorithm>

GLASSES_FACTORY::GLASSES_FACTORY(RDBMS& db)
    : RDB_OBJECT_FACTORY<EXT_GLASSES>(db), GLASSES_QUERY(db), bild_prototype_(std::make_shared<IMAGE_IN_FOX>()) {}

void GLASSES_FACTORY::change_db(RDBMS& db) {
    // Both bases are told of the new connection, since records and queries have to use the same
    // one.
    RDB_OBJECT_FACTORY<EXT_GLASSES>::change_db(db);
    set_brillen(db);
    dicke_.reset();
    scheibenhoehe_.reset();
    scheibenbreite_.reset();
    preis_euro_.reset();
}

GLASSES_FACTORY::OBJECTS GLASSES_FACTORY::new_catalogue(int offset, int count) {
    run(offset, count);
    return new_from_reply(count);
}

std::shared_ptr<EXT_GLASSES> GLASSES_FACTORY::new_glasses() {
    std::shared_ptr<EXT_GLASSES> glasses = EXT_GLASSES::make(brillen(), bild_prototype_);
    require(glasses != nullptr, "GLASSES_FACTORY.new_glasses: data_non_void");
    // The thumbnail prototype is optional, whereas the photograph prototype always exists: the
    // constructor makes one and its setter refuses null.
    if (bildchen_prototype_) glasses->set_bildchen_prototype(bildchen_prototype_);
    return glasses;
}

void GLASSES_FACTORY::set_bild_prototype(IMAGE prototype) {
    require(prototype != nullptr, "GLASSES_FACTORY.set_bild_prototype: prototype_exists");
    bild_prototype_ = std::move(prototype);
}

void GLASSES_FACTORY::set_bildchen_prototype(IMAGE prototype) {
    require(prototype != nullptr, "GLASSES_FACTORY.set_bildchen_prototype: prototype_exists");
    bildchen_prototype_ = std::move(prototype);
}

// ------------------------------------------------------------------ relatives

void GLASSES_FACTORY::set_variants(const EXT_GLASSES* frame) {
    require(frame != nullptr, "GLASSES_FACTORY.set_variants: non_void");
    // Has to come first, as it would switch off the wishes set below.
    set_unwichtig_all();
    set_order_off();
    set_kollektion_id(frame->kollektion().id());
    set_produktnr(frame->modell().produktnr_extern);
}

void GLASSES_FACTORY::set_similar_to(const EXT_GLASSES* frame) {
    require(frame != nullptr, "GLASSES_FACTORY.set_similar_to: non_void");
    set_unwichtig_all();
    set_order_off();
    set_material(frame->modell().material, true);
    set_gestalt(frame->modell().gestalt);
    set_brillengruppe(frame->modell().brillengruppe);
    // Catalogue values below 0 count as not measured.
    set_scheibenhoehe_abs(static_cast<float>(std::max(0, frame->produkt().scheibenhoehe)));
    const float width = static_cast<float>(std::max(0, frame->produkt().scheibenbreite));
    set_scheibenbreite_abs(width);
    // The exact width wish gives way to the approximate one, which is on only for a measured
    // width: a stored -1 becomes 0 and leaves it off.
    set_wichtig_scheibenbreite(false);
    set_wichtig_scheibenbreite_approx(width > 0.0f);
    set_dicke_abs(std::max(0.0f, frame->zusatzinfo().thickness));
    // A frame without hue (grey, none recorded, or a stored hue off the
    // circle) looks for frames without hue: the hue term stays on with the
    // target -1. A hue stored as 2π lies a little beyond it as a target.
    const std::optional<float> hue = frame->zusatzinfo().fg_hue;
    // The hue is read only after has_hue() accepted it, so an empty optional is never
    // dereferenced; it gives -1.
    set_farbe_abs(has_hue(hue) ? std::min(*hue, static_cast<float>(pi2)) : -1.0f);
}

float GLASSES_FACTORY::distance(const EXT_GLASSES* frame) const {
    require(frame != nullptr, "GLASSES_FACTORY.distance: model_non_void");
    return GLASSES_QUERY::distance(static_cast<float>(frame->produkt().scheibenbreite), frame->zusatzinfo().fg_hue,
                                   frame->zusatzinfo().thickness, frame->zusatzinfo().is_known());
}

void GLASSES_FACTORY::calculate_distances(const OBJECTS& list) const {
    for (const std::shared_ptr<EXT_GLASSES>& frame : list) {
        // Overwrites the earlier similarity value, so a list must be recalculated after the
        // targets change.
        if (frame) frame->set_sim(distance(frame.get()));
    }
}
