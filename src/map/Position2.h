#pragma once

namespace galewright::map {

// A world position in the map data file (z is always 0 in the world plane).
struct Position2 {
    float X = 0.0f;
    float Y = 0.0f;
};

}  // namespace galewright::map
