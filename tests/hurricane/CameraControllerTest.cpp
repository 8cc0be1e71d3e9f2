// The game camera: drag, pinch and wheel, the clamp of its view size, the
// easing toward the storm once the map is let go and the label fade while
// zooming.
#include "hurricane/CameraController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hurricane/StormFixture.h"
#include "platform/input/PointerTracker.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/worldmap/WorldMapKit.h"

namespace galewright::hurricane::testing {
namespace {

using platform::input::PointerFrame;
using platform::ui::Vec2;

class CameraTest : public StormTest {
  protected:
    void SetUp() override {
        Build();
        camera.SetPosition({0.0f, 0.0f});
        camera.SetOrthographicSize(5.0f);
        controller.Init(*storm, map);
        controller.Start();
    }

    static PointerFrame Fingers(std::initializer_list<PointerFrame::Finger> fingers) {
        PointerFrame frame;
        frame.touchSupported = true;
        frame.fingers = fingers;
        return frame;
    }

    // A finger or the left mouse button on the map at a point (pixels, y
    // up) after moving by an offset since the last frame.
    static PointerFrame Holding(bool finger, Vec2 at, Vec2 moved) {
        if (finger) return Fingers({{at.x, at.y, moved.x, moved.y}});
        PointerFrame mouse;
        mouse.mouseX = at.x;
        mouse.mouseY = at.y;
        mouse.leftButtonHeld = true;
        mouse.mouseDeltaX = moved.x;
        mouse.mouseDeltaY = moved.y;
        return mouse;
    }

    platform::ui::OrthographicCamera camera;
    CameraController controller{camera};
    platform::WorldMapKit map;
};

TEST_F(CameraTest, WheelByTwentyTowardZoomOutClampsAtFifteenAndFadesLabelsThatFrameOnly) {
    PointerFrame wheel;
    wheel.wheelScroll = -20.0f;
    controller.Frame(1.0f / 60.0f, wheel);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 15.0f);
    EXPECT_EQ(map.LabelFadeRequests(), 1);

    controller.Frame(1.0f / 60.0f, wheel);  // already at the limit
    controller.Frame(1.0f / 60.0f, PointerFrame{});
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 15.0f);
    EXPECT_EQ(map.LabelFadeRequests(), 1);

    PointerFrame in;
    in.wheelScroll = 30.0f;
    controller.Frame(1.0f / 60.0f, in);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 1.0f);
    EXPECT_EQ(map.LabelFadeRequests(), 2);
}

TEST_F(CameraTest, EasesOntoTheStormByTheFrameFraction) {
    storm->position.Store({60.0f, 0.0f});
    controller.Frame(1.0f / 60.0f, PointerFrame{});
    EXPECT_NEAR(camera.Position().x, 1.0f, 1e-4f);
    controller.Frame(1.0f / 60.0f, PointerFrame{});
    EXPECT_NEAR(camera.Position().x, 1.0f + 59.0f / 60.0f, 1e-4f);
    // A frame of more than a second lands on the storm, never beyond it.
    controller.Frame(3.0f, PointerFrame{});
    EXPECT_FLOAT_EQ(camera.Position().x, 60.0f);
}

// The world under a pointer (window pixels, y up).
Vec2 Under(const platform::ui::OrthographicCamera& camera, Vec2 pointer) {
    return camera.ScreenToWorld({pointer.x, camera.Viewport().y - pointer.y});
}

TEST_F(CameraTest, ADragKeepsTheWorldUnderThePointerAtAnyZoomAndWindow) {
    struct Case {
        const char* what;
        float size;
        Vec2 viewport;
        bool finger;
    };
    const Case cases[] = {
        {"mouse, close", 2.0f, {1280, 720}, false},
        {"mouse, wide, 4:3 window", 12.0f, {1024, 768}, false},
        {"finger, start view", 9.0f, {1280, 720}, true},
    };
    for (const auto& c : cases) {
        camera.SetViewport(c.viewport);
        camera.SetPosition({0.0f, 0.0f});
        camera.SetOrthographicSize(c.size);
        storm->position.Store({80.0f, -40.0f});  // far away: the follow must wait
        // A 300 x 200 px drag over twenty frames, as the pointer reports it.
        Vec2 pointer{400.0f, 300.0f};
        const Vec2 grabbed = Under(camera, pointer);
        for (int frame = 0; frame < 20; ++frame) {
            pointer = pointer + Vec2{15.0f, 10.0f};
            controller.Frame(1.0f / 60.0f, Holding(c.finger, pointer, {15.0f, 10.0f}));
            ASSERT_TRUE(controller.Held()) << c.what;
        }
        const Vec2 under = Under(camera, pointer);
        EXPECT_NEAR(under.x, grabbed.x, 1e-3f * c.size) << c.what;
        EXPECT_NEAR(under.y, grabbed.y, 1e-3f * c.size) << c.what;
        // The finger rests: the map stays put.
        const Vec2 resting = camera.Position();
        controller.Frame(1.0f / 60.0f, Holding(c.finger, pointer, {0.0f, 0.0f}));
        EXPECT_EQ(camera.Position(), resting) << c.what;
        // Let go: the view eases back toward the storm by the frame's fraction.
        controller.Frame(0.25f, PointerFrame{});
        EXPECT_FALSE(controller.Held()) << c.what;
        EXPECT_NEAR(camera.Position().x, resting.x + (80.0f - resting.x) * 0.25f, 1e-3f) << c.what;
    }
}

TEST_F(CameraTest, TheMouseMovingWithoutTheLeftButtonNeitherDragsNorHolds) {
    storm->position.Store({10.0f, 0.0f});
    PointerFrame mouse;
    mouse.mouseX = 500.0f;
    mouse.mouseDeltaX = 400.0f;
    controller.Frame(0.5f, mouse);
    EXPECT_EQ(controller.panDelta, (Vec2{0.0f, 0.0f}));
    EXPECT_FALSE(controller.Held());
    EXPECT_NEAR(camera.Position().x, 5.0f, 1e-5f);  // half way to the storm
}

TEST_F(CameraTest, EveryWheelNotchScalesTheViewByOneRatio) {
    for (const float size : {1.5f, 5.0f, 12.0f}) {
        for (const float notches : {1.0f, -1.0f, 0.5f}) {
            camera.SetOrthographicSize(size);
            PointerFrame wheel;
            wheel.wheelScroll = notches;
            controller.Frame(1.0f / 60.0f, wheel);
            EXPECT_NEAR(camera.OrthographicSize(),
                        size * std::pow(CameraController::kWheelZoomRatio, -notches), 1e-4f)
                << size << " by " << notches;
        }
    }
    // From the widest view to the closest takes fifteen notches.
    camera.SetOrthographicSize(15.0f);
    PointerFrame in;
    in.wheelScroll = 1.0f;
    int notches = 0;
    while (camera.OrthographicSize() > 1.0f && notches < 100) {
        controller.Frame(1.0f / 60.0f, in);
        ++notches;
    }
    EXPECT_EQ(notches, 15);
}

TEST_F(CameraTest, TwoFingersZoomAroundTheirMiddleAndThreeNeitherDragNorPinch) {
    struct Case {
        const char* what;
        PointerFrame input;
        float size;
    };
    // Fingers 100 px apart before and 300 px after spreading: a third of the view.
    const Case cases[] = {
        {"spread", Fingers({{800, 500, -100, 0}, {1100, 500, 100, 0}}), 10.0f / 3.0f},
        {"pinch in", Fingers({{850, 500, 100, 0}, {950, 500, -100, 0}}), 15.0f},
        {"spread while moving", Fingers({{700, 300, -60, -40}, {1000, 300, 140, -40}}),
         10.0f / 3.0f},
        {"three fingers", Fingers({{0, 0, 50, 0}, {300, 0, 50, 0}, {600, 0, 50, 0}}), 10.0f},
    };
    for (const auto& c : cases) {
        camera.SetPosition({0.0f, 0.0f});
        camera.SetOrthographicSize(10.0f);
        storm->position.Store({0.0f, 0.0f});
        Vec2 before{0.0f, 0.0f};
        Vec2 after{0.0f, 0.0f};
        if (c.input.fingers.size() == 2) {
            const auto& a = c.input.fingers[0];
            const auto& b = c.input.fingers[1];
            before = Under(
                camera,
                Vec2{a.x - a.deltaX + b.x - b.deltaX, a.y - a.deltaY + b.y - b.deltaY} * 0.5f);
            after = Vec2{a.x + b.x, a.y + b.y} * 0.5f;
        }
        controller.Frame(0.1f, c.input);
        EXPECT_NEAR(camera.OrthographicSize(), c.size, 1e-4f) << c.what;
        EXPECT_EQ(controller.panDelta, (Vec2{0.0f, 0.0f})) << c.what;
        if (c.input.fingers.size() == 2 && c.size < 15.0f) {
            // The world point that was under the fingers' middle still is.
            const Vec2 under = Under(camera, after);
            EXPECT_NEAR(under.x, before.x, 1e-3f) << c.what;
            EXPECT_NEAR(under.y, before.y, 1e-3f) << c.what;
        }
        EXPECT_EQ(controller.Held(), c.input.fingers.size() == 2) << c.what;
    }
}

// A browser names no touch screen until the first finger lands on it: the
// fingers that come after still drag and pinch the map.
TEST_F(CameraTest, FingersPinchOnADeviceThatReportedNoTouchScreenWhenTheWindowOpened) {
    using namespace platform::input;
    PointerTracker tracker;
    tracker.SetScreenHeight(720.0f);
    tracker.SetTouchSupported(false);
    tracker.OnPointer({PointerPhase::Down, 1, 850.0f, 360.0f, 0, true});
    tracker.OnPointer({PointerPhase::Down, 2, 950.0f, 360.0f, 0, true});
    tracker.EndFrame();
    tracker.OnPointer({PointerPhase::Move, 1, 750.0f, 360.0f, 0, true});
    tracker.OnPointer({PointerPhase::Move, 2, 1050.0f, 360.0f, 0, true});
    camera.SetOrthographicSize(9.0f);
    controller.Frame(0.1f, tracker.Frame());
    EXPECT_NEAR(camera.OrthographicSize(), 3.0f, 1e-4f);
}

TEST_F(CameraTest, ResetReturnsToTheStartPlacement) {
    PointerFrame wheel;
    wheel.wheelScroll = 2.0f;
    storm->position.Store({30.0f, 10.0f});
    controller.Frame(0.5f, wheel);
    controller.Reset();
    EXPECT_EQ(camera.Position(), (Vec2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5.0f);
}

TEST(PointerTrackerTest, CollectsFingerMovesAndWheelPerFrameWithYUp) {
    using namespace platform::input;
    PointerTracker tracker;
    tracker.SetScreenHeight(720.0f);
    tracker.OnPointer({PointerPhase::Down, 4, 100.0f, 700.0f, 0, true});
    tracker.OnPointer({PointerPhase::Move, 4, 110.0f, 690.0f, 0, true});
    tracker.OnPointer({PointerPhase::Move, 4, 130.0f, 680.0f, 0, true});
    tracker.OnWheel({0.0f, 0.0f, -1.0f});
    tracker.OnWheel({0.0f, 0.0f, -2.0f});
    PointerFrame frame = tracker.Frame();
    ASSERT_EQ(frame.fingers.size(), 1u);
    EXPECT_FLOAT_EQ(frame.fingers[0].y, 40.0f);
    EXPECT_FLOAT_EQ(frame.fingers[0].deltaX, 30.0f);
    EXPECT_FLOAT_EQ(frame.fingers[0].deltaY, 20.0f);
    EXPECT_FLOAT_EQ(frame.wheelScroll, -3.0f);

    tracker.EndFrame();
    frame = tracker.Frame();
    EXPECT_FLOAT_EQ(frame.fingers[0].deltaX, 0.0f);
    EXPECT_FLOAT_EQ(frame.wheelScroll, 0.0f);
    tracker.OnPointer({PointerPhase::Up, 4, 130.0f, 680.0f, 0, true});
    EXPECT_TRUE(tracker.Frame().fingers.empty());
}

TEST(PointerTrackerTest, SumsTheMouseMovesItSeesWhileTheLeftButtonIsHeld) {
    using namespace platform::input;
    PointerTracker tracker;
    tracker.SetScreenHeight(720.0f);
    tracker.OnPointer({PointerPhase::Move, kMousePointer, 100.0f, 600.0f, 0, false});
    tracker.OnPointer({PointerPhase::Move, kMousePointer, 900.0f, 100.0f, 0, false});
    EXPECT_FLOAT_EQ(tracker.Frame().mouseDeltaX, 0.0f);  // not held
    // Pressed somewhere else than the last move (a widget kept the moves
    // between): the press itself is no movement.
    tracker.OnPointer({PointerPhase::Down, kMousePointer, 200.0f, 400.0f, 0, false});
    tracker.OnPointer({PointerPhase::Move, kMousePointer, 260.0f, 380.0f, 0, false});
    tracker.OnPointer({PointerPhase::Move, kMousePointer, 300.0f, 350.0f, 0, false});
    PointerFrame frame = tracker.Frame();
    EXPECT_TRUE(frame.leftButtonHeld);
    EXPECT_FLOAT_EQ(frame.mouseDeltaX, 100.0f);
    EXPECT_FLOAT_EQ(frame.mouseDeltaY, 50.0f);  // y up
    tracker.EndFrame();
    tracker.OnPointer({PointerPhase::Up, kMousePointer, 300.0f, 350.0f, 0, false});
    tracker.OnPointer({PointerPhase::Move, kMousePointer, 500.0f, 350.0f, 0, false});
    frame = tracker.Frame();
    EXPECT_FALSE(frame.leftButtonHeld);
    EXPECT_FLOAT_EQ(frame.mouseDeltaX, 0.0f);
}

}  // namespace
}  // namespace galewright::hurricane::testing
