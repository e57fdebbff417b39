#pragma once
// The rows of the demo catalogue: manufacturers, their collections (length
// units of 1 mm and 10 mm among them, and one without a unit), models with
// their drawn photographs (those of sunglasses, whose lens colour must stay
// exact, as PNG; the others as JPEG) and thumbnails, and several products a
// model (sizes in proportion, prices, stock counts with many ties, outlets).
//
// Beside the ordinary frames the catalogue holds the rows a search must
// survive: names with a quote, a backslash and umlauts, a frame priced 0 and
// one priced above a million, a damaged thumbnail, a grey frame, models
// without extra information and a model without a photograph.
//
// Written through the catalogue's own row classes; the extra-information
// rows come later, from the analysis of the stored photographs.
#include <cstdint>
#include <string>
#include <vector>

#include "frame_drawing.h"

class RDBMS;

namespace demo_catalogue {

// One model written, with what the analysis step needs of it.
struct DEMO_MODEL {
    int modell_id = 0;
    // The model's first product: the frame record the analysis reads.
    int produkt_id = 0;
    int product_count = 0;
    // Drawn and stored photograph (none for the model without photo).
    bool has_photo = false;
    // Its extra information is to be computed from the photograph.
    bool to_analyse = false;
    // What was drawn, without its pixels (those are in the database).
    frame_drawing::FRAME_PHOTO photo;
};

struct CATALOGUE_ROWS {
    int manufacturers = 0, collections = 0, products = 0;
    std::vector<DEMO_MODEL> models;
    // Empty when every row was written; else what failed first.
    std::string failure;
};

// Writes the catalogue of `frames` analysed frames drawn from the seed, and
// the extra models, into the connected database's catalogue tables.
// Requires frames >= 0.
CATALOGUE_ROWS write_catalogue_rows(RDBMS& db, int frames, std::uint32_t seed);

}  // namespace demo_catalogue
