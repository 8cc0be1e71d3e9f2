#pragma once

#include <cstdint>
#include <string>

#include "platform/Vector2.h"

namespace galewright::damage {
class PlayerArea;
class PlayerCity;
}  // namespace galewright::damage

namespace galewright::workers {

// The map icon of a warned city, as its pool placed it.
struct WarnedCityIcon {
    std::int32_t CityId = 0;
    std::string Name;
    platform::Vector2 Position;
};

// The map icon of an area with at least one warned city.
struct WarnedAreaIcon {
    std::string Name;
    platform::Vector2 Position;
};

// Where warned-city icons come from; the screen layer draws them.
class IWarnedCityIconPool {
  public:
    virtual ~IWarnedCityIconPool() = default;
    // An icon placed at the city and named after it.
    virtual WarnedCityIcon& Spawn(const damage::PlayerCity& city) = 0;
    // Returns an icon to the pool.
    virtual void Despawn(WarnedCityIcon& icon) = 0;
    // Icons out of the pool.
    [[nodiscard]] virtual std::size_t ActiveCount() const = 0;
};

// Where warned-area icons come from.
class IWarnedAreaIconPool {
  public:
    virtual ~IWarnedAreaIconPool() = default;
    // An icon placed at the area's centre and named after it.
    virtual WarnedAreaIcon& Spawn(const damage::PlayerArea& area) = 0;
    // Returns an icon to the pool.
    virtual void Despawn(WarnedAreaIcon& icon) = 0;
    // Icons out of the pool.
    [[nodiscard]] virtual std::size_t ActiveCount() const = 0;
};

}  // namespace galewright::workers
