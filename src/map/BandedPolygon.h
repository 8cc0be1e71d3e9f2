#pragma once

#include "map/Position2.h"
#include "platform/BandedPolygon.h"

namespace galewright::map {

// The even-odd test of the map data's positions, edge by edge:
// Utility::IsPointInPolygon and BandedPolygon both use it, so they give the
// same answer at every point.
struct PositionEvenOdd {
    using Point = Position2;

    // The height of a vertex or a point.
    static float Y(Position2 p) { return p.Y; }
    // Whether the ray from the point toward +x crosses the edge from the
    // previous vertex to the current one. A vertex level with the point counts
    // as below it, so a ray through a vertex is counted once.
    static bool Crosses(Position2 current, Position2 previous, Position2 point) {
        return (current.Y > point.Y) != (previous.Y > point.Y) &&
               point.X - current.X <
                   (previous.X - current.X) * (point.Y - current.Y) / (previous.Y - current.Y);
    }
};

// A polygon of map positions prepared for many even-odd tests (the forecast's
// warning strip, tested against every city in its extent).
using BandedPolygon = platform::BandedPolygon<PositionEvenOdd>;

}  // namespace galewright::map
