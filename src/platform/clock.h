#pragma once
// The program's one clock for elapsed time: prompt pauses, waiting prompts,
// the shutdown delay and the timing of a visit. Readings come from a steady
// clock, so only their differences mean anything and elapsed time goes on
// counting across midnight, date changes and changes of the wall clock.
//
// The clock in use is one per process and can be replaced: tests install a
// clock whose time they move themselves, so that waits of seconds take no
// real time. Waits never spin: they sleep in short slices and read the clock
// after each one.
#include <chrono>
#include <cstdint>
#include <memory>

using CLOCK_READING = std::chrono::steady_clock::time_point;

class CLOCK {
public:
    using span = std::chrono::nanoseconds;

    // The longest single sleep of a wait.
    static constexpr span slice = std::chrono::milliseconds(10);

    virtual ~CLOCK() = default;

    // The current reading.
    virtual CLOCK_READING now() = 0;
    // Sleeps about that long (one slice of a wait).
    virtual void sleep_for(span duration) = 0;

    // Returns once the clock has reached `until`, sleeping in slices of at
    // most `slice`; at once when it already has.
    void sleep_until(CLOCK_READING until);

    // The clock of this process: the steady system clock unless `use`
    // installed another.
    static CLOCK& current();
    static std::shared_ptr<CLOCK> current_shared();
    // Installs the process's clock; none restores the steady system clock.
    static void use(std::shared_ptr<CLOCK> clock);

    // Seconds, with fraction, from `earlier` to `later` (negative when
    // `later` comes first).
    static double seconds_between(CLOCK_READING earlier, CLOCK_READING later);
    // The reading in whole seconds of its clock (rounded down), for
    // differences of whole-second readings.
    static std::int64_t whole_seconds(CLOCK_READING reading);
    // The beginning of the clock second in which the reading lies.
    static CLOCK_READING start_of_second(CLOCK_READING reading);
};

// The steady system clock; sleeping really sleeps.
class STEADY_CLOCK final : public CLOCK {
public:
    CLOCK_READING now() override { return std::chrono::steady_clock::now(); }
    void sleep_for(span duration) override;
};
