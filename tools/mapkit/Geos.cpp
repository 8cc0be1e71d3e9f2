#include "Geos.h"

namespace galewright::tools {

namespace {

GEOSCoordSequence* Sequence(const DegreeRing& ring) {
    auto* seq = GEOSCoordSeq_create(static_cast<unsigned>(ring.size() + 1), 2);
    for (std::size_t i = 0; i <= ring.size(); ++i) {
        const auto& [x, y] = ring[i % ring.size()];
        GEOSCoordSeq_setXY(seq, static_cast<unsigned>(i), x, y);
    }
    return seq;
}

void AppendRing(const GEOSGeometry* ring, std::vector<std::vector<platform::MapPoint>>& out) {
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq(ring);
    unsigned size = 0;
    GEOSCoordSeq_getSize(seq, &size);
    if (size < 4) return;
    std::vector<platform::MapPoint> points;
    points.reserve(size - 1);
    for (unsigned i = 0; i + 1 < size; ++i) {
        double x = 0;
        double y = 0;
        GEOSCoordSeq_getXY(seq, i, &x, &y);
        points.push_back(DegreesToMap(x, y));
    }
    out.push_back(std::move(points));
}

void Collect(const GEOSGeometry* g,
             std::vector<std::vector<std::vector<platform::MapPoint>>>& out) {
    const int type = GEOSGeomTypeId(g);
    if (type == GEOS_POLYGON) {
        std::vector<std::vector<platform::MapPoint>> rings;
        AppendRing(GEOSGetExteriorRing(g), rings);
        if (rings.empty()) return;
        const int holes = GEOSGetNumInteriorRings(g);
        for (int i = 0; i < holes; ++i) AppendRing(GEOSGetInteriorRingN(g, i), rings);
        out.push_back(std::move(rings));
    } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        const int n = GEOSGetNumGeometries(g);
        for (int i = 0; i < n; ++i) Collect(GEOSGetGeometryN(g, i), out);
    }
}

}  // namespace

platform::MapPoint DegreesToMap(double longitude, double latitude) {
    return {static_cast<float>(longitude / 360.0), static_cast<float>(latitude / 180.0)};
}

Geometry MakePolygon(const std::vector<DegreeRing>& rings) {
    auto* shell = GEOSGeom_createLinearRing(Sequence(rings.front()));
    std::vector<GEOSGeometry*> holes;
    for (std::size_t i = 1; i < rings.size(); ++i) {
        holes.push_back(GEOSGeom_createLinearRing(Sequence(rings[i])));
    }
    return Take(GEOSGeom_createPolygon(shell, holes.data(), static_cast<unsigned>(holes.size())),
                "polygon");
}

Geometry MakeMultiPolygon(std::vector<Geometry> polygons) {
    std::vector<GEOSGeometry*> raw;
    raw.reserve(polygons.size());
    for (auto& p : polygons) raw.push_back(p.release());
    return Take(
        GEOSGeom_createCollection(GEOS_MULTIPOLYGON, raw.data(), static_cast<unsigned>(raw.size())),
        "multipolygon");
}

std::vector<std::vector<std::vector<platform::MapPoint>>> PolygonsToMap(const GEOSGeometry& g) {
    std::vector<std::vector<std::vector<platform::MapPoint>>> out;
    Collect(&g, out);
    return out;
}

}  // namespace galewright::tools
