#pragma once

#include <span>

#include "map/Position2.h"

namespace galewright::map {

// Small geometric helpers shared by the map and the workers.
class Utility {
  public:
    Utility() = delete;

    // Even-odd test of a point against a polygon given by its vertices in
    // order (at least one). Pure, so safe on any thread.
    static bool IsPointInPolygon(Position2 point, std::span<const Position2> polygon);
};

}  // namespace galewright::map
