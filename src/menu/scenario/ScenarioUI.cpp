/*
 * Binds the scenario page's widgets and, in Init, hands the bus to its scenario buttons and writes
 * the two progress lines. Saved progress is used twice, by the free-play buttons for their lock
 * and here for the counts, and both are as of the Init call.
 */
#include "menu/scenario/ScenarioUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/signals/MenuSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/PlayerDataManager.h"

namespace galewright::menu::scenario {

using core::GameScenario;
using platform::ui::Button;
using platform::ui::Label;
using platform::ui::Widget;

// The scenario buttons are built in place inside their arrays, where they stay, which matters
// because their click handlers point back at them. Progress holds pointers since an array cannot
// hold references, and its order, Realistic then Global Warming, is what Init indexes by.
ScenarioUI::ScenarioUI(platform::ui::PrefabInstance panel)
    : BaseUI(std::move(panel)),
      BackButton(Panel().Bind<Button>("BackButton")),
      QuestScenarios{
          ScenarioButton(Panel().Bind<Button>("RealisticButton"), GameScenario::Realistic),
          ScenarioButton(Panel().Bind<Button>("GlobalWarmingButton"), GameScenario::GlobalWarming)},
      FreeplayScenarios{FreeplayScenarioButton(Panel().Bind<Button>("RealisticFreeplayButton"),
                                               Panel().Bind<Widget>("RealisticLockedText"),
                                               GameScenario::RealisticFreeplay),
                        FreeplayScenarioButton(Panel().Bind<Button>("GlobalWarmingFreeplayButton"),
                                               Panel().Bind<Widget>("GlobalWarmingLockedText"),
                                               GameScenario::GlobalWarmingFreeplay)},
      Progress{&Panel().Bind<Label>("RealisticProgress"),
               &Panel().Bind<Label>("GlobalWarmingProgress")} {}

void ScenarioUI::Init(platform::SignalBus& signalBus,
                      const progression::PlayerDataManager& playerDataManager) {
    _back = BackButton.Clicked().Add([&signalBus] { signalBus.Fire(signals::PageBackSignal{}); });
    for (auto& button : QuestScenarios) button.Init(signalBus);
    for (auto& button : FreeplayScenarios) button.Init(signalBus, playerDataManager);
    // Counts the completed quests of one list against its size: 3 done out of 8 reads "3 of 8
    // quests completed", and an empty list reads "0 of 0 quests completed".
    const auto count = [&playerDataManager](const auto& quests) {
        const auto done = std::count_if(quests.begin(), quests.end(), [&](const auto& quest) {
            return playerDataManager.QuestCompleted(quest->id);
        });
        return fmt::format(kProgressFormat, done, quests.size());
    };
    Progress[0]->SetText(count(playerDataManager.RealisticQuests()));
    Progress[1]->SetText(count(playerDataManager.GlobalWarmingQuests()));
}

}  // namespace galewright::menu::scenario
