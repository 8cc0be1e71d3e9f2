#pragma once

#include "core/ISimulationStep.h"

namespace galewright::platform {
class IPointerButton;
class SignalBus;
enum class PointerEventType;
}  // namespace galewright::platform

namespace galewright::hurricane {

class TurningManager;

// Connects the two turn buttons ("TurnLeft", "TurnRight") to the steering:
// samples the held buttons once per simulation tick, shows the turn budget as
// the buttons' fill, and announces turn start and end for the sound.
class TurningController final : public core::ISimulationStep {
  public:
    // Registers the pointer handlers on both buttons and fills them.
    TurningController(platform::SignalBus& signalBus, TurningManager& turningManager,
                      platform::IPointerButton& turnLeft, platform::IPointerButton& turnRight);
    TurningController(const TurningController&) = delete;
    TurningController& operator=(const TurningController&) = delete;

    // Steers with the held buttons and refreshes the fill amounts.
    void Tick() override;

    // The buttons as the next tick will sample them.
    [[nodiscard]] bool IsLeftTurnHeld() const { return _isLeftTurnHeld; }
    [[nodiscard]] bool IsRightTurnHeld() const { return _isRightTurnHeld; }

  private:
    void CreateEventEntry(platform::IPointerButton& button, platform::PointerEventType type,
                          void (TurningController::*callback)());
    void OnPointerDownLeft();
    void OnPointerDownRight();
    // Serves both buttons: releasing either releases both.
    void OnPointerUpLeft();

    platform::SignalBus& _signalBus;
    TurningManager& _turningManager;
    platform::IPointerButton& _turnLeftImage;
    platform::IPointerButton& _turnRightImage;
    bool _isLeftTurnHeld = false;
    bool _isRightTurnHeld = false;
};

}  // namespace galewright::hurricane
