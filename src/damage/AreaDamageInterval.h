#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/ThreadIntervalTimer.h"
#include "platform/Pool.h"

namespace galewright::platform {
class IClock;
class Log;
class SignalBus;
}  // namespace galewright::platform

namespace galewright::damage {

class AreaDamage;

// The pooled report timer of one area: every cityScoreDamageInterval seconds
// of real time it publishes the area's recent damage as an AreaDamageSignal
// and zeroes the record, and it ends itself (through the callback) at the
// first firing that finds no deaths, flood or structural damage. Main thread.
class AreaDamageInterval {
  public:
    // The pool the area damage worker takes intervals from: spawning
    // reinitialises an interval with the record and its end callback.
    using Pool =
        platform::Pool<AreaDamageInterval, std::shared_ptr<AreaDamage>, std::function<void()>>;

    AreaDamageInterval(platform::SignalBus& signalBus, const platform::IClock& clock,
                       platform::Log& log);
    AreaDamageInterval(const AreaDamageInterval&) = delete;
    AreaDamageInterval& operator=(const AreaDamageInterval&) = delete;

    // Starts reporting on the record; the interval's clock starts now.
    void Init(std::shared_ptr<AreaDamage> ad, std::function<void()> despawnedCallback);
    // The timer's action: publish and zero, or end.
    void OnTimer();
    // Checks the timer; once per completed pass of the area damage worker.
    void Tick();

    // The record reported on, or null before the first Init.
    [[nodiscard]] const AreaDamage* Record() const { return _areaDamageReference.get(); }

    // A pool whose intervals are made with these collaborators.
    static std::unique_ptr<Pool> MakePool(platform::SignalBus& signalBus,
                                          const platform::IClock& clock, platform::Log& log);

  private:
    platform::SignalBus& _signalBus;
    const platform::IClock& _clock;
    platform::Log& _log;
    std::shared_ptr<AreaDamage> _areaDamageReference;
    std::optional<core::ThreadIntervalTimer> _timer;
    std::function<void()> _despawnedCallback;
};

}  // namespace galewright::damage
