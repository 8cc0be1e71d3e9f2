#pragma once

#include <geos_c.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/worldmap/MapRegion.h"

namespace galewright::tools {

// Owns a GEOS geometry.
struct GeometryDeleter {
    void operator()(GEOSGeometry* geometry) const { GEOSGeom_destroy(geometry); }
};
using Geometry = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

// Takes a GEOS result, turning a failed operation into an exception.
inline Geometry Take(GEOSGeometry* geometry, const char* what) {
    if (geometry == nullptr) throw std::runtime_error(std::string("GEOS failed: ") + what);
    return Geometry(geometry);
}

// A polygon ring given in degrees (longitude, latitude), not closed.
using DegreeRing = std::vector<std::pair<double, double>>;

// Builds a polygon from its outer ring and holes (degrees).
Geometry MakePolygon(const std::vector<DegreeRing>& rings);
// Builds a multipolygon from polygons, taking them over.
Geometry MakeMultiPolygon(std::vector<Geometry> polygons);
// Every polygon's rings (outer ring first, then holes), converted to map
// coordinates and without the closing vertex; rings that collapsed are left out.
std::vector<std::vector<std::vector<platform::MapPoint>>> PolygonsToMap(const GEOSGeometry& g);
// Simplifies a polygon or multipolygon by tolerance (degrees), except that a
// part thinner than a few tolerances (a small or narrow island) is simplified
// by a share of its own thickness instead, so it keeps its outline rather than
// collapsing to a sliver or a few long facets; never by less than finest,
// below which the map is not drawn large enough to show more. A part thinner
// than keepThinnerThan keeps its outline whole, so that the shared borders of
// small neighbours still meet.
Geometry SimplifyKeepingIslands(const GEOSGeometry* g, double tolerance, double finest,
                                double keepThinnerThan);
// Map coordinates of a longitude and latitude.
platform::MapPoint DegreesToMap(double longitude, double latitude);

}  // namespace galewright::tools
