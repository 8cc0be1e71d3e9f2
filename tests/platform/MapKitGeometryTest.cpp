// The committed world-map kit of both worlds: its triangles fill every
// region by themselves, and regions on both sides of the date line keep a
// rectangle on each side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/worldmap/MapKitFormat.h"
#include "platform/worldmap/WorldMapKit.h"
#include "testing/TestSupport.h"

namespace galewright::platform {
namespace {

// Twice the signed area of three points (positive anticlockwise).
double Cross(MapPoint a, MapPoint b, MapPoint c) {
    const auto d = [](float v) {
        return static_cast<double>(v);
    };
    return (d(b.x) - d(a.x)) * (d(c.y) - d(a.y)) - (d(b.y) - d(a.y)) * (d(c.x) - d(a.x));
}

struct Kit {
    std::vector<MapRegion> countries;
    std::vector<MapRegion> provinces;
};

Kit Load(std::string_view folder) {
    const Resources resources(testing::AssetsFolder());
    const auto read = [&](std::string_view file) {
        const std::string path = std::string(folder) + std::string(file);
        return MapKitFormat::ReadRegions(resources.RequireText(path, ".txt"), path);
    };
    return {read(WorldMapKit::kCountriesFile), read(WorldMapKit::kProvincesFile)};
}

const Kit& Realistic() {
    static const Kit kit = Load(WorldMapKit::kDefaultWorldFolder);
    return kit;
}
const Kit& Warmed() {
    static const Kit kit = Load(WorldMapKit::kGlobalWarmingFolder);
    return kit;
}

// Every region's triangles are anticlockwise and add up to the area its rings
// enclose (outer rings anticlockwise, holes clockwise), to a thousandth.
void ExpectTrianglesCoverTheirArea(const std::vector<MapRegion>& regions, const char* what) {
    int wrong = 0;
    for (const auto& region : regions) {
        std::vector<MapPoint> vertices;
        double rings = 0;
        for (const auto& ring : region.rings) {
            for (std::size_t i = 0; i < ring.size(); ++i) {
                rings += Cross({0, 0}, ring[i], ring[(i + 1) % ring.size()]) / 2;
                vertices.push_back(ring[i]);
            }
        }
        double triangles = 0;
        bool clockwise = false;
        for (std::size_t t = 0; t + 2 < region.triangles.size(); t += 3) {
            const double twice =
                Cross(vertices[region.triangles[t]], vertices[region.triangles[t + 1]],
                      vertices[region.triangles[t + 2]]);
            clockwise = clockwise || twice < 0;
            triangles += twice / 2;
        }
        // A millionth of the map is the kit's grid step, so tiny islands get its square.
        if (clockwise || std::fabs(triangles - rings) > 1e-3 * std::fabs(rings) + 1e-11) {
            if (++wrong <= 5)
                ADD_FAILURE() << what << " " << region.name << ": triangles " << triangles
                              << ", rings " << rings;
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}

TEST(MapKitGeometryTest, EveryCountryAndProvinceIsFilledByItsTriangles) {
    ExpectTrianglesCoverTheirArea(Realistic().countries, "realistic country");
    ExpectTrianglesCoverTheirArea(Realistic().provinces, "realistic province");
    ExpectTrianglesCoverTheirArea(Warmed().countries, "warmed country");
    ExpectTrianglesCoverTheirArea(Warmed().provinces, "warmed province");
}

// Fiji, New Zealand (the Chatham Islands), Russia (Chukotka) and the United
// States (the Aleutians) lie on both sides of the date line: each keeps a
// rectangle on either side, the one with its centre first, and between them
// every ring. A country on one side keeps one rectangle.
TEST(MapKitGeometryTest, RegionsAcrossTheDateLineHaveARectangleOnEachSide) {
    // To the float rounding of a corner plus a size.
    const auto inside = [](const MapRect& r, MapPoint p) {
        constexpr float e = 1e-6f;
        return p.x >= r.x - e && p.x <= r.x + r.width + e && p.y >= r.y - e &&
               p.y <= r.y + r.height + e;
    };
    for (const Kit* kit : {&Realistic(), &Warmed()}) {
        for (const char* name : {"Fiji", "New Zealand", "Russia", "United States of America"}) {
            const MapRegion* country = nullptr;
            for (const auto& c : kit->countries)
                if (c.name == name) country = &c;
            ASSERT_NE(country, nullptr) << name;
            EXPECT_LT(country->bounds.width, 0.5f) << name;
            EXPECT_GT(country->farBounds.width, 0.0f) << name;
            EXPECT_LT(country->farBounds.width, 0.1f) << name;
            EXPECT_TRUE(inside(country->bounds, country->center)) << name;
            for (const auto& ring : country->rings)
                for (const auto& p : ring)
                    ASSERT_TRUE(inside(country->bounds, p) || inside(country->farBounds, p))
                        << name;
        }
        for (const auto& c : kit->countries) {
            if (c.name == "Brazil" || c.name == "Japan") {
                EXPECT_EQ(c.farBounds.width, 0.0f) << c.name;
                EXPECT_LT(c.bounds.width, 0.2f) << c.name;
            }
        }
    }
}

}  // namespace
}  // namespace galewright::platform
