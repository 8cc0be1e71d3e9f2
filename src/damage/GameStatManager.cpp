/*
 * Tracks where the storm's centre has made landfall and whether a city lies inside the storm. Each
 * Tick turns the city count into a flag on the hurricane manager, then looks up the region names
 * under the storm and appends the new ones. A game reset clears the lists and zeroes the five
 * totals.
 */
#include "damage/GameStatManager.h"

#include <algorithm>

#include "core/signals/GameSignals.h"
#include "damage/MapManager.h"
#include "hurricane/HurricaneManager.h"
#include "platform/SignalBus.h"

namespace galewright::damage {

namespace {

void AppendOnce(std::vector<std::string>& list, std::string name) {
    // An empty name means no region lies under the storm, so it is not a landfall.
    if (name.empty() || std::find(list.begin(), list.end(), name) != list.end()) return;
    list.push_back(std::move(name));
}

}  // namespace

GameStatManager::GameStatManager(platform::SignalBus& signalBus, const MapManager& mapManager,
                                 hurricane::HurricaneManager& hurricaneManager)
    : _mapManager(mapManager), _hurricaneManager(hurricaneManager) {
    _resetSubscription = signalBus.Subscribe<signals::GameResetSignal>([this] { OnGameReset(); });
}

void GameStatManager::Tick() {
    _hurricaneManager.CityWithinHurricane = CitiesWithinHurricane > 0;
    UpdateCountryLandfall();
    UpdateProvinceLandfall();
}

void GameStatManager::UpdateCountryLandfall() {
    const auto p = _hurricaneManager.position.Load();
    AppendOnce(_landfallCountries, _mapManager.GetCountryByWorldPosition(p.x, p.y));
}

void GameStatManager::UpdateProvinceLandfall() {
    const auto p = _hurricaneManager.position.Load();
    AppendOnce(_landfallProvinces, _mapManager.GetProvinceByWorldPosition(p.x, p.y));
}

void GameStatManager::OnGameReset() {
    // Waiting comes first: a pass still running could add old damage to totals already zeroed.
    if (_waitUntilAreaWorkerParked) _waitUntilAreaWorkerParked();
    _landfallProvinces.clear();
    _landfallCountries.clear();
    Evacuated = 0;
    PopulationKilled = 0;
    FloodDamage = 0;
    StructureDamage = 0;
    Prepared = 0;
}

}  // namespace galewright::damage
