// The focus that the keyboard and a game controller move over the controls:
// its reading order, the arrow keys' neighbours, what Enter does on each kind
// of control, panels that take it, and the pointer that hides it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Subscription.h"
#include "platform/input/InputRouter.h"
#include "platform/input/KeyState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRoot.h"

namespace galewright::platform::ui {
namespace {

using input::Key;
using input::KeyEvent;
using input::PadButton;
using input::PadEvent;
using Move = FocusNavigator::Move;

// A window at twice the reference size, as the hit tests use, so that the
// navigator's probes go through the pixel conversion too.
class FocusNavigatorTest : public ::testing::Test {
  protected:
    FocusNavigatorTest() {
        root.SetScreenSize({2560, 1440});
        input.Add(root);
        input.Add(keys);
    }

    template <typename T>
    T& Place(Widget& parent, const char* name, Rect canvas) {
        auto& w = parent.Emplace<T>(name);
        auto& t = w.Transform();
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.anchoredPosition = {canvas.x, canvas.y};
        t.sizeDelta = {canvas.width, canvas.height};
        return w;
    }
    // A page of five buttons: two rows of two (the right one of the top row a
    // little lower, as hand-placed layouts are) and one wide button under them.
    void BuildPage() {
        topLeft = &Place<Button>(root.Screen(), "TopLeft", {100, 500, 200, 80});
        // Added before its row's left one: the order comes from the layout.
        topRight = &Place<Button>(root.Screen(), "TopRight", {400, 490, 200, 80});
        midRight = &Place<Button>(root.Screen(), "MidRight", {400, 350, 200, 80});
        midLeft = &Place<Button>(root.Screen(), "MidLeft", {100, 350, 200, 80});
        bottom = &Place<Button>(root.Screen(), "Bottom", {100, 150, 500, 80});
        for (Button* b : {topLeft, topRight, midLeft, midRight, bottom}) {
            subscriptions.Add(b->Clicked().Add([this, b] { clicked.push_back(b->Name()); }));
        }
        root.Update();
    }
    bool Press(Key key, bool shift = false) {
        const bool used = input.OnKey(KeyEvent{key, true, false, shift});
        input.OnKey(KeyEvent{key, false, false, shift});
        root.Update();
        return used;
    }
    bool Pad(PadButton button) {
        const bool used = input.OnPad(PadEvent{1, button, true});
        input.OnPad(PadEvent{1, button, false});
        root.Update();
        return used;
    }
    [[nodiscard]] std::string FocusName() const {
        const Widget* focused = root.Navigator().Focused();
        return focused ? focused->Name() : "";
    }
    void Click(Vec2 canvas) {
        const Vec2 p = root.CanvasToScreen(canvas);
        root.OnPointer({input::PointerPhase::Down, input::kMousePointer, p.x, p.y, 0, false});
        root.OnPointer({input::PointerPhase::Up, input::kMousePointer, p.x, p.y, 0, false});
        root.Update();
    }

    UiRoot root;
    input::KeyState keys;
    input::InputRouter input;
    SubscriptionSet subscriptions;
    Button* topLeft = nullptr;
    Button* topRight = nullptr;
    Button* midLeft = nullptr;
    Button* midRight = nullptr;
    Button* bottom = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(FocusNavigatorTest, TabWalksTheControlsTopToBottomAndLeftToRightAndWraps) {
    BuildPage();
    std::vector<std::string> names;
    for (Widget* w : root.Navigator().Controls()) names.push_back(w->Name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"TopLeft", "TopRight", "MidLeft", "MidRight", "Bottom"}));

    // No ring until a key asks for it; the first key shows it on the first control.
    EXPECT_EQ(root.Navigator().Focused(), nullptr);
    EXPECT_TRUE(Press(Key::Tab));
    EXPECT_EQ(FocusName(), "TopLeft");
    std::vector<std::string> walked;
    for (int i = 0; i < 5; ++i) {
        Press(Key::Tab);
        walked.push_back(FocusName());
    }
    EXPECT_EQ(walked,
              (std::vector<std::string>{"TopRight", "MidLeft", "MidRight", "Bottom", "TopLeft"}));
    Press(Key::Tab, true);
    EXPECT_EQ(FocusName(), "Bottom");
    EXPECT_TRUE(clicked.empty());
}

TEST_F(FocusNavigatorTest, ArrowKeysAndTheDPadGoToTheNeighbourThatWay) {
    BuildPage();
    Press(Key::Down);
    ASSERT_EQ(FocusName(), "TopLeft");
    struct Step {
        Key key;
        const char* after;
    };
    const Step steps[] = {{Key::Right, "TopRight"}, {Key::Down, "MidRight"},
                          {Key::Down, "Bottom"},    {Key::Up, "MidLeft"},
                          {Key::Right, "MidRight"}, {Key::Left, "MidLeft"},
                          {Key::Up, "TopLeft"},     {Key::Up, "TopLeft"}};
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_EQ(FocusName(), step.after);
    }
    const std::pair<PadButton, const char*> pad[] = {{PadButton::DPadRight, "TopRight"},
                                                     {PadButton::DPadDown, "MidRight"},
                                                     {PadButton::DPadLeft, "MidLeft"},
                                                     {PadButton::DPadUp, "TopLeft"}};
    for (const auto& [button, after] : pad) {
        EXPECT_TRUE(Pad(button));
        EXPECT_EQ(FocusName(), after);
    }
}

TEST_F(FocusNavigatorTest, EnterSpaceAndTheAButtonClickTheFocusedControlOnceEach) {
    BuildPage();
    // The first Enter only shows where the focus is: nothing is clicked unseen.
    EXPECT_TRUE(Press(Key::Enter));
    EXPECT_TRUE(clicked.empty());
    Press(Key::Enter);
    Press(Key::Tab);
    Press(Key::Space);
    Press(Key::Tab);
    EXPECT_TRUE(Pad(PadButton::A));
    // A key held down repeats, but clicks once.
    input.OnKey(KeyEvent{Key::Enter, true, false});
    input.OnKey(KeyEvent{Key::Enter, true, true});
    input.OnKey(KeyEvent{Key::Enter, false, false});
    EXPECT_EQ(clicked, (std::vector<std::string>{"TopLeft", "TopRight", "MidLeft", "MidLeft"}));
}

TEST_F(FocusNavigatorTest, TogglesFlipSlidersStepAndTextFieldsTakeTheTyping) {
    auto& toggle = Place<Toggle>(root.Screen(), "Toggle", {100, 500, 60, 60});
    auto& slider = Place<Slider>(root.Screen(), "Slider", {100, 350, 400, 40});
    auto& field = Place<TextField>(root.Screen(), "Name", {100, 200, 400, 60});
    slider.SetRange(0.0f, 1.0f);
    slider.SetValueWithoutNotify(0.5f);
    root.Update();

    Press(Key::Tab);
    ASSERT_EQ(FocusName(), "Toggle");
    Press(Key::Enter);
    EXPECT_TRUE(toggle.IsOn());
    Press(Key::Down);
    ASSERT_EQ(FocusName(), "Slider");
    // Along the slider the arrows change its value; across it they move on.
    Press(Key::Right);
    Press(Key::Right);
    Press(Key::Left);
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f + 1.0f / FocusNavigator::kSliderSteps);
    Press(Key::Down);
    ASSERT_EQ(FocusName(), "Name");
    EXPECT_EQ(root.FocusedField(), &field);
    input.OnText({"Iris"});
    EXPECT_EQ(field.Text(), "Iris");
    // Tab leaves the field for the next control; its letters stay.
    Press(Key::Tab);
    EXPECT_EQ(FocusName(), "Toggle");
    EXPECT_EQ(root.FocusedField(), nullptr);
    EXPECT_EQ(field.Text(), "Iris");
}

TEST_F(FocusNavigatorTest, OnlyControlsAClickWouldReachTakeTheFocus) {
    BuildPage();
    auto& offCanvas = Place<Button>(root.Screen(), "OffCanvas", {-400, 500, 200, 80});
    auto& hidden = Place<Button>(root.Screen(), "Hidden", {700, 500, 200, 80});
    hidden.SetActive(false);
    auto& disabled = Place<Button>(root.Screen(), "Disabled", {700, 350, 200, 80});
    disabled.SetInteractable(false);
    auto& held = Place<Button>(root.Screen(), "Held", {700, 150, 200, 80});
    held.SetFocusable(false);
    root.Update();
    for (const Widget* w : root.Navigator().Controls()) {
        EXPECT_NE(w, &offCanvas);
        EXPECT_NE(w, &hidden);
        EXPECT_NE(w, &disabled);
        EXPECT_NE(w, &held);
    }
    EXPECT_EQ(root.Navigator().Controls().size(), 5U);
}

TEST_F(FocusNavigatorTest, APanelOverThePageTakesTheFocusAndGivesItBackWhenItCloses) {
    BuildPage();
    Press(Key::Tab);
    Press(Key::Tab);
    ASSERT_EQ(FocusName(), "TopRight");

    // A dialog with a backdrop over the whole window: the page is out of reach.
    auto& dialog = Place<Image>(root.Dialogs(), "Dialog", {0, 0, 1280, 720});
    auto& ok = Place<Button>(dialog, "Ok", {500, 300, 200, 80});
    auto& cancel = Place<Button>(dialog, "Cancel", {800, 300, 200, 80});
    root.Update();
    EXPECT_EQ(FocusName(), "Ok");
    Press(Key::Tab);
    EXPECT_EQ(FocusName(), "Cancel");
    Press(Key::Tab);
    EXPECT_EQ(FocusName(), "Ok");  // never under the backdrop
    EXPECT_NE(&ok, &cancel);

    dialog.Destroy();
    root.Update();
    EXPECT_EQ(FocusName(), "TopLeft");
}

TEST_F(FocusNavigatorTest, APageThatSlidesInEndsWithItsFirstControlFocused) {
    BuildPage();
    Press(Key::Tab);
    ASSERT_EQ(FocusName(), "TopLeft");
    // The page slides out to the left as the next one comes in from the
    // right, a little each frame; its controls come into reach in turn.
    auto& next = Place<Widget>(root.Screen(), "Next", {1280, 0, 1280, 720});
    auto& first = Place<Button>(next, "First", {100, 500, 200, 80});
    Place<Button>(next, "Second", {900, 300, 200, 80});
    for (Button* b : {topLeft, topRight, midLeft, midRight, bottom}) {
        b->MoveTo(next);
        b->Transform().anchoredPosition.x -= 1280.0f;
    }
    for (int frame = 1; frame <= 20; ++frame) {
        next.Transform().anchoredPosition.x = 1280.0f - 64.0f * static_cast<float>(frame);
        root.Update();
    }
    EXPECT_EQ(root.Navigator().Focused(), &first);
}

TEST_F(FocusNavigatorTest, AMouseClickHidesTheRingAndTheNextKeyStartsFromTheFirst) {
    BuildPage();
    Press(Key::Tab);
    Press(Key::Tab);
    ASSERT_EQ(FocusName(), "TopRight");
    Click({200, 190});
    EXPECT_EQ(clicked, (std::vector<std::string>{"Bottom"}));
    EXPECT_FALSE(root.Navigator().Visible());
    EXPECT_EQ(root.Navigator().Focused(), nullptr);
    Press(Key::Tab);
    EXPECT_EQ(FocusName(), "TopLeft");
}

TEST_F(FocusNavigatorTest, InAGameTheArrowsAndSpaceSteerAndPauseWhileTabAndEnterStillWork) {
    BuildPage();
    root.Navigator().SetGameKeys(true);
    for (const Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space}) {
        EXPECT_FALSE(Press(key)) << static_cast<int>(key);
    }
    EXPECT_FALSE(root.Navigator().Visible());
    // The stick steers too; the d-pad moves the focus.
    EXPECT_FALSE(Pad(PadButton::StickLeft));
    EXPECT_TRUE(Pad(PadButton::DPadDown));
    EXPECT_EQ(FocusName(), "TopLeft");
    EXPECT_TRUE(Press(Key::Tab));
    EXPECT_TRUE(Press(Key::Enter));
    EXPECT_EQ(clicked, (std::vector<std::string>{"TopRight"}));
}

TEST_F(FocusNavigatorTest, KeysGoingUpAlwaysPassSoAHeldSteeringKeyIsLetGo) {
    BuildPage();
    input.OnKey(KeyEvent{Key::Left, true, false});
    EXPECT_TRUE(root.Navigator().Visible());  // the menu took the press
    EXPECT_FALSE(keys.Held(Key::Left));
    // Held in a game, then a panel takes the arrows: the release still arrives.
    root.Navigator().SetGameKeys(true);
    input.OnKey(KeyEvent{Key::Right, true, false});
    EXPECT_TRUE(keys.Held(Key::Right));
    root.Navigator().SetGameKeys(false);
    EXPECT_FALSE(input.OnKey(KeyEvent{Key::Right, false, false}));
    EXPECT_FALSE(keys.Held(Key::Right));
}

}  // namespace
}  // namespace galewright::platform::ui
