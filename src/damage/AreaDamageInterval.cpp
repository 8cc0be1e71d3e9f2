/*
 * Runs the repeating report of one area's recent damage, from a timer that is checked only when
 * Tick is called. Init binds the record and starts the timer; each firing then either sends the
 * record to the subscribers and zeroes it, or calls the end callback. The record is held weakly
 * between firings and locked during one.
 */
#include "damage/AreaDamageInterval.h"

#include "core/Consts.h"
#include "core/signals/GameSignals.h"
#include "damage/AreaDamage.h"
#include "platform/Log.h"
#include "platform/SignalBus.h"

namespace galewright::damage {

AreaDamageInterval::AreaDamageInterval(platform::SignalBus& signalBus,
                                       const platform::IClock& clock, platform::Log& log)
    : _signalBus(signalBus), _clock(clock), _log(log) {}

void AreaDamageInterval::Init(std::weak_ptr<AreaDamage> ad,
                              std::function<void()> despawnedCallback) {
    _areaDamageReference = std::move(ad);
    _despawnedCallback = std::move(despawnedCallback);
    // Emplacing replaces the timer left by an earlier use, so a pooled interval starts a full
    // period afresh.
    _timer.emplace([this] { OnTimer(); }, core::Consts::cityScoreDamageInterval, _clock);
    const std::shared_ptr<AreaDamage> record = _areaDamageReference.lock();
    _areaName = record ? record->Name : std::string();
    if (record) _log.Trace("Area Damage Timer Created for " + _areaName);
}

void AreaDamageInterval::OnTimer() {
    if (!_timer) return;  // never started
    // Held for the firing: the subscribers read the record while it is delivered.
    const std::shared_ptr<AreaDamage> held = _areaDamageReference.lock();
    if (!held ||
        (held->PopulationKilled <= 0 && held->FloodDamage <= 0 && held->StructureDamage <= 0)) {
        // The stored name is used because the record may already be gone here.
        _log.Trace("Area Damage Timer Destroyed for " + _areaName);
        if (_despawnedCallback) _despawnedCallback();
        return;
    }
    AreaDamage& record = *held;
    // The signal carries a pointer, not a copy, so zeroing has to follow delivery or subscribers
    // would read zeros.
    _signalBus.Fire(signals::AreaDamageSignal{&record});
    record.Reset();
}

void AreaDamageInterval::Tick() {
    if (_timer) _timer->Tick();
}

std::unique_ptr<AreaDamageInterval::Pool> AreaDamageInterval::MakePool(
    platform::SignalBus& signalBus, const platform::IClock& clock, platform::Log& log) {
    // The pool's factory captures these collaborators by reference, so they must outlive the pool.
    return std::make_unique<Pool>(
        [&signalBus, &clock, &log] {
            return std::make_unique<AreaDamageInterval>(signalBus, clock, log);
        },
        [](AreaDamageInterval& interval, std::weak_ptr<AreaDamage> ad,
           std::function<void()> callback) { interval.Init(std::move(ad), std::move(callback)); });
}

}  // namespace galewright::damage
