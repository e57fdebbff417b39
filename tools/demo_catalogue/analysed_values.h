#pragma once
// The extra information of the demo catalogue's frames, made the way the
// catalogue's preparation makes it: the frame record is read back from the
// database, its stored photograph decoded, and the system's own frame
// analysis measures symmetry axis, upper edge, lens box and lens height,
// which it hands to the record's writers of stored values. The grey
// thresholds, the rim thickness, the frame colour (named through the table
// of named colours, with the hue and saturation of the colour drawn) and the
// one colour of a tinted lens come from the drawing. The record then stores its extra-information row
// and the model's processing mark.
#include <memory>
#include <string>

#include "catalogue_rows.h"

class EXT_GLASSES;
class RDBMS;

namespace demo_catalogue {

// The frame record of one product as the frame query would fill it: every
// column of its manufacturer, collection, model (without the photograph),
// extra information (when there is any) and product. None when no product
// has the id. Requires a connected database and the toolkit application.
std::shared_ptr<EXT_GLASSES> read_frame_record(RDBMS& db, int produkt_id);

// Analyses the model's stored photograph and stores the values. Empty when
// everything was stored, else what went wrong.
std::string store_analysed_values(RDBMS& db, const DEMO_MODEL& model);

}  // namespace demo_catalogue
