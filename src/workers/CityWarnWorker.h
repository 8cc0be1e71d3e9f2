#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "damage/ICityWarnings.h"
#include "map/BandedPolygon.h"
#include "workers/BaseWorker.h"

namespace galewright::damage {
class MapManager;
class PlayerArea;
class PlayerCity;
}  // namespace galewright::damage

namespace galewright::workers {

class ActiveAreaWorker;
class HurricanePathWorker;
class IWarnedAreaIconPool;
class IWarnedCityIconPool;
struct PathPrediction;
struct WarnedAreaIcon;
struct WarnedCityIcon;

// Decides which cities are warned of the storm: those of the active areas
// that lie inside the forecast polygon. Keeps one icon per warned city and
// one per area with a warned city; warnings and icons are withdrawn as soon
// as the forecast no longer covers a city.
//
// The cities ask IsCityWarned from the area damage worker's thread while
// Complete changes the warnings on the main thread: each warned city carries
// its own flag, which only Complete writes, so the question takes no lock.
class CityWarnWorker final : public BaseWorker, public damage::ICityWarnings {
  public:
    CityWarnWorker(IWarnedAreaIconPool& warnedAreaIconPool, IWarnedCityIconPool& warnedCityIconPool,
                   const HurricanePathWorker& hurricanePathWorker,
                   const damage::MapManager& mapManager, const ActiveAreaWorker& activeAreaWorker);
    ~CityWarnWorker() override;
    CityWarnWorker(const CityWarnWorker&) = delete;
    CityWarnWorker& operator=(const CityWarnWorker&) = delete;

    // Whether the city is warned now; any thread.
    [[nodiscard]] bool IsCityWarned(const damage::PlayerCity& city) const override;
    // Whether the area has a warned city now; any thread.
    [[nodiscard]] bool MayWarnCityOf(const damage::PlayerArea& area) const override;
    // Whether the city with the id is warned now; main thread.
    [[nodiscard]] bool IsCityWarned(std::int32_t cityId) const;
    // The warned cities in the order they were warned; main thread.
    [[nodiscard]] std::vector<std::int32_t> WarnedCities() const;
    // The names of the warned areas; main thread.
    [[nodiscard]] const std::vector<std::string>& WarnedAreas() const { return _warnedAreas; }

  protected:
    // Takes over the newest forecast and applies the last pass's warnings.
    void Complete() override;
    // Tests every city of the active areas against the forecast polygon.
    void Work() override;

  private:
    void WarnCity(damage::PlayerCity& city);
    // Whether the last pass found the city with the id; in Complete.
    [[nodiscard]] bool FoundInLastPass(std::int32_t id);
    // Forgets the cities of a map that a reload has thrown away.
    void DropReplacedCities();
    void WarnArea(const damage::PlayerArea& area);

    IWarnedAreaIconPool& _warnedAreaIconPool;
    IWarnedCityIconPool& _warnedCityIconPool;
    const HurricanePathWorker& _hurricanePathWorker;
    const damage::MapManager& _mapManager;
    const ActiveAreaWorker& _activeAreaWorker;

    // The forecast the next pass tests against.
    std::shared_ptr<const PathPrediction> _pathVerts;

    // The applied state; main thread. The cities are those of the map
    // generation noted, whose flags are set.
    std::vector<std::int32_t> _warnedCities;
    std::unordered_map<std::int32_t, damage::PlayerCity*> _warnedCityObjects;
    std::uint64_t _mapGeneration = 0;
    std::vector<std::string> _warnedAreas;

    // The forecast polygon of the pass; the worker thread's.
    map::BandedPolygon _banded;
    // What the last pass found: the cities' ids and the cities themselves,
    // the areas' names and the areas, and the map they were found on.
    std::vector<std::int32_t> _warnedCitiesThread;
    std::vector<damage::PlayerCity*> _warnedCityObjectsThread;
    std::vector<std::string> _warnedAreasThread;
    std::vector<const damage::PlayerArea*> _warnedAreaObjectsThread;
    std::uint64_t _passGeneration = 0;
    // Whether the map's city ids were all different; else the ids found so
    // far, to find each once.
    bool _passIdsUnique = true;
    std::unordered_set<std::int32_t> _warnedCitySetThread;
    // The pass's ids sorted, made in Complete when a withdrawal asks.
    std::vector<std::int32_t> _sortedPassIds;
    bool _passIdsSorted = false;

    std::unordered_map<std::int32_t, WarnedCityIcon*> _warnedCityIcons;
    std::unordered_map<std::string, WarnedAreaIcon*> _warnedAreaIcons;
};

}  // namespace galewright::workers
