/*
 * Separates reading the frame clock (Sample) from publishing a reading (Latch), which UtcNow then
 * returns unchanged.
 */
#include "core/TickClock.h"

#include <algorithm>

namespace galewright::core {

TickClock::TickClock(const platform::IClock& frameClock, platform::UtcTime start)
    : _frameClock(frameClock), _latched(start.time_since_epoch().count()) {}

platform::UtcTime TickClock::Sample() const {
    const std::int64_t step = std::max<std::int64_t>(1, _frameClock.UtcResolutionMicros());
    const std::int64_t micros = _frameClock.UtcNow().time_since_epoch().count();
    // With a step of 1000, a reading of 12345 becomes 12000 before the offset is added.
    return platform::UtcTime(std::chrono::microseconds(micros - (micros % step) + _offsetMicros));
}

void TickClock::ContinueFrom(platform::UtcTime last) {
    // Sample adds the offset, so it must be zero here or the old offset would distort the new one.
    _offsetMicros = 0;
    _offsetMicros = (last - Sample()).count();
}

void TickClock::Latch(platform::UtcTime reading) {
    // Relaxed order is enough for the number itself, but it publishes no other data to the reading
    // threads.
    _latched.store(reading.time_since_epoch().count(), std::memory_order_relaxed);
}

platform::UtcTime TickClock::UtcNow() const {
    return platform::UtcTime(std::chrono::microseconds(_latched.load(std::memory_order_relaxed)));
}

}  // namespace galewright::core
