/*
 * Judges readings against the sensor's valid range and repeats a measurement until one fits.
 * trigger stores the current reading, which distance and was_out_of_range read back, so a
 * measurement must come first; is_out_of_range takes a fresh reading and leaves the stored one
 * alone.
 */
#include "imaging/dist_sensor.h"

#include "settings/contract.h"

double DIST_SENSOR::distance() const {
    require(data_.has_value(), "DIST_SENSOR.distance: measured");
    return *data_;
}

bool DIST_SENSOR::is_out_of_range() const {
    double now = running_measurement();
    return now < min_distance() || now > max_distance();
}

bool DIST_SENSOR::was_out_of_range() const {
    double last = distance();
    return last < min_distance() || last > max_distance();
}

void DIST_SENSOR_DIMENSIONAL::connect() {
    require(!is_connected(), "DIST_SENSOR_DIMENSIONAL.connect: not_connected");
    set_is_connected(true);
    require(running_measurement() != 0.0, "DIST_SENSOR_DIMENSIONAL.connect: running");
}

void DIST_SENSOR_DIMENSIONAL::disconnect() {
    require(is_connected(), "DIST_SENSOR_DIMENSIONAL.disconnect: connected");
    set_is_connected(false);
}

void DIST_SENSOR_DIMENSIONAL::trigger() {
    require(is_connected(), "DIST_SENSOR_DIMENSIONAL.trigger: connected");
    set_data(running_measurement());
}

void DIST_SENSOR_DIMENSIONAL::get_distance() {
    require(is_connected(), "DIST_SENSOR_DIMENSIONAL.get_distance: connected");
    trigger();
    // The trigger above counts as the first, so at most 100 readings are taken; the fixed 550 lies
    // within 450 to 650 and ends the loop after one.
    for (int taken = 1; taken < max_triggers && was_out_of_range() && !user_break(); ++taken) trigger();
    require(data().has_value(), "DIST_SENSOR_DIMENSIONAL.get_distance: data_created");
}
