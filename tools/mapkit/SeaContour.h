#pragma once

#include <functional>

#include "Geos.h"
#include "Relief.h"

namespace galewright::tools {

// The ground at or below a sea level (metres), as polygons in degrees whose
// edge follows the contour of the relief at that height, read between the
// grid's nodes as a bilinear surface, so a raised sea's coast runs smoothly
// instead of in the grid's steps. Only the grid cells whose centre (longitude,
// latitude) nearLand accepts are looked at.
Geometry GroundBelow(const Relief& relief, double level,
                     const std::function<bool(double, double)>& nearLand);

}  // namespace galewright::tools
