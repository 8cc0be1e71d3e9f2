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

void AreaDamageInterval::Init(std::shared_ptr<AreaDamage> ad,
                              std::function<void()> despawnedCallback) {
    _areaDamageReference = std::move(ad);
    _despawnedCallback = std::move(despawnedCallback);
    _timer.emplace([this] { OnTimer(); }, core::Consts::cityScoreDamageInterval, _clock);
    if (_areaDamageReference) {
        _log.Info("Area Damage Timer Created for " + _areaDamageReference->Name);
    }
}

void AreaDamageInterval::OnTimer() {
    if (!_areaDamageReference) return;
    AreaDamage& record = *_areaDamageReference;
    if (record.PopulationKilled <= 0 && record.FloodDamage <= 0 && record.StructureDamage <= 0) {
        _log.Info("Area Damage Timer Destroyed for " + record.Name);
        if (_despawnedCallback) _despawnedCallback();
        return;
    }
    _signalBus.Fire(signals::AreaDamageSignal{&record});
    record.Reset();
}

void AreaDamageInterval::Tick() {
    if (_timer) _timer->Tick();
}

std::unique_ptr<AreaDamageInterval::Pool> AreaDamageInterval::MakePool(
    platform::SignalBus& signalBus, const platform::IClock& clock, platform::Log& log) {
    return std::make_unique<Pool>(
        [&signalBus, &clock, &log] {
            return std::make_unique<AreaDamageInterval>(signalBus, clock, log);
        },
        [](AreaDamageInterval& interval, std::shared_ptr<AreaDamage> ad,
           std::function<void()> callback) { interval.Init(std::move(ad), std::move(callback)); });
}

}  // namespace galewright::damage
