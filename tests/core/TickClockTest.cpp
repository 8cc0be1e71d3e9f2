#include "core/TickClock.h"

#include <gtest/gtest.h>

namespace galewright::core {
namespace {

// The real clock keeps milliseconds; its readings of a tick must be whole
// ones, or the recording could not give them back exactly.
TEST(TickClock, HoldsOneReadingATickAtTheFrameClocksResolution) {
    platform::RealClock frames;
    TickClock clock(frames, platform::UtcTime(std::chrono::microseconds(1'000'123)));
    EXPECT_EQ(clock.UtcNow().time_since_epoch().count(), 1'000'123);
    const platform::UtcTime sample = clock.Sample();
    EXPECT_EQ(sample.time_since_epoch().count() % 1000, 0);
    EXPECT_LE(frames.UtcNow() - sample, std::chrono::microseconds(1000));
    clock.Latch(sample);
    EXPECT_EQ(clock.UtcNow(), sample);
    EXPECT_EQ(clock.UtcNow(), sample);
}

// A game brought back a day after it was left goes on from its last reading,
// a whole step at a time, as if it had never stopped.
TEST(TickClock, AGameContinuedGoesOnFromItsLastReading) {
    platform::ManualClock frames(platform::ManualClock().UtcNow() + std::chrono::hours(24));
    TickClock clock(frames, {});
    const platform::UtcTime last(std::chrono::microseconds(5'000'000'000));
    clock.ContinueFrom(last);
    EXPECT_EQ(clock.Sample(), last);
    frames.Advance(1.5);
    EXPECT_EQ(clock.Sample(), last + std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace galewright::core
