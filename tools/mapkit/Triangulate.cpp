#include "Triangulate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Geos.h"
#include "platform/worldmap/MapKitFormat.h"

namespace galewright::tools {

using platform::MapKitFormat;
using platform::MapPoint;

namespace {

using Degrees = std::pair<double, double>;
using Triangle = std::array<Degrees, 3>;

void CollectPolygons(const GEOSGeometry* g, std::vector<const GEOSGeometry*>& out) {
    const int type = GEOSGeomTypeId(g);
    if (type == GEOS_POLYGON) {
        out.push_back(g);
    } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0; i < GEOSGetNumGeometries(g); ++i)
            CollectPolygons(GEOSGetGeometryN(g, i), out);
    }
}

std::int64_t Stored(float value) {
    return std::llround(static_cast<double>(value) * MapKitFormat::kCoordinateScale);
}

// Vertices are matched as the kit stores them, so a triangle's corner finds
// its vertex however the float conversion rounded.
std::uint64_t Key(MapPoint p) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(Stored(p.x))) << 32) |
           static_cast<std::uint32_t>(Stored(p.y));
}

// Twice the signed area of a ring in stored coordinates (positive anticlockwise).
double TwiceArea(const std::vector<MapPoint>& ring) {
    double sum = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const MapPoint a = ring[i];
        const MapPoint b = ring[(i + 1) % ring.size()];
        sum += static_cast<double>(Stored(a.x)) * static_cast<double>(Stored(b.y)) -
               static_cast<double>(Stored(b.x)) * static_cast<double>(Stored(a.y));
    }
    return sum;
}

void AppendRing(const GEOSGeometry* ring, std::vector<DegreeRing>& out) {
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq(ring);
    unsigned size = 0;
    GEOSCoordSeq_getSize(seq, &size);
    if (size < 4) return;
    DegreeRing points(size - 1);
    for (unsigned i = 0; i + 1 < size; ++i)
        GEOSCoordSeq_getXY(seq, i, &points[i].first, &points[i].second);
    out.push_back(std::move(points));
}

// A polygon's rings in degrees, the outer one first, without closing vertices.
std::vector<DegreeRing> RingsOf(const GEOSGeometry* polygon) {
    std::vector<DegreeRing> rings;
    AppendRing(GEOSGetExteriorRing(polygon), rings);
    if (rings.empty()) return rings;
    for (int i = 0; i < GEOSGetNumInteriorRings(polygon); ++i)
        AppendRing(GEOSGetInteriorRingN(polygon, i), rings);
    return rings;
}

// Appends the constrained triangulation of a polygon; false when GEOS
// refuses it (it trips on holes that touch, and on near-repeated vertices).
bool Triangulate(const GEOSGeometry* polygon, std::vector<Triangle>& out) {
    const Geometry triangles(GEOSConstrainedDelaunayTriangulation(polygon));
    if (!triangles) return false;
    for (int i = 0; i < GEOSGetNumGeometries(triangles.get()); ++i) {
        const GEOSGeometry* t = GEOSGetExteriorRing(GEOSGetGeometryN(triangles.get(), i));
        const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq(t);
        Triangle triangle;
        for (unsigned k = 0; k < 3; ++k)
            GEOSCoordSeq_getXY(seq, k, &triangle[k].first, &triangle[k].second);
        out.push_back(triangle);
    }
    return true;
}

// Appends the triangles of a polygon cut into upright strips, each
// triangulated on its own: a strip has fewer holes, and holes cut open
// become part of its outline. Every corner of a strip is a vertex of the
// polygon or where a cut crosses one of its edges.
bool TriangulateInStrips(const GEOSGeometry* polygon, int strips, std::vector<Triangle>& out) {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    GEOSGeom_getXMin(polygon, &x0);
    GEOSGeom_getXMax(polygon, &x1);
    GEOSGeom_getYMin(polygon, &y0);
    GEOSGeom_getYMax(polygon, &y1);
    // Cuts a little off the even spacing, so that they rarely meet a vertex.
    const auto cut = [&](int k) {
        return x0 + (x1 - x0) * (static_cast<double>(k) + 0.0137) / strips;
    };
    for (int k = 0; k < strips; ++k) {
        const double left = k == 0 ? x0 - 1 : cut(k);
        const double right = k + 1 == strips ? x1 + 1 : cut(k + 1);
        const Geometry piece(GEOSClipByRect(polygon, left, y0 - 1, right, y1 + 1));
        if (!piece) return false;
        std::vector<const GEOSGeometry*> parts;
        CollectPolygons(piece.get(), parts);
        for (const GEOSGeometry* part : parts)
            if (!Triangulate(part, out)) return false;
    }
    return true;
}

// Puts every triangle corner that is no vertex of the rings into the ring
// edge it lies on (where a strip's cut crosses it), so the rings keep their
// shape and every triangle indexes their vertices.
void InsertCorners(std::vector<DegreeRing>& rings, const std::vector<Triangle>& triangles) {
    std::set<Degrees> known;
    for (const auto& ring : rings) known.insert(ring.begin(), ring.end());
    std::set<Degrees> extra;
    for (const auto& t : triangles)
        for (const auto& c : t)
            if (known.count(c) == 0) extra.insert(c);
    // For each ring and edge, the points to put in, by how far along it they lie.
    std::map<std::pair<std::size_t, std::size_t>, std::vector<std::pair<double, Degrees>>> edges;
    for (const Degrees& p : extra) {
        double best = std::numeric_limits<double>::max();
        std::pair<std::size_t, std::size_t> at{0, 0};
        double along = 0;
        for (std::size_t r = 0; r < rings.size(); ++r) {
            const auto& ring = rings[r];
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const Degrees& a = ring[i];
                const Degrees& b = ring[(i + 1) % ring.size()];
                if (p.first < std::min(a.first, b.first) || p.first > std::max(a.first, b.first))
                    continue;
                const double dx = b.first - a.first, dy = b.second - a.second;
                const double length = dx * dx + dy * dy;
                if (length == 0) continue;
                const double t = std::clamp(
                    ((p.first - a.first) * dx + (p.second - a.second) * dy) / length, 0.0, 1.0);
                const double ex = a.first + t * dx - p.first, ey = a.second + t * dy - p.second;
                if (ex * ex + ey * ey < best) {
                    best = ex * ex + ey * ey;
                    at = {r, i};
                    along = t;
                }
            }
        }
        edges[at].emplace_back(along, p);
    }
    for (std::size_t r = 0; r < rings.size(); ++r) {
        DegreeRing grown;
        for (std::size_t i = 0; i < rings[r].size(); ++i) {
            grown.push_back(rings[r][i]);
            const auto it = edges.find({r, i});
            if (it == edges.end()) continue;
            auto points = it->second;
            std::sort(points.begin(), points.end());
            for (const auto& [t, p] : points) grown.push_back(p);
        }
        rings[r] = std::move(grown);
    }
}

// Adds the region's polygons one by one, each with triangles that fill it.
class Filler {
  public:
    Filler(platform::MapRegion& region, bool triangulate, TriangulationReport& report)
        : _region(region), _triangulate(triangulate), _report(report) {}

    // A polygon the triangulation refuses or fills wrong is tried again in
    // strips, then snapped to a grid, shrunk a hair or simplified a little
    // (each attempt again whole, then in strips).
    void Add(const GEOSGeometry* polygon, std::size_t attempt) {
        auto rings = RingsOf(polygon);
        if (rings.empty()) return;
        if (!_triangulate) {
            Commit(rings, {}, true);
            return;
        }
        std::vector<Triangle> triangles;
        if (Triangulate(polygon, triangles) && Commit(rings, triangles, false)) return;
        for (int strips = 2; strips <= kMostStrips; strips *= 2) {
            triangles.clear();
            if (!TriangulateInStrips(polygon, strips, triangles)) continue;
            auto cutRings = rings;
            InsertCorners(cutRings, triangles);
            if (Commit(cutRings, triangles, false)) {
                ++_report.clipped;
                return;
            }
        }
        if (attempt < kRepairs.size()) {
            const double size = kRepairs[attempt];
            Geometry repaired(attempt < kSnaps     ? GEOSGeom_setPrecision(polygon, size, 0)
                              : attempt < kShrinks ? GEOSBuffer(polygon, -size, 1)
                                                   : GEOSTopologyPreserveSimplify(polygon, size));
            if (repaired && GEOSisValid(repaired.get()) != 1)
                repaired.reset(GEOSMakeValid(repaired.get()));
            if (repaired) {
                std::vector<const GEOSGeometry*> parts;
                CollectPolygons(repaired.get(), parts);
                for (const GEOSGeometry* part : parts) Add(part, attempt + 1);
                return;
            }
        }
        Commit(rings, {}, true);
    }

  private:
    // Stores the rings, outer one anticlockwise and holes clockwise, and the
    // triangles as indices of their vertices, if the triangles fill them or
    // when forced; false when they do not fit and nothing was stored.
    bool Commit(std::vector<DegreeRing>& degrees, const std::vector<Triangle>& triangles,
                bool force) {
        std::vector<std::vector<MapPoint>> rings;
        // This polygon's vertices only, so its triangles index its own rings.
        std::unordered_map<std::uint64_t, std::uint32_t> index;
        std::uint32_t next = _next;
        double area = 0;
        for (std::size_t r = 0; r < degrees.size(); ++r) {
            std::vector<MapPoint> ring;
            ring.reserve(degrees[r].size());
            for (const auto& [x, y] : degrees[r]) ring.push_back(DegreesToMap(x, y));
            const double twice = TwiceArea(ring);
            if ((r == 0) != (twice > 0)) std::reverse(ring.begin(), ring.end());
            area += std::fabs(twice) * (r == 0 ? 0.5 : -0.5);
            for (const auto& p : ring) index.emplace(Key(p), next++);
            rings.push_back(std::move(ring));
        }
        std::vector<std::uint32_t> ids;
        ids.reserve(triangles.size() * 3);
        double covered = 0;
        for (const auto& t : triangles) {
            std::vector<MapPoint> corners;
            std::array<std::uint32_t, 3> corner{};
            bool found = true;
            for (std::size_t k = 0; k < 3 && found; ++k) {
                corners.push_back(DegreesToMap(t[k].first, t[k].second));
                const auto it = index.find(Key(corners.back()));
                found = it != index.end();
                if (found) corner[k] = it->second;
            }
            if (!found) continue;
            const double twice = TwiceArea(corners);
            // Quantising can fold a sliver; it covers nothing.
            if (twice == 0) continue;
            if (twice < 0) std::swap(corner[1], corner[2]);
            covered += std::fabs(twice) / 2;
            ids.insert(ids.end(), corner.begin(), corner.end());
        }
        const bool fits = std::fabs(covered - area) <= 1e-3 * area + 4.0;
        if (!fits && !force) return false;
        for (auto& ring : rings) _region.rings.push_back(std::move(ring));
        _region.triangles.insert(_region.triangles.end(), ids.begin(), ids.end());
        _next = next;
        if (_triangulate) {
            ++_report.polygons;
            if (!fits) {
                ++_report.mismatched;
                std::cerr << "triangles of a polygon of " << _region.name << " cover "
                          << (area > 0 ? covered / area : 0.0) << " of it\n";
            }
        }
        return true;
    }

    // The most strips a polygon is cut into.
    static constexpr int kMostStrips = 64;
    // Repairs, mildest first: the grids (degrees) a polygon is snapped to; the
    // distances it is shrunk by, which part holes that touch the outer ring or
    // each other; and the tolerances it is simplified by, all below what the
    // kit's own simplification takes away.
    static constexpr std::size_t kSnaps = 3;
    static constexpr std::size_t kShrinks = 5;
    static constexpr std::array<double, 8> kRepairs{1e-6, 1e-5, 1e-4, 1e-6,
                                                    1e-5, 1e-3, 4e-3, 1.5e-2};

    platform::MapRegion& _region;
    bool _triangulate;
    TriangulationReport& _report;
    std::uint32_t _next = 0;
};

}  // namespace

void FillRegion(platform::MapRegion& region, const GEOSGeometry& g, bool triangulate,
                TriangulationReport& report) {
    region.rings.clear();
    region.triangles.clear();
    // Simplified and widened borders can touch themselves, which leaves the
    // triangulation holes and overlaps.
    Geometry repaired;
    const GEOSGeometry* source = &g;
    if (GEOSisValid(&g) != 1) {
        repaired = Take(GEOSMakeValid(&g), "make valid");
        source = repaired.get();
    }
    std::vector<const GEOSGeometry*> polygons;
    CollectPolygons(source, polygons);
    Filler filler(region, triangulate, report);
    for (const GEOSGeometry* polygon : polygons) filler.Add(polygon, 0);
}

}  // namespace galewright::tools
