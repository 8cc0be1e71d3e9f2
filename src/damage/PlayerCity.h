#pragma once

#include <cstdint>
#include <string>

#include "map/CityFileData.h"

namespace galewright::damage {

// A city in play, made from its map data record. Holds the start values the
// damage model works from.
class PlayerCity {
  public:
    // A city as the map data file describes it.
    explicit PlayerCity(const map::CityFileData& data) : _data(data) {}

    [[nodiscard]] std::int32_t Id() const { return _data.Id; }
    [[nodiscard]] const std::string& Name() const { return _data.Name; }
    [[nodiscard]] std::int64_t Population() const { return _data.Population; }
    [[nodiscard]] const map::Position2& Position() const { return _data.Position; }
    // Height on the map's 0 to 10 scale; only cities at minFloodHeight or below flood.
    [[nodiscard]] float Height() const { return _data.Height; }
    [[nodiscard]] std::int64_t TotalFloodHealth() const { return _data.TotalFloodHealth; }
    [[nodiscard]] std::int64_t TotalStructureHealth() const { return _data.TotalStructureHealth; }

  private:
    map::CityFileData _data;
};

}  // namespace galewright::damage
