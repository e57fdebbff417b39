#pragma once
// A clock whose time the test moves: sleeping advances it by exactly the
// time asked for, so waits of seconds take no real time and end at exact
// readings. It keeps every sleep for tests of how a wait sleeps.
// `FAKE_CLOCK_SCOPE` installs one as the process's clock for one scope.
#include <chrono>
#include <memory>
#include <vector>

#include "platform/clock.h"

class FAKE_CLOCK final : public CLOCK {
public:
    // Starts at an arbitrary instant, half a second into a clock second.
    FAKE_CLOCK() : now_(std::chrono::seconds(1000) + std::chrono::milliseconds(500)) {}

    CLOCK_READING now() override { return now_; }
    void sleep_for(span duration) override {
        sleeps_.push_back(duration);
        now_ += duration;
    }

    void advance(span duration) { now_ += duration; }
    void set(CLOCK_READING reading) { now_ = reading; }
    const std::vector<span>& sleeps() const { return sleeps_; }

private:
    CLOCK_READING now_;
    std::vector<span> sleeps_;
};

class FAKE_CLOCK_SCOPE {
public:
    FAKE_CLOCK_SCOPE() : clock_(std::make_shared<FAKE_CLOCK>()) { CLOCK::use(clock_); }
    ~FAKE_CLOCK_SCOPE() { CLOCK::use(nullptr); }
    FAKE_CLOCK_SCOPE(const FAKE_CLOCK_SCOPE&) = delete;
    FAKE_CLOCK_SCOPE& operator=(const FAKE_CLOCK_SCOPE&) = delete;

    FAKE_CLOCK& clock() { return *clock_; }
    const std::shared_ptr<FAKE_CLOCK>& shared() const { return clock_; }

private:
    std::shared_ptr<FAKE_CLOCK> clock_;
};

// Seconds as a clock span, for readable tests.
inline CLOCK::span seconds_span(double seconds) {
    return std::chrono::duration_cast<CLOCK::span>(std::chrono::duration<double>(seconds));
}
