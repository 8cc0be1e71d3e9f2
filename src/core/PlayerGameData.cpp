#include "core/PlayerGameData.h"

#include <algorithm>

namespace galewright::core {

core::GameScenario PlayerGameData::GameScenario = core::GameScenario::Realistic;
std::shared_ptr<progression::Quest> PlayerGameData::CurrentQuest;

const std::array<core::GameScenario, 2> PlayerGameData::_freePlayScenarios{
    core::GameScenario::GlobalWarmingFreeplay, core::GameScenario::RealisticFreeplay};
const std::array<core::GameScenario, 2> PlayerGameData::_globalWarmingScenarios{
    core::GameScenario::GlobalWarmingFreeplay, core::GameScenario::GlobalWarming};

bool PlayerGameData::CurrentGameScenarioIsFreePlay() {
    return std::ranges::find(_freePlayScenarios, GameScenario) != _freePlayScenarios.end();
}

bool PlayerGameData::CurrentGameScenarioIsGlobalWarming() {
    return std::ranges::find(_globalWarmingScenarios, GameScenario) !=
           _globalWarmingScenarios.end();
}

void PlayerGameData::ResetForNewRun() {
    GameScenario = core::GameScenario::Realistic;
    CurrentQuest.reset();
}

}  // namespace galewright::core
