/*
 * Loads the map's areas and cities and answers which area lies under a world position. Loading
 * reads the records, creates the areas, builds lookups by name, city id and kit region, and then
 * fills a grid that gives the area for a cell directly where one answer holds all over it. The
 * area list owns the areas, while the lookups hold bare pointers into them, so they are built and
 * cleared together. The file also generates the map data from the kit's cities and writes small
 * text reports.
 */
#include "damage/MapManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>

#include "core/Consts.h"
#include "core/signals/GameSignals.h"
#include "map/MapDataError.h"
#include "map/MapDataFile.h"
#include "map/MapHelper.h"
#include "platform/AtomicFile.h"
#include "platform/Concurrency.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SignalBus.h"
#include "platform/worldmap/WorldMapKit.h"

namespace galewright::damage {

using map::AreaFileData;
using map::AreaRect;
using map::CityFileData;
using map::MapDataError;
using map::MapDataFile;
using map::MapHelper;
using map::Position2;

namespace {

constexpr std::string_view kRealisticMapData = "Maps/Realistic/Realistic";
constexpr std::string_view kGlobalWarmingMapData = "Maps/GlobalWarming/GlobalWarming";
constexpr std::string_view kMapDataExtension = ".json";
// Threads that index the map's cells.
constexpr std::size_t kIndexThreads = 8;

// The cast truncates, so 1.9 ms is logged as 1.
std::int64_t ElapsedMilliseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

// Converts at height 0 and keeps the first two world coordinates.
Position2 WorldPosition(platform::MapPoint map) {
    const auto world = platform::WorldMapKit::MapToWorld(map, 0.0f);
    return {world[0], world[1]};
}

}  // namespace

MapManager::MapManager(platform::SignalBus& signalBus, const AreaFactory& playerAreaFactory,
                       MapHelper& mapHelper, platform::WorldMapKit& map,
                       const platform::Resources& resources, platform::Log& log, bool globalWarming)
    : _playerAreaFactory(playerAreaFactory),
      _mapHelper(mapHelper),
      _map(map),
      _resources(resources),
      _log(log),
      _globalWarming(globalWarming),
      _countriesToUseProvinces(kCountriesToUseProvinces.begin(), kCountriesToUseProvinces.end()) {
    _resetSubscription = signalBus.Subscribe<signals::GameResetSignal>([this] { Reset(); });
}

// Workers must be parked before anything is cleared, because clearing destroys areas and cities
// they may still be using. The guard is optional and is skipped when none was set.
void MapManager::Reset() {
    if (_waitUntilWorkersParked) _waitUntilWorkersParked();
    ClearAreas();
    LoadMap();
}

void MapManager::ClearAreas() {
    // The generation marks a change rather than counting loads: one successful Reset raises it by
    // three, once here through Reset itself, once through LoadMap and once through
    // GenerateMapDataFromFile. Compare it for equality only.
    ++_generation;
    _areaByCell.clear();
    _mixedCells.clear();
    _areaByCountry.clear();
    _areaByProvince.clear();
    _areaByName.clear();
    _cityById.clear();
    _cityIdsUnique = true;
    // The owning list goes last, so the lookups have dropped their pointers before the areas they
    // point to are destroyed.
    _areaList.clear();
}

std::string MapManager::LoadScenarioWorld() {
    return LoadScenarioWorld(_map, _resources, _globalWarming);
}

std::string MapManager::LoadScenarioWorld(platform::WorldMapKit& map,
                                          const platform::Resources& resources, bool globalWarming,
                                          const std::function<void(float)>& progress) {
    // The realistic map loads nothing into the kit and only names its data resource; the kit keeps
    // the world it has.
    if (!globalWarming) return MapDataResource(false);
    using Kit = platform::WorldMapKit;
    map.LoadWorld(resources, Kit::kGlobalWarmingFolder, platform::EarthStyle::GlobalWarming,
                  progress);
    map.Redraw();
    return MapDataResource(true);
}

std::string MapManager::MapDataResource(bool globalWarming) {
    return std::string(globalWarming ? kGlobalWarmingMapData : kRealisticMapData);
}

// The joined file name serves the error messages; the loader takes the resource and its extension
// separately. A missing file throws, so a returned list was read from a file that exists.
std::vector<AreaFileData> MapManager::ReadMapData(const platform::Resources& resources,
                                                  std::string_view resource) {
    const std::string fileName = std::string(resource) + std::string(kMapDataExtension);
    const auto text = resources.LoadText(resource, kMapDataExtension);
    if (!text) throw MapDataError(fmt::format("{}: the map data file is missing", fileName));
    return MapDataFile::Read(*text, fileName);
}

void MapManager::LoadMap() {
    ClearAreas();
    // Preloaded records are moved out and used for one load, after which the next load reads the
    // file again. This branch does not call LoadScenarioWorld, so the kit must already hold the
    // world that fits the records.
    if (_preloaded) {
        _areas = std::move(*_preloaded);
        _preloaded.reset();
    } else {
        // The argument is evaluated first, so the scenario's world is in the kit before the
        // records are read and later matched against its regions.
        _areas = ReadMapData(_resources, LoadScenarioWorld());
    }
    GenerateMapDataFromFile();
}

// Builds the areas from the records already in _areas. Far rectangles are filled in first because
// the factory receives the finished record, and the region index comes last because it looks areas
// up by name.
void MapManager::GenerateMapDataFromFile() {
    const auto start = std::chrono::steady_clock::now();
    ClearAreas();
    AddFarRectangles();
    // The workers key the areas in play and their damage reports by id (and
    // by place in the list, which a unique id makes the same thing), so two
    // areas of one id would share a record.
    std::unordered_map<std::int32_t, const AreaFileData*> byId;
    byId.reserve(_areas.size());
    try {
        for (const AreaFileData& record : _areas) {
            // The stored pointers stay valid because _areas does not change during the loop; they
            // let the error name both areas that share the id.
            if (const auto [it, added] = byId.emplace(record.Id, &record); !added) {
                throw MapDataError(
                    fmt::format("{}{}: area id {} is used twice, by \"{}\" and \"{}\"",
                                MapDataResource(_globalWarming), kMapDataExtension, record.Id,
                                it->second->Name, record.Name));
            }
            auto area = _playerAreaFactory.Create(record);
            // The name lookup gets its pointer before the list owns the area. If a later check
            // throws, the area is destroyed and the catch block drops the pointer left here.
            if (!_areaByName.emplace(record.Name, area.get()).second) {
                throw MapDataError(fmt::format("area name \"{}\" is used twice", record.Name));
            }
            for (const CityFileData& city : record.Cities) {
                if (!area->AddPlayerCity(city)) {
                    throw MapDataError(fmt::format("city id {} is used twice in area \"{}\"",
                                                   city.Id, record.Name));
                }
            }
            for (PlayerCity* city : area->Cities()) {
                // The same city id in two different areas is allowed: the first area's city keeps
                // the entry and the flag records that ids alone do not tell cities apart. Twice
                // within one area is an error, caught above.
                if (!_cityById.emplace(city->Id(), city).second) _cityIdsUnique = false;
            }
            _areaList.push_back(std::move(area));
        }
    } catch (...) {
        // A failed load leaves no areas rather than the ones created before the bad record, and
        // the caller still gets the original exception.
        ClearAreas();
        throw;
    }
    IndexAreasByRegion();
    _log.Info(fmt::format("time to load data {0}", ElapsedMilliseconds(start)));
}

void MapManager::AddFarRectangles() {
    // The map data file keeps one rectangle an area, the side with its centre;
    // the kit's regions know their far side too. Few regions have one, so each
    // record is matched against those few only.
    std::vector<const platform::MapRegion*> countries;
    std::vector<const platform::MapRegion*> provinces;
    for (const auto& region : _map.Countries()) {
        if (region.farBounds.width > 0.0f) countries.push_back(&region);
    }
    for (const auto& region : _map.Provinces()) {
        if (region.farBounds.width > 0.0f) provinces.push_back(&region);
    }
    for (AreaFileData& record : _areas) {
        // Cleared first, so a record that matches no region has an empty far rectangle and not one
        // from an earlier run.
        record.FarAreaRect = {};
        const bool province = record.AreaType == map::PlayerAreaType::Province;
        for (const platform::MapRegion* region : province ? provinces : countries) {
            // Both the name and the country must match, so provinces of the same name in different
            // countries are kept apart.
            if (region->name == record.Name && region->country == record.Country) {
                record.FarAreaRect = MapRectToWorldRect(region->farBounds);
                break;
            }
        }
    }
}

// Fills two lists parallel to the kit's countries and provinces, with null where a region has no
// area of its own. A region number from the grids can then index them directly, which holds only
// while the kit keeps the same world.
void MapManager::IndexAreasByRegion() {
    _areaByCountry.clear();
    for (const auto& country : _map.Countries()) _areaByCountry.push_back(FindArea(country.name));
    _areaByProvince.clear();
    for (const auto& province : _map.Provinces()) {
        _areaByProvince.push_back(FindArea(province.name));
    }
    IndexAreasByCell();
}

void MapManager::IndexAreasByCell() {
    _areaByCell.clear();
    _mixedCells.clear();
    _indexedWorld = _map.WorldVersion();
    // A cell's word holds either an area's place in the list or the kMixedCell flag with a number
    // below it. List places must therefore stay under the flag. Returning here leaves _areaByCell
    // empty, which sends GetCurrentArea to its per-cell region tests.
    if (_areaList.size() >= kMixedCell) return;  // too many to index: every lookup is exact
    std::unordered_map<const PlayerArea*, std::uint32_t> indexOf;
    for (std::size_t i = 0; i < _areaList.size(); ++i) {
        indexOf.emplace(_areaList[i].get(), static_cast<std::uint32_t>(i));
    }
    // Each region's area index, found once per region rather than once per cell.
    const auto indexes = [&indexOf](const std::vector<PlayerArea*>& areas) {
        std::vector<std::uint32_t> out;
        out.reserve(areas.size());
        for (const PlayerArea* area : areas) {
            out.push_back(area == nullptr ? kNoAreaInCell : indexOf.at(area));
        }
        return out;
    };
    const std::vector<std::uint32_t> byCountry = indexes(_areaByCountry);
    const std::vector<std::uint32_t> byProvince = indexes(_areaByProvince);
    const platform::RegionGrid& countries = _map.CountryGrid();
    const platform::RegionGrid& provinces = _map.ProvinceGrid();
    constexpr std::uint32_t kEmptyWord = platform::RegionGrid::kEmptyCell;
    // Sized before the threads start, so they only write to separate elements and need no lock.
    _areaByCell.resize(platform::RegionGrid::kCellCount);
    // A cell's word depends on that cell alone, so runs of rows are indexed
    // on threads of their own, each numbering its mixed cells from 0 until
    // the runs before it are counted.
    constexpr std::size_t kRunCells = std::size_t{16} * platform::RegionGrid::kColumns;
    // Each run is 16 full rows. The cell count must divide evenly by the run size: cells past the
    // last run would keep the initial 0, which reads as the first area in the list.
    constexpr std::size_t kRuns = platform::RegionGrid::kCellCount / kRunCells;
    std::vector<std::vector<MixedCell>> mixed(kRuns);
    platform::ParallelFor(kRuns, kIndexThreads, [&](std::size_t run) {
        std::vector<MixedCell>& own = mixed[run];
        // The same choice as GetCurrentArea makes, for a cell whose answer is
        // the same all over it; the other cells keep both grids' words.
        for (std::size_t cell = run * kRunCells; cell < (run + 1) * kRunCells; ++cell) {
            const int country = countries.WholeCellRegion(cell);
            if (country >= 0) {
                const std::uint32_t area = byCountry[static_cast<std::size_t>(country)];
                // A country without an area of its own does not settle the cell; the province test
                // below decides, as it does in GetCurrentArea.
                if (area != kNoAreaInCell) {
                    _areaByCell[cell] = area;
                    continue;
                }
            }
            // Whether the country test can give the answer here: only where one
            // of the cell's countries has an area.
            bool countryMatters = false;
            if (country == platform::RegionGrid::kMixedCell) {
                countries.ForEachRegionInCell(cell, [&](int region) {
                    countryMatters = countryMatters ||
                                     byCountry[static_cast<std::size_t>(region)] != kNoAreaInCell;
                });
            }
            const int province = provinces.WholeCellRegion(cell);
            // One word is enough when no country here can answer and the province is the same all
            // over the cell. A negative province means there is none, and a province without an
            // area already carries kNoAreaInCell in byProvince.
            if (!countryMatters && province != platform::RegionGrid::kMixedCell) {
                _areaByCell[cell] =
                    province < 0 ? kNoAreaInCell : byProvince[static_cast<std::size_t>(province)];
                continue;
            }
            // The low part is the cell's place in this run's own list, so the third mixed cell of
            // a run gets kMixedCell | 2. The second pass below turns it into a place in the joined
            // list.
            _areaByCell[cell] = kMixedCell | static_cast<std::uint32_t>(own.size());
            own.push_back(
                {countryMatters ? countries.CellWord(cell) : kEmptyWord, provinces.CellWord(cell)});
        }
    });
    // Running totals give each run its start in the joined list. With 3, 0 and 5 mixed cells, base
    // is 0, 3, 3, 8: the third run starts at 3 and the joined list holds 8.
    std::vector<std::size_t> base{0};
    for (const auto& own : mixed) base.push_back(base.back() + own.size());
    _mixedCells.resize(base.back());
    platform::ParallelFor(kRuns, kIndexThreads, [&](std::size_t run) {
        const auto offset = static_cast<std::uint32_t>(base[run]);
        if (offset != 0) {
            for (std::size_t cell = run * kRunCells; cell < (run + 1) * kRunCells; ++cell) {
                const std::uint32_t word = _areaByCell[cell];
                // Words for no area are ruled out before the flag test and stay unchanged. Adding
                // the offset moves only the low part: with an offset of 3, kMixedCell | 1 becomes
                // kMixedCell | 4.
                if (word != kNoAreaInCell && (word & kMixedCell) != 0) _areaByCell[cell] += offset;
            }
        }
        // The runs copy into ranges that do not overlap, so this too needs no lock.
        std::copy(mixed[run].begin(), mixed[run].end(),
                  _mixedCells.begin() + static_cast<std::ptrdiff_t>(base[run]));
    });
}

// Returns null for an unknown id. Where areas share a city id, this finds the city of the area
// loaded first.
PlayerCity* MapManager::FindPlayerCity(std::int32_t id) const {
    const auto it = _cityById.find(id);
    return it == _cityById.end() ? nullptr : it->second;
}

// The pointer belongs to the area list and is good until the next ClearAreas.
PlayerArea* MapManager::FindArea(std::string_view name) const {
    const auto it = _areaByName.find(std::string(name));
    return it == _areaByName.end() ? nullptr : it->second;
}

// Finds the area under a world position, or null. A country with an area of its own wins;
// otherwise the province decides. The index is used while it fits the kit's world, and names are
// looked up when it does not. The height z matters only to that second way.
PlayerArea* MapManager::GetCurrentArea(float x, float y, float z) const {
    // WorldMapKit::WorldToMap, worked out here so that the lookup calls nothing
    // on its way to the cell.
    const platform::MapPoint point{x / platform::WorldMapKit::kWorldWidth,
                                   y / platform::WorldMapKit::kWorldHeight};
    // The region lists are indexed by the kit's numbering, so they are trusted only if the world
    // version and both region counts still match those of the last indexing.
    if (_indexedWorld == _map.WorldVersion() && _areaByCountry.size() == _map.Countries().size() &&
        _areaByProvince.size() == _map.Provinces().size()) {
        // Most positions, at sea or well inside an area, are answered by
        // their cell alone.
        const std::int64_t found = platform::RegionGrid::CellAt(point);
        // A negative cell means the position lies off the grid, and it must be caught before the
        // conversion to an unsigned index.
        if (found < 0) return nullptr;
        const auto cell = static_cast<std::size_t>(found);
        if (!_areaByCell.empty()) {
            const std::uint32_t word = _areaByCell[cell];
            // This test has to precede the flag test, since the value for no area is a marker and
            // not an index into either list.
            if (word == kNoAreaInCell) return nullptr;
            if ((word & kMixedCell) == 0) return _areaList[word].get();
            // CountryAt and ProvinceAt from the cell's words, the country's
            // left out where no country of the cell has an area.
            const MixedCell mixed = _mixedCells[word & ~kMixedCell];
            if (const int country = _map.CountryGrid().RegionInWord(mixed.country, cell, point);
                country >= 0) {
                if (auto* area = _areaByCountry[static_cast<std::size_t>(country)]) return area;
            }
            const int province = _map.ProvinceGrid().RegionInWord(mixed.province, cell, point);
            return province < 0 ? nullptr : _areaByProvince[static_cast<std::size_t>(province)];
        }
        // CountryAt and ProvinceAt, for the cell already found.
        if (const int country = _map.CountryGrid().RegionInCell(cell, point); country >= 0) {
            if (auto* area = _areaByCountry[static_cast<std::size_t>(country)]) return area;
        }
        const int province = _map.ProvinceGrid().RegionInCell(cell, point);
        return province < 0 ? nullptr : _areaByProvince[static_cast<std::size_t>(province)];
    }
    // The kit's world changed since the load: look the names up.
    const std::string country = GetCountryByWorldPosition(x, y, z);
    const std::string province = GetProvinceByWorldPosition(x, y, z);
    // A position over no country gives an empty name, and the second test keeps that from matching
    // an area whose name is empty.
    if (auto* area = FindArea(country); area != nullptr && !country.empty()) return area;
    if (auto* area = FindArea(province); area != nullptr && !province.empty()) return area;
    return nullptr;
}

// Asks the kit directly and not the area index, so it also names countries that have no area. The
// result is a copy, empty where there is no country.
std::string MapManager::GetCountryByWorldPosition(float x, float y, float z) const {
    const auto* country = _map.CountryAt(platform::WorldMapKit::WorldToMap(x, y, z));
    return country == nullptr ? std::string() : country->name;
}

std::string MapManager::GetProvinceByWorldPosition(float x, float y, float z) const {
    const auto* province = _map.ProvinceAt(platform::WorldMapKit::WorldToMap(x, y, z));
    return province == nullptr ? std::string() : province->name;
}

AreaRect MapManager::MapRectToWorldRect(const platform::MapRect& mapRect) {
    AreaRect rect;
    rect.Position = WorldPosition({mapRect.x, mapRect.y});
    // The size is a length and not a point, so it is only scaled: a width of 0.5 becomes half of
    // kWorldWidth.
    rect.Size = {mapRect.width * platform::WorldMapKit::kWorldWidth,
                 mapRect.height * platform::WorldMapKit::kWorldHeight};
    return rect;
}

CityFileData MapManager::MakeCityRecord(const platform::MapCity& city, float perCapitaGDP,
                                        float heightSample) {
    // Wealth is the GDP as a share of maxGDP, held between 0.35 and 1. A GDP of half the maximum
    // gives 0.5 and so a structure health of 50000; the poorest places still get 35000 and the
    // richest stop at 100000.
    const float wealth =
        std::clamp(perCapitaGDP / static_cast<float>(core::Consts::maxGDP), 0.35f, 1.0f);
    CityFileData record;
    record.Id = city.id;
    record.Name = city.name;
    record.Population = city.population;
    record.Position = WorldPosition(city.position);
    record.Height = heightSample * 10.0f;
    record.TotalStructureHealth = static_cast<std::int64_t>(wealth * 100000.0f);
    // Flood health equals structure health up to and including minFloodHeight. Higher cities get
    // 0. The test uses the scaled height, so a sample of 0.25 is compared as 2.5.
    record.TotalFloodHealth =
        record.Height <= core::Consts::minFloodHeight ? record.TotalStructureHealth : 0;
    return record;
}

// Groups the kit's cities into area records, writes them to areas.json and returns them in the
// order their first city was met. It clears the loaded areas and does not rebuild them, so lookups
// find nothing until the next load. An area without a usable city gets no record.
std::vector<AreaFileData> MapManager::GenerateMapDataFile(const std::filesystem::path& folder) {
    const auto start = std::chrono::steady_clock::now();
    ClearAreas();
    std::vector<AreaFileData> areas;
    std::unordered_map<std::string, std::size_t> byName;
    int cityCount = 0;
    int areaCount = 0;
    for (const platform::MapCity& city : _map.Cities()) {
        const platform::MapRegion* country = _map.Country(city.countryIndex);
        if (country == nullptr) {
            _log.Error(fmt::format("city {} names country index {}, which the map does not have",
                                   city.name, city.countryIndex));
            continue;
        }
        const platform::MapRegion* province = _map.Province(city.province, country->name);
        // The default stands when the country has no gdp attribute; an attribute that is present
        // must parse.
        int gdp = 1000;
        if (auto text = _map.CountryAttribute(*country, "gdp")) {
            // Quotation marks are stripped first, so "5000" in quotes reads as 5000. The whole
            // remaining text must be a number: 12.5 stops at the point, leaves ptr short of the
            // end and throws.
            std::erase(*text, '"');
            const auto* end = text->data() + text->size();
            const auto [ptr, ec] = std::from_chars(text->data(), end, gdp);
            if (ec != std::errc() || ptr != end || text->empty()) {
                throw MapDataError(fmt::format("country \"{}\": gdp \"{}\" is not an integer",
                                               country->name, *text));
            }
        } else {
            _log.Info(fmt::format("no gdp for country {0}", country->name));
        }
        // A province is required even where the city goes into its country's area; a city without
        // one is logged and left out.
        if (province == nullptr) {
            _log.Error("could not find country or province for city " + city.name +
                       " that claims province " + city.province);
            continue;
        }
        // Countries on this list are split into one area per province, and other countries form a
        // single area.
        const bool useProvince =
            std::find(_countriesToUseProvinces.begin(), _countriesToUseProvinces.end(),
                      country->name) != _countriesToUseProvinces.end();
        const platform::MapRegion& region = useProvince ? *province : *country;
        auto it = byName.find(region.name);
        if (it == byName.end()) {
            AreaFileData area;
            area.Id = region.id;
            area.Name = region.name;
            area.Country = country->name;
            area.PerCapitaGDP = static_cast<float>(gdp);
            area.Position = WorldPosition(region.center);
            area.AreaType =
                useProvince ? map::PlayerAreaType::Province : map::PlayerAreaType::Country;
            area.AreaRect = MapRectToWorldRect(region.bounds);
            // The map stores a place in the vector and not a pointer, because growing the vector
            // can move the records.
            it = byName.emplace(region.name, areas.size()).first;
            areas.push_back(std::move(area));
            ++areaCount;
        }
        // This reference is taken after the possible push_back above and used only within this
        // pass of the loop, so no growth can invalidate it.
        AreaFileData& area = areas[it->second];
        const float height = _mapHelper.CalculateHeight(city.position);
        // A repeated city id within an area keeps the first city. Loading depends on this, since
        // GenerateMapDataFromFile rejects a record that holds the same id twice.
        const bool known = std::any_of(area.Cities.begin(), area.Cities.end(),
                                       [&](const CityFileData& c) { return c.Id == city.id; });
        if (known) continue;
        area.Cities.push_back(MakeCityRecord(city, area.PerCapitaGDP, height));
        ++cityCount;
    }
    _log.Info(fmt::format("time to load data {0}", ElapsedMilliseconds(start)));
    _log.Info(fmt::format("cities: {0} areas: {1}", cityCount, areaCount));
    if (auto written =
            platform::WriteFileAtomically(folder / "areas.json", MapDataFile::Write(areas));
        !written) {
        // A failed write throws, so the records are returned only once the file has been written.
        throw platform::ResourceError(written.Error());
    }
    return areas;
}

// Writes one name=value pair a line, replacing the earlier file, and creates the folders first if
// they are missing. The figures come from the caller and are written as given.
void MapManager::WriteCityStats(const std::filesystem::path& folder, int countries, int provinces,
                                int cities, int errors, int minGdp, int maxGdp, int avgGdp,
                                float minHeight, float maxHeight, float avgHeight) {
    const std::string text = fmt::format(
        "countries={}\nprovinces={}\ncities={}\nerrors={}\nminGDP={}\nmaxGDP={}\navgGDP={}\n"
        "minHeight={}\nmaxHeight={}\navgHeight={}\n",
        countries, provinces, cities, errors, minGdp, maxGdp, avgGdp, minHeight, maxHeight,
        avgHeight);
    const auto file = folder / "Assets" / "Resources" / "cityStats.txt";
    std::filesystem::create_directories(file.parent_path());
    if (auto written = platform::WriteFileAtomically(file, text); !written)
        throw platform::ResourceError(written.Error());
}

void MapManager::WriteCityDataToFile(const std::filesystem::path& folder, const PlayerCity& city) {
    const auto file = folder / "Assets" / "Resources" / "test.txt";
    std::filesystem::create_directories(file.parent_path());
    // Append mode adds one entry per call and keeps the earlier ones, so the file grows across
    // calls.
    std::ofstream out(file, std::ios::app);
    out << fmt::format("<city id={}>\n\t<name value={}/>\n\t<height value={}/>\n</city>\n\n",
                       city.Id(), city.Name(), city.Height());
}

}  // namespace galewright::damage
