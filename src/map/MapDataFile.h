#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "map/AreaFileData.h"

namespace galewright::map {

// Reads and writes the map data file: one JSON array of area records with
// their cities, keys in declaration order.
class MapDataFile {
  public:
    // Parses the text of a map data file; fileName names it in errors. Throws
    // MapDataError for text that is not a JSON array of complete area records,
    // for a number outside its range (positions off the map, heights off the
    // 0 to 10 scale, negative or absurd populations, health and GDP), for two
    // areas of one name and for two cities of one id in an area.
    static std::vector<AreaFileData> Read(std::string_view text, std::string_view fileName);
    // The text of a map data file: compact JSON, numbers in the shortest form
    // that reads back to the same value, so the same records give the same bytes.
    static std::string Write(const std::vector<AreaFileData>& areas);
};

}  // namespace galewright::map
