#pragma once

#include "platform/BandedPolygon.h"
#include "platform/Vector2.h"

namespace galewright::platform {

// The even-odd test of the game's plane, edge by edge: IsPointInPolygon and
// PolygonBands both use it, so they give the same answer at every point.
struct PlaneEvenOdd {
    using Point = Vector2;

    // The height of a corner or a point.
    static float Y(Vector2 p) { return p.y; }
    // Whether the ray from the point toward +x crosses the edge from corner a
    // to the corner b before it.
    static bool Crosses(Vector2 a, Vector2 b, Vector2 point) {
        return (a.y > point.y) != (b.y > point.y) &&
               point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x;
    }
};

// A polygon of the game's plane prepared for many even-odd tests (the
// warm-water zones' colliders, the bot's warm pool).
using PolygonBands = BandedPolygon<PlaneEvenOdd>;

}  // namespace galewright::platform
