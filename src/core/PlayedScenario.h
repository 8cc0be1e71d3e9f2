#pragma once

#include <memory>

#include "core/GameScenario.h"

namespace galewright::progression {
class Quest;
}

namespace galewright::core {

// The scenario and quest one game plays, read once where the game is composed
// and handed by value to the parts that depend on it.
struct PlayedScenario {
    GameScenario scenario = GameScenario::Realistic;
    // Null for free play until the game scene settles its quest.
    std::shared_ptr<progression::Quest> quest;

    // True in both free-play scenarios.
    [[nodiscard]] bool FreePlay() const { return IsFreePlay(scenario); }
    // True in both global-warming scenarios.
    [[nodiscard]] bool GlobalWarming() const { return IsGlobalWarming(scenario); }
};

}  // namespace galewright::core
