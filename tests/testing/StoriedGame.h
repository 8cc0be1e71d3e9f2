#pragma once

// A free-play game with a story to tell: a grown storm started south of
// Hispaniola heading north, which comes ashore there, feeds again over the
// sea and strikes the American coast, killing people on the way. Played
// headless with the workers inline, so the same ticks give the same story.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/PlayerGameData.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/TurningManager.h"
#include "testing/HeadlessGame.h"

namespace galewright::testing {

class StoriedGame : public HeadlessGame {
  public:
    StoriedGame()
        : HeadlessGame({.skills = std::vector<std::string>{"WarmWaterFeeding", "DeepWarmWater",
                                                           "GulfStreamFury", "VaporEngine",
                                                           "MoistureConveyor", "FeedingFrenzy"}}) {
        core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
    }

    // Starts the game with the storm at 70° W, 14° N heading north (its
    // spawn point's speed kept) and plays it for the ticks.
    scenes::GameScene& Play(int ticks) {
        scenes::GameScene& scene = StartGame();
        auto& storm = scene.HurricaneManager();
        const float speed = storm.velocity.Load().Length();
        const float heading = 95.0f * std::numbers::pi_v<float> / 180.0f;
        storm.position.Store({-70.0f / 360.0f * 400.0f, 14.0f / 180.0f * 200.0f});
        storm.velocity.Store(platform::Vector2{std::cos(heading), std::sin(heading)} * speed);
        scene.TurningManager().TurningDirection = 95.0f;
        for (int i = 0; i < ticks; ++i) Frame();
        return scene;
    }
};

}  // namespace galewright::testing
