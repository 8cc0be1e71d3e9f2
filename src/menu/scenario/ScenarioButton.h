#pragma once

#include "core/GameScenario.h"
#include "platform/Subscription.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
}

namespace galewright::menu::scenario {

// A quest scenario's button on the scenario page: always open; a click
// chooses the scenario, and the menu moves on to its quests.
class ScenarioButton {
  public:
    ScenarioButton(platform::ui::Button& button, core::GameScenario scenario);

    // A click fires ChooseScenarioSignal with the scenario.
    void Init(platform::SignalBus& signalBus);

    // The scenario the button chooses.
    const core::GameScenario Scenario;

  private:
    platform::ui::Button& _button;
    platform::Subscription _click;
};

}  // namespace galewright::menu::scenario
