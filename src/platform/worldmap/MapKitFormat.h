#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/worldmap/MapRegion.h"

namespace galewright::platform {

// Attributes of one country, by key ("gdp", "pop_est", "iso_a3", ...).
using CountryAttributes = std::map<std::string, std::string, std::less<>>;

// The kit's own compact text files: regions (countries or provinces), cities
// and country attributes. Text, so that a scenario can hand the kit a whole
// world as loaded resources. Coordinates are whole millionths of the map,
// each ring's vertices after the first stored as differences, which keeps the
// files small. Readers throw MapKitError naming the file and the line, also
// for a record count above the lines that follow and for a coordinate off
// the map.
class MapKitFormat {
  public:
    // Map units per stored coordinate step.
    static constexpr double kCoordinateScale = 1'000'000.0;

    // Writes regions in the kit's format.
    static std::string WriteRegions(const std::vector<MapRegion>& regions);
    // Reads regions; fileName only names the file in errors.
    static std::vector<MapRegion> ReadRegions(std::string_view text, std::string_view fileName);

    // Writes cities in the kit's format.
    static std::string WriteCities(const std::vector<MapCity>& cities);
    // Reads cities; fileName only names the file in errors.
    static std::vector<MapCity> ReadCities(std::string_view text, std::string_view fileName);

    // Writes country attributes, one line per country, in the given order.
    static std::string WriteAttributes(
        const std::vector<std::pair<std::string, CountryAttributes>>& countries);
    // Reads country attributes keyed by country name.
    static std::map<std::string, CountryAttributes, std::less<>> ReadAttributes(
        std::string_view text, std::string_view fileName);
};

}  // namespace galewright::platform
