/*
 * Drives the widget tree with hand-made pointer events and checks which widget is hit, when a
 * press becomes a click, and what a pointer on the interface keeps from the map behind it. The
 * fixture's tests lay widgets out in canvas units and send events in window pixels, so conversion,
 * hit testing and callbacks are tested together. The last two tests build their own root: one
 * places it ahead of a map listener in an InputRouter, the other puts a button inside a scroll
 * view. Press state carries over from event to event, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include "platform/Subscription.h"
#include "platform/input/InputRouter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiRoot.h"

namespace galewright::platform::ui {
namespace {

using input::PointerEvent;
using input::PointerPhase;

// A window at twice the reference size, so every test also checks that
// pointers are converted from pixels to canvas units.
class HitTestTest : public ::testing::Test {
  protected:
    HitTestTest() { root.SetScreenSize({2560, 1440}); }

    // Anchors and pivot all sit at the parent's lower-left corner, so the rectangle is relative to
    // the parent. A child at (0, 0) of a button at (150, 150) starts at canvas (150, 150).
    template <typename T>
    T& Place(Widget& parent, const char* name, Rect canvas) {
        auto& w = parent.Emplace<T>(name);
        auto& t = w.Transform();
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.anchoredPosition = {canvas.x, canvas.y};
        t.sizeDelta = {canvas.width, canvas.height};
        return w;
    }
    // The window pixel of a canvas point.
    Vec2 Pixel(Vec2 canvas) const { return root.CanvasToScreen(canvas); }
    // Returns the root's answer, true when a widget took the pointer. A different pointer id is a
    // different finger, so it does not disturb a press that id 1 still holds.
    bool Send(PointerPhase phase, Vec2 canvas, std::int64_t pointer = 1) {
        const Vec2 p = Pixel(canvas);
        return root.OnPointer(PointerEvent{phase, pointer, p.x, p.y, 0, true});
    }
    void Tap(Vec2 canvas) {
        Send(PointerPhase::Down, canvas);
        Send(PointerPhase::Up, canvas);
    }

    UiRoot root;
    // Declared after the root, so it is destroyed first and the subscriptions end while the
    // widgets still exist.
    SubscriptionSet subscriptions;
};

TEST_F(HitTestTest, TheTopmostInteractableWidgetUnderThePointerGetsTheClick) {
    auto& panel = Place<Image>(root.Screen(), "Panel", {100, 100, 400, 300});
    auto& below = Place<Button>(root.Screen(), "Below", {150, 150, 100, 100});
    // Fills its button, 150 to 250 on both axes, and as a child lies above it. If a plain widget
    // took hits, the button could not be pressed.
    auto& label = Place<Widget>(below, "Caption", {0, 0, 100, 100});
    auto& over = Place<Button>(root.Screen(), "Over", {200, 200, 100, 100});
    auto& dialog = Place<Button>(root.Dialogs(), "Dialog", {280, 280, 60, 60});
    int belowClicks = 0, overClicks = 0, dialogClicks = 0;
    // The callbacks hold references to locals of the test body, so no event may be sent once the
    // body has ended.
    subscriptions.Add(below.Clicked().Add([&] { ++belowClicks; }));
    subscriptions.Add(over.Clicked().Add([&] { ++overClicks; }));
    subscriptions.Add(dialog.Clicked().Add([&] { ++dialogClicks; }));

    EXPECT_EQ(root.HitTest(Pixel({160, 160})), &below);  // the label lets it through
    // The panel spans 100 to 500 across and 100 to 400 up. (120, 120) is on it but short of the
    // buttons, which start at 150; (600, 600) is past it.
    EXPECT_EQ(root.HitTest(Pixel({120, 120})), &panel);
    EXPECT_EQ(root.HitTest(Pixel({600, 600})), nullptr);
    (void)label;

    Tap({160, 160});  // only the lower button here
    // 220 lies both in Below's 150 to 250 and in Over's 200 to 300.
    Tap({220, 220});  // both buttons: the later sibling is on top
    Tap({300, 300});  // the dialog layer is over the screen
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(dialogClicks, 1);

    // A panel swallows the pointer even with nothing on it to press, so the
    // map under it does not move.
    EXPECT_TRUE(Send(PointerPhase::Down, {120, 120}));
    // Uses a second id because pointer 1 is still down on the panel.
    EXPECT_FALSE(Send(PointerPhase::Down, {900, 600}, 2));
}

TEST_F(HitTestTest, AClickIsAReleaseInsideTheButtonThatWasPressed) {
    auto& button = Place<Button>(root.Screen(), "Button", {100, 100, 100, 100});
    int clicks = 0, downs = 0, ups = 0;
    subscriptions.Add(button.Clicked().Add([&] { ++clicks; }));
    subscriptions.Add(button.PressedDown().Add([&] { ++downs; }));
    subscriptions.Add(button.Released().Add([&] { ++ups; }));

    Send(PointerPhase::Down, {150, 150});
    EXPECT_TRUE(button.Pressed());
    Send(PointerPhase::Move, {400, 400});
    // The button hears of this release although the pointer is far outside it, because it holds
    // the pointer from the press on.
    Send(PointerPhase::Up, {400, 400});  // slid off: no click, but released
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ups, 1);

    Send(PointerPhase::Down, {400, 400});  // pressed elsewhere, released on it
    Send(PointerPhase::Up, {150, 150});
    EXPECT_EQ(clicks, 0);

    // Each switch is tested alone: interactable is back on before active goes off.
    button.SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    button.SetInteractable(true);
    button.SetActive(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
    button.SetActive(true);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    // The two are the first press and the last tap. The press at (400, 400) and the taps on the
    // disabled and inactive button add none.
    EXPECT_EQ(downs, 2);
}

TEST_F(HitTestTest, SmallButtonsAnswerOverAFingerSizedArea) {
    // The centre is at 110, and a 44-unit target reaches 22 to each side, from 88 to 132. A tap at
    // 89 therefore counts, 11 units outside the drawn edge, and one at 87 does not.
    auto& small = Place<Button>(root.Screen(), "Small", {100, 100, 20, 20});
    int clicks = 0;
    subscriptions.Add(small.Clicked().Add([&] { ++clicks; }));
    Tap({100 + 10 - 21, 110});  // 21 units left of its centre: inside 44
    Tap({100 + 10 - 23, 110});  // 23 units: outside
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTestTest, ADestroyedOrClippedWidgetIsNotHitAndAHeldOneMayDestroyItsPanel) {
    auto& panel = Place<Widget>(root.Screen(), "Panel", {0, 0, 400, 400});
    auto& close = Place<Button>(panel, "Close", {10, 10, 50, 50});
    // Runs inside the root's handling of the release and destroys the parent of the very button
    // that is calling, so both widgets must outlast that call.
    subscriptions.Add(close.Clicked().Add([&] { panel.Destroy(); }));
    Tap({30, 30});
    EXPECT_EQ(root.HitTest(Pixel({30, 30})), nullptr);
    // The panel must stop being hit before this update, and be out of the tree after it. Neither
    // panel nor close may be used from here on.
    root.Update();
    EXPECT_EQ(root.Screen().FindByName("Panel"), nullptr);

    auto& view = Place<ScrollView>(root.Screen(), "View", {500, 100, 100, 100});
    // The view starts at canvas y 100, so the content runs from -200 to 200 and a row at 220
    // within it starts at 20.
    auto& content = Place<Widget>(view, "Content", {0, -300, 100, 400});
    auto& hidden = Place<Button>(content, "Row", {0, 220, 100, 30});  // canvas y 20..50
    EXPECT_EQ(root.HitTest(Pixel({550, 30})), nullptr);               // below the view: clipped
    EXPECT_EQ(root.HitTest(Pixel({550, 150})), &view);
    (void)hidden;
}

TEST_F(HitTestTest, SlidersFollowTheDragAndTogglesInAGroupKeepOneOn) {
    auto& slider = Place<Slider>(root.Screen(), "Volume", {100, 100, 200, 20});
    float heard = -1.0f;
    subscriptions.Add(slider.ValueChanged().Add([&](float v) { heard = v; }));
    Send(PointerPhase::Down, {150, 110});
    Send(PointerPhase::Move, {250, 500});  // far off the track: still follows along it
    Send(PointerPhase::Up, {250, 500});
    // The knob's centre (a 20-unit knob inside the ends) sits under the finger.
    const float expected = (250.0f - 100.0f - 10.0f) / (200.0f - 20.0f);
    // 140 / 180 is about 0.778. The knob's centre travels only from 110 to 290, not the whole
    // 200-unit track.
    EXPECT_FLOAT_EQ(slider.Value(), expected);
    EXPECT_FLOAT_EQ(heard, expected);
    // Within half a knob of an end is the end.
    Send(PointerPhase::Down, {295, 110});
    Send(PointerPhase::Up, {295, 110});
    // 295 is past 290 and would give 185 / 180, so the value is held at 1. Below, 104 would give
    // -6 / 180 and is held at 0.
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    Send(PointerPhase::Down, {104, 110});
    Send(PointerPhase::Up, {104, 110});
    EXPECT_FLOAT_EQ(slider.Value(), 0.0f);

    auto& group = root.Screen().Emplace<ToggleGroup>("Group");
    auto& a = Place<Toggle>(root.Screen(), "A", {100, 300, 50, 50});
    auto& b = Place<Toggle>(root.Screen(), "B", {200, 300, 50, 50});
    // A is switched on before it joins, so the group starts with one toggle on and the tap on B
    // has something to turn off.
    a.SetIsOn(true);
    a.SetGroup(&group);
    b.SetGroup(&group);
    Tap({225, 325});
    EXPECT_FALSE(a.IsOn());
    EXPECT_TRUE(b.IsOn());
    Tap({225, 325});  // the one that is on stays on
    EXPECT_TRUE(b.IsOn());
    EXPECT_EQ(group.ActiveToggle(), &b);
    group.allowSwitchOff = true;
    Tap({225, 325});
    EXPECT_EQ(group.ActiveToggle(), nullptr);
}

}  // namespace
}  // namespace galewright::platform::ui

namespace galewright::platform::ui {
namespace {

// The map behind the widgets: records the drags that reach it.
struct MapStandIn : input::IInputListener {
    bool OnDrag(const input::DragEvent& e) override {
        dragged += e.dx;
        return true;
    }
    float dragged = 0.0f;
};

TEST(WidgetsBeforeTheMapTest, AFingerOnAButtonNeverDragsTheMapAndOneBesideItDoes) {
    UiRoot root;
    auto& button = root.Screen().Emplace<Button>("TurnLeft");
    // Puts the button at 0 to 100 on both axes, so a finger 40 px above the bottom, with x below
    // 100, is on it.
    button.Transform().anchorMin = button.Transform().anchorMax = button.Transform().pivot = {0, 0};
    button.Transform().sizeDelta = {100, 100};
    int clicks = 0;
    const Subscription clicked = button.Clicked().Add([&] { ++clicks; });
    MapStandIn map;
    input::InputRouter router;
    router.Add(root);
    router.Add(map);

    using input::PointerPhase;
    const auto finger = [&](PointerPhase phase, std::int64_t id, float x) {
        router.OnPointer({phase, id, x, 680.0f, 0, true});  // 40 px above the bottom
    };
    finger(PointerPhase::Down, 1, 50);
    finger(PointerPhase::Move, 1, 300);  // slides off the button, onto the map
    // Returns to 60, not 50, so leaked drags could not cancel out: +250 and -240 would leave 10.
    finger(PointerPhase::Move, 1, 60);
    finger(PointerPhase::Up, 1, 60);
    EXPECT_EQ(map.dragged, 0.0f);
    EXPECT_EQ(clicks, 1);

    finger(PointerPhase::Down, 2, 400);
    finger(PointerPhase::Move, 2, 450);
    finger(PointerPhase::Up, 2, 450);
    EXPECT_FLOAT_EQ(map.dragged, 50.0f);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace galewright::platform::ui

namespace galewright::platform::ui {
namespace {

TEST(ScrollingButtonsTest, AFingerThatMovesOnAButtonInAListScrollsItInsteadOfClicking) {
    UiRoot root;
    auto& view = root.Screen().Emplace<ScrollView>("Quests");
    view.Transform().sizeDelta = {200, 100};  // canvas 540..740 × 310..410
    auto& content = view.Emplace<Widget>("Content");
    // Hangs the content from the view's top, from 410 down to 10. It is 300 units taller than the
    // view, which leaves room to scroll.
    content.Transform().anchorMin = content.Transform().anchorMax = {0, 1};
    content.Transform().pivot = {0, 1};
    content.Transform().sizeDelta = {200, 400};
    auto& row = content.Emplace<Button>("Row");
    row.Transform().anchorMin = row.Transform().anchorMax = {0.5f, 1};
    row.Transform().pivot = {0.5f, 1};
    row.Transform().sizeDelta = {200, 60};
    int clicks = 0;
    const Subscription clicked = row.Clicked().Add([&] { ++clicks; });
    root.Update();

    using input::PointerPhase;
    const auto finger = [&](PointerPhase phase, float canvasY) {
        const Vec2 p = root.CanvasToScreen(Vec2{640, canvasY});
        root.OnPointer({phase, 1, p.x, p.y, 0, true});
    };
    finger(PointerPhase::Down, 380);
    finger(PointerPhase::Move, 385);  // a tremble: still a press
    finger(PointerPhase::Up, 385);
    EXPECT_EQ(clicks, 1);

    // Read after the first tap, so the scroll is measured from wherever that left the content.
    const float top = content.CanvasRect().Max().y;
    finger(PointerPhase::Down, 380);
    finger(PointerPhase::Move, 440);
    finger(PointerPhase::Up, 380 + 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(row.Pressed());
    // The content follows by the full 60 units; the distance covered before the move counted as a
    // scroll is not lost.
    EXPECT_FLOAT_EQ(content.CanvasRect().Max().y, top + 60.0f);
}

}  // namespace
}  // namespace galewright::platform::ui
