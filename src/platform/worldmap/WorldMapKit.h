#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/worldmap/MapKitFormat.h"
#include "platform/worldmap/MapRegion.h"
#include "platform/worldmap/RegionGrid.h"

namespace galewright::platform {

class Resources;

// Which earth texture the map shows.
enum class EarthStyle { Scenic, GlobalWarming };

// The world map: countries, provinces and cities of the world, lookups by map
// position, the conversion between map and world positions and the earth
// style. Starts empty; LoadDefaultWorld or the four Set...Text calls give it a
// world. Lookups are safe from several threads while nobody changes the world.
class WorldMapKit {
  public:
    // Size of the whole map in world units.
    static constexpr float kWorldWidth = 400.0f;
    static constexpr float kWorldHeight = 200.0f;
    // Resource folder and file names of the kit's own files.
    static constexpr std::string_view kDefaultWorldFolder = "Maps/Realistic/";
    static constexpr std::string_view kGlobalWarmingFolder = "Maps/GlobalWarming/";
    static constexpr std::string_view kCountriesFile = "countries110";
    static constexpr std::string_view kProvincesFile = "provinces10";
    static constexpr std::string_view kCitiesFile = "cities10";
    static constexpr std::string_view kAttributesFile = "countriesAttrib";
    static constexpr std::string_view kTextExtension = ".txt";
    // Earth textures: the picture shown and the data texture (water, height).
    static constexpr std::string_view kScenicTexture = "EarthScenic";
    static constexpr std::string_view kDataTexture = "EarthData";

    // The map position of a world position (z is ignored).
    [[nodiscard]] static MapPoint WorldToMap(float x, float y, float z);
    // The world position of a map position at the given height.
    [[nodiscard]] static std::array<float, 3> MapToWorld(MapPoint map, float height);

    // Loads the realistic world's four files; throws MapKitError or
    // ResourceError naming the file. The callback, when given, hears the
    // share done (0 to 1) after each file.
    void LoadDefaultWorld(const Resources& resources,
                          const std::function<void(float)>& progress = {});
    // Loads the four files of the world in the resource folder (one of the
    // two above) and shows it in the given earth style; throws and reports
    // progress as LoadDefaultWorld does.
    void LoadWorld(const Resources& resources, std::string_view folder, EarthStyle style,
                   const std::function<void(float)>& progress = {});
    // Replaces the countries; fileName names the text in errors.
    void SetCountriesText(std::string_view text, std::string_view fileName);
    // Replaces the provinces.
    void SetProvincesText(std::string_view text, std::string_view fileName);
    // Replaces the cities.
    void SetCitiesText(std::string_view text, std::string_view fileName);
    // Replaces the country attributes.
    void SetCountryAttributesText(std::string_view text, std::string_view fileName);

    // Chooses the earth texture shown.
    void SetEarthStyle(EarthStyle style) { _earthStyle = style; }
    [[nodiscard]] EarthStyle CurrentEarthStyle() const { return _earthStyle; }
    // Resource path of the picture of the current earth style.
    [[nodiscard]] std::string EarthTexturePath() const;
    // Asks the map to be drawn again from the current geometry; the renderer
    // compares the count with the one it last drew.
    void Redraw() { ++_redrawCount; }
    [[nodiscard]] int RedrawCount() const { return _redrawCount; }
    // Asks the map to fade its country labels out for a moment (the view is
    // zooming); the renderer compares the count with the one it last saw.
    void FadeCountryLabels() { ++_labelFadeRequests; }
    [[nodiscard]] int LabelFadeRequests() const { return _labelFadeRequests; }

    // The country at a map position, or none over water and outside all countries.
    [[nodiscard]] const MapRegion* CountryAt(MapPoint map) const;
    // The province at a map position, or none.
    [[nodiscard]] const MapRegion* ProvinceAt(MapPoint map) const;

    // Goes up each time the countries or the provinces are replaced: whoever
    // keeps what it read from the grids compares it to know that is stale.
    [[nodiscard]] std::uint64_t WorldVersion() const { return _worldVersion; }
    // The grids behind CountryAt and ProvinceAt, for callers that answer
    // whole cells at once.
    [[nodiscard]] const RegionGrid& CountryGrid() const { return _countryGrid; }
    [[nodiscard]] const RegionGrid& ProvinceGrid() const { return _provinceGrid; }

    [[nodiscard]] std::span<const MapRegion> Countries() const { return _countries; }
    [[nodiscard]] std::span<const MapRegion> Provinces() const { return _provinces; }
    [[nodiscard]] std::span<const MapCity> Cities() const { return _cities; }
    // The country with the given index, or none when out of range.
    [[nodiscard]] const MapRegion* Country(int index) const;
    // The province of that name in that country, or none.
    [[nodiscard]] const MapRegion* Province(std::string_view name,
                                            std::string_view countryName) const;
    // A country's attribute by key ("gdp", "pop_est"), or none.
    [[nodiscard]] std::optional<std::string> CountryAttribute(const MapRegion& country,
                                                              std::string_view key) const;

  private:
    // Regions read from a file with their grid (and, for provinces, their
    // places by country and name), built before the kit takes them.
    struct IndexedRegions {
        std::vector<MapRegion> regions;
        RegionGrid grid;
        std::unordered_map<std::string, std::size_t> byKey;
    };
    // Fills the provinces' places by country and name, beside their reading.
    static void KeyProvinces(IndexedRegions& provinces);
    void AdoptCountries(IndexedRegions countries);
    void AdoptProvinces(IndexedRegions provinces);

    std::vector<MapRegion> _countries;
    std::vector<MapRegion> _provinces;
    std::vector<MapCity> _cities;
    std::map<std::string, CountryAttributes, std::less<>> _attributes;
    std::unordered_map<std::string, std::size_t> _provinceByKey;
    RegionGrid _countryGrid;
    RegionGrid _provinceGrid;
    EarthStyle _earthStyle = EarthStyle::Scenic;
    int _redrawCount = 0;
    int _labelFadeRequests = 0;
    std::uint64_t _worldVersion = 0;
};

}  // namespace galewright::platform
