#pragma once

#include <array>
#include <memory>

#include "core/GameScenario.h"

namespace galewright::progression {
class Quest;
}

namespace galewright::core {

// What the menu hands to the game scene: the scenario and the quest being
// played. Class-wide state that survives scene changes.
class PlayerGameData {
  public:
    PlayerGameData() = delete;

    // Scenario being played; Realistic until the menu sets it.
    static core::GameScenario GameScenario;
    // Quest being played; null for free play started from the menu until the
    // game scene's InitManager fills it in.
    static std::shared_ptr<progression::Quest> CurrentQuest;

    // True in both free-play scenarios.
    static bool CurrentGameScenarioIsFreePlay();
    // True in both global-warming scenarios.
    static bool CurrentGameScenarioIsGlobalWarming();

    // Back to the state of a fresh start (tests and the headless runner).
    static void ResetForNewRun();

  private:
    static const std::array<core::GameScenario, 2> _freePlayScenarios;
    static const std::array<core::GameScenario, 2> _globalWarmingScenarios;
};

}  // namespace galewright::core
