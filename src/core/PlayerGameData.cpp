/*
 * Defines the static scenario and quest, and answers questions about them through the scenario
 * helpers.
 */
#include "core/PlayerGameData.h"

namespace galewright::core {

core::GameScenario PlayerGameData::GameScenario = core::GameScenario::Realistic;
std::shared_ptr<progression::Quest> PlayerGameData::CurrentQuest;

bool PlayerGameData::CurrentGameScenarioIsFreePlay() {
    return IsFreePlay(GameScenario);
}

bool PlayerGameData::CurrentGameScenarioIsGlobalWarming() {
    return IsGlobalWarming(GameScenario);
}

PlayedScenario PlayerGameData::Played() {
    // Copies the shared pointer, so the returned value keeps its quest alive even after
    // ResetForNewRun.
    return {GameScenario, CurrentQuest};
}

void PlayerGameData::ResetForNewRun() {
    GameScenario = core::GameScenario::Realistic;
    CurrentQuest.reset();
}

}  // namespace galewright::core
