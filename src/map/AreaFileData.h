#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map/AreaRect.h"
#include "map/CityFileData.h"
#include "map/PlayerAreaType.h"
#include "map/Position2.h"

namespace galewright::map {

// One area (a country, or a province of a country split into provinces) of
// the map data file.
struct AreaFileData {
    std::int32_t Id = 0;
    // The key under which the area is stored; unique within a file.
    std::string Name;
    std::string Country;
    float PerCapitaGDP = 0.0f;
    Position2 Position;
    PlayerAreaType AreaType = PlayerAreaType::Country;
    map::AreaRect AreaRect;
    std::vector<CityFileData> Cities;
};

}  // namespace galewright::map
