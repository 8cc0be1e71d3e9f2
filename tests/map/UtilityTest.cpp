#include "map/Utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

}  // namespace
}  // namespace galewright::map
