#pragma once

#include <cstdint>

#include "core/GameScenario.h"

// Signals of the games service (sign-in and leaderboards).
namespace galewright::signals {

// The player has signed in to the games service.
struct SocialLoggedInSignal {};
// Open the games service's leaderboard screen.
struct SocialShowLeaderboardSignal {};
// Post a free-play score to the scenario's leaderboard.
struct SocialNewScoreSignal {
    const core::GameScenario Scenario;
    const std::int64_t Score;
};

}  // namespace galewright::signals
