/*
 * Decides whether a point lies inside a polygon by flipping the answer at each edge that Crosses
 * reports, so an odd count means inside.
 */
#include "map/Utility.h"

#include "map/BandedPolygon.h"

namespace galewright::map {

bool Utility::IsPointInPolygon(Position2 point, std::span<const Position2> polygon) {
    bool inside = false;
    // Starting from the last vertex includes the closing edge.
    Position2 previous = polygon.back();
    for (const Position2& current : polygon) {
        if (PositionEvenOdd::Crosses(current, previous, point)) inside = !inside;
        previous = current;
    }
    return inside;
}

}  // namespace galewright::map
