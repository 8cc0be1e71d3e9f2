/*
 * Measures wall-clock time from a stored start; when Tick finds the interval over, it runs the
 * action and starts again from the present moment.
 */
#include "core/ThreadIntervalTimer.h"

#include <utility>

namespace galewright::core {

ThreadIntervalTimer::ThreadIntervalTimer(Action onTimerInterval, int min, int max,
                                         const platform::IClock& clock, platform::Random random)
    : _clock(clock),
      _intervalStartTime(clock.UtcNow()),
      _onTimerInterval(std::move(onTimerInterval)),
      _min(min),
      _max(max),
      _random(random) {}

ThreadIntervalTimer::ThreadIntervalTimer(Action onTimerInterval, float intervalSeconds,
                                         const platform::IClock& clock)
    : _clock(clock),
      _intervalStartTime(clock.UtcNow()),
      _onTimerInterval(std::move(onTimerInterval)),
      _intervalSeconds(intervalSeconds) {}

double ThreadIntervalTimer::DamageIntervalDiff() const {
    return platform::SecondsBetween(_intervalStartTime, _clock.UtcNow());
}

void ThreadIntervalTimer::Tick() {
    if (DamageIntervalDiff() < static_cast<double>(_intervalSeconds)) return;
    if (_onTimerInterval) _onTimerInterval();
    // Restarting after the action keeps the action's own running time out of the next interval.
    Reset();
}

void ThreadIntervalTimer::Reset() {
    _intervalStartTime = _clock.UtcNow();
    // Only the random form holds a generator, so the fixed form keeps its length. With min 2 and
    // max 5 the draw is 2, 3 or 4.
    if (_random) _intervalSeconds = static_cast<float>(_random->Range(_min, _max));
}

}  // namespace galewright::core
