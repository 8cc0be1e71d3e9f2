#include "damage/PlayerArea.h"

namespace galewright::damage {

PlayerArea::PlayerArea(const map::AreaFileData& data)
    : _id(data.Id),
      _name(data.Name),
      _country(data.Country),
      _perCapitaGDP(data.PerCapitaGDP),
      _position(data.Position),
      _areaType(data.AreaType),
      _areaRect(data.AreaRect) {}

bool PlayerArea::AddPlayerCity(const map::CityFileData& city) {
    auto [it, added] = _cities.try_emplace(city.Id);
    if (!added) return false;
    it->second = std::make_unique<PlayerCity>(city);
    _cityOrder.push_back(it->second.get());
    _population += city.Population;
    _totalStructureHealth += city.TotalStructureHealth;
    _totalFloodHealth += city.TotalFloodHealth;
    return true;
}

PlayerCity* PlayerArea::FindCity(std::int32_t id) const {
    const auto it = _cities.find(id);
    return it == _cities.end() ? nullptr : it->second.get();
}

}  // namespace galewright::damage
