#pragma once

#include <functional>
#include <optional>

#include "platform/Clock.h"
#include "platform/Random.h"

namespace galewright::core {

// Calls an action at most once per interval of wall-clock time, checked
// whenever its owner ticks it. The interval is fixed, or drawn at random anew
// after every firing. Real time, not simulated: fast-forward does not make it
// fire more often, and paused time still counts. Lateness is not carried over.
// Not thread-safe: one owner ticks it.
class ThreadIntervalTimer {
  public:
    using Action = std::function<void()>;

    // Random form: each new interval is a whole number of seconds in
    // [min, max). The first interval is 0, so the first Tick fires.
    ThreadIntervalTimer(Action onTimerInterval, int min, int max, const platform::IClock& clock,
                        platform::Random random);
    // Fixed form: every interval lasts intervalSeconds.
    ThreadIntervalTimer(Action onTimerInterval, float intervalSeconds,
                        const platform::IClock& clock);

    // Seconds since the current interval started.
    [[nodiscard]] double DamageIntervalDiff() const;
    // Fires the action (if any) and starts a new interval when the current one is over.
    void Tick();
    // Length of the current interval in seconds.
    [[nodiscard]] float IntervalSeconds() const { return _intervalSeconds; }

  private:
    void Reset();

    const platform::IClock& _clock;
    platform::UtcTime _intervalStartTime;
    Action _onTimerInterval;
    float _intervalSeconds = 0.0f;
    int _min = 0;
    int _max = 0;
    std::optional<platform::Random> _random;
};

}  // namespace galewright::core
