#pragma once

#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/GameScenario.h"

namespace galewright::sim {

// What one headless game is played with.
struct HeadlessOptions {
    std::int64_t ticks = 300;
    std::uint64_t seed = 1;
    core::GameScenario scenario = core::GameScenario::Realistic;
    std::filesystem::path dataFolder;  // where the run may write (log, preferences)
    bool verbose = false;              // echo the engine log to stderr
};

// Plays one game scene on the manual clock for the given number of simulation
// ticks (fewer if the game stops first) and returns what it knows as JSON.
nlohmann::ordered_json RunHeadless(const HeadlessOptions& options);

}  // namespace galewright::sim
