#include "map/Utility.h"

namespace galewright::map {

bool Utility::IsPointInPolygon(Position2 point, std::span<const Position2> polygon) {
    bool inside = false;
    Position2 previous = polygon.back();
    for (const Position2& current : polygon) {
        // A vertex level with the point counts as below it, so a ray through
        // a vertex is counted once.
        if ((current.Y > point.Y) != (previous.Y > point.Y) &&
            point.X - current.X <
                (previous.X - current.X) * (point.Y - current.Y) / (previous.Y - current.Y)) {
            inside = !inside;
        }
        previous = current;
    }
    return inside;
}

}  // namespace galewright::map
