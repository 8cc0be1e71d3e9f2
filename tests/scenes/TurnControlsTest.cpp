// The steering controls: the on-screen buttons, the arrow keys (or A and D)
// and a pad's shoulder buttons or stick hold the game's turn buttons, and the
// budget shows as the buttons' fill.
#include "scenes/TurnControls.h"

#include <gtest/gtest.h>

#include "platform/PointerButton.h"
#include "platform/input/KeyState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace galewright::scenes {
namespace {

using platform::input::Key;
using platform::input::KeyEvent;

// Feeds pointer, key and pad events to TurnControls and counts the presses and releases that come
// out on the two PointerButtons. The widgets pass a touch on at once, while keys and pad take
// effect when Frame reads the KeyState, so each OnKey or OnPad here is followed by a Frame. The
// fill travels the other way, from the PointerButtons to the images.
class TurnControlsTest : public ::testing::Test {
  protected:
    TurnControlsTest() {
        left.AddPointerListener(platform::PointerEventType::PointerDown, [this] { ++leftDowns; });
        left.AddPointerListener(platform::PointerEventType::PointerUp, [this] { ++leftUps; });
        right.AddPointerListener(platform::PointerEventType::PointerDown, [this] { ++rightDowns; });
        // The widgets are declared after controls, so they are bound here in the body, where every
        // member is already built.
        controls.BindWidgets(&leftWidget, &rightWidget, &leftFill, &rightFill);
    }

    platform::PointerButton left{"TurnLeft"};
    platform::PointerButton right{"TurnRight"};
    // Constructed from left and right, so it has to stay declared below them.
    TurnControls controls{left, right};
    platform::ui::Button leftWidget{"TurnLeft"};
    platform::ui::Button rightWidget{"TurnRight"};
    platform::ui::Image leftFill{"Fill"};
    platform::ui::Image rightFill{"Fill"};
    platform::input::KeyState keys;
    int leftDowns = 0;
    int leftUps = 0;
    int rightDowns = 0;
};

TEST_F(TurnControlsTest, ButtonAndKeysTogetherPressOnceAndReleaseWhenTheLastLetsGo) {
    leftWidget.PointerDown({0, 0});
    EXPECT_EQ(leftDowns, 1);
    keys.OnKey(KeyEvent{Key::Left, true, false});
    controls.Frame(keys);
    EXPECT_EQ(leftDowns, 1);  // already held by the finger
    leftWidget.PointerUp({0, 0}, true);
    EXPECT_EQ(leftUps, 0);  // the key still holds it
    keys.OnKey(KeyEvent{Key::Left, false, false});
    controls.Frame(keys);
    EXPECT_EQ(leftUps, 1);
}

TEST_F(TurnControlsTest, SteeringKeysTable) {
    struct Case {
        Key key;
        int left;
        int right;
    };
    // The rows with two zeros show that a key without a steering role presses neither button.
    const Case cases[] = {{Key::Left, 1, 0}, {Key::A, 1, 0}, {Key::Right, 0, 1},
                          {Key::D, 0, 1},    {Key::W, 0, 0}, {Key::Space, 0, 0}};
    for (const auto& c : cases) {
        // All rows share one fixture, so the counts start again from zero for each key.
        leftDowns = rightDowns = 0;
        keys.OnKey(KeyEvent{c.key, true, false});
        controls.Frame(keys);
        // Without this release the next key for the same side would add no press: A after Left
        // would find the button still held and count 0 instead of 1.
        keys.OnKey(KeyEvent{c.key, false, false});
        controls.Frame(keys);
        EXPECT_EQ(leftDowns, c.left) << static_cast<int>(c.key);
        EXPECT_EQ(rightDowns, c.right) << static_cast<int>(c.key);
    }
}

TEST_F(TurnControlsTest, ShouldersAndTheStickSteerButTheDPadDoesNot) {
    using platform::input::PadButton;
    using platform::input::PadEvent;
    struct Case {
        PadButton button;
        int left;
        int right;
    };
    const Case cases[] = {{PadButton::LeftShoulder, 1, 0},  {PadButton::StickLeft, 1, 0},
                          {PadButton::RightShoulder, 0, 1}, {PadButton::StickRight, 0, 1},
                          {PadButton::DPadLeft, 0, 0},      {PadButton::A, 0, 0}};
    for (const auto& c : cases) {
        leftDowns = rightDowns = 0;
        keys.OnPad(PadEvent{3, c.button, true});
        controls.Frame(keys);
        // Let go within the row for the same reason as the keys: StickLeft follows LeftShoulder on
        // the same button.
        keys.OnPad(PadEvent{3, c.button, false});
        controls.Frame(keys);
        EXPECT_EQ(leftDowns, c.left) << static_cast<int>(c.button);
        EXPECT_EQ(rightDowns, c.right) << static_cast<int>(c.button);
    }
    // The on-screen buttons are held, never clicked: the focus passes them by.
    EXPECT_FALSE(leftWidget.Focusable());
    EXPECT_FALSE(rightWidget.Focusable());
}

TEST_F(TurnControlsTest, FillFollowsTheBudgetShownOnTheGameButtons) {
    // Two different amounts, so that swapped sides would fail.
    left.SetFillAmount(0.25f);
    right.SetFillAmount(0.75f);
    controls.Frame(keys);
    EXPECT_FLOAT_EQ(leftFill.FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(rightFill.FillAmount(), 0.75f);
}

}  // namespace
}  // namespace galewright::scenes
