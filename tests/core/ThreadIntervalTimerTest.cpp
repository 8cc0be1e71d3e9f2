/*
 * Checks a timer that runs its action when Tick finds that its interval has passed on the given
 * clock. A timer has either a fixed interval or one drawn anew from a seeded random range. The
 * tests move a manual clock and call Tick by hand, because time alone fires nothing.
 */
#include "core/ThreadIntervalTimer.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/Clock.h"

namespace galewright::core {
namespace {

TEST(ThreadIntervalTimerTest, FixedTimerFiresOnTheFirstTickAtOrAfterItsInterval) {
    platform::ManualClock clock;
    int fired = 0;
    ThreadIntervalTimer timer([&] { ++fired; }, 3.0f, clock);
    int frame = 0;
    while (fired == 0) {
        clock.Advance();
        timer.Tick();
        ++frame;
    }
    EXPECT_EQ(frame, 90);  // 3 s of 1/30 s frames
    // The second interval is counted from the firing, so 89 frames are one short and the 90th
    // fires.
    for (int i = 0; i < 89; ++i) {
        clock.Advance();
        timer.Tick();
    }
    EXPECT_EQ(fired, 1);
    clock.Advance();
    timer.Tick();
    EXPECT_EQ(fired, 2);
}

TEST(ThreadIntervalTimerTest, TickedAfterALongGapFiresOnceAndCountsFromThen) {
    platform::ManualClock clock;
    int fired = 0;
    ThreadIntervalTimer timer([&] { ++fired; }, 3.0f, clock);
    clock.AdvanceUtc(10.0);  // paused: real time still counts
    timer.Tick();
    EXPECT_EQ(fired, 1);
    // The 10 s gap held three whole intervals, yet this second tick must not make up for the
    // missed ones.
    timer.Tick();
    clock.AdvanceUtc(2.9);
    timer.Tick();
    EXPECT_EQ(fired, 1);  // lateness is not carried over
    clock.AdvanceUtc(0.1);
    timer.Tick();
    EXPECT_EQ(fired, 2);
}

TEST(ThreadIntervalTimerTest, NullActionStillRestartsTheInterval) {
    platform::ManualClock clock;
    ThreadIntervalTimer timer(nullptr, 3.0f, clock);
    clock.AdvanceUtc(3.0);
    EXPECT_DOUBLE_EQ(timer.DamageIntervalDiff(), 3.0);
    timer.Tick();
    EXPECT_DOUBLE_EQ(timer.DamageIntervalDiff(), 0.0);
}

TEST(ThreadIntervalTimerTest, RandomFormFiresAtOnceThenEveryWholeSecondInItsRange) {
    platform::ManualClock clock;
    int fired = 0;
    ThreadIntervalTimer gusts([&] { ++fired; }, 1, 5, clock, platform::Random(11));
    gusts.Tick();
    EXPECT_EQ(fired, 1);  // the first interval is 0
    std::set<float> intervals;
    for (int i = 0; i < 200; ++i) {
        const float interval = gusts.IntervalSeconds();
        intervals.insert(interval);
        // Stops half a second early to show nothing fires before the drawn interval is over.
        clock.AdvanceUtc(static_cast<double>(interval) - 0.5);
        gusts.Tick();
        EXPECT_EQ(fired, i + 1);
        clock.AdvanceUtc(0.5);
        gusts.Tick();
        EXPECT_EQ(fired, i + 2);
    }
    // The upper bound of 5 is excluded, so the draws are 1 to 4.
    EXPECT_EQ(intervals, (std::set<float>{1.0f, 2.0f, 3.0f, 4.0f}));

    // The same seed gives the same gusts.
    ThreadIntervalTimer a(nullptr, 1, 5, clock, platform::Random(5));
    ThreadIntervalTimer b(nullptr, 1, 5, clock, platform::Random(5));
    for (int i = 0; i < 20; ++i) {
        a.Tick();
        b.Tick();
        EXPECT_EQ(a.IntervalSeconds(), b.IntervalSeconds());
        // Longer than the longest interval of 4 s, so every tick fires and draws again.
        clock.AdvanceUtc(5.0);
    }
}

}  // namespace
}  // namespace galewright::core
