#pragma once
// A distance sensor that measures how far the customer stands from the
// camera, and its only kind: a fixed stand-in that always measures the
// nominal distance of 550 mm.
#include <optional>
#include <string>

#include "imaging/data_source.h"

class DIST_SENSOR : public DATA_SOURCE {
public:
    // The last measurement, in the sensor's unit (requires "measured").
    double distance() const;
    virtual std::string laengenmass() const = 0;
    virtual double laengenmass_in_mm() const = 0;
    virtual double nominal_distance() const = 0;
    virtual double min_distance() const = 0;
    virtual double max_distance() const = 0;
    // The sensor's reading at this moment.
    virtual double running_measurement() const = 0;
    bool is_out_of_range() const;
    // The last measurement lies outside the valid range (requires "measured").
    bool was_out_of_range() const;
    // The last measurement, none before the first.
    const std::optional<double>& data() const { return data_; }

    // Takes one measurement into `data` (requires "connected").
    virtual void trigger() = 0;
    // Measures until a measurement lies in the valid range, the user breaks
    // off, or `max_triggers` measurements were taken (requires "connected").
    virtual void get_distance() = 0;
    void execute() override { trigger(); }

    static constexpr int max_triggers = 100;

protected:
    DIST_SENSOR() = default;
    void set_data(double measurement) { data_ = measurement; }

private:
    std::optional<double> data_;
};

class DIST_SENSOR_DIMENSIONAL : public DIST_SENSOR {
public:
    DIST_SENSOR_DIMENSIONAL() = default;

    std::string laengenmass() const override { return "mm"; }
    double laengenmass_in_mm() const override { return 1.0; }
    double nominal_distance() const override { return 550.0; }
    double min_distance() const override { return 450.0; }
    double max_distance() const override { return 650.0; }
    double running_measurement() const override { return nominal_distance(); }
    bool user_break() const { return user_break_; }

    // Requires "not_connected"; ensures "running".
    void connect() override;
    // Requires "connected"; ensures "not_connected".
    void disconnect() override;
    void trigger() override;
    void get_distance() override;

private:
    bool user_break_ = false;
};
