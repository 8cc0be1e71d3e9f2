#pragma once

#include "platform/Vector2.h"

namespace galewright::damage {

class AreaDamage;

// Where score bubbles come from: the screen layer places one over an area
// and builds its text from the record at that moment.
class IScoreBubblePool {
  public:
    virtual ~IScoreBubblePool() = default;
    // Shows a bubble at the world position for the record.
    virtual void Spawn(platform::Vector2 position, const AreaDamage& damage) = 0;
};

}  // namespace galewright::damage
