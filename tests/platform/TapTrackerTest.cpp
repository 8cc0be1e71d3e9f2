#include <gtest/gtest.h>

#include "platform/input/InputRouter.h"
#include "platform/input/TapTracker.h"

namespace galewright::platform::input {
namespace {

// Takes pointers that go down in its "button" (x < 100), as the widgets would.
struct Widgets : IInputListener {
    bool OnPointer(const PointerEvent& e) override {
        return e.phase == PointerPhase::Down && e.x < 100.0f;
    }
};

PointerEvent Mouse(PointerPhase phase, float x, float y, int button = 0) {
    return {phase, kMousePointer, x, y, button, false};
}

PointerEvent Finger(PointerPhase phase, std::int64_t id, float x, float y) {
    return {phase, id, x, y, 0, true};
}

class TapTrackerTest : public ::testing::Test {
  protected:
    TapTrackerTest() {
        router.Add(widgets);
        router.Add(taps);
    }
    InputRouter router;
    Widgets widgets;
    TapTracker taps;
};

TEST_F(TapTrackerTest, APressThatComesUpWhereItWentDownIsATap) {
    router.OnPointer(Mouse(PointerPhase::Down, 300, 200));
    router.OnPointer(Mouse(PointerPhase::Move, 304, 203));  // a hand is never still
    router.OnPointer(Mouse(PointerPhase::Up, 304, 203));
    router.OnPointer(Finger(PointerPhase::Down, 4, 500, 400));
    router.OnPointer(Finger(PointerPhase::Up, 4, 501, 400));
    ASSERT_EQ(taps.Taps().size(), 2u);
    EXPECT_FLOAT_EQ(taps.Taps()[0].x, 304.0f);
    EXPECT_FLOAT_EQ(taps.Taps()[0].y, 203.0f);
    EXPECT_FLOAT_EQ(taps.Taps()[1].x, 501.0f);
    taps.EndFrame();
    EXPECT_TRUE(taps.Taps().empty());
}

TEST_F(TapTrackerTest, ADragAPinchAWidgetOrAnotherButtonIsNoTap) {
    // A drag that comes back to where it began still dragged the map.
    router.OnPointer(Mouse(PointerPhase::Down, 300, 200));
    router.OnPointer(Mouse(PointerPhase::Move, 340, 200));
    router.OnPointer(Mouse(PointerPhase::Move, 300, 200));
    router.OnPointer(Mouse(PointerPhase::Up, 300, 200));
    // A press on a widget stays with the widget.
    router.OnPointer(Mouse(PointerPhase::Down, 50, 50));
    router.OnPointer(Mouse(PointerPhase::Up, 50, 50));
    // Two fingers pinch, however still they are.
    router.OnPointer(Finger(PointerPhase::Down, 1, 300, 300));
    router.OnPointer(Finger(PointerPhase::Down, 2, 400, 300));
    router.OnPointer(Finger(PointerPhase::Up, 2, 400, 300));
    router.OnPointer(Finger(PointerPhase::Up, 1, 300, 300));
    // The right button is not the one that picks.
    router.OnPointer(Mouse(PointerPhase::Down, 300, 200, 1));
    router.OnPointer(Mouse(PointerPhase::Up, 300, 200, 1));
    EXPECT_TRUE(taps.Taps().empty());
}

}  // namespace
}  // namespace galewright::platform::input
