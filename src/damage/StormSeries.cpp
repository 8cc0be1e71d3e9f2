/*
 * Turns the running game into a bounded timeline. Each Tick takes one snapshot of the storm and
 * the totals, notes a landfall when the storm passes from sea to land, then appends the snapshot
 * or overwrites the last one if that was only provisional. Snapshots become permanent on whole
 * intervals, and a list that outgrows its limit is thinned to twice the spacing. The reset signal
 * empties it for the next game.
 */
#include "damage/StormSeries.h"

#include <algorithm>

#include "core/signals/GameSignals.h"
#include "damage/GameStatManager.h"
#include "damage/PlayerArea.h"
#include "hurricane/HurricaneManager.h"
#include "platform/SignalBus.h"

namespace galewright::damage {

double StormSample::Seconds() const {
    return static_cast<double>(tick) / static_cast<double>(StormSeries::kTicksPerSecond);
}

StormSeries::StormSeries(platform::SignalBus& signalBus, const hurricane::HurricaneManager& storm,
                         const GameStatManager& stats, std::size_t mostSamples)
    : _storm(storm), _stats(stats), _mostSamples(std::max<std::size_t>(2, mostSamples)) {
    // One slot beyond the limit, because Tick appends before it thins; recording then never
    // reallocates.
    _samples.reserve(_mostSamples + 1);
    _resetSubscription = signalBus.Subscribe<signals::GameResetSignal>([this] { OnGameReset(); });
}

StormSample StormSeries::Take() const {
    StormSample s;
    s.tick = _ticks;
    s.strength = _storm.strength.Load();
    s.category = _storm.category.Load();
    s.windSpeed = _storm.windSpeed.Load();
    s.position = _storm.position.Load();
    s.overLand = _storm.isOverLand.Load();
    s.deaths = _stats.PopulationKilled.Load();
    s.floodDamage = _stats.FloodDamage.Load();
    s.structureDamage = _stats.StructureDamage.Load();
    return s;
}

void StormSeries::Tick() {
    ++_ticks;
    const StormSample sample = Take();

    // Coming ashore from the sea; a storm that starts over land has not.
    if (sample.overLand && !_wasOverLand && _ticks > 1 && _landfalls.size() < kMostLandfalls) {
        StormLandfall landfall{sample.tick, sample.position, {}, {}, sample.strength};
        if (const PlayerArea* area = _storm.CurrentArea.Load()) {
            landfall.place = area->Name();
            landfall.country = area->Country();
        }
        _landfalls.push_back(std::move(landfall));
    }
    _wasOverLand = sample.overLand;

    if (_ticks % kTicksPerSecond == 0 && _sink) _sink(sample);
    if (_lastIsLive) {
        _samples.back() = sample;
    } else {
        _samples.push_back(sample);
    }
    _lastIsLive = _ticks % _ticksPerSample != 0;
    // With a limit of 4, ticks 30 to 120 fit. Tick 150 makes five, so Thin keeps 60 and 120, and
    // 150 returns as a live point that is overwritten until 180 is committed.
    if (!_lastIsLive && _samples.size() > _mostSamples) {
        Thin();
        // The newest point stays, as a live one until the wider interval's.
        if (_samples.back().tick != sample.tick) {
            _samples.push_back(sample);
            _lastIsLive = true;
        }
    }
}

void StormSeries::Thin() {
    // Samples sit at whole multiples of the interval; those at even multiples
    // stay, so the spacing doubles and stays even.
    const std::int64_t wider = _ticksPerSample * 2;
    std::erase_if(_samples, [wider](const StormSample& s) { return s.tick % wider != 0; });
    _ticksPerSample = wider;
}

void StormSeries::OnGameReset() {
    _samples.clear();
    _landfalls.clear();
    _ticks = 0;
    // Thinning may have widened the interval, so a new game starts again at one second.
    _ticksPerSample = kTicksPerSecond;
    _lastIsLive = false;
    _wasOverLand = false;
}

}  // namespace galewright::damage
