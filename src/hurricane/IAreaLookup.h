#pragma once

#include "platform/Vector2.h"

namespace galewright::damage {
class PlayerArea;
}

namespace galewright::hurricane {

// What the storm and the clouds need of the map: the area under a world
// position. The map implements it.
class IAreaLookup {
  public:
    virtual ~IAreaLookup() = default;
    // The map area containing the world position; null over the sea.
    [[nodiscard]] virtual damage::PlayerArea* GetCurrentArea(platform::Vector2 position) const = 0;
};

}  // namespace galewright::hurricane
