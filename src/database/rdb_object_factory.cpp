#include "database/rdb_object_factory.h"

namespace rdb {

double interpolate(double lower, double value, double upper) {
    require(lower <= value && value <= upper, "RDB_OBJECT_FACTORY.interpolate: ordered");
    // Equal bounds give no ratio; the lower end of the interval stands for it.
    const double ratio = lower == upper ? 0.0 : (value - lower) / (upper - lower);
    require(ratio >= 0.0 && ratio <= 1.0, "RDB_OBJECT_FACTORY.interpolate: in_unit_interv");
    return ratio;
}

}  // namespace rdb
