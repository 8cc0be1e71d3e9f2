#pragma once

namespace galewright::platform::ui {
class Image;
class PrefabInstance;
class Widget;
}  // namespace galewright::platform::ui

namespace galewright::menu::tutorial {

// The steering picture of the how-to-play panel: a finger holds one turn
// button for ten seconds while the button's ring (the turn budget) drains and
// the storm's heading band swings that way, then the other button gets its
// turn. A loop of pictures only; it never touches a game.
class MovementController {
  public:
    // Binds LeftTurn, RightTurn, Band and Finger inside the picture's widget
    // (throws PrefabError naming a missing one).
    explicit MovementController(const platform::ui::PrefabInstance& view);

    // Set-up on the first frame the panel is shown: the finger goes to the left button.
    void Start();
    // One rendered frame of deltaTime seconds.
    void Update(float deltaTime);

    // Share of the current demonstration still to run, 1 down to 0.
    [[nodiscard]] float Turning() const { return _turning; }
    // Direction of the band in degrees (90 points straight up).
    [[nodiscard]] float BandAngle() const { return _bandAngle; }
    // Whether the right button is being shown.
    [[nodiscard]] bool TurnRight() const { return _turnRight; }
    // Whether the left button is being shown.
    [[nodiscard]] bool TurnLeft() const { return _turnLeft; }

    platform::ui::Image& LeftTurn;
    platform::ui::Image& RightTurn;
    platform::ui::Widget& Band;
    platform::ui::Widget& Finger;

  private:
    void PlaceFingerOn(const platform::ui::Widget& button);

    float _turning = 1.0f;
    float _bandAngle = 90.0f;
    bool _turnRight = false;
    bool _turnLeft = true;
};

}  // namespace galewright::menu::tutorial
