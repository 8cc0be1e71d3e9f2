/*
 * Turns pointer events into held flags and hands those flags to the turning manager once per tick.
 * The pointer handlers set flags and fire the start and end signals, while steering happens in
 * Tick alone. A press and release between two ticks therefore fires both signals but turns
 * nothing.
 */
#include "hurricane/TurningController.h"

#include "core/signals/HurricaneSignals.h"
#include "hurricane/TurningManager.h"
#include "platform/PointerButton.h"
#include "platform/SignalBus.h"

namespace galewright::hurricane {

using platform::PointerEventType;

TurningController::TurningController(platform::SignalBus& signalBus, TurningManager& turningManager,
                                     platform::IPointerButton& turnLeft,
                                     platform::IPointerButton& turnRight)
    : _signalBus(signalBus),
      _turningManager(turningManager),
      _turnLeftImage(turnLeft),
      _turnRightImage(turnRight) {
    CreateEventEntry(_turnLeftImage, PointerEventType::PointerDown,
                     &TurningController::OnPointerDownLeft);
    CreateEventEntry(_turnLeftImage, PointerEventType::PointerUp,
                     &TurningController::OnPointerUpLeft);
    CreateEventEntry(_turnRightImage, PointerEventType::PointerDown,
                     &TurningController::OnPointerDownRight);
    CreateEventEntry(_turnRightImage, PointerEventType::PointerUp,
                     &TurningController::OnPointerUpLeft);
    _turnLeftImage.SetFillAmount(1.0f);
    _turnRightImage.SetFillAmount(1.0f);
}

void TurningController::CreateEventEntry(platform::IPointerButton& button, PointerEventType type,
                                         void (TurningController::*callback)()) {
    // The listener holds a raw this, so the controller must outlive every event the buttons can
    // deliver.
    button.AddPointerListener(type, [this, callback] { (this->*callback)(); });
}

void TurningController::OnPointerDownLeft() {
    _isLeftTurnHeld = true;
    _signalBus.Fire(signals::HurricaneTurnStartSignal{});
}

void TurningController::OnPointerDownRight() {
    _isRightTurnHeld = true;
    _signalBus.Fire(signals::HurricaneTurnStartSignal{});
}

// With both buttons held, letting go of one stops the other too until it is pressed again, and
// each release fires its own end signal.
void TurningController::OnPointerUpLeft() {
    _isLeftTurnHeld = false;
    _isRightTurnHeld = false;
    _signalBus.Fire(signals::HurricaneTurnEndSignal{});
}

void TurningController::Tick() {
    // Steering goes first so that the fill shows the budget left after this step: 25 remaining
    // gives 0.25 on both buttons.
    _turningManager.Tick(_isLeftTurnHeld, _isRightTurnHeld);
    const float fill = _turningManager.TurnAmountRemaining / 100.0f;
    _turnLeftImage.SetFillAmount(fill);
    _turnRightImage.SetFillAmount(fill);
}

}  // namespace galewright::hurricane
