/*
 * Opens or locks a free-play button by the completion of a matching quest scenario, and turns its
 * clicks into a signal carrying the free-play scenario. The result is read once in Init, so quests
 * completed later show after another Init.
 */
#include "menu/scenario/FreeplayScenarioButton.h"

#include "core/signals/MenuSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "progression/PlayerDataManager.h"

namespace galewright::menu::scenario {

FreeplayScenarioButton::FreeplayScenarioButton(platform::ui::Button& button,
                                               platform::ui::Widget& lockedText,
                                               core::GameScenario scenario)
    : Scenario(scenario), LockedText(lockedText), _button(button) {}

void FreeplayScenarioButton::Init(platform::SignalBus& signalBus,
                                  const progression::PlayerDataManager& playerDataManager) {
    // Global Warming free play depends on the Global Warming quests; any other value falls back to
    // the realistic ones.
    const core::GameScenario quests = Scenario == core::GameScenario::GlobalWarmingFreeplay
                                          ? core::GameScenario::GlobalWarming
                                          : core::GameScenario::Realistic;
    _unlocked = playerDataManager.CompletedAllQuests(quests);
    LockedText.SetActive(!_unlocked);
    _button.SetInteractable(_unlocked);
    // The handler captures this object and the bus by reference, so neither may move or go away
    // while clicks can arrive.
    _click = _button.Clicked().Add(
        [this, &signalBus] { signalBus.Fire(signals::PlayScenarioSignal{Scenario}); });
}

}  // namespace galewright::menu::scenario
