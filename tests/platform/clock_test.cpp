// The program's clock: whole-second readings and waits that sleep in slices.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/fake_clock.h"

using namespace std::chrono_literals;

// Checks the conversions on fixed readings, then waits on a fake clock that records its sleeps,
// and last the swap of the process clock. Differences between readings are signed: from the later
// to the earlier one gives -0.999.
TEST(Clock, WholeSecondsAndTheStartOfTheSecond) {
    const CLOCK_READING reading(1000s + 999ms);
    EXPECT_EQ(CLOCK::whole_seconds(reading), 1000);
    EXPECT_EQ(CLOCK::start_of_second(reading), CLOCK_READING(1000s));
    EXPECT_EQ(CLOCK::start_of_second(CLOCK_READING(1000s)), CLOCK_READING(1000s));
    EXPECT_DOUBLE_EQ(CLOCK::seconds_between(CLOCK_READING(1000s), reading), 0.999);
    EXPECT_DOUBLE_EQ(CLOCK::seconds_between(reading, CLOCK_READING(1000s)), -0.999);
}

TEST(Clock, SleepUntilSleepsInSlicesAndEndsOnTheReading) {
    FAKE_CLOCK clock;
    const CLOCK_READING until = clock.now() + 95ms;
    clock.sleep_until(until);
    EXPECT_EQ(clock.now(), until);
    // The count is tied to the slice: ten sleeps that together make 95 ms need a slice of at least
    // 9.5 ms.
    ASSERT_EQ(clock.sleeps().size(), 10u);
    for (CLOCK::span sleep : clock.sleeps()) EXPECT_LE(sleep, CLOCK::slice);
    clock.sleep_until(until - 1s);
    EXPECT_EQ(clock.sleeps().size(), 10u) << "a reading in the past does not sleep";
}

TEST(Clock, TheProcessClockCanBeReplacedAndRestored) {
    {
        FAKE_CLOCK_SCOPE scope;
        EXPECT_EQ(&CLOCK::current(), &scope.clock());
    }
    // The scope has closed by now, so the steady clock must be back.
    EXPECT_NE(dynamic_cast<STEADY_CLOCK*>(&CLOCK::current()), nullptr);
    CLOCK_READING first = CLOCK::current().now();
    EXPECT_LE(first, CLOCK::current().now());
}
