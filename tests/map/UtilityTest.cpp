#include "map/Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "map/BandedPolygon.h"

namespace galewright::map {
namespace {

TEST(UtilityTest, EvenOddTestOfSquareAndConcaveNotchInBothWindings) {
    const std::vector<Position2> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // A "U": the notch between x = 1 and x = 3 reaches down to y = 1.
    const std::vector<Position2> notched = {{0, 0}, {4, 0}, {4, 4}, {3, 4},
                                            {3, 1}, {1, 1}, {1, 4}, {0, 4}};
    struct Case {
        const std::vector<Position2>* polygon;
        Position2 point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {&square, {2, 2}, true},     {&square, {5, 2}, false},    {&square, {-1, 2}, false},
        {&square, {2, 4.5f}, false}, {&notched, {2, 3}, false},  // in the notch
        {&notched, {2, 0.5f}, true}, {&notched, {0.5f, 3}, true}, {&notched, {3.5f, 3}, true},
    };
    for (const auto& c : cases) {
        std::vector<Position2> reversed(c.polygon->rbegin(), c.polygon->rend());
        EXPECT_EQ(Utility::IsPointInPolygon(c.point, *c.polygon), c.inside)
            << c.point.X << ", " << c.point.Y;
        EXPECT_EQ(Utility::IsPointInPolygon(c.point, reversed), c.inside)
            << "reversed " << c.point.X << ", " << c.point.Y;
    }
    // A ray through a vertex level with the point counts it once.
    EXPECT_TRUE(Utility::IsPointInPolygon({2, 1}, std::vector<Position2>{{0, 0}, {4, 1}, {0, 2}}));
}

TEST(BandedPolygonTest, AnswersAsTheFullTestDoesEverywhere) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A forecast's strip (a track that bends, one radius to either side, top
    // side out and bottom side back), a star with many spikes, the notched
    // "U" and a sliver with one level edge.
    std::vector<Position2> strip;
    std::vector<Position2> back;
    for (int i = 0; i <= 15; ++i) {
        const float t = static_cast<float>(i);
        const Position2 c{t * 1.3f, 4.0f * std::sin(t * 0.3f)};
        strip.push_back({c.X - 0.3f, c.Y + 1.0f});
        back.push_back({c.X + 0.3f, c.Y - 1.0f});
    }
    strip.insert(strip.end(), back.rbegin(), back.rend());
    std::vector<Position2> star;
    for (int i = 0; i < 40; ++i) {
        const float a = static_cast<float>(i) * 0.157f;
        const float r = i % 2 == 0 ? 5.0f : 1.0f + unit(random);
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const std::vector<std::vector<Position2>> polygons = {
        strip,
        star,
        {{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 1}, {1, 1}, {1, 4}, {0, 4}},
        {{0, 0}, {3, 0}, {3, 0.001f}},
    };
    int inside = 0;
    // One polygon prepared again for each, in the storage of the one before,
    // as a warning pass prepares each forecast.
    BandedPolygon reused;
    for (const auto& polygon : polygons) {
        const BandedPolygon banded(polygon);
        reused.Prepare(polygon);
        float minX = polygon[0].X, maxX = minX, minY = polygon[0].Y, maxY = minY;
        for (const auto& v : polygon) {
            minX = std::min(minX, v.X);
            maxX = std::max(maxX, v.X);
            minY = std::min(minY, v.Y);
            maxY = std::max(maxY, v.Y);
        }
        std::vector<Position2> points;
        points.reserve(20000 + polygon.size() * 20);
        for (int i = 0; i < 20000; ++i) {
            points.push_back({minX - 1.0f + (maxX - minX + 2.0f) * unit(random),
                              minY - 1.0f + (maxY - minY + 2.0f) * unit(random)});
        }
        // Level with every vertex, where a band's edge lists begin and end.
        for (const auto& v : polygon) {
            for (int k = 0; k < 20; ++k)
                points.push_back({minX + (maxX - minX) * unit(random), v.Y});
        }
        for (const auto& p : points) {
            const bool expected = Utility::IsPointInPolygon(p, polygon);
            ASSERT_EQ(banded.Contains(p), expected) << p.X << ", " << p.Y;
            ASSERT_EQ(reused.Contains(p), expected) << "prepared again: " << p.X << ", " << p.Y;
            inside += expected ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 10000);
    EXPECT_FALSE(BandedPolygon().Contains({0, 0}));
    reused.Prepare({});
    EXPECT_FALSE(reused.Contains({0, 0}));
}

}  // namespace
}  // namespace galewright::map
