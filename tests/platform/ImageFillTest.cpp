#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/Image.h"

namespace galewright::platform::ui {
namespace {

// The bounding box of the visible part, in the image's local rectangle.
Rect Bounds(const std::vector<FillVertex>& shape) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& v : shape) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(ImageFillTest, LinearFillsShowTheRightPartOfThePicture) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        Rect visible;  // local rect of a 100×40 image centred on its pivot
        float uLeft;   // texture coordinate at the visible part's left edge
    };
    const Case cases[] = {
        {FillMethod::None, FillOrigin::Left, 0.3f, {-50, -20, 100, 40}, 0.0f},
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {-50, -20, 25, 40}, 0.0f},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {25, -20, 25, 40}, 0.75f},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {-50, -20, 100, 20}, 0.0f},
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, {-50, 0, 100, 20}, 0.0f},
        {FillMethod::Horizontal, FillOrigin::Left, 7.0f, {-50, -20, 100, 40}, 0.0f},  // saturates
    };
    for (const auto& c : cases) {
        Image image;
        image.Transform().sizeDelta = {100, 40};
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.SetFillAmount(c.amount);
        const auto shape = image.FillShape();
        ASSERT_EQ(shape.size(), 4u);
        EXPECT_EQ(Bounds(shape), c.visible);
        EXPECT_FLOAT_EQ(shape[0].uv.x, c.uLeft);
    }
}

TEST(ImageFillTest, AnEmptyImageDrawsNothingAndTheFillAmountSaturates) {
    Image image;
    image.fillMethod = FillMethod::Radial;
    image.SetFillAmount(-1.0f);
    EXPECT_EQ(image.FillAmount(), 0.0f);
    EXPECT_TRUE(image.FillShape().empty());
    image.SetFillAmount(2.0f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
}

TEST(ImageFillTest, ARadialFillSweepsClockwiseFromTheTopAndBendsAtCorners) {
    Image image;
    image.Transform().sizeDelta = {100, 100};
    image.fillMethod = FillMethod::Radial;
    image.SetFillAmount(0.25f);
    const auto fan = image.FillShape();
    // Centre, the top middle, the top-right corner, the right middle.
    ASSERT_EQ(fan.size(), 4u);
    const Vec2 expected[] = {{0, 0}, {0, 50}, {50, 50}, {50, 0}};
    for (std::size_t i = 0; i < fan.size(); ++i) {
        EXPECT_NEAR(fan[i].position.x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(fan[i].position.y, expected[i].y, 1e-3) << i;
    }
    // The picture's top is v = 0.
    EXPECT_NEAR(fan[1].uv.y, 0.0f, 1e-6);

    image.clockwise = false;
    EXPECT_NEAR(image.FillShape()[2].position.x, -50.0f, 1e-3);

    image.SetFillAmount(1.0f);
    image.clockwise = true;
    // A full sweep passes all four corners and closes at the top.
    EXPECT_EQ(image.FillShape().size(), 1u + 1u + 4u + 1u);
}

}  // namespace
}  // namespace galewright::platform::ui
