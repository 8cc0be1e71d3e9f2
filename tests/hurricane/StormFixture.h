#pragma once

// A storm on its own: the model with its steering, spawn point, contacts and
// skills, on a manual clock, without a scene.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/signals/GameSignals.h"
#include "core/signals/SignalCatalogue.h"
#include "hurricane/HurricaneController.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/IAreaLookup.h"
#include "hurricane/IQuestRules.h"
#include "hurricane/SpawnManager.h"
#include "hurricane/TurningManager.h"
#include "platform/Clock.h"
#include "platform/ContactWorld.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SignalBus.h"
#include "progression/FixedSkillProgress.h"
#include "progression/SkillsManager.h"
#include "services/FeatureLogger.h"

namespace galewright::hurricane::testing {

// Land or sea everywhere, switchable. The area is never looked into, so any
// address stands for "an area".
class SwitchableLand final : public IAreaLookup {
  public:
    [[nodiscard]] damage::PlayerArea* GetCurrentArea(platform::Vector2) const override {
        return land ? reinterpret_cast<damage::PlayerArea*>(&_someArea) : nullptr;
    }
    bool land = false;

  private:
    mutable int _someArea = 0;
};

// A quest with the given ceiling and spawn choice, in the given scenario
// (free play unless a test says otherwise).
class TestQuestRules final : public IQuestRules {
  public:
    [[nodiscard]] bool HistoricalSpawn() const override { return historicalSpawn; }
    [[nodiscard]] std::string QuestAssetName() const override { return assetName; }
    [[nodiscard]] std::optional<std::int32_t> MaxStrength() const override { return maxStrength; }
    [[nodiscard]] core::GameScenario Scenario() const override { return scenario; }
    [[nodiscard]] std::shared_ptr<progression::Quest> Quest() const override { return nullptr; }
    bool historicalSpawn = false;
    std::string assetName;
    std::optional<std::int32_t> maxStrength;
    core::GameScenario scenario = core::GameScenario::RealisticFreeplay;
};

class StormTest : public ::testing::Test {
  protected:
    StormTest() : logger(log, "Test", services::FeatureLoggingLevel::None) {
        log.SetEchoToStderr(false);
        signals::DeclareAllSignals(bus);
    }

    // Builds the storm with the given bought capacity values, starting at the
    // origin with the given heading, and starts the game.
    void Build(const progression::CapacitySkill& owned = {}, float spawnRotation = 180.0f) {
        progression::SkillCatalogue catalogue;
        auto skill = std::make_unique<progression::CapacitySkill>(owned);
        skill->AssetName = "Owned";
        catalogue.capacity.push_back(std::move(skill));
        Build(std::move(catalogue), {"Owned"}, spawnRotation);
    }

    // The same with the skills of the catalogue that the player owns.
    void Build(progression::SkillCatalogue catalogue, std::vector<std::string> owned,
               float spawnRotation = 180.0f) {
        progress = std::make_unique<progression::FixedSkillProgress>(std::move(owned));
        skills = std::make_unique<progression::SkillsManager>(logger, bus, *progress,
                                                              std::move(catalogue));
        platform::Random spawnRandom(7);
        spawns = std::make_unique<SpawnManager>(
            std::vector<SpawnPoint>{SpawnPoint("Start", {0.0f, 0.0f}, spawnRotation)},
            std::vector<SpawnPointHistorical>{}, quest, spawnRandom, log);
        turning = std::make_unique<TurningManager>(bus, *skills, *spawns, quest);
        controller = std::make_unique<HurricaneController>(contacts);
        storm = std::make_unique<HurricaneManager>(
            HurricaneManager::Collaborators{bus, log, clock, *turning, *skills, *spawns, land,
                                            quest, *controller},
            platform::Random(1), platform::Random(2));
        controller->Init(bus, *storm);
        bus.Fire(signals::GameReadySignal{});
    }

    // Runs simulation ticks of the storm alone.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance();
            storm->Tick();
        }
    }

    platform::Log log;
    services::FeatureLogger logger;
    platform::SignalBus bus;
    platform::ManualClock clock;
    platform::ContactWorld contacts;
    SwitchableLand land;
    TestQuestRules quest;
    std::unique_ptr<progression::FixedSkillProgress> progress;
    std::unique_ptr<progression::SkillsManager> skills;
    std::unique_ptr<SpawnManager> spawns;
    std::unique_ptr<TurningManager> turning;
    std::unique_ptr<HurricaneController> controller;
    std::unique_ptr<HurricaneManager> storm;
};

}  // namespace galewright::hurricane::testing
