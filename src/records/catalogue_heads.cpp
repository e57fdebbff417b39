/*
 * Builds the catalogue heads on demand, each accessor calling its parent's accessor during
 * construction. A first call to h_produkt thus makes the database head, hersteller, kollektion,
 * modell and produkt in that order; later calls return the same object.
 */
#include "records/catalogue_heads.h"

#include "records/bildarchiv.h"
#include "records/hersteller.h"
#include "records/kollektion.h"
#include "records/modell.h"
#include "records/produkt.h"
#include "records/zusatzinfo.h"

// Each head is a function-local static: made on the first call, after the
// parent head that its creation asks for.

const H_GLASSES& GLASSES_HEADS_ACCESSOR::h_glasses() {
    static const H_GLASSES head;
    return head;
}

const H_HERSTELLER& GLASSES_HEADS_ACCESSOR::h_hersteller() {
    static const H_HERSTELLER head(&h_glasses());
    return head;
}

const H_KOLLEKTION& GLASSES_HEADS_ACCESSOR::h_kollektion() {
    static const H_KOLLEKTION head(&h_hersteller());
    return head;
}

// Parents finish construction first and are therefore destroyed last. The chain must stay free of
// cycles, since re-entering a static's initialisation is undefined.
const H_MODELL& GLASSES_HEADS_ACCESSOR::h_modell() {
    static const H_MODELL head(&h_kollektion());
    return head;
}

const H_PRODUKT& GLASSES_HEADS_ACCESSOR::h_produkt() {
    static const H_PRODUKT head(&h_modell());
    return head;
}

const H_ZUSATZINFO& GLASSES_HEADS_ACCESSOR::h_zusatzinfo() {
    static const H_ZUSATZINFO head(&h_modell());
    return head;
}

const H_BILDARCHIV& GLASSES_HEADS_ACCESSOR::h_bildarchiv() {
    static const H_BILDARCHIV head(&h_modell());
    return head;
}
