#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Clock.h"

namespace galewright::core {

// The clock the simulation reads. Its UTC reading is taken once per
// simulation tick (and once when the game starts) instead of at every call,
// so that every timer of a tick, on any thread, sees the same instant, and a
// replay can give the tick back exactly the reading it had. The frame
// readings pass through from the frame clock.
class TickClock final : public platform::IClock {
  public:
    // Starts on the given reading; frame readings come from frameClock.
    TickClock(const platform::IClock& frameClock, platform::UtcTime start);

    // The frame clock's UTC reading now, rounded down to its resolution: what
    // the next tick is given in play.
    [[nodiscard]] platform::UtcTime Sample() const;
    // The reading every UtcNow returns until the next Latch; before a tick.
    void Latch(platform::UtcTime reading);
    // A game brought back from its recording goes on from the reading it
    // was left at: from now on Sample is that reading plus the time since,
    // however long the game lay unplayed.
    void ContinueFrom(platform::UtcTime last);

    [[nodiscard]] float DeltaTime() const override { return _frameClock.DeltaTime(); }
    [[nodiscard]] double Time() const override { return _frameClock.Time(); }
    [[nodiscard]] double FixedTime() const override { return _frameClock.FixedTime(); }
    [[nodiscard]] platform::UtcTime UtcNow() const override;
    [[nodiscard]] std::int64_t UtcResolutionMicros() const override {
        return _frameClock.UtcResolutionMicros();
    }

  private:
    const platform::IClock& _frameClock;
    // Added to every sample: a whole number of resolution steps.
    std::int64_t _offsetMicros = 0;
    // Microseconds since the epoch; worker threads read it.
    std::atomic<std::int64_t> _latched;
};

}  // namespace galewright::core
