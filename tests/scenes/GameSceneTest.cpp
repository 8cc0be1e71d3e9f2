// The game library on its own, without SDL: builds the application services
// and a game scene headless, plays it, and leaves for the menu.
#include "scenes/GameScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "core/signals/HurricaneSignals.h"
#include "core/signals/QuestSignals.h"
#include "core/signals/SignalCatalogue.h"
#include "hurricane/CloudSpawn.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/SpawnManager.h"
#include "hurricane/TurningManager.h"
#include "platform/Clock.h"
#include "progression/Quest.h"
#include "scenes/AppServices.h"
#include "scenes/MenuScene.h"
#include "scenes/SceneDirector.h"
#include "testing/HeadlessGame.h"
#include "testing/TestSupport.h"

namespace galewright::scenes {
namespace {

using namespace galewright::signals;

// These tests drive the scene life cycle through the director: LoadSceneAsync() only notes a
// request, and ApplyPendingLoad() or the end of a director frame builds the scene. What a scene
// plays comes from the static PlayerGameData, so a test that needs another quest or scenario must
// set it before loading. The constructor puts a quest there for the rest. Scene references and
// pointers are good only until the director changes scenes.
class GameSceneTest : public ::testing::Test, public testing::HeadlessGame {
  protected:
    GameSceneTest() : HeadlessGame({.writeLogFile = true}) {
        // A quest that no test game finishes, from a random spawn point.
        auto endless = std::make_shared<progression::Quest>();
        endless->questName = "Endless";
        // The storm's ceiling of 5 lies below the goal's category 9, so the goal cannot be met and
        // no win cuts a test short.
        endless->maxstrength = 5;
        progression::Goal unreachable;
        unreachable.name = "Category 9";
        unreachable.type = progression::GoalType::HurricaneCategory;
        unreachable.value = 9;
        endless->goals.push_back(unreachable);
        core::PlayerGameData::CurrentQuest = endless;
    }
};

TEST_F(GameSceneTest, AppServicesDeclareTheWholeCatalogueAndWriteTheLogFile) {
    auto& bus = app.Signals();
    EXPECT_TRUE(bus.IsDeclared<GameReadySignal>());
    EXPECT_TRUE(bus.IsDeclared<AreaDamageSignal>());
    EXPECT_TRUE(bus.IsDeclared<CloudDrainedSignal>());
    EXPECT_TRUE(bus.IsDeclared<PlayScenarioQuestSignal>());
    EXPECT_TRUE(bus.IsDeclared<SocialNewScoreSignal>());
    app.FeatureLogger().Warning("hello");
    // The feature logger puts its own name in front of the message.
    EXPECT_TRUE(capture.Contains("Galewright: hello"));
    EXPECT_TRUE(std::filesystem::exists(dataDir.Path() / "galewright.log"));
}

TEST_F(GameSceneTest, GameSceneRunsHeadlessAndReturnsToTheMenu) {
    director.LoadSceneAsync(core::kGameSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());
    auto* game = dynamic_cast<GameScene*>(director.Current());
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(device.screenSleepDisabled);
    for (int i = 0; i < 300; ++i) {
        clock.Advance();
        director.Frame();
    }
    // One tick for each clock advance and director frame, with none skipped or doubled.
    EXPECT_EQ(game->GameManager().SimulationTicks(), 300);

    // Subscribed after the game scene has loaded, so only the change to the menu is counted. The
    // subscription must stay in scope until the count is checked.
    int announcements = 0;
    auto sub = app.Messages().Receive<core::SceneLoadMessage>(
        [&](const core::SceneLoadMessage&) { ++announcements; });
    app.Signals().Fire(MainMenuSignal{});
    EXPECT_EQ(director.Current(), game);  // the game keeps running until the frame ends
    clock.Advance();
    // This frame destroys the game scene, so the game pointer must not be used after it.
    director.Frame();
    EXPECT_EQ(announcements, 1);
    ASSERT_NE(director.Current(), nullptr);
    EXPECT_EQ(director.Current()->Name(), "menu");
    // The scene's subscriptions went with it.
    EXPECT_EQ(app.Signals().SubscriberCount<GameOverSignal>(), 0u);
}

TEST_F(GameSceneTest, ARetryInTheFloodedWorldReloadsTheFloodedMap) {
    core::PlayerGameData::GameScenario = core::GameScenario::GlobalWarmingFreeplay;
    auto& game = StartGame();
    constexpr std::int32_t kMiami = 4164138, kMexicoCity = 3530597;
    ASSERT_EQ(game.MapManager().FindPlayerCity(kMiami), nullptr);  // under the sea
    app.Signals().Fire(signals::GameResetSignal{});
    EXPECT_EQ(game.MapManager().FindPlayerCity(kMiami), nullptr);
    // Mexico City must still be there, which shows that the reset loaded a map and that Miami is
    // not missing merely because the map is empty.
    EXPECT_NE(game.MapManager().FindPlayerCity(kMexicoCity), nullptr);
}

TEST_F(GameSceneTest, GameSceneLoadsTheMapAndABrokenMapFileKeepsThePlayerInTheMenu) {
    director.LoadSceneAsync(core::kGameSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());
    auto* game = dynamic_cast<GameScene*>(director.Current());
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game->MapManager().FindArea("Florida"), nullptr);

    // The same assets with a map data file whose first area has no position.
    testing::TempDir assets;
    // Links stand in for copies, so the broken set differs from the real assets in one file only.
    for (const auto& entry : std::filesystem::directory_iterator(testing::AssetsFolder())) {
        std::filesystem::create_symlink(entry.path(), assets.Path() / entry.path().filename());
    }
    // Removes the link and not the folder it points to. A real folder has to take its place,
    // because files created through the link would land in the shared assets.
    std::filesystem::remove(assets.Path() / "Maps");
    std::filesystem::create_directories(assets.Path() / "Maps" / "Realistic");
    for (const auto& entry :
         std::filesystem::directory_iterator(testing::AssetsFolder() / "Maps" / "Realistic")) {
        std::filesystem::create_symlink(
            entry.path(), assets.Path() / "Maps" / "Realistic" / entry.path().filename());
    }
    const auto broken = assets.Path() / "Maps" / "Realistic" / "Realistic.json";
    // The link must go before the write: opening it for output would follow it and overwrite the
    // real map file.
    std::filesystem::remove(broken);
    std::ofstream(broken) << R"([{"Id":1,"Name":"A","Country":"A","PerCapitaGDP":1,"AreaType":1}])";
    // Shares the fixture's log, so the capture below also receives this application's messages.
    AppServices brokenApp(testing::HeadlessPlatform(
        log, clock, device, dataDir.Path(),
        {.deterministicWorkers = false, .writeLogFile = true, .assets = assets.Path()}));
    SceneDirector brokenDirector(brokenApp);
    brokenDirector.LoadSceneAsync(core::kGameSceneName);
    EXPECT_FALSE(brokenDirector.ApplyPendingLoad());
    // This director had no earlier scene to keep, so the menu it holds was loaded as the fallback.
    ASSERT_NE(brokenDirector.Current(), nullptr);
    EXPECT_EQ(brokenDirector.Current()->Name(), "menu");
    EXPECT_TRUE(
        capture.Contains("cannot start scene \"main\": Maps/Realistic/Realistic.json: /0/Position: "
                         "expected a value"));
}

// Plays frames of a game scene, holding left for the first holdLeft ticks.
GameScene& Play(SceneDirector& director, platform::ManualClock& clock, int frames, int holdLeft) {
    director.LoadSceneAsync(core::kGameSceneName);
    director.ApplyPendingLoad();
    auto& game = dynamic_cast<GameScene&>(*director.Current());
    // The button goes down before the first frame and up before frame holdLeft is run, so frames 0
    // to holdLeft - 1 turn the storm: 150 of them for a value of 150. If holdLeft is not below
    // frames, the button stays down. The returned scene belongs to the director.
    game.TurnLeft().PointerDown();
    for (int i = 0; i < frames; ++i) {
        if (i == holdLeft) game.TurnLeft().PointerUp();
        clock.Advance();
        director.Frame();
    }
    return game;
}

TEST_F(GameSceneTest, TheStormStartsAtASpawnPointAndSteersWithTheTurnButtons) {
    director.LoadSceneAsync(core::kGameSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());
    auto& game = dynamic_cast<GameScene&>(*director.Current());
    const auto* spawn = game.SpawnManager().RandomSpawn();
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(game.HurricaneManager().position.Load(), spawn->Position);
    EXPECT_FLOAT_EQ(game.TurningManager().TurningDirection, spawn->Angle);
    // Checked before any frame has run, so this cloud comes from building the scene and not from a
    // timer.
    EXPECT_EQ(game.CloudSpawns().front()->Clouds().size(), 1u);  // released at once

    game.TurnLeft().PointerDown();
    for (int i = 0; i < 100; ++i) {
        clock.Advance();
        director.Frame();
    }
    // 48 degrees over 100 ticks is 0.48 a tick, and turning left raises the angle. The tolerance
    // allows for rounding in the repeated float additions.
    EXPECT_NEAR(game.TurningManager().TurningDirection, spawn->Angle + 48.0f, 1e-3f);
    // The held button spends 0.00384 of its budget a tick, so 100 ticks leave 1 - 0.384 = 0.616.
    EXPECT_NEAR(game.TurnLeft().FillAmount(), 1.0f - 100 * 0.00384f, 1e-4f);
    // Starting at 0.4 and easing toward 0.25 world units per second.
    const float moved = (game.HurricaneManager().position.Load() - spawn->Position).Length();
    // 100 ticks of 0.032 s make 3.2 s, so the bounds are 0.96 and 1.28 units. The distance is a
    // straight line between the ends of a curved path, slightly shorter than the way travelled.
    EXPECT_GT(moved, 100 * 0.032f * 0.3f);
    EXPECT_LT(moved, 100 * 0.032f * 0.4f);
}

TEST_F(GameSceneTest, ASeededGameRepeatsExactly) {
    // Keeps the position by value, since the second run has its own scene and director.
    const auto first = Play(director, clock, 400, 150).HurricaneManager().position.Load();

    testing::TempDir otherDir;
    // The second game needs its own clock, as the fixture's has already advanced 400 times. The
    // quest is static and therefore the same for both.
    platform::ManualClock otherClock;
    AppServices other(testing::HeadlessPlatform(log, otherClock, device, otherDir.Path()));
    SceneDirector otherDirector(other);
    const auto second =
        Play(otherDirector, otherClock, 400, 150).HurricaneManager().position.Load();
    // Compared without a tolerance: a single differing random draw or step order would show up
    // here.
    EXPECT_EQ(first, second);
}

TEST_F(GameSceneTest, AStormLeavingTheWarmPoolDiesAndEndsTheQuestGame) {
    director.LoadSceneAsync(core::kGameSceneName);
    director.ApplyPendingLoad();
    auto& game = dynamic_cast<GameScene&>(*director.Current());
    int failures = 0;
    // Subscribed before the storm dies, and counted so that a failure announced twice would also
    // be caught.
    auto failed = app.Signals().Subscribe<QuestFailedSignal>([&] { ++failures; });
    clock.Advance();
    director.Frame();  // the storm touches the warm pool it starts in
    EXPECT_EQ(game.HurricaneManager().WaterTemp(), 1.0f);
    // Carry the storm far out of the warm pool, into the South Atlantic.
    game.HurricaneManager().position.Store({-20.0f, -30.0f});
    // The loop stops as soon as the game does. The limit of 60 frames makes a storm that survives
    // fail the checks below rather than hang the test.
    for (int i = 0; i < 60 && game.GameManager().Playing(); ++i) {
        clock.Advance();
        director.Frame();
    }
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(game.HurricaneManager().Dead());
    EXPECT_FALSE(game.GameManager().Playing());
}

TEST_F(GameSceneTest, TheCurrentQuestSetsTheCeilingAndItsSpawnPoint) {
    auto quest = std::make_shared<progression::Quest>();
    quest->maxstrength = 3;
    quest->historicalSpawn = true;
    quest->assetName = "Cat1Quest9";  // the layout has no historical spawn point for it
    core::PlayerGameData::CurrentQuest = quest;
    director.LoadSceneAsync(core::kGameSceneName);
    director.ApplyPendingLoad();
    auto& game = dynamic_cast<GameScene&>(*director.Current());
    EXPECT_FLOAT_EQ(game.HurricaneManager().maxStrength, 3.0f);
    EXPECT_EQ(game.SpawnManager().HistoricalSpawn(), nullptr);
    // With no matching historical point the game still starts, from the random spawn, and the
    // problem is only logged. No frame has run, so the storm has not yet moved off it.
    EXPECT_EQ(game.HurricaneManager().position.Load(), game.SpawnManager().RandomSpawn()->Position);
    EXPECT_TRUE(capture.Contains("quest \"Cat1Quest9\" needs exactly one historical spawn point"));
}

TEST_F(GameSceneTest, WithoutAChosenQuestTheScenariosFirstQuestIsPlayed) {
    // Clears the quest set by the constructor. The scene writes its own choice back to
    // PlayerGameData, which the checks below read.
    core::PlayerGameData::CurrentQuest = nullptr;
    director.LoadSceneAsync(core::kGameSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());
    auto& game = dynamic_cast<GameScene&>(*director.Current());
    ASSERT_NE(core::PlayerGameData::CurrentQuest, nullptr);
    EXPECT_EQ(core::PlayerGameData::CurrentQuest->id, 1);
    // Both must hold the same quest object, not equal copies.
    EXPECT_EQ(game.CurrentQuest().Current, core::PlayerGameData::CurrentQuest);
    EXPECT_EQ(game.HeadlessPorts()->GoalRows().Rows().size(),
              core::PlayerGameData::CurrentQuest->goals.size());
}

TEST_F(GameSceneTest, UnknownSceneIsReportedAndTheCurrentOneKept) {
    director.LoadSceneAsync(core::kMenuSceneName);
    director.ApplyPendingLoad();
    director.LoadSceneAsync("credits");
    // Unlike a map that fails to load, an unknown name leaves the current scene untouched, so the
    // menu loaded above is still there.
    EXPECT_FALSE(director.ApplyPendingLoad());
    EXPECT_EQ(director.Current()->Name(), "menu");
    EXPECT_TRUE(capture.Contains("unknown scene \"credits\""));
}

}  // namespace
}  // namespace galewright::scenes
