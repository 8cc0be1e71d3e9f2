#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "damage/AreaDamage.h"
#include "damage/PlayerCity.h"
#include "map/AreaFileData.h"
#include "map/PlayerAreaType.h"
#include "platform/Factory.h"
#include "platform/RelaxedAtomic.h"

namespace galewright::damage {

// An area in play (a country or a province) with its cities, keyed by city
// id, and its two damage records: the changes since its last report and its
// totals since the map was loaded.
//
// The area owns both records. A report interval only watches the interval
// record, which goes with the area when a map reload replaces it.
class PlayerArea {
  public:
    // Makes the area's cities, with the collaborators of the scene.
    using CityFactory = platform::Factory<PlayerCity, PlayerArea&, const map::CityFileData&>;

    // An area with no cities yet, from its map data record. Without a city
    // factory its cities are inert (tools and map tests).
    explicit PlayerArea(const map::AreaFileData& data, const CityFactory* cityFactory = nullptr);
    PlayerArea(const PlayerArea&) = delete;
    PlayerArea& operator=(const PlayerArea&) = delete;

    // Adds a city and its population and health to both records. Returns
    // false, and changes nothing, when the area already has that id.
    bool AddPlayerCity(const map::CityFileData& city);
    // The city with the id, or null.
    [[nodiscard]] PlayerCity* FindCity(std::int32_t id) const;
    // Advances every city by one step, in the order they were added; on the
    // area damage worker's thread. An area whose cities all lie beyond the
    // storm, dry and unwarned, has nothing to change and skips them.
    void Tick();
    // Counts a city of the area that has become dry or wet again; its Tick
    // tells, on the area damage worker's thread, with its place among the
    // area's cities.
    void CountDryCity(const PlayerCity& city, std::size_t index, bool dry);

    [[nodiscard]] std::int32_t Id() const { return _id; }
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] const std::string& Country() const { return _country; }
    [[nodiscard]] float PerCapitaGDP() const { return _perCapitaGDP; }
    // Wealth factor 0.35 to 1: supplies and the speed of preparing.
    [[nodiscard]] float GdpMagnitudeMax() const { return _gdpMagnitudeMax; }
    // Poverty factor 0 to 1.
    [[nodiscard]] float GdpMagnitude() const { return _gdpMagnitude; }
    // 1 - GdpMagnitude: how many die per unit of damage.
    [[nodiscard]] float GdpDamageMagnitude() const { return _gdpDamageMagnitude; }
    [[nodiscard]] const map::Position2& Position() const { return _position; }
    [[nodiscard]] map::PlayerAreaType AreaType() const { return _areaType; }
    [[nodiscard]] const map::AreaRect& AreaRect() const { return _areaRect; }
    // The rectangle of its part across the date line, empty when it has none:
    // a storm there is as near the area as one inside AreaRect.
    [[nodiscard]] const map::AreaRect& FarAreaRect() const { return _farAreaRect; }
    // The cities in the order they were added.
    [[nodiscard]] const std::vector<PlayerCity*>& Cities() const { return _cityOrder; }
    // Their positions in the same order, side by side for the passes that
    // test every city of an area against a shape.
    [[nodiscard]] const std::vector<map::Position2>& CityPositions() const {
        return _cityPositions;
    }
    // Whether some city may lie in the rectangle from min to max (edges
    // included): false only when every city's position is outside it.
    [[nodiscard]] bool CitiesMayLieIn(map::Position2 min, map::Position2 max) const;
    [[nodiscard]] std::int64_t Population() const { return _areaDamageTotal->Population; }
    [[nodiscard]] std::int64_t TotalStructureHealth() const {
        return _areaDamageTotal->TotalStructureHealth;
    }
    [[nodiscard]] std::int64_t TotalFloodHealth() const {
        return _areaDamageTotal->TotalFloodHealth;
    }

    // Changes since the last report.
    [[nodiscard]] damage::AreaDamage& AreaDamage() const { return *_areaDamage; }
    // The record itself, for a report interval to watch.
    [[nodiscard]] const std::shared_ptr<damage::AreaDamage>& AreaDamageShared() const {
        return _areaDamage;
    }
    // Totals since the map was loaded.
    [[nodiscard]] damage::AreaDamage& AreaDamageTotal() const { return *_areaDamageTotal; }

    // Near the storm's forecast or flooded; only the active-area worker's
    // thread uses it.
    bool Active = false;
    // How many of its cities are warned: written by the city warning worker
    // on the main thread as it warns and withdraws, read by Tick.
    platform::RelaxedAtomic<std::int32_t> WarnedCities{0};

  private:
    // True when a tick could change none of the cities.
    [[nodiscard]] bool Untouched() const;

    const CityFactory* _cityFactory;
    std::int32_t _id;
    std::string _name;
    std::string _country;
    float _perCapitaGDP;
    float _gdpMagnitudeMax;
    float _gdpMagnitude;
    float _gdpDamageMagnitude;
    map::Position2 _position;
    map::PlayerAreaType _areaType;
    map::AreaRect _areaRect;
    map::AreaRect _farAreaRect;
    std::map<std::int32_t, std::unique_ptr<PlayerCity>> _cities;
    std::vector<PlayerCity*> _cityOrder;
    std::vector<map::Position2> _cityPositions;
    // The cities' bounding box; a position that is not a number leaves the
    // box unknown, and then every rectangle may hold a city.
    map::Position2 _cityMin{0.0f, 0.0f};
    map::Position2 _cityMax{0.0f, 0.0f};
    bool _cityBoundsKnown = true;
    // The collaborators every city has (null when they differ or there are
    // none), and how many cities their last tick left dry; a city counts as
    // wet until its first tick, so that values set before it are seen.
    const CityCollaborators* _collaborators = nullptr;
    bool _collaboratorsShared = true;
    std::int64_t _dryCities = 0;
    // Per city, in the order they were added: whether its last tick left it
    // dry, beside the positions, so that a tick can pass over the dry cities
    // beyond the storm without reaching for them.
    std::vector<std::uint8_t> _cityDry;
    std::shared_ptr<damage::AreaDamage> _areaDamage;
    std::shared_ptr<damage::AreaDamage> _areaDamageTotal;
};

}  // namespace galewright::damage
