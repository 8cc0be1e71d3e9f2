/*
 * Turns the text files of a world into regions, cities and attributes, and answers lookups on
 * them. Regions are first parsed, gridded and, for provinces, keyed in a local bundle, which an
 * adopt step then moves into the kit. A position lookup goes from map point to grid to an index
 * into the matching region list, so a grid and its list have to be replaced together. Lookups by
 * province name use a key map that holds indices into the same list.
 */
#include "platform/worldmap/WorldMapKit.h"

#include <future>

#include "platform/Concurrency.h"
#include "platform/Resources.h"

namespace galewright::platform {

namespace {

// The line break keeps the two parts apart: country "AB" with name "C" gives a different key from
// country "A" with name "BC". The country goes first, though it is the second parameter.
std::string ProvinceKey(std::string_view name, std::string_view country) {
    std::string key(country);
    key += '\n';
    key += name;
    return key;
}

}  // namespace

// Scales without clamping: world (100, 50) becomes map (0.25, 0.25), and a position off the map
// lands outside 0 to 1.
MapPoint WorldMapKit::WorldToMap(float x, float y, float /*z*/) {
    return {x / kWorldWidth, y / kWorldHeight};
}

std::array<float, 3> WorldMapKit::MapToWorld(MapPoint map, float height) {
    return {map.x * kWorldWidth, map.y * kWorldHeight, height};
}

void WorldMapKit::LoadDefaultWorld(const Resources& resources,
                                   const std::function<void(float)>& progress) {
    LoadWorld(resources, kDefaultWorldFolder, EarthStyle::Scenic, progress);
}

void WorldMapKit::LoadWorld(const Resources& resources, std::string_view folder, EarthStyle style,
                            const std::function<void(float)>& progress) {
    const auto load = [&](std::string_view file) {
        const std::string path = std::string(folder) + std::string(file);
        return std::pair(resources.RequireText(path, kTextExtension),
                         path + std::string(kTextExtension));
    };
    // Shares of the loading time, measured: the provinces are the bulk.
    const auto done = [&progress](float share) {
        if (progress) progress(share);
    };
    const auto index = [&load](std::string_view file) {
        const auto [text, name] = load(file);
        IndexedRegions indexed{MapKitFormat::ReadRegions(text, name), {}, {}};
        indexed.grid = RegionGrid(indexed.regions);
        return indexed;
    };
    // The provinces are read and indexed on a thread of their own, and the
    // cities and attributes on another, while this one does the countries:
    // each is pure work on its own file, and the kit changes only once they
    // are done. Problems are reported in the order of the files, as when
    // they were read one after the other: a broken countries file first.
    auto provinces = std::async(platform::kOwnThread, [&index] {
        IndexedRegions indexed = index(kProvincesFile);
        KeyProvinces(indexed);
        return indexed;
    });
    // Like the provinces task, this one borrows locals of the call. They are declared before the
    // futures, and a future from std::async waits for its running task when destroyed, so they
    // outlive the work even if reading the countries throws.
    auto cities = std::async(platform::kOwnThread, [&load] {
        const auto [text, name] = load(kCitiesFile);
        return MapKitFormat::ReadCities(text, name);
    });
    auto attributes = std::async(platform::kOwnThread, [&load] {
        const auto [text, name] = load(kAttributesFile);
        return MapKitFormat::ReadAttributes(text, name);
    });
    IndexedRegions countries = index(kCountriesFile);
    done(0.3f);
    // Waits for the provinces and rethrows their error here, before either region list has been
    // replaced.
    IndexedRegions provincesIndexed = provinces.get();
    done(0.8f);
    AdoptCountries(std::move(countries));
    AdoptProvinces(std::move(provincesIndexed));
    _cities = cities.get();
    done(0.97f);
    _attributes = attributes.get();
    _earthStyle = style;
    done(1.0f);
}

// Parses into a local first, so text that fails to parse leaves the old countries in place.
void WorldMapKit::SetCountriesText(std::string_view text, std::string_view fileName) {
    IndexedRegions countries{MapKitFormat::ReadRegions(text, fileName), {}, {}};
    countries.grid = RegionGrid(countries.regions);
    AdoptCountries(std::move(countries));
}

void WorldMapKit::SetProvincesText(std::string_view text, std::string_view fileName) {
    IndexedRegions provinces{MapKitFormat::ReadRegions(text, fileName), {}, {}};
    provinces.grid = RegionGrid(provinces.regions);
    KeyProvinces(provinces);
    AdoptProvinces(std::move(provinces));
}

// The grid answers with indices into this very list, so both move in together. Replacing the list
// invalidates region pointers handed out earlier, and the raised version tells callers that what
// they kept is stale.
void WorldMapKit::AdoptCountries(IndexedRegions countries) {
    _countryGrid = std::move(countries.grid);
    _countries = std::move(countries.regions);
    ++_worldVersion;
}

// Stores indices, not pointers, so the entries stay right when the list is moved into the kit. If
// two provinces share country and name, emplace keeps the first.
void WorldMapKit::KeyProvinces(IndexedRegions& provinces) {
    provinces.byKey.clear();
    provinces.byKey.reserve(provinces.regions.size());
    for (std::size_t i = 0; i < provinces.regions.size(); ++i) {
        provinces.byKey.emplace(
            ProvinceKey(provinces.regions[i].name, provinces.regions[i].country), i);
    }
}

void WorldMapKit::AdoptProvinces(IndexedRegions provinces) {
    _provinceGrid = std::move(provinces.grid);
    _provinces = std::move(provinces.regions);
    _provinceByKey = std::move(provinces.byKey);
    ++_worldVersion;
}

// Leaves the world version alone, since that counts only changes of countries and provinces.
void WorldMapKit::SetCitiesText(std::string_view text, std::string_view fileName) {
    _cities = MapKitFormat::ReadCities(text, fileName);
}

void WorldMapKit::SetCountryAttributesText(std::string_view text, std::string_view fileName) {
    _attributes = MapKitFormat::ReadAttributes(text, fileName);
}

// The folder follows the earth style, not the folder the world was loaded from, so SetEarthStyle
// alone switches the picture.
std::string WorldMapKit::EarthTexturePath() const {
    const std::string_view folder =
        _earthStyle == EarthStyle::GlobalWarming ? kGlobalWarmingFolder : kDefaultWorldFolder;
    return std::string(folder) + std::string(kScenicTexture);
}

// A negative index from the grid means no country there.
const MapRegion* WorldMapKit::CountryAt(MapPoint map) const {
    const int index = _countryGrid.RegionAt(map);
    return index < 0 ? nullptr : &_countries[static_cast<std::size_t>(index)];
}

const MapRegion* WorldMapKit::ProvinceAt(MapPoint map) const {
    const int index = _provinceGrid.RegionAt(map);
    return index < 0 ? nullptr : &_provinces[static_cast<std::size_t>(index)];
}

const MapRegion* WorldMapKit::Country(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _countries.size()) return nullptr;
    return &_countries[static_cast<std::size_t>(index)];
}

const MapRegion* WorldMapKit::Province(std::string_view name, std::string_view countryName) const {
    const auto it = _provinceByKey.find(ProvinceKey(name, countryName));
    return it == _provinceByKey.end() ? nullptr : &_provinces[it->second];
}

// An unknown country and an unknown key both give an empty result.
std::optional<std::string> WorldMapKit::CountryAttribute(const MapRegion& country,
                                                         std::string_view key) const {
    const auto it = _attributes.find(country.name);
    if (it == _attributes.end()) return std::nullopt;
    const auto value = it->second.find(key);
    if (value == it->second.end()) return std::nullopt;
    return value->second;
}

}  // namespace galewright::platform
