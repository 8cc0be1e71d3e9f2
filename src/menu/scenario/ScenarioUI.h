#pragma once

#include <array>
#include <memory>

#include "menu/scenario/FreeplayScenarioButton.h"
#include "menu/scenario/ScenarioButton.h"
#include "platform/Subscription.h"
#include "ui/panels/BaseUI.h"

namespace galewright::platform::ui {
class Button;
class Label;
}  // namespace galewright::platform::ui

namespace galewright::menu::scenario {

// The scenario page: the two quest scenarios, the two free-play games (open
// once their quests are all done) with each scenario's progress, and Back.
class ScenarioUI final : public ui::BaseUI {
  public:
    // Where the page's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/ScenarioUI";
    // The progress line of a quest scenario's button.
    static constexpr const char* kProgressFormat = "{} of {} quests completed";

    // Binds the page's buttons (throws PrefabError naming a missing one).
    explicit ScenarioUI(platform::ui::PrefabInstance panel);

    // Back fires PageBackSignal; the scenario buttons fire their signals and
    // show the saved progress.
    void Init(platform::SignalBus& signalBus,
              const progression::PlayerDataManager& playerDataManager);

    platform::ui::Button& BackButton;
    // Realistic, then Global Warming.
    std::array<ScenarioButton, 2> QuestScenarios;
    // Realistic free play, then Global Warming free play.
    std::array<FreeplayScenarioButton, 2> FreeplayScenarios;
    // The progress lines of the two quest scenarios.
    std::array<platform::ui::Label*, 2> Progress;

  private:
    platform::Subscription _back;
};

}  // namespace galewright::menu::scenario
