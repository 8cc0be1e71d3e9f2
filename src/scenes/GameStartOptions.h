#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameScenario.h"
#include "platform/CommandLine.h"
#include "platform/Result.h"

namespace galewright::progression {
class QuestLibrary;
class Quest;
}  // namespace galewright::progression

namespace galewright::scenes {

// The options the game and the headless runner both take to choose a game and
// repeat it (--scenario, --quest, --seed). Declared and read in one place, so
// that both accept the same values and say the same about a wrong one.
struct GameStartOptions {
    std::optional<core::GameScenario> scenario;
    std::optional<std::int64_t> quest;
    std::optional<std::uint64_t> seed;

    // The shared options' entries followed by a program's own, for its
    // platform::CommandLine.
    [[nodiscard]] static std::vector<platform::CommandLine::Option> With(
        std::vector<platform::CommandLine::Option> own);
    // Reads the options from a parsed command line; fails with the error line
    // (naming the program) for a scenario the game does not know.
    static platform::Result<GameStartOptions> Read(const platform::CommandLine& cli);

    // The quest of the scenario with this id; without one, a failure saying
    // why (the scenario's quests, or that it has none).
    static platform::Result<std::shared_ptr<progression::Quest>> FindQuest(
        progression::QuestLibrary& library, core::GameScenario scenario, std::int64_t id);
};

}  // namespace galewright::scenes
