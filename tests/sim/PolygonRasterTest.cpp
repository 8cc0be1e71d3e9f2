// The bot's gridded polygon test answers as the banded edge test does.
#include "PolygonRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/PolygonBands.h"

namespace galewright::sim {
namespace {

using platform::Vector2;

// Every point of a spread over the extent and beyond, and points a hair to
// either side of each edge, get the same answer from both tests.
void ExpectSameAnswers(const std::vector<Vector2>& polygon, int cellsAcross) {
    const platform::PolygonBands bands(polygon);
    const PolygonRaster raster(polygon, cellsAcross);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-0.2f, 1.2f);
    float minX = polygon.front().x;
    float maxX = minX;
    float minY = polygon.front().y;
    float maxY = minY;
    for (const Vector2 p : polygon) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int inside = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vector2 p{minX + unit(random) * (maxX - minX), minY + unit(random) * (maxY - minY)};
        ASSERT_EQ(raster.Contains(p), bands.Contains(p)) << p.x << "," << p.y;
        inside += bands.Contains(p) ? 1 : 0;
    }
    EXPECT_GT(inside, 1000);
    std::uniform_real_distribution<float> along(0.0f, 1.0f);
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % polygon.size()];
        for (int k = 0; k < 50; ++k) {
            const Vector2 on = a + (b - a) * along(random);
            for (const float dx : {-1e-3f, -1e-5f, 0.0f, 1e-5f, 1e-3f}) {
                const Vector2 p{std::nextafter(on.x + dx, 0.0f), on.y};
                ASSERT_EQ(raster.Contains(p), bands.Contains(p)) << p.x << "," << p.y;
            }
        }
    }
    for (const Vector2 corner : polygon) {
        EXPECT_EQ(raster.Contains(corner), bands.Contains(corner)) << corner.x << "," << corner.y;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(raster.Contains({nan, minY}), bands.Contains({nan, minY}));
}

TEST(PolygonRasterTest, AnswersAsTheEdgeTestOverAConcaveCoastAndAKnot) {
    // A ragged pool with a deep bay, at coordinates like the map's.
    std::vector<Vector2> pool;
    for (int i = 0; i < 180; ++i) {
        const float angle = static_cast<float>(i) * 2.0f * 3.14159265f / 180.0f;
        const float radius = 20.0f + 6.0f * std::sin(angle * 7.0f) + (i % 9 == 0 ? 4.0f : 0.0f);
        pool.push_back({-80.0f + radius * std::cos(angle), 25.0f + radius * std::sin(angle)});
    }
    ExpectSameAnswers(pool, 256);
    ExpectSameAnswers(pool, 7);
    // A self-crossing outline: the even-odd holes are kept.
    ExpectSameAnswers({{0, 0}, {40, 30}, {40, 0}, {0, 30}, {20, -10}, {25, 40}}, 64);
}

TEST(PolygonRasterTest, WithoutAnExtentEveryPointGoesToTheEdges) {
    EXPECT_FALSE(PolygonRaster().Contains({0, 0}));
    const std::vector<Vector2> flat{{0, 0}, {1, 0}, {2, 0}};
    const PolygonRaster line(flat);
    EXPECT_FALSE(line.Contains({1, 0}));
}

}  // namespace
}  // namespace galewright::sim
