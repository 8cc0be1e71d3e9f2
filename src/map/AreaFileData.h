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
    // The rectangle of the area's part across the date line (empty, with no
    // size, when the area keeps to one side). It is not in the file: the map
    // manager takes it from the kit's region when it builds the areas.
    map::AreaRect FarAreaRect;
    std::vector<CityFileData> Cities;
};

}  // namespace galewright::map
