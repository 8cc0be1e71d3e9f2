#pragma once

#include <geos_c.h>

#include <cstddef>

#include "platform/worldmap/MapRegion.h"

namespace galewright::tools {

// What the triangulation of a run did, for the converter's summary.
struct TriangulationReport {
    std::size_t polygons = 0;
    // Polygons the constrained triangulation refused or got wrong whole, filled in strips.
    std::size_t clipped = 0;
    // Polygons whose triangles do not add up to their area.
    std::size_t mismatched = 0;
};

// Fills a region's rings from a geometry (repaired first when it is not
// valid), outer rings anticlockwise and holes clockwise; with triangulate,
// also the triangles that fill every polygon, anticlockwise, as indices of
// the region's vertices in the coordinates the kit stores.
void FillRegion(platform::MapRegion& region, const GEOSGeometry& g, bool triangulate,
                TriangulationReport& report);

}  // namespace galewright::tools
