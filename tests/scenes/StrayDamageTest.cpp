// Damage only where the storm is. A flooded-world quest game: its storm
// wrecks the islands from the Virgin Islands to Haiti and dies over
// Hispaniola, the player retries from the spawn point west of Cape Verde,
// then goes to the menu and starts a new game. Every frame checks that no
// city outside the storm took damage, and every damage report that it is
// the record of an area of the map in play and that the totals hold it.
// Played with the workers inline and on their threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "damage/AreaDamage.h"
#include "damage/GameStatManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/SpawnManager.h"
#include "hurricane/TurningManager.h"
#include "progression/Quest.h"
#include "scenes/GameScene.h"
#include "testing/HeadlessGame.h"
#include "testing/TestSupport.h"

namespace galewright::scenes {
namespace {

platform::Vector2 World(float longitude, float latitude) {
    return {longitude / 360.0f * 400.0f, latitude / 180.0f * 200.0f};
}

// A flooded-world quest that no game here completes, starting where its
// storm of the past formed, west of Cape Verde.
std::shared_ptr<progression::Quest> QuestFromCapeVerde() {
    auto quest = std::make_shared<progression::Quest>();
    quest->questName = "Endless";
    quest->assetName = "CategoryTen";
    quest->historicalSpawn = true;
    quest->maxstrength = 12;
    progression::Goal unreachable;
    unreachable.name = "Category 10";
    unreachable.type = progression::GoalType::HurricaneCategory;
    unreachable.value = 10;
    quest->goals.push_back(unreachable);
    return quest;
}

class StrayDamage : public ::testing::TestWithParam<bool>, public testing::HeadlessGame {
  protected:
    StrayDamage()
        : HeadlessGame({.seed = 5, .deterministicWorkers = GetParam(), .backgroundLoading = true}) {
        reports = app.Signals().Subscribe<signals::AreaDamageSignal>(
            std::function<void(const signals::AreaDamageSignal&)>(
                [this](const signals::AreaDamageSignal& s) { CheckReport(*s.AreaDamage); }));
    }

    // Starts a game of the quest, its files read on the loader thread as in
    // the window.
    void StartQuestGame() {
        core::PlayerGameData::GameScenario = core::GameScenario::GlobalWarming;
        core::PlayerGameData::CurrentQuest = QuestFromCapeVerde();
        StartGame();  // waits for the loader
        Watch();
    }

    // Puts the storm east of the Virgin Islands, heading west.
    void SendTowardTheIslands() {
        Game().HurricaneManager().position.Store(World(-63.0f, 18.8f));
        Game().HurricaneManager().velocity.Store({-0.25f, 0.0f});
        Game().TurningManager().TurningDirection = 180.0f;
    }

    // One rendered frame; threaded passes are let end, so that the checks
    // see every pass the frame started.
    void Frame() {
        HeadlessGame::Frame();
        if (auto* game = dynamic_cast<GameScene*>(director.Current()); game && !GetParam()) {
            game->WorkerManager().WaitUntilAllParked();
        }
    }

    // Frames with the storm's strength held; stops at the first frame that
    // damaged a city outside the storm.
    void Play(int frames, float strength) {
        for (int i = 0; i < frames; ++i) {
            auto& storm = Game().HurricaneManager();
            storm.strength = strength;
            const platform::Vector2 before = storm.position.Load();
            const float radiusBefore = storm.radius;
            Frame();
            // The passes saw the storm somewhere between the two positions.
            const float reach = std::max(radiusBefore, storm.radius.Load()) + 0.05f;
            const std::string strays = StrayCities(before, storm.position.Load(), reach);
            if (!strays.empty()) {
                ADD_FAILURE() << "damaged outside the storm: " << strays;
                return;
            }
        }
    }

    // Remembers every city's damage, to compare after the next frame.
    void Watch() {
        watched.clear();
        for (const auto& area : Game().MapManager().Areas()) {
            for (const damage::PlayerCity* city : area->Cities()) {
                watched.push_back({city, city->StructuralDamage, city->TotalFloodDamage});
            }
        }
    }

    // The cities whose structure or flood damage grew although the storm's
    // centre was beyond reach of them at both ends of the frame.
    std::string StrayCities(platform::Vector2 before, platform::Vector2 after, float reach) {
        std::string names;
        for (Watched& w : watched) {
            const float structure = w.city->StructuralDamage;
            const float flood = w.city->TotalFloodDamage;
            if (structure > w.structure || flood > w.flood) {
                const map::Position2 p = w.city->Position();
                const float d = std::min(std::hypot(p.X - before.x, p.Y - before.y),
                                         std::hypot(p.X - after.x, p.Y - after.y));
                if (d > reach) names += w.city->Name() + " (" + w.city->Area().Name() + ") ";
            }
            w.structure = structure;
            w.flood = flood;
        }
        return names;
    }

    // A report carries the record of an area of the map in play and shows
    // no more than the game's totals hold.
    void CheckReport(const damage::AreaDamage& record) {
        ++reportCount;
        auto* game = dynamic_cast<GameScene*>(director.Current());
        ASSERT_NE(game, nullptr) << record.Name;
        const damage::PlayerArea* area = game->MapManager().FindArea(record.Name);
        ASSERT_NE(area, nullptr) << record.Name;
        EXPECT_EQ(&area->AreaDamage(), &record) << record.Name << ": a record of an earlier map";
        const auto& stats = game->GameStatManager();
        EXPECT_LE(record.StructureDamage, stats.StructureDamage) << record.Name;
        EXPECT_LE(record.FloodDamage, stats.FloodDamage) << record.Name;
        EXPECT_LE(record.PopulationKilled, stats.PopulationKilled) << record.Name;
    }

    struct Watched {
        const damage::PlayerCity* city;
        float structure;
        float flood;
    };

    platform::Subscription reports;
    std::vector<Watched> watched;
    int reportCount = 0;
};

TEST_P(StrayDamage, OnlyTheStormDamagesCitiesAndOnlyTheGameInPlayReportsDamage) {
    StartQuestGame();
    GameScene& game = Game();
    auto& storm = game.HurricaneManager();
    ASSERT_NE(game.SpawnManager().HistoricalSpawn(), nullptr);
    const platform::Vector2 spawn = storm.position.Load();

    // A category 5 storm across the Virgin Islands and Puerto Rico into
    // Hispaniola, where it is left to die.
    SendTowardTheIslands();
    Play(1100, 6.0f);
    ASSERT_TRUE(storm.isOverLand);
    ASSERT_GT(game.GameStatManager().StructureDamage, 0);
    ASSERT_GT(reportCount, 0);
    storm.strength = 0.011f;
    for (int i = 0; i < 60 && game.GameManager().Playing(); ++i) Frame();
    ASSERT_FALSE(game.GameManager().Playing());

    // The player reads the failed panel for five seconds and retries: the
    // new storm waits west of Cape Verde, and nothing is reported while the
    // last seconds of the wrecked islands wait in the old areas' records.
    for (int i = 0; i < 150; ++i) Frame();
    app.Signals().Fire(signals::GameResetSignal{});
    ASSERT_TRUE(game.GameManager().Playing());
    EXPECT_EQ(storm.position.Load(), spawn);
    Watch();
    const int reportsBeforeRetry = reportCount;
    Play(150, 0.3f);
    EXPECT_EQ(reportCount, reportsBeforeRetry);
    EXPECT_EQ(game.GameStatManager().StructureDamage, 0);

    // To the menu and into a new game, which damages and reports as the first did.
    app.Signals().Fire(signals::MainMenuSignal{});
    Frame();
    ASSERT_EQ(director.Current()->Name(), core::kMenuSceneName);
    StartQuestGame();
    SendTowardTheIslands();
    const int reportsBeforeNewGame = reportCount;
    Play(300, 6.0f);
    EXPECT_GT(Game().GameStatManager().StructureDamage, 0);
    EXPECT_GT(reportCount, reportsBeforeNewGame);
}

INSTANTIATE_TEST_SUITE_P(Workers, StrayDamage, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Inline" : "Threaded"; });

}  // namespace
}  // namespace galewright::scenes
