#include "workers/CityWarnWorker.h"

#include <algorithm>

#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "workers/ActiveAreaWorker.h"
#include "workers/HurricanePathWorker.h"
#include "workers/IWarnedIconPools.h"

namespace galewright::workers {

CityWarnWorker::CityWarnWorker(IWarnedAreaIconPool& warnedAreaIconPool,
                               IWarnedCityIconPool& warnedCityIconPool,
                               const HurricanePathWorker& hurricanePathWorker,
                               const damage::MapManager& mapManager,
                               const ActiveAreaWorker& activeAreaWorker)
    : _warnedAreaIconPool(warnedAreaIconPool),
      _warnedCityIconPool(warnedCityIconPool),
      _hurricanePathWorker(hurricanePathWorker),
      _mapManager(mapManager),
      _activeAreaWorker(activeAreaWorker) {}

CityWarnWorker::~CityWarnWorker() {
    Stop();
}

bool CityWarnWorker::IsCityWarned(const damage::PlayerCity& city) const {
    return city.Warned;
}

bool CityWarnWorker::MayWarnCityOf(const damage::PlayerArea& area) const {
    return area.WarnedCities > 0;
}

bool CityWarnWorker::IsCityWarned(std::int32_t cityId) const {
    return _warnedCityObjects.contains(cityId);
}

std::vector<std::int32_t> CityWarnWorker::WarnedCities() const {
    return _warnedCities;
}

void CityWarnWorker::Work() {
    if (!_pathVerts || _pathVerts->PathVerts.empty()) return;
    _warnedCitiesThread.clear();
    _warnedCityObjectsThread.clear();
    _warnedAreasThread.clear();
    _warnedAreaObjectsThread.clear();
    // A map whose city ids are all different cannot find one id twice in a
    // pass (each area in play is listed once), so the set of ids found is
    // kept only for a map that repeats some.
    _passIdsUnique = _mapManager.CityIdsUnique();
    _passGeneration = _mapManager.Generation();
    _warnedCitySetThread.clear();

    const std::vector<map::Position2>& polygon = _pathVerts->PathVerts;
    // Prepared once a pass, in the storage of the last: most cities in the
    // extent are tested against a few edges of their band instead of the
    // whole outline.
    _banded.Prepare(polygon);
    const map::BandedPolygon& banded = _banded;
    // The polygon's extent rejects most cities before the full test.
    float minX = polygon.front().X;
    float maxX = minX;
    float minY = polygon.front().Y;
    float maxY = minY;
    for (const map::Position2& v : polygon) {
        minX = std::min(minX, v.X);
        maxX = std::max(maxX, v.X);
        minY = std::min(minY, v.Y);
        maxY = std::max(maxY, v.Y);
    }

    const auto areas = _activeAreaWorker.ActiveAreas();
    for (const damage::PlayerArea* area : *areas) {
        // An area whose cities all lie outside the extent has none to test.
        if (!area->CitiesMayLieIn({minX, minY}, {maxX, maxY})) continue;
        bool areaWarned = false;
        const std::vector<map::Position2>& positions = area->CityPositions();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const map::Position2 p = positions[i];
            if (p.X < minX || p.X > maxX || p.Y < minY || p.Y > maxY) continue;
            damage::PlayerCity* city = area->Cities()[i];
            if (!banded.Contains(p)) continue;
            if (!_passIdsUnique && !_warnedCitySetThread.insert(city->Id()).second) continue;
            _warnedCitiesThread.push_back(city->Id());
            _warnedCityObjectsThread.push_back(city);
            // Area names are unique within a map, so the area stands for its
            // name.
            if (!areaWarned &&
                std::find(_warnedAreaObjectsThread.begin(), _warnedAreaObjectsThread.end(), area) ==
                    _warnedAreaObjectsThread.end()) {
                _warnedAreasThread.push_back(area->Name());
                _warnedAreaObjectsThread.push_back(area);
            }
            areaWarned = true;
        }
    }
}

bool CityWarnWorker::FoundInLastPass(std::int32_t id) {
    if (!_passIdsUnique) return _warnedCitySetThread.contains(id);
    if (!_passIdsSorted) {
        _sortedPassIds.assign(_warnedCitiesThread.begin(), _warnedCitiesThread.end());
        std::sort(_sortedPassIds.begin(), _sortedPassIds.end());
        _passIdsSorted = true;
    }
    return std::binary_search(_sortedPassIds.begin(), _sortedPassIds.end(), id);
}

void CityWarnWorker::Complete() {
    _pathVerts = _hurricanePathWorker.Prediction();
    if (_mapManager.Generation() != _mapGeneration) DropReplacedCities();
    _passIdsSorted = false;

    // Newly warned cities. A city of the map is warned exactly when its flag
    // is set, so the flag says whether it is new; every city found is warned
    // once the loop is done. On the map the pass looked at, with every id its
    // own city's, the city found is the one its id names; after a reload the
    // ids name the new map's cities.
    const bool sameMap = _passIdsUnique && _passGeneration == _mapManager.Generation();
    std::size_t found = 0;
    for (std::size_t k = 0; k < _warnedCitiesThread.size(); ++k) {
        damage::PlayerCity* city = sameMap ? _warnedCityObjectsThread[k]
                                           : _mapManager.FindPlayerCity(_warnedCitiesThread[k]);
        if (city == nullptr) continue;
        ++found;
        if (!city->Warned) WarnCity(*city);
    }
    // Withdrawn cities, in the order they were warned; most passes withdraw
    // none, and then the list is not copied. The pass's cities are all among
    // the warned ones now, so some were withdrawn exactly when there are more.
    const bool citiesWithdrawn = _warnedCities.size() != found;
    const std::vector<std::int32_t> warned =
        citiesWithdrawn ? _warnedCities : std::vector<std::int32_t>{};
    for (const std::int32_t id : warned) {
        if (FoundInLastPass(id)) continue;
        if (const auto icon = _warnedCityIcons.find(id); icon != _warnedCityIcons.end()) {
            _warnedCityIconPool.Despawn(*icon->second);
            _warnedCityIcons.erase(icon);
        }
        std::erase(_warnedCities, id);
        if (const auto city = _warnedCityObjects.find(id); city != _warnedCityObjects.end()) {
            city->second->Warned = false;
            city->second->Area().WarnedCities.Add(-1);
            _warnedCityObjects.erase(city);
        }
    }

    // Newly warned areas.
    for (const std::string& name : _warnedAreasThread) {
        if (std::find(_warnedAreas.begin(), _warnedAreas.end(), name) != _warnedAreas.end()) {
            continue;
        }
        if (const damage::PlayerArea* area = _mapManager.FindArea(name)) WarnArea(*area);
    }
    // Withdrawn areas, copied only when there are some.
    const bool areasWithdrawn =
        std::any_of(_warnedAreas.begin(), _warnedAreas.end(), [this](const std::string& name) {
            return std::find(_warnedAreasThread.begin(), _warnedAreasThread.end(), name) ==
                   _warnedAreasThread.end();
        });
    const std::vector<std::string> areas =
        areasWithdrawn ? _warnedAreas : std::vector<std::string>{};
    for (const std::string& name : areas) {
        if (std::find(_warnedAreasThread.begin(), _warnedAreasThread.end(), name) !=
            _warnedAreasThread.end()) {
            continue;
        }
        if (const auto icon = _warnedAreaIcons.find(name); icon != _warnedAreaIcons.end()) {
            _warnedAreaIconPool.Despawn(*icon->second);
            _warnedAreaIcons.erase(icon);
        }
        std::erase(_warnedAreas, name);
    }
}

void CityWarnWorker::WarnCity(damage::PlayerCity& city) {
    _warnedCityIcons[city.Id()] = &_warnedCityIconPool.Spawn(city);
    _warnedCities.push_back(city.Id());
    _warnedCityObjects.emplace(city.Id(), &city);
    city.Warned = true;
    city.Area().WarnedCities.Add(1);
}

void CityWarnWorker::DropReplacedCities() {
    // The cities are gone with their flags; their icons go too, and the
    // cities of the new map are warned afresh as the passes find them.
    for (const std::int32_t id : _warnedCities) {
        if (const auto icon = _warnedCityIcons.find(id); icon != _warnedCityIcons.end()) {
            _warnedCityIconPool.Despawn(*icon->second);
            _warnedCityIcons.erase(icon);
        }
    }
    _warnedCities.clear();
    _warnedCityObjects.clear();
    _mapGeneration = _mapManager.Generation();
}

void CityWarnWorker::WarnArea(const damage::PlayerArea& area) {
    _warnedAreaIcons[area.Name()] = &_warnedAreaIconPool.Spawn(area);
    _warnedAreas.push_back(area.Name());
}

}  // namespace galewright::workers
