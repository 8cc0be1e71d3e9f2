#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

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
//
// The area owns the record; the interval only watches it. A retry reloads
// the map and destroys the old areas: what their records still held was done
// by the storm of the game before the retry, so it is never reported in the
// new one, and the interval ends at its next firing.
class AreaDamageInterval {
  public:
    // The pool the area damage worker takes intervals from: spawning
    // reinitialises an interval with the record and its end callback.
    using Pool =
        platform::Pool<AreaDamageInterval, std::weak_ptr<AreaDamage>, std::function<void()>>;

    AreaDamageInterval(platform::SignalBus& signalBus, const platform::IClock& clock,
                       platform::Log& log);
    AreaDamageInterval(const AreaDamageInterval&) = delete;
    AreaDamageInterval& operator=(const AreaDamageInterval&) = delete;

    // Starts reporting on the record; the interval's clock starts now.
    void Init(std::weak_ptr<AreaDamage> ad, std::function<void()> despawnedCallback);
    // The timer's action: publish and zero, or end.
    void OnTimer();
    // Checks the timer; once per completed pass of the area damage worker.
    void Tick();

    // The record reported on, or null before the first Init and once its
    // area is gone.
    [[nodiscard]] std::shared_ptr<const AreaDamage> Record() const {
        return _areaDamageReference.lock();
    }
    // True once the area of the record is gone (a map reload replaced it):
    // the interval has nothing left to report.
    [[nodiscard]] bool Orphaned() const { return _areaDamageReference.expired(); }

    // A pool whose intervals are made with these collaborators.
    static std::unique_ptr<Pool> MakePool(platform::SignalBus& signalBus,
                                          const platform::IClock& clock, platform::Log& log);

  private:
    platform::SignalBus& _signalBus;
    const platform::IClock& _clock;
    platform::Log& _log;
    std::weak_ptr<AreaDamage> _areaDamageReference;
    // The area's name, for the log line of an interval whose area is gone.
    std::string _areaName;
    std::optional<core::ThreadIntervalTimer> _timer;
    std::function<void()> _despawnedCallback;
};

}  // namespace galewright::damage
