#pragma once

#include "map/Position2.h"

namespace galewright::map {

// An area's bounding rectangle in world coordinates: minimum corner and size.
struct AreaRect {
    Position2 Position;
    Position2 Size;
};

}  // namespace galewright::map
