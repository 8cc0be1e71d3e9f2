#pragma once

#include "platform/Subscription.h"

namespace galewright::platform {
class PointerButton;
}
namespace galewright::platform::input {
class KeyState;
}
namespace galewright::platform::ui {
class Button;
class Image;
}  // namespace galewright::platform::ui

namespace galewright::scenes {

// Connects what the player steers with to the game scene's turn buttons
// ("TurnLeft", "TurnRight"): the two on-screen buttons while held, on a
// keyboard the left and right arrow keys or A and D, and on a game controller
// the shoulder buttons or the left stick. Once a frame it copies
// the turn budget that the steering shows on the game's buttons into the
// on-screen buttons' fill.
class TurnControls {
  public:
    // Controls for the game's two turn buttons, which must outlive them.
    TurnControls(platform::PointerButton& turnLeft, platform::PointerButton& turnRight);
    TurnControls(const TurnControls&) = delete;
    TurnControls& operator=(const TurnControls&) = delete;

    // Connects the on-screen buttons and the images that show the budget
    // (any may be null); a press holds the game's button until released.
    void BindWidgets(platform::ui::Button* left, platform::ui::Button* right,
                     platform::ui::Image* leftFill, platform::ui::Image* rightFill);
    // One rendered frame: presses and releases of the steering keys, then the fill.
    void Frame(const platform::input::KeyState& keys);

  private:
    struct Side {
        platform::PointerButton& button;
        platform::ui::Image* fill = nullptr;
        bool widgetHeld = false;
        bool keyHeld = false;
        [[nodiscard]] bool Held() const { return widgetHeld || keyHeld; }
    };
    static void SetHeld(Side& side, bool widget, bool held);

    Side _left;
    Side _right;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::scenes
