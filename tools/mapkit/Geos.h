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
// Map coordinates of a longitude and latitude.
platform::MapPoint DegreesToMap(double longitude, double latitude);

}  // namespace galewright::tools
