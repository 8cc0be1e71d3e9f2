// The game camera: drag, pinch and wheel, the clamp of its view size, the
// easing toward the storm and the label fade while zooming.
#include "hurricane/CameraController.h"

#include <gtest/gtest.h>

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

TEST_F(CameraTest, OneFingerDragsTheMapWithTheFinger) {
    storm->position.Store({0.0f, 0.0f});
    // At size 15 the zoom factor is 1: 400 px x 0.0025 = 1 unit per second.
    camera.SetOrthographicSize(15.0f);
    controller.Frame(0.5f, Fingers({{100.0f, 100.0f, 400.0f, -200.0f}}));
    EXPECT_FLOAT_EQ(controller.panDelta.x, 1.0f);
    EXPECT_FLOAT_EQ(controller.panDelta.y, -0.5f);
    // Moved by -panDelta x dt, then half way back toward the storm.
    EXPECT_NEAR(camera.Position().x, -0.25f, 1e-5f);
    EXPECT_NEAR(camera.Position().y, 0.125f, 1e-5f);
}

TEST_F(CameraTest, MouseDragsOnlyWhileTheLeftButtonIsHeld) {
    camera.SetOrthographicSize(15.0f);
    PointerFrame mouse;
    mouse.mouseX = 100.0f;
    controller.Frame(0.0f, mouse);  // not held: only remembers the position
    EXPECT_FLOAT_EQ(controller.panDelta.x, 0.0f);
    EXPECT_FLOAT_EQ(controller.lastMousePos.x, 100.0f);
    mouse.mouseX = 500.0f;
    mouse.leftButtonHeld = true;
    controller.Frame(0.0f, mouse);
    EXPECT_FLOAT_EQ(controller.panDelta.x, 1.0f);
}

TEST_F(CameraTest, TwoFingersPinchAndThreeNeitherDragNorPinch) {
    struct Case {
        const char* what;
        PointerFrame input;
        float size;
        float panX;
    };
    // Fingers 100 px apart before, 300 px after spreading: (100 - 300) x 0.25 x 0.1 = -5.
    const Case cases[] = {
        {"spread", Fingers({{0, 0, -100, 0}, {300, 0, 100, 0}}), 5.0f, 0.0f},
        {"pinch in", Fingers({{100, 0, 100, 0}, {200, 0, -100, 0}}), 15.0f, 0.0f},
        {"three fingers", Fingers({{0, 0, 50, 0}, {300, 0, 50, 0}, {600, 0, 50, 0}}), 10.0f, 0.0f},
    };
    for (const auto& c : cases) {
        camera.SetOrthographicSize(10.0f);
        controller.Frame(0.1f, c.input);
        EXPECT_FLOAT_EQ(camera.OrthographicSize(), c.size) << c.what;
        EXPECT_FLOAT_EQ(controller.panDelta.x, c.panX) << c.what;
    }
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

}  // namespace
}  // namespace galewright::hurricane::testing
