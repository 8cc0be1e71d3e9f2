#pragma once

#include <memory>

#include "core/GameScenario.h"
#include "core/PlayedScenario.h"

namespace galewright::progression {
class Quest;
}

namespace galewright::core {

// What the menu hands to the game scene: the scenario and the quest being
// played. Class-wide state that survives scene changes; only the places that
// compose a scene or a run read it, and hand the rest what it needs.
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

    // The scenario and quest as one value, for a scene being composed.
    static PlayedScenario Played();

    // Back to the state of a fresh start (tests and the headless runner).
    static void ResetForNewRun();
};

}  // namespace galewright::core
