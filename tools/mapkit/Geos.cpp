#include "Geos.h"

#include <algorithm>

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

// How thick a polygon is across, in degrees: twice its area over its outline
// (a long strip's width, a disc's radius).
double Thickness(const GEOSGeometry* polygon) {
    double area = 0;
    double outline = 0;
    GEOSArea(polygon, &area);
    GEOSLength(polygon, &outline);
    return outline > 0 ? 2.0 * area / outline : 0.0;
}

// A part is simplified by at most this share of its thickness.
constexpr double kThicknessShare = 0.125;

// The polygons of a geometry, however nested in collections; lines and
// points that an overlay left have no area and are dropped.
void Polygons(const GEOSGeometry* g, std::vector<const GEOSGeometry*>& out) {
    const int type = GEOSGeomTypeId(g);
    if (type == GEOS_POLYGON) {
        out.push_back(g);
    } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        const int n = GEOSGetNumGeometries(g);
        for (int i = 0; i < n; ++i) Polygons(GEOSGetGeometryN(g, i), out);
    }
}

}  // namespace

Geometry SimplifyKeepingIslands(const GEOSGeometry* g, double tolerance, double finest,
                                double keepThinnerThan) {
    // The parts thick enough for the tolerance are simplified together, so
    // their shared topology is kept as one simplification keeps it; each
    // thinner part by its own tolerance, and the thinnest not at all (their
    // neighbours' shared borders then meet exactly, with no seams of sea
    // between the districts of a small island); then all are joined again.
    std::vector<const GEOSGeometry*> polygons;
    Polygons(g, polygons);
    std::vector<GEOSGeometry*> thick;
    std::vector<Geometry> parts;
    for (const GEOSGeometry* part : polygons) {
        const double thickness = Thickness(part);
        const double own = std::max(finest, thickness * kThicknessShare);
        if (own >= tolerance) {
            thick.push_back(GEOSGeom_clone(part));
            continue;
        }
        if (thickness < keepThinnerThan) {
            parts.push_back(Take(GEOSGeom_clone(part), "keep an island"));
            continue;
        }
        parts.push_back(Take(GEOSTopologyPreserveSimplify(part, own), "simplify an island"));
    }
    if (parts.empty()) return Take(GEOSTopologyPreserveSimplify(g, tolerance), "simplify");
    if (!thick.empty()) {
        const Geometry together =
            Take(GEOSGeom_createCollection(GEOS_MULTIPOLYGON, thick.data(),
                                           static_cast<unsigned>(thick.size())),
                 "mainland");
        parts.push_back(Take(GEOSTopologyPreserveSimplify(together.get(), tolerance), "simplify"));
    }
    std::vector<GEOSGeometry*> raw;
    raw.reserve(parts.size());
    for (auto& p : parts) {
        // A simplified part can touch itself where a narrow neck closed.
        if (GEOSisValid(p.get()) != 1) p = Take(GEOSMakeValid(p.get()), "repair an island");
        raw.push_back(p.release());
    }
    const Geometry all = Take(GEOSGeom_createCollection(GEOS_GEOMETRYCOLLECTION, raw.data(),
                                                        static_cast<unsigned>(raw.size())),
                              "islands");
    // Parts simplified apart may touch or overlap where a coast was moved.
    return Take(GEOSUnaryUnion(all.get()), "join the islands");
}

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
