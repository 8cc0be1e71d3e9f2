#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace galewright::core {

// The four ways to play: quest games and ten-minute free play, on today's
// world or on the flooded world of the global-warming scenarios.
enum class GameScenario : std::int32_t {
    Realistic = 0,
    GlobalWarming = 1,
    RealisticFreeplay = 2,
    GlobalWarmingFreeplay = 3,
};

// The scenario's name as written in files and on the command line.
std::string_view ToString(GameScenario scenario);
// The scenario with the given name; nothing for an unknown name.
std::optional<GameScenario> ParseGameScenario(std::string_view name);
// True for both free-play scenarios.
bool IsFreePlay(GameScenario scenario);
// True for both scenarios on the flooded world.
bool IsGlobalWarming(GameScenario scenario);

}  // namespace galewright::core
