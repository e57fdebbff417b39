#pragma once
// The heads of the frame catalogue: the head of the catalogue database as a
// whole (H_GLASSES, which numbers its six tables) and the one shared head of
// each catalogue table. Every head is made on its first request and lives
// for the whole run; asking for a table's head first makes the heads above
// it, so each head is linked to the head of its parent table:
// modell → kollektion → hersteller → the database head, with produkt,
// zusatzinfo and bildarchiv below modell.
#include "database/rdb_table_head.h"

class H_HERSTELLER;
class H_KOLLEKTION;
class H_MODELL;
class H_PRODUKT;
class H_ZUSATZINFO;
class H_BILDARCHIV;

class H_GLASSES final : public RDB_HEAD {
public:
    static constexpr int id_modell = 1, id_zusatzinfo = 2, id_produkt = 3, id_hersteller = 4, id_kollektion = 5,
                         id_bildarchiv = 6;

    H_GLASSES()
        : RDB_HEAD("brillen", {{"modell", id_modell},
                               {"zusatzinfo", id_zusatzinfo},
                               {"produkt", id_produkt},
                               {"hersteller", id_hersteller},
                               {"kollektion", id_kollektion},
                               {"bildarchiv", id_bildarchiv}}) {}

    // Invariant "is_root": the database head has no parent.
    bool is_root() const { return !has_parent(); }
};

// The shared catalogue heads.
struct GLASSES_HEADS_ACCESSOR {
    static const H_GLASSES& h_glasses();
    static const H_HERSTELLER& h_hersteller();
    static const H_KOLLEKTION& h_kollektion();
    static const H_MODELL& h_modell();
    static const H_PRODUKT& h_produkt();
    static const H_ZUSATZINFO& h_zusatzinfo();
    static const H_BILDARCHIV& h_bildarchiv();
};
