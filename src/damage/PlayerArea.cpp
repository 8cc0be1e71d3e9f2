#include "damage/PlayerArea.h"

#include <algorithm>
#include <cmath>

#include "core/Consts.h"

namespace galewright::damage {

namespace {

constexpr auto kMaxGdp = static_cast<float>(core::Consts::maxGDP);

float GdpMagnitudeOf(float perCapitaGdp) {
    const float shortfall = kMaxGdp - perCapitaGdp;
    return shortfall > 0.0f ? shortfall / kMaxGdp : 0.0f;
}

}  // namespace

PlayerArea::PlayerArea(const map::AreaFileData& data, const CityFactory* cityFactory)
    : _cityFactory(cityFactory),
      _id(data.Id),
      _name(data.Name),
      _country(data.Country),
      _perCapitaGDP(data.PerCapitaGDP),
      _gdpMagnitudeMax(std::clamp(data.PerCapitaGDP / kMaxGdp, 0.35f, 1.0f)),
      _gdpMagnitude(GdpMagnitudeOf(data.PerCapitaGDP)),
      _gdpDamageMagnitude(1.0f - _gdpMagnitude),
      _position(data.Position),
      _areaType(data.AreaType),
      _areaRect(data.AreaRect),
      _areaDamage(std::make_shared<damage::AreaDamage>(
          data.Id, platform::Vector2{data.Position.X, data.Position.Y}, data.Name)),
      _areaDamageTotal(std::make_shared<damage::AreaDamage>(
          data.Id, platform::Vector2{data.Position.X, data.Position.Y}, data.Name)) {}

bool PlayerArea::AddPlayerCity(const map::CityFileData& city) {
    auto [it, added] = _cities.try_emplace(city.Id);
    if (!added) return false;
    it->second = _cityFactory ? _cityFactory->Create(*this, city)
                              : std::make_unique<PlayerCity>(*this, city);
    _cityOrder.push_back(it->second.get());
    const map::Position2 p = city.Position;
    if (std::isnan(p.X) || std::isnan(p.Y)) _cityBoundsKnown = false;
    if (_cityPositions.empty()) {
        _cityMin = p;
        _cityMax = p;
    } else {
        _cityMin = {std::min(_cityMin.X, p.X), std::min(_cityMin.Y, p.Y)};
        _cityMax = {std::max(_cityMax.X, p.X), std::max(_cityMax.Y, p.Y)};
    }
    _cityPositions.push_back(p);
    for (damage::AreaDamage* record : {_areaDamage.get(), _areaDamageTotal.get()}) {
        Credit(record->Population, city.Population);
        Credit(record->TotalFloodHealth, city.TotalFloodHealth);
        Credit(record->TotalStructureHealth, city.TotalStructureHealth);
    }
    return true;
}

bool PlayerArea::CitiesMayLieIn(map::Position2 min, map::Position2 max) const {
    if (_cityPositions.empty()) return false;
    if (!_cityBoundsKnown) return true;
    return !(_cityMax.X < min.X || _cityMin.X > max.X || _cityMax.Y < min.Y || _cityMin.Y > max.Y);
}

PlayerCity* PlayerArea::FindCity(std::int32_t id) const {
    const auto it = _cities.find(id);
    return it == _cities.end() ? nullptr : it->second.get();
}

void PlayerArea::Tick() {
    for (PlayerCity* city : _cityOrder) city->Tick();
}

}  // namespace galewright::damage
