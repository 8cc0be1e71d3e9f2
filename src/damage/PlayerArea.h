#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "damage/PlayerAreaType.h"
#include "damage/PlayerCity.h"
#include "map/AreaFileData.h"

namespace galewright::damage {

// An area in play (a country or a province) with its cities, keyed by city
// id, and the sums of their start values.
class PlayerArea {
  public:
    // An area with no cities yet, from its map data record.
    explicit PlayerArea(const map::AreaFileData& data);
    PlayerArea(const PlayerArea&) = delete;
    PlayerArea& operator=(const PlayerArea&) = delete;

    // Adds a city and its population and health to the area's counters.
    // Returns false, and changes nothing, when the area already has that id.
    bool AddPlayerCity(const map::CityFileData& city);
    // The city with the id, or null.
    [[nodiscard]] PlayerCity* FindCity(std::int32_t id) const;

    [[nodiscard]] std::int32_t Id() const { return _id; }
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] const std::string& Country() const { return _country; }
    [[nodiscard]] float PerCapitaGDP() const { return _perCapitaGDP; }
    [[nodiscard]] const map::Position2& Position() const { return _position; }
    [[nodiscard]] PlayerAreaType AreaType() const { return _areaType; }
    [[nodiscard]] const map::AreaRect& AreaRect() const { return _areaRect; }
    // The cities in the order they were added.
    [[nodiscard]] const std::vector<PlayerCity*>& Cities() const { return _cityOrder; }
    [[nodiscard]] std::int64_t Population() const { return _population; }
    [[nodiscard]] std::int64_t TotalStructureHealth() const { return _totalStructureHealth; }
    [[nodiscard]] std::int64_t TotalFloodHealth() const { return _totalFloodHealth; }

  private:
    std::int32_t _id;
    std::string _name;
    std::string _country;
    float _perCapitaGDP;
    map::Position2 _position;
    PlayerAreaType _areaType;
    map::AreaRect _areaRect;
    std::map<std::int32_t, std::unique_ptr<PlayerCity>> _cities;
    std::vector<PlayerCity*> _cityOrder;
    std::int64_t _population = 0;
    std::int64_t _totalStructureHealth = 0;
    std::int64_t _totalFloodHealth = 0;
};

}  // namespace galewright::damage
