#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "damage/PlayerArea.h"
#include "map/AreaFileData.h"
#include "platform/Factory.h"
#include "platform/Subscription.h"
#include "platform/worldmap/MapRegion.h"

namespace galewright::platform {
class Log;
class Resources;
class SignalBus;
class WorldMapKit;
}  // namespace galewright::platform

namespace galewright::map {
class MapHelper;
}  // namespace galewright::map

namespace galewright::damage {

// Owns the playable map: the areas (countries, or provinces of the countries
// split into provinces) and their cities, built from the current scenario's
// map data file, and the lookups of what lies under a world position.
class MapManager {
  public:
    using AreaFactory = platform::Factory<PlayerArea, const map::AreaFileData&>;
    // The countries that are split into province areas, in this order.
    static constexpr std::array<std::string_view, 7> kCountriesToUseProvinces = {
        "United States of America", "Cuba", "Mexico", "Brazil", "Venezuela", "Guyana", "Colombia"};

    // Stores its collaborators and subscribes Reset to GameResetSignal;
    // nothing is loaded yet. globalWarming picks the flooded world's map data
    // over today's.
    MapManager(platform::SignalBus& signalBus, const AreaFactory& playerAreaFactory,
               map::MapHelper& mapHelper, platform::WorldMapKit& map,
               const platform::Resources& resources, platform::Log& log,
               bool globalWarming = false);
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    // Sets what Reset waits for before it clears the areas: the scene passes
    // the wait until every worker's pass has finished, since workers read areas.
    void SetResetGuard(std::function<void()> waitUntilWorkersParked) {
        _waitUntilWorkersParked = std::move(waitUntilWorkersParked);
    }
    // Throws away every area and loads the map again.
    void Reset();
    // Hands the kit the scenario's world and builds every area and city from
    // its map data file. Throws platform::ResourceError (a MapDataError or
    // MapKitError) naming the file and the problem; Areas is then empty.
    void LoadMap();
    // Builds Areas from the records last read.
    void GenerateMapDataFromFile();

    // The city with the id in the first area that has it, or null.
    [[nodiscard]] PlayerCity* FindPlayerCity(std::int32_t id) const;
    // Whether no two cities of the map share an id, so that FindPlayerCity
    // gives back every city from its own id.
    [[nodiscard]] bool CityIdsUnique() const { return _cityIdsUnique; }
    // The area under a world position (its country's area, else its
    // province's), or null over the sea and over countries without an area.
    [[nodiscard]] PlayerArea* GetCurrentArea(float x, float y, float z = 0.0f) const;
    // The country's name at a world position, or "".
    [[nodiscard]] std::string GetCountryByWorldPosition(float x, float y, float z = 0.0f) const;
    // The province's name at a world position, or "".
    [[nodiscard]] std::string GetProvinceByWorldPosition(float x, float y, float z = 0.0f) const;
    // A rectangle in map coordinates as a world rectangle.
    [[nodiscard]] static map::AreaRect MapRectToWorldRect(const platform::MapRect& mapRect);

    // Every area in play, in file order.
    [[nodiscard]] const std::vector<std::unique_ptr<PlayerArea>>& Areas() const {
        return _areaList;
    }
    // The area of that name, or null.
    [[nodiscard]] PlayerArea* FindArea(std::string_view name) const;
    // Goes up each time the areas and their cities are thrown away: whoever
    // keeps pointers to cities across ticks compares it to know they are gone.
    [[nodiscard]] std::uint64_t Generation() const { return _generation; }
    // The countries whose provinces are the areas.
    [[nodiscard]] const std::vector<std::string>& CountriesToUseProvinces() const {
        return _countriesToUseProvinces;
    }

    // Tool: walks the kit's cities and writes the map data file of the world
    // in the kit as "areas.json" in the folder. Returns the records written.
    std::vector<map::AreaFileData> GenerateMapDataFile(const std::filesystem::path& folder);
    // The record of one city of an area with the given per-capita GDP and a
    // height sample from 0 to 1.
    [[nodiscard]] static map::CityFileData MakeCityRecord(const platform::MapCity& city,
                                                          float perCapitaGDP, float heightSample);
    // Tool: writes the statistics file "Assets/Resources/cityStats.txt" in the folder.
    static void WriteCityStats(const std::filesystem::path& folder, int countries, int provinces,
                               int cities, int errors, int minGdp, int maxGdp, int avgGdp,
                               float minHeight, float maxHeight, float avgHeight);
    // Tool: appends one city's id, name and height to "Assets/Resources/test.txt" in the folder.
    static void WriteCityDataToFile(const std::filesystem::path& folder, const PlayerCity& city);

    // Hands the kit the scenario's world (the global-warming
    // geometry and earth style, or the default world as it is); returns the
    // resource path of the scenario's map data file.
    std::string LoadScenarioWorld();
    // The same for a kit given with the scenario: loaders off the main
    // thread use it before the manager exists. The default world is taken
    // as the kit holds it; the global-warming world replaces the kit's whole
    // world, so the kit need not hold another one first. The callback hears
    // the share of that load done. Throws ResourceError or MapKitError naming
    // the file.
    static std::string LoadScenarioWorld(platform::WorldMapKit& map,
                                         const platform::Resources& resources, bool globalWarming,
                                         const std::function<void(float)>& progress = {});
    // The resource path of the scenario's map data file, as LoadScenarioWorld
    // returns it.
    [[nodiscard]] static std::string MapDataResource(bool globalWarming);
    // Reads the records of a map data file (resource path without extension).
    // Throws MapDataError naming the file and the problem.
    static std::vector<map::AreaFileData> ReadMapData(const platform::Resources& resources,
                                                      std::string_view resource);
    // Records already read, with the kit already holding their world, for
    // the next LoadMap to build the areas from instead of the files (a scene
    // whose files were read on a loader thread). Later loads read the files.
    void UsePreloadedMap(std::vector<map::AreaFileData> areas) { _preloaded = std::move(areas); }

  private:
    void ClearAreas();
    // Fills _areaByCell from the kit's grids and the region indexes.
    void IndexAreasByCell();
    void IndexAreasByRegion();
    // Gives each record of an area on both sides of the date line the
    // rectangle of its far part, from its region in the kit.
    void AddFarRectangles();

    const AreaFactory& _playerAreaFactory;
    map::MapHelper& _mapHelper;
    platform::WorldMapKit& _map;
    const platform::Resources& _resources;
    platform::Log& _log;
    // The flooded world's map data instead of today's.
    bool _globalWarming;
    std::vector<map::AreaFileData> _areas;
    std::optional<std::vector<map::AreaFileData>> _preloaded;
    std::vector<std::string> _countriesToUseProvinces;
    std::vector<std::unique_ptr<PlayerArea>> _areaList;
    std::uint64_t _generation = 0;
    std::unordered_map<std::string, PlayerArea*> _areaByName;
    // Each city id's city in the first area that has it.
    std::unordered_map<std::int32_t, PlayerCity*> _cityById;
    bool _cityIdsUnique = true;
    // The area named like each of the kit's countries and provinces (or
    // null), so that the lookup under the storm compares no strings.
    std::vector<PlayerArea*> _areaByCountry;
    std::vector<PlayerArea*> _areaByProvince;
    // Per cell of the kit's grids: the index in _areaList of the area every
    // position of the cell lies in, kNoAreaInCell when none does, or
    // kMixedCell with the index in _mixedCells of the cell's two words when
    // the cell must be looked up position by position.
    static constexpr std::uint32_t kNoAreaInCell = 0xFFFFFFFFu;
    static constexpr std::uint32_t kMixedCell = 0x80000000u;
    std::vector<std::uint32_t> _areaByCell;
    // A mixed cell's words of the country and the province grid, side by
    // side so that its lookup reads one place instead of both grids' cell
    // tables. The country's is the empty word when no country of the cell
    // has an area: its answer could only send the lookup on to the province.
    struct MixedCell {
        std::uint32_t country;
        std::uint32_t province;
    };
    std::vector<MixedCell> _mixedCells;
    // The kit's WorldVersion when the indexes above were made from its grids.
    std::uint64_t _indexedWorld = 0;
    std::function<void()> _waitUntilWorkersParked;
    platform::Subscription _resetSubscription;
};

}  // namespace galewright::damage
