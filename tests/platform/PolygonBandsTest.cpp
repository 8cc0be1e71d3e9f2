/*
 * Checks that PolygonBands, which prepares a polygon once for many queries, gives the same answer
 * as the plain IsPointInPolygon test. Five outlines of different shape are each probed with points
 * scattered over and around them, and with points level with their corners, where the two are
 * likeliest to differ.
 */
#include "platform/PolygonBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/Collider.h"

namespace galewright::platform {
namespace {

TEST(PolygonBandsTest, AnswersAsTheFullTestDoesEverywhere) {
    // A fixed seed repeats the same points in each run, so a failure can be reproduced.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A warm pool's outline (a ring with a bay cut into it), a star with many
    // spikes, the notched "U", a sliver with one level edge and a triangle.
    std::vector<Vector2> pool;
    // 45 steps of 0.1396 make 6.282, just short of a full turn, so the ring closes without
    // crossing itself. Corners 11 to 15 drop from a radius of about 30 to about 12, which cuts the
    // bay.
    for (int i = 0; i < 45; ++i) {
        const float a = static_cast<float>(i) * 0.1396f;
        const float r = (i > 10 && i < 16 ? 12.0f : 30.0f) + 3.0f * std::sin(a * 5.0f);
        pool.push_back({-60.0f + r * std::cos(a) * 1.6f, 20.0f + r * std::sin(a) * 0.6f});
    }
    std::vector<Vector2> star;
    for (int i = 0; i < 40; ++i) {
        const float a = static_cast<float>(i) * 0.157f;
        const float r = i % 2 == 0 ? 5.0f : 1.0f + unit(random);
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const std::vector<std::vector<Vector2>> polygons = {
        pool,
        star,
        {{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 1}, {1, 1}, {1, 4}, {0, 4}},
        {{0, 0}, {3, 0}, {3, 0.001f}},
        {{0, 0}, {4, 1}, {0, 2}},
    };
    int inside = 0;
    for (const auto& polygon : polygons) {
        const PolygonBands bands(polygon);
        float minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
        for (const auto& v : polygon) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
        std::vector<Vector2> points;
        points.reserve(20000 + polygon.size() * 21);
        for (int i = 0; i < 20000; ++i) {
            // The box is widened by 1 on each side, so points beyond the outline's extent are
            // tried too.
            points.push_back({minX - 1.0f + (maxX - minX + 2.0f) * unit(random),
                              minY - 1.0f + (maxY - minY + 2.0f) * unit(random)});
        }
        // Level with every corner, where a band's edge lists begin and end,
        // and on the corners themselves.
        for (const auto& v : polygon) {
            points.push_back(v);
            for (int k = 0; k < 20; ++k) {
                points.push_back({minX + (maxX - minX) * unit(random), v.y});
            }
        }
        for (const auto& p : points) {
            // The plain test decides what is right, also for points on an edge or corner, where
            // either answer could be defended.
            const bool expected = IsPointInPolygon(p, polygon);
            ASSERT_EQ(bands.Contains(p), expected) << p.x << ", " << p.y;
            inside += expected ? 1 : 0;
        }
    }
    // Guards against a comparison that agrees because nearly everything lies outside.
    EXPECT_GT(inside, 10000);
    EXPECT_FALSE(PolygonBands().Contains({0, 0}));
    // Comparisons with NaN are false, so a point without a usable x must count as outside, even at
    // a height the "U" covers.
    EXPECT_FALSE(PolygonBands(polygons[2]).Contains({NAN, 2.0f}));
}

}  // namespace
}  // namespace galewright::platform
