#include "damage/PlayerArea.h"

#include <algorithm>
#include <cmath>

#include "core/Consts.h"
#include "damage/ICityWarnings.h"
#include "hurricane/HurricaneManager.h"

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
      _farAreaRect(data.FarAreaRect),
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
    _cityDry.push_back(0);
    const CityCollaborators* with = it->second->Collaborators();
    if (_cityOrder.size() == 1) {
        _collaborators = with;
    } else if (with != _collaborators) {
        _collaboratorsShared = false;
    }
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

void PlayerArea::CountDryCity(const PlayerCity& city, std::size_t index, bool dry) {
    _dryCities += dry ? 1 : -1;
    // A city made for the area but not added to it has no place here.
    if (index < _cityOrder.size() && _cityOrder[index] == &city) _cityDry[index] = dry ? 1 : 0;
}

void PlayerArea::Tick() {
    if (Untouched()) return;
    if (!_collaboratorsShared || _collaborators == nullptr ||
        _collaborators->cityWarnWorker.MayWarnCityOf(*this)) {
        for (PlayerCity* city : _cityOrder) city->Tick();
        return;
    }
    // No city of the area is warned: a dry city the storm's circle leaves out
    // would change nothing (its own tick skips it by the same test, on the
    // same storm), so only the others are reached.
    const hurricane::HurricaneManager& storm = _collaborators->hurricaneManager;
    const platform::Vector2 centre = storm.position.Load();
    const float radius = storm.radius;
    for (std::size_t i = 0; i < _cityOrder.size(); ++i) {
        if (_cityDry[i] != 0) {
            const float dx = _cityPositions[i].X - centre.x;
            const float dy = _cityPositions[i].Y - centre.y;
            if (std::sqrt(dx * dx + dy * dy) > radius) continue;
        }
        _cityOrder[i]->Tick();
    }
}

bool PlayerArea::Untouched() const {
    if (!_collaboratorsShared || _collaborators == nullptr || !_cityBoundsKnown) return false;
    if (_dryCities != static_cast<std::int64_t>(_cityOrder.size())) return false;
    // The point of the cities' box nearest the storm: every city is at least
    // as far, and the distance is worked out as a city works out its own, so
    // the rounding cannot bring a city closer than this.
    const hurricane::HurricaneManager& storm = _collaborators->hurricaneManager;
    const platform::Vector2 centre = storm.position.Load();
    const float dx = std::clamp(centre.x, _cityMin.X, _cityMax.X) - centre.x;
    const float dy = std::clamp(centre.y, _cityMin.Y, _cityMax.Y) - centre.y;
    if (!(std::sqrt(dx * dx + dy * dy) > storm.radius)) return false;
    return !_collaborators->cityWarnWorker.MayWarnCityOf(*this);
}

}  // namespace galewright::damage
