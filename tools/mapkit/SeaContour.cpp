#include "SeaContour.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include <geos_c.h>

namespace galewright::tools {

Geometry GroundBelow(const Relief& relief, double level,
                     const std::function<bool(double, double)>& nearLand) {
    std::vector<Geometry> pieces;
    // Cells run west to east from the date line; node columns are counted
    // from the grid's own first longitude.
    const double step = std::fabs(relief.dlon);
    const int columns = relief.width;
    const auto column = [&](int k) {
        return static_cast<int>(std::lround((-180.0 + k * step - relief.lon0) / relief.dlon));
    };
    for (int row = 0; row + 1 < relief.height; ++row) {
        const double latA = relief.lat0 + row * relief.dlat;
        const double latB = relief.lat0 + (row + 1) * relief.dlat;
        const int south = latA < latB ? row : row + 1;
        const int north = latA < latB ? row + 1 : row;
        const double y0 = std::min(latA, latB), y1 = std::max(latA, latB);
        int runStart = -1;
        for (int k = 0; k <= columns; ++k) {
            const double x0 = -180.0 + k * step, x1 = x0 + step;
            bool full = false;
            if (k < columns && nearLand((x0 + x1) / 2, (y0 + y1) / 2)) {
                const int c0 = column(k), c1 = c0 + 1;
                // Corners anticlockwise from the south-west, with their heights.
                const std::array<std::pair<double, double>, 4> corner{
                    {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
                const std::array<double, 4> h{relief.At(c0, south), relief.At(c1, south),
                                              relief.At(c1, north), relief.At(c0, north)};
                int below = 0;
                for (const double v : h) below += v <= level ? 1 : 0;
                full = below == 4;
                if (below > 0 && below < 4) {
                    // The part of the cell below the level: its corners below
                    // and where the contour crosses its sides, in order round it.
                    DegreeRing ring;
                    for (int i = 0; i < 4; ++i) {
                        const int j = (i + 1) % 4;
                        const bool inI = h[i] <= level, inJ = h[j] <= level;
                        if (inI) ring.push_back(corner[i]);
                        if (inI != inJ) {
                            const double t = (level - h[i]) / (h[j] - h[i]);
                            ring.emplace_back(
                                corner[i].first + t * (corner[j].first - corner[i].first),
                                corner[i].second + t * (corner[j].second - corner[i].second));
                        }
                    }
                    if (ring.size() >= 3) pieces.push_back(MakePolygon({ring}));
                }
            }
            // Whole cells below the level go in as one box per run along the row.
            if (full && runStart < 0) runStart = k;
            if (!full && runStart >= 0) {
                const double a = -180.0 + runStart * step, b = -180.0 + k * step;
                pieces.push_back(MakePolygon({{{a, y0}, {b, y0}, {b, y1}, {a, y1}}}));
                runStart = -1;
            }
        }
    }
    // A collection, not a multipolygon: the pieces share their sides.
    std::vector<GEOSGeometry*> raw;
    raw.reserve(pieces.size());
    for (auto& piece : pieces) raw.push_back(piece.release());
    const Geometry all = Take(GEOSGeom_createCollection(GEOS_GEOMETRYCOLLECTION, raw.data(),
                                                        static_cast<unsigned>(raw.size())),
                              "pieces");
    return Take(GEOSUnaryUnion(all.get()), "ground below the sea");
}

}  // namespace galewright::tools
