/*
 * Makes the button clickable and turns its clicks into a signal carrying its scenario; the handler
 * refers to this object and the bus, so both must stay in place while it is connected.
 */
#include "menu/scenario/ScenarioButton.h"

#include "core/signals/MenuSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"

namespace galewright::menu::scenario {

ScenarioButton::ScenarioButton(platform::ui::Button& button, core::GameScenario scenario)
    : Scenario(scenario), _button(button) {}

void ScenarioButton::Init(platform::SignalBus& signalBus) {
    _button.SetInteractable(true);
    _click = _button.Clicked().Add(
        [this, &signalBus] { signalBus.Fire(signals::ChooseScenarioSignal{Scenario}); });
}

}  // namespace galewright::menu::scenario
