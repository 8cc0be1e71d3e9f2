/*
 * Checks how raw pointer events become drags and pinches, and how key state lasts from frame to
 * frame. Each pointer test feeds events to a router with one recording listener, then reads the
 * gestures collected. A press the listener claims yields no drags; of unclaimed pointers, one
 * drags, two pinch and three do neither.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/InputRouter.h"
#include "platform/input/KeyState.h"

namespace galewright::platform::input {
namespace {

// Records the gestures that reach the map, and takes pointers that go down
// in its "button" (x < 100), as the widgets would.
struct Recorder : IInputListener {
    bool OnPointer(const PointerEvent& e) override {
        // Claims only the press. Later moves get false, yet the claim must still keep that pointer
        // from dragging.
        if (e.phase == PointerPhase::Down) return e.x < 100.0f;
        return false;
    }
    bool OnDrag(const DragEvent& e) override {
        drags.push_back(e);
        return true;
    }
    bool OnPinch(const PinchEvent& e) override {
        pinches.push_back(e);
        return true;
    }
    std::vector<DragEvent> drags;
    std::vector<PinchEvent> pinches;
};

PointerEvent Finger(PointerPhase phase, std::int64_t id, float x, float y) {
    return {phase, id, x, y, 0, true};
}

TEST(InputRouterTest, TheMouseOrOneFingerDragsAndAPointerOnAWidgetNever) {
    InputRouter router;
    Recorder map;
    router.Add(map);
    router.OnPointer({PointerPhase::Down, kMousePointer, 200, 200, 0, false});
    router.OnPointer({PointerPhase::Move, kMousePointer, 230, 190, 0, false});
    router.OnPointer({PointerPhase::Up, kMousePointer, 230, 190, 0, false});
    router.OnPointer({PointerPhase::Move, kMousePointer, 300, 300, 0, false});  // released
    router.OnPointer(Finger(PointerPhase::Down, 7, 50, 50));                    // on the widget
    router.OnPointer(Finger(PointerPhase::Move, 7, 400, 50));
    router.OnPointer(Finger(PointerPhase::Up, 7, 400, 50));
    router.OnPointer(Finger(PointerPhase::Down, 8, 300, 300));
    router.OnPointer(Finger(PointerPhase::Move, 8, 290, 320));
    // Fatal, because the lines below index the list.
    ASSERT_EQ(map.drags.size(), 2u);
    EXPECT_FLOAT_EQ(map.drags[0].dx, 30.0f);
    EXPECT_FLOAT_EQ(map.drags[0].dy, -10.0f);
    EXPECT_FLOAT_EQ(map.drags[1].dx, -10.0f);
    EXPECT_FLOAT_EQ(map.drags[1].dy, 20.0f);
}

TEST(InputRouterTest, TwoFingersPinchAndThreeNeitherPinchNorDrag) {
    InputRouter router;
    Recorder map;
    router.Add(map);
    router.OnPointer(Finger(PointerPhase::Down, 1, 200, 300));
    router.OnPointer(Finger(PointerPhase::Down, 2, 300, 300));
    router.OnPointer(Finger(PointerPhase::Move, 2, 400, 300));  // 100 apart → 200 apart
    ASSERT_EQ(map.pinches.size(), 1u);
    EXPECT_FLOAT_EQ(map.pinches[0].scale, 2.0f);
    // The midpoint of the fingers, (200 + 400) / 2.
    EXPECT_FLOAT_EQ(map.pinches[0].x, 300.0f);
    EXPECT_TRUE(map.drags.empty());

    router.OnPointer(Finger(PointerPhase::Down, 3, 500, 500));
    router.OnPointer(Finger(PointerPhase::Move, 3, 600, 500));
    // Gives no gesture with three fingers down, but the new position must be remembered: finger 1
    // is at 100 from here on.
    router.OnPointer(Finger(PointerPhase::Move, 1, 100, 300));
    EXPECT_EQ(map.pinches.size(), 1u);
    EXPECT_TRUE(map.drags.empty());

    // Lifting one of three leaves a fresh pinch, measured from where the
    // fingers are now rather than from before.
    router.OnPointer(Finger(PointerPhase::Up, 3, 600, 500));
    router.OnPointer(Finger(PointerPhase::Move, 2, 300, 300));  // 300 apart → 200 apart
    ASSERT_EQ(map.pinches.size(), 2u);
    // The fingers were at 100 and 400 when the third lifted, and are now at 100 and 300. Measured
    // from the last pinch, which ended 200 apart, the scale would wrongly be 1.
    EXPECT_FLOAT_EQ(map.pinches[1].scale, 200.0f / 300.0f);
}

TEST(InputRouterTest, KeysAreHeldUntilReleasedAndPressedForOneFrame) {
    KeyState keys;
    keys.OnKey({Key::Left, true, false});
    keys.OnKey({Key::Left, true, true});  // repeat: not a new press
    EXPECT_TRUE(keys.Held(Key::Left));
    EXPECT_TRUE(keys.PressedThisFrame(Key::Left));
    // Ends the press but not the hold; only a release event ends that.
    keys.EndFrame();
    EXPECT_FALSE(keys.PressedThisFrame(Key::Left));
    EXPECT_TRUE(keys.Held(Key::Left));
    keys.OnKey({Key::Left, false, false});
    EXPECT_FALSE(keys.Held(Key::Left));
}

}  // namespace
}  // namespace galewright::platform::input
