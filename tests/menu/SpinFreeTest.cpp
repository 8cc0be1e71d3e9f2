// The main page's spinner: its ramp and the sense of its turn.
#include <gtest/gtest.h>

#include "menu/SpinFree.h"
#include "platform/ui/Widget.h"

namespace galewright::menu {
namespace {

struct SpinCase {
    const char* name;
    bool spin;
    bool clockwise;
    bool spinParent;
    // Degrees after one second of 30 frames from a standing start.
    float childTurn;
    float parentTurn;
};

class SpinFreeTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinFreeTest, TheTurnEasesInAndGoesTheChosenWay) {
    const SpinCase& c = GetParam();
    platform::ui::Widget parent;
    auto& child = parent.Emplace<platform::ui::Widget>("Storm");
    SpinFree spinner(child);
    spinner.spin = c.spin;
    spinner.clockwise = c.clockwise;
    spinner.spinParent = c.spinParent;
    spinner.direction = 0.0f;
    for (int i = 0; i < 30; ++i) spinner.Update(1.0f / 30.0f);
    // The ramp (time scale 2) takes one second to reach full speed, so the
    // first second turns about half of the full ten degrees.
    EXPECT_GE(spinner.direction, 1.0f);
    EXPECT_LT(spinner.direction, 1.0f + 1.0f / 30.0f + 1e-4f);
    EXPECT_NEAR(child.Transform().rotation, c.childTurn, 0.2f);
    EXPECT_NEAR(parent.Transform().rotation, c.parentTurn, 0.2f);
    // At full speed: ten degrees a second.
    const float before = (c.spinParent ? parent : child).Transform().rotation;
    for (int i = 0; i < 30; ++i) spinner.Update(1.0f / 30.0f);
    const float after = (c.spinParent ? parent : child).Transform().rotation;
    EXPECT_NEAR(std::abs(after - before), c.spin ? 10.0f : 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpinFreeTest,
    ::testing::Values(SpinCase{"Still", false, true, false, 0.0f, 0.0f},
                      SpinCase{"Clockwise", true, true, false, -5.17f, 0.0f},
                      SpinCase{"Anticlockwise", true, false, false, 5.17f, 0.0f},
                      SpinCase{"TheParent", true, false, true, 0.0f, 5.17f}),
    [](const ::testing::TestParamInfo<SpinCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace galewright::menu
