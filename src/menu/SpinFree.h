#pragma once

namespace galewright::platform::ui {
class Widget;
}

namespace galewright::menu {

// Turns a picture of the menu for decoration (the storm on the main page).
// The turn eases in: `direction` ramps up towards 1, so a spinner whose
// direction starts at 0 spins up over about directionChangeSpeed / 2 seconds.
class SpinFree {
  public:
    // The widget turned (or its parent, with spinParent); it must outlive this.
    explicit SpinFree(platform::ui::Widget& target) : _target(target) {}

    // One rendered frame of frameTime seconds.
    void Update(float frameTime);

    // Rotate at all.
    bool spin = false;
    // Rotate the parent instead of the widget itself.
    bool spinParent = false;
    // Degrees per second at full direction.
    float speed = 10.0f;
    // Sense of the turn as seen from above the picture.
    bool clockwise = true;
    // Speed factor; ramps up towards 1 while below it.
    float direction = 1.0f;
    // Time scale of the ramp.
    float directionChangeSpeed = 2.0f;

  private:
    platform::ui::Widget& _target;
};

}  // namespace galewright::menu
