#include "workers/AreaWorker.h"

#include <algorithm>

#include "damage/AreaDamage.h"
#include "damage/GameStatManager.h"
#include "damage/PlayerArea.h"
#include "workers/ActiveAreaWorker.h"

namespace galewright::workers {

AreaWorker::AreaWorker(const damage::MapManager& mapManager,
                       const ActiveAreaWorker& activeAreaWorker,
                       damage::AreaDamageInterval::Pool& areaDamageIntervalPool,
                       damage::GameStatManager& gameStatManager)
    : _mapManager(mapManager),
      _activeAreaWorker(activeAreaWorker),
      _areaDamageIntervalPool(areaDamageIntervalPool),
      _gameStatManager(gameStatManager) {}

AreaWorker::~AreaWorker() {
    Stop();
}

std::vector<std::int32_t> AreaWorker::IntervalAreaIds() const {
    std::vector<std::int32_t> ids;
    ids.reserve(_intervalAreaDamageTimers.size());
    for (const auto& [id, interval] : _intervalAreaDamageTimers) ids.push_back(id);
    return ids;
}

bool AreaWorker::HasInterval(std::int32_t areaId) const {
    return std::any_of(_intervalAreaDamageTimers.begin(), _intervalAreaDamageTimers.end(),
                       [areaId](const auto& entry) { return entry.first == areaId; });
}

void AreaWorker::Work() {
    _citiesWithinHurricane = 0;
    const auto areas = _activeAreaWorker.ActiveAreas();
    for (damage::PlayerArea* area : *areas) {
        damage::AreaDamage& total = area->AreaDamageTotal();
        total.CitiesWithinHurricane = 0;
        area->Tick();
        AddAreaDamage(area->AreaDamageShared());
        _citiesWithinHurricane += total.CitiesWithinHurricane;
    }
}

void AreaWorker::AddAreaDamage(const std::shared_ptr<damage::AreaDamage>& ad) {
    if (ad->HasAnyDamage() && !HasInterval(ad->Id)) _createDamageIntervals.push_back(ad);
}

void AreaWorker::Complete() {
    _gameStatManager.CitiesWithinHurricane = _citiesWithinHurricane;

    for (const auto& queued : _createDamageIntervals) {
        // An area a map reload has replaced since the pass gets no interval.
        const std::shared_ptr<damage::AreaDamage> record = queued.lock();
        if (!record) continue;
        const std::int32_t id = record->Id;
        damage::AreaDamageInterval& interval = _areaDamageIntervalPool.Spawn(
            record, [this, id] { _removeDamageIntervals.push_back(id); });
        _intervalAreaDamageTimers.emplace_back(id, &interval);
    }
    _createDamageIntervals.clear();

    for (const std::int32_t id : _removeDamageIntervals) {
        const auto it =
            std::find_if(_intervalAreaDamageTimers.begin(), _intervalAreaDamageTimers.end(),
                         [id](const auto& entry) { return entry.first == id; });
        if (it == _intervalAreaDamageTimers.end()) continue;
        _areaDamageIntervalPool.Despawn(*it->second);
        _intervalAreaDamageTimers.erase(it);
    }
    _removeDamageIntervals.clear();
    // The intervals of replaced areas go now, unreported: their damage was
    // done before the retry, and the new area of the same id is not kept
    // waiting for the old interval to end.
    std::erase_if(_intervalAreaDamageTimers, [this](const auto& entry) {
        if (!entry.second->Orphaned()) return false;
        _areaDamageIntervalPool.Despawn(*entry.second);
        return true;
    });

    // An interval that ends itself here stays registered until the next
    // Complete, so its area gets no second interval in between. Indexing,
    // not iterators: a report's subscribers may not add intervals, but the
    // end callbacks append to the removal list while this loop runs.
    for (std::size_t i = 0; i < _intervalAreaDamageTimers.size(); ++i) {
        _intervalAreaDamageTimers[i].second->Tick();
    }
}

}  // namespace galewright::workers
