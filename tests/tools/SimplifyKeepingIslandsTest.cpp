// The converter's simplification of coasts: small and narrow islands keep
// their outline while the rest is simplified as before.
#include <gtest/gtest.h>

#include <cmath>

#include "mapkit/Geos.h"

namespace galewright::tools {
namespace {

class SimplifyKeepingIslandsTest : public ::testing::Test {
  protected:
    // The converter uses the library's one shared context.
    void SetUp() override { initGEOS(nullptr, nullptr); }
    void TearDown() override { finishGEOS(); }

    // An ellipse of the given half-axes (degrees) round a centre, with many vertices.
    static Geometry Ellipse(double cx, double cy, double rx, double ry, int vertices) {
        DegreeRing ring;
        for (int i = 0; i < vertices; ++i) {
            const double a = 2.0 * M_PI * i / vertices;
            ring.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
        }
        return MakePolygon({ring});
    }

    static double Area(const GEOSGeometry* g) {
        double area = 0;
        GEOSArea(g, &area);
        return area;
    }

    static int Vertices(const GEOSGeometry* g) { return GEOSGetNumCoordinates(g); }
};

TEST_F(SimplifyKeepingIslandsTest, ANarrowIslandKeepsItsShapeWhileAWideOneIsSimplified) {
    // A strip of an island 18 km long and 2 km wide beside a wide one, as a
    // province with an outlying island is given.
    std::vector<Geometry> parts;
    parts.push_back(Ellipse(0.0, 0.0, 0.08, 0.01, 48));
    parts.push_back(Ellipse(2.0, 0.0, 1.0, 0.8, 400));
    const Geometry province = MakeMultiPolygon(std::move(parts));
    const Geometry island = Ellipse(0.0, 0.0, 0.08, 0.01, 48);
    const Geometry wide = Ellipse(2.0, 0.0, 1.0, 0.8, 400);

    const Geometry simple = SimplifyKeepingIslands(province.get(), 0.03, 0.0015, 0.0);
    ASSERT_EQ(GEOSGetNumGeometries(simple.get()), 2);
    const GEOSGeometry* first = GEOSGetGeometryN(simple.get(), 0);
    const GEOSGeometry* second = GEOSGetGeometryN(simple.get(), 1);
    double x = 0;
    GEOSGeom_getXMin(first, &x);
    const GEOSGeometry* keptIsland = x < 0.5 ? first : second;
    const GEOSGeometry* keptWide = x < 0.5 ? second : first;
    // Simplified as the wide part is, the strip would be a sliver of a few
    // vertices with a fraction of its area.
    EXPECT_NEAR(Area(keptIsland), Area(island.get()), 0.12 * Area(island.get()));
    EXPECT_GE(Vertices(keptIsland), 8);
    EXPECT_NEAR(Area(keptWide), Area(wide.get()), 0.05 * Area(wide.get()));
    EXPECT_LT(Vertices(keptWide), 100);
}

TEST_F(SimplifyKeepingIslandsTest, TheThinnestPartsKeepEveryVertexSoNeighboursStillMeet) {
    // Two districts of a small island side by side, sharing the border x = 0:
    // kept whole, each keeps the shared vertices the other has.
    const DegreeRing west = {{-0.02, -0.01}, {0.0, -0.01}, {0.0, -0.005}, {0.001, 0.0},
                             {0.0, 0.005},   {0.0, 0.01},  {-0.02, 0.01}};
    const DegreeRing east = {{0.0, -0.01}, {0.02, -0.01}, {0.02, 0.01}, {0.0, 0.01},
                             {0.0, 0.005}, {0.001, 0.0},  {0.0, -0.005}};
    for (const DegreeRing& ring : {west, east}) {
        const Geometry district = MakePolygon({ring});
        const Geometry kept = SimplifyKeepingIslands(district.get(), 0.03, 0.0015, 0.05);
        EXPECT_EQ(Vertices(kept.get()), static_cast<int>(ring.size()) + 1);
    }
}

}  // namespace
}  // namespace galewright::tools
