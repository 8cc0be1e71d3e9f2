/*
 * Converts scenarios to and from their text names through one shared table, and sorts them by play
 * style and by world.
 */
#include "core/GameScenario.h"

#include <array>
#include <utility>

namespace galewright::core {

namespace {
// Both conversions scan this table, so whatever ToString writes for a listed scenario parses back
// to the same value.
constexpr std::array<std::pair<GameScenario, std::string_view>, 4> kNames{{
    {GameScenario::Realistic, "Realistic"},
    {GameScenario::GlobalWarming, "GlobalWarming"},
    {GameScenario::RealisticFreeplay, "RealisticFreeplay"},
    {GameScenario::GlobalWarmingFreeplay, "GlobalWarmingFreeplay"},
}};
}  // namespace

std::string_view ToString(GameScenario scenario) {
    for (const auto& [value, name] : kNames) {
        if (value == scenario) return name;
    }
    // Reached only by a value outside the table, such as a stray integer cast to the enum.
    return "Realistic";
}

bool IsFreePlay(GameScenario scenario) {
    return scenario == GameScenario::RealisticFreeplay ||
           scenario == GameScenario::GlobalWarmingFreeplay;
}

bool IsGlobalWarming(GameScenario scenario) {
    return scenario == GameScenario::GlobalWarming ||
           scenario == GameScenario::GlobalWarmingFreeplay;
}

std::optional<GameScenario> ParseGameScenario(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace galewright::core
