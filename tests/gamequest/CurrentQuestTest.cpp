// The quest tracker in a whole game scene on the real map: the storm's state
// is set by hand and the tracker ticked directly.
#include "gamequest/CurrentQuest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "core/signals/HurricaneSignals.h"
#include "core/signals/QuestSignals.h"
#include "damage/GameStatManager.h"
#include "damage/PlayerArea.h"
#include "hurricane/HurricaneManager.h"
#include "map/MapManager.h"
#include "platform/Clock.h"
#include "platform/IDevice.h"
#include "platform/Log.h"
#include "progression/Quest.h"
#include "scenes/AppServices.h"
#include "scenes/GameScene.h"
#include "scenes/SceneDirector.h"
#include "testing/TestSupport.h"

namespace galewright::gamequest {
namespace {

using progression::Goal;
using progression::GoalType;
using namespace galewright::signals;

Goal MakeGoal(std::string name, GoalType type, std::int32_t value, std::int32_t value2 = 0,
              std::string textValue = "") {
    Goal goal;
    goal.name = std::move(name);
    goal.type = type;
    goal.value = value;
    goal.value2 = value2;
    goal.textValue = std::move(textValue);
    return goal;
}

class CurrentQuestTest : public ::testing::Test {
  protected:
    CurrentQuestTest()
        : capture(log),
          app({log, clock, device, platform::Resources(testing::AssetsFolder()),
               platform::DataFolder(dataDir.Path()), platform::Random(1), true, true}),
          director(app) {
        core::PlayerGameData::ResetForNewRun();
    }
    ~CurrentQuestTest() override { core::PlayerGameData::ResetForNewRun(); }

    // Starts a game of a quest with these goals.
    scenes::GameScene& Start(std::vector<Goal> goals) {
        quest = std::make_shared<progression::Quest>();
        quest->id = 900;
        quest->questName = "Test Quest";
        quest->assetName = "TestQuest";
        quest->goals = std::move(goals);
        core::PlayerGameData::CurrentQuest = quest;
        director.LoadSceneAsync(core::kGameSceneName);
        director.ApplyPendingLoad();
        auto& scene = dynamic_cast<scenes::GameScene&>(*director.Current());
        goalsFired = app.Signals().Subscribe<GoalCompleteSignal>(
            [this](const GoalCompleteSignal& s) { fired.push_back(s.Goal->name); });
        questFired =
            app.Signals().Subscribe<QuestCompleteSignal>([this] { fired.emplace_back("quest"); });
        return scene;
    }

    // Puts the storm over an area at a category, as the model would.
    static void Over(scenes::GameScene& scene, const char* area, std::int32_t category) {
        auto& storm = scene.HurricaneManager();
        damage::PlayerArea* a = area ? scene.MapManager().FindArea(area) : nullptr;
        if (area) {
            ASSERT_NE(a, nullptr) << area;
        }
        storm.CurrentArea.Store(a);
        storm.category.Store(category);
        if (a) storm.position.Store({a->Position().X, a->Position().Y});
    }

    testing::TempDir dataDir;
    platform::Log log;
    testing::LogCapture capture;
    platform::ManualClock clock;
    platform::NullDevice device;
    scenes::AppServices app;
    scenes::SceneDirector director;
    std::shared_ptr<progression::Quest> quest;
    std::vector<std::string> fired;
    platform::Subscription goalsFired;
    platform::Subscription questFired;
};

TEST_F(CurrentQuestTest, AQuestWithoutGoalsCompletesOnItsFirstTickAndOnlyOnce) {
    auto& scene = Start({});
    scene.CurrentQuest().Tick();
    scene.CurrentQuest().Tick();
    EXPECT_EQ(fired, (std::vector<std::string>{"quest"}));
    EXPECT_TRUE(quest->completed);
    EXPECT_EQ(scene.CurrentQuest().QuestName.Value(), "Current Quest - Test Quest");
}

TEST_F(CurrentQuestTest, GoalsReachedOnOneTickFireInListOrderBeforeTheQuest) {
    auto& scene = Start({MakeGoal("Cat 2", GoalType::HurricaneCategory, 2),
                         MakeGoal("Florida", GoalType::HitArea, 0, 0, "Florida")});
    Over(scene, "Florida", 1);
    scene.CurrentQuest().Tick();
    EXPECT_EQ(fired, (std::vector<std::string>{"Florida"}));
    Over(scene, nullptr, 2);
    scene.CurrentQuest().Tick();
    EXPECT_EQ(fired, (std::vector<std::string>{"Florida", "Cat 2", "quest"}));
}

TEST_F(CurrentQuestTest, HitSetsCountDistinctPlacesAtTheCategoryAndKeepThem) {
    auto& scene = Start({MakeGoal("Countries", GoalType::HitCountriesWithCategory, 3, 2),
                         MakeGoal("Areas", GoalType::HitAreasWithCategory, 1, 3),
                         MakeGoal("Never", GoalType::HurricaneCategory, 6)});
    auto& tracker = scene.CurrentQuest();
    Over(scene, "Haiti", 2);  // too weak for the country goal
    tracker.Tick();
    for (int i = 0; i < 20; ++i) tracker.Tick();  // one area counts once
    EXPECT_EQ(quest->goals[1].areasHit.size(), 1u);
    EXPECT_TRUE(quest->goals[0].countriesHit.empty());
    Over(scene, "Florida", 3);
    tracker.Tick();
    Over(scene, "Jamaica", 3);
    tracker.Tick();
    EXPECT_TRUE(quest->goals[0].completed);
    EXPECT_TRUE(quest->goals[1].completed);
    Over(scene, "Jamaica", 1);  // weakening later takes nothing back
    tracker.Tick();
    EXPECT_TRUE(quest->goals[0].completed);
}

TEST_F(CurrentQuestTest, APlaceGoalWithACategoryNeedsBothOnTheSameTick) {
    auto& scene = Start({MakeGoal("Cuba 3", GoalType::HitCountryWithCategory, 3, 0, "Cuba")});
    // Cuba is split into its provinces.
    Over(scene, "Camagüey", 2);
    scene.CurrentQuest().Tick();
    EXPECT_FALSE(quest->goals[0].completed);
    Over(scene, nullptr, 3);
    scene.CurrentQuest().Tick();
    EXPECT_FALSE(quest->goals[0].completed);
    Over(scene, "Holguín", 3);
    scene.CurrentQuest().Tick();
    EXPECT_TRUE(quest->goals[0].completed);
}

TEST_F(CurrentQuestTest, DrainedCloudsAndTheLastCountryGoalsCountry) {
    auto& scene = Start({MakeGoal("Clouds", GoalType::CollectWaterVapor, 3),
                         MakeGoal("Evacuate Cuba", GoalType::EvacuateCountry, 1, 0, "Cuba"),
                         MakeGoal("Damage Mexico", GoalType::TotalDamageCountry, 1, 0, "Mexico")});
    auto& tracker = scene.CurrentQuest();
    for (const auto* area : tracker.GoalCountryAreas()) EXPECT_EQ(area->Country(), "Mexico");
    EXPECT_GT(tracker.GoalCountryAreas().size(), 1u);  // Mexico is split into its states
    for (int i = 0; i < 3; ++i) app.Signals().Fire(CloudDrainedSignal{});
    tracker.Tick();
    EXPECT_TRUE(quest->goals[0].completed);
    // Evacuations in Mexico count for the Cuban goal too: one country is tracked.
    tracker.GoalCountryAreas().front()->AreaDamageTotal().Evacuated.Store(5);
    tracker.Tick();
    EXPECT_EQ(tracker.TotalCountryEvacuated, 5);
    EXPECT_TRUE(quest->goals[1].completed);
}

TEST_F(CurrentQuestTest, ARetryReArmsEveryGoalAndBindsAreaGoalsToTheReloadedMap) {
    auto& scene = Start({MakeGoal("Clouds", GoalType::CollectWaterVapor, 1),
                         MakeGoal("Flood Florida", GoalType::FloodArea, 10, 0, "Florida"),
                         MakeGoal("Nowhere", GoalType::DamageArea, 1, 0, "Atlantis")});
    auto& tracker = scene.CurrentQuest();
    EXPECT_TRUE(capture.Contains("Atlantis Area for goal Nowhere doesnt exist"));
    const damage::PlayerArea* before = quest->goals[1].goalArea;
    ASSERT_EQ(before, scene.MapManager().FindArea("Florida"));
    EXPECT_FALSE(quest->goals[1].AreaIndicator.expired());
    app.Signals().Fire(CloudDrainedSignal{});
    tracker.Tick();
    ASSERT_TRUE(quest->goals[0].completed);

    app.Signals().Fire(GameResetSignal{});
    EXPECT_FALSE(quest->goals[0].completed);
    EXPECT_EQ(tracker.WaterVaporDrained, 0);
    EXPECT_EQ(quest->goals[1].goalArea, scene.MapManager().FindArea("Florida"));
    EXPECT_EQ(quest->goals[2].goalArea, nullptr);
    tracker.Tick();  // the missing area is never reached and does not fail the tick
    EXPECT_FALSE(quest->goals[2].completed);
}

TEST(CurrentQuestFreePlayTest, TheHeaderCountsDownTenMinutesAndEndsTheGame) {
    // Driven directly: free play subscribes nothing and only counts ticks.
    core::PlayerGameData::ResetForNewRun();
    core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
    testing::TempDir dataDir;
    platform::Log log;
    platform::ManualClock clock;
    platform::NullDevice device;
    scenes::AppServices app({log, clock, device, platform::Resources(testing::AssetsFolder()),
                             platform::DataFolder(dataDir.Path()), platform::Random(1), true,
                             true});
    scenes::SceneDirector director(app);
    director.LoadSceneAsync(core::kGameSceneName);
    director.ApplyPendingLoad();
    auto& tracker = dynamic_cast<scenes::GameScene&>(*director.Current()).CurrentQuest();
    int over = 0;
    auto s = app.Signals().Subscribe<GameOverSignal>([&] { ++over; });
    std::map<std::int64_t, std::string> seen;
    for (std::int64_t tick = 1; tick <= 18000; ++tick) {
        tracker.Tick();
        if (tick == 1 || tick == 30 || tick == 17999 || tick == 18000) {
            seen[tick] = *tracker.QuestName.Value();
            EXPECT_EQ(over, tick == 18000 ? 1 : 0) << tick;
        }
    }
    EXPECT_EQ(seen[1], "9:59.967");
    EXPECT_EQ(seen[30], "9:59.0");
    EXPECT_EQ(seen[17999], "0:0.33");
    EXPECT_EQ(seen[18000], "0:0.0");
    core::PlayerGameData::ResetForNewRun();
}

}  // namespace
}  // namespace galewright::gamequest
