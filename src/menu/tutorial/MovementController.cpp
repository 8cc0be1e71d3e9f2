/*
 * Plays an endless two-part steering demonstration, left then right, from the frame time passed to
 * Update. One countdown from 1 to 0 drives both rings and decides when the finger changes sides,
 * while the band's angle builds up alongside it and restarts with it.
 */
#include "menu/tutorial/MovementController.h"

#include <cmath>
#include <numbers>

#include "platform/ui/Image.h"
#include "platform/ui/PrefabInstance.h"

namespace galewright::menu::tutorial {

namespace {

// A demonstration drains the ring in ten seconds.
constexpr float kDrainPerSecond = 0.1f;
// The band swings twenty degrees over one demonstration.
constexpr float kBandDegreesPerSecond = 2.0f;
// The swing starts here: ten seconds at 2 degrees each end at 110 for a left turn and at 70 for a
// right one.
constexpr float kBandStraightAhead = 90.0f;

}  // namespace

MovementController::MovementController(const platform::ui::PrefabInstance& view)
    : LeftTurn(view.Bind<platform::ui::Image>("LeftTurn")),
      RightTurn(view.Bind<platform::ui::Image>("RightTurn")),
      Band(view.Bind("Band")),
      Finger(view.Bind("Finger")) {}

void MovementController::Start() {
    PlaceFingerOn(LeftTurn);
}

void MovementController::Update(float deltaTime) {
    LeftTurn.SetFillAmount(_turning);
    RightTurn.SetFillAmount(_turning);
    _turning -= kDrainPerSecond * deltaTime;
    if (_turnLeft) _bandAngle += kBandDegreesPerSecond * deltaTime;
    if (_turnRight) _bandAngle -= kBandDegreesPerSecond * deltaTime;
    const float radians = _bandAngle * std::numbers::pi_v<float> / 180.0f;
    Band.SetUpDirection({std::cos(radians), std::sin(radians)});

    if (_turning > 0.0f) return;
    // Restarts from full whatever the overshoot, so a long frame ends at most one demonstration.
    _turning = 1.0f;
    _bandAngle = kBandStraightAhead;
    // Exactly one flag is set at a time; without the else, the right branch would see the flag
    // just set and switch straight back.
    if (_turnLeft) {
        _turnRight = true;
        _turnLeft = false;
        PlaceFingerOn(RightTurn);
    } else if (_turnRight) {
        _turnLeft = true;
        _turnRight = false;
        PlaceFingerOn(LeftTurn);
    }
}

void MovementController::PlaceFingerOn(const platform::ui::Widget& button) {
    Finger.SetCanvasPosition(button.Frame().origin);
}

}  // namespace galewright::menu::tutorial
