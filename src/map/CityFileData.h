#pragma once

#include <cstdint>
#include <string>

#include "map/Position2.h"

namespace galewright::map {

// One city of the map data file.
struct CityFileData {
    std::int32_t Id = 0;
    std::string Name;
    std::int64_t Population = 0;
    Position2 Position;
    // Height above sea level on the map's 0 to 10 scale.
    float Height = 0.0f;
    // 0 for cities too high to flood.
    std::int64_t TotalFloodHealth = 0;
    std::int64_t TotalStructureHealth = 0;
};

}  // namespace galewright::map
