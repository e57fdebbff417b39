/*
 * Holds the process-wide clock and builds long waits from short sleeps, reading the time again
 * after each slice so that the clock itself decides when a wait ends.
 */
#include "platform/clock.h"

#include <algorithm>
#include <thread>

namespace {

std::shared_ptr<CLOCK>& installed_clock() {
    static std::shared_ptr<CLOCK> clock = std::make_shared<STEADY_CLOCK>();
    return clock;
}

}  // namespace

void CLOCK::sleep_until(CLOCK_READING until) {
    for (CLOCK_READING reading = now(); reading < until; reading = now()) {
        // If each sleep is exact, a wait of 25 ms sleeps 10, 10 and 5 ms; one that returns early
        // just adds a round.
        sleep_for(std::min<span>(until - reading, slice));
    }
}

CLOCK& CLOCK::current() { return *installed_clock(); }

std::shared_ptr<CLOCK> CLOCK::current_shared() { return installed_clock(); }

void CLOCK::use(std::shared_ptr<CLOCK> clock) {
    installed_clock() = clock ? std::move(clock) : std::make_shared<STEADY_CLOCK>();
}

double CLOCK::seconds_between(CLOCK_READING earlier, CLOCK_READING later) {
    return std::chrono::duration<double>(later - earlier).count();
}

std::int64_t CLOCK::whole_seconds(CLOCK_READING reading) {
    // Floor, unlike a cast, rounds negative readings down too: -0.5 s gives -1, not 0.
    return std::chrono::floor<std::chrono::seconds>(reading.time_since_epoch()).count();
}

CLOCK_READING CLOCK::start_of_second(CLOCK_READING reading) {
    return CLOCK_READING(std::chrono::floor<std::chrono::seconds>(reading.time_since_epoch()));
}

void STEADY_CLOCK::sleep_for(span duration) { std::this_thread::sleep_for(duration); }
