#pragma once

#include "core/GameScenario.h"
#include "platform/Subscription.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
class Widget;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class PlayerDataManager;
}

namespace galewright::menu::scenario {

// A free-play scenario's button: locked, with its LockedText shown, until
// every quest of the matching quest scenario is completed; then a click
// starts a free-play game at once.
class FreeplayScenarioButton {
  public:
    FreeplayScenarioButton(platform::ui::Button& button, platform::ui::Widget& lockedText,
                           core::GameScenario scenario);

    // Decides once, from the saved progress, whether the button is open, and
    // makes a click fire PlayScenarioSignal with the scenario.
    void Init(platform::SignalBus& signalBus,
              const progression::PlayerDataManager& playerDataManager);
    // Whether Init found every quest of the scenario completed.
    [[nodiscard]] bool Unlocked() const { return _unlocked; }

    // The free-play scenario the button starts.
    const core::GameScenario Scenario;
    // What is shown while the button is locked.
    platform::ui::Widget& LockedText;

  private:
    platform::ui::Button& _button;
    bool _unlocked = false;
    platform::Subscription _click;
};

}  // namespace galewright::menu::scenario
