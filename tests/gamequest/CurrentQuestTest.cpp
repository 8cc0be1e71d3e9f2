// The quest tracker in a whole game scene on the real map: the storm's state
// and the damage counters are set by hand and the tracker ticked directly.
#include "gamequest/CurrentQuest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "core/signals/HurricaneSignals.h"
#include "core/signals/QuestSignals.h"
#include "damage/AreaDamage.h"
#include "damage/GameStatManager.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "hurricane/HurricaneManager.h"
#include "progression/Quest.h"
#include "scenes/GameScene.h"
#include "testing/HeadlessGame.h"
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

// Public throughout: the goal table's cases reach into it.
class CurrentQuestTest : public ::testing::Test, public testing::HeadlessGame {
  public:
    // Starts a game of a quest with these goals.
    scenes::GameScene& Start(std::vector<Goal> goals) {
        quest = std::make_shared<progression::Quest>();
        quest->id = 900;
        quest->questName = "Test Quest";
        quest->assetName = "TestQuest";
        quest->goals = std::move(goals);
        core::PlayerGameData::CurrentQuest = quest;
        scene = &StartGame();
        goalsFired = app.Signals().Subscribe<GoalCompleteSignal>(
            [this](const GoalCompleteSignal& s) { fired.push_back(s.Goal->name); });
        questFired =
            app.Signals().Subscribe<QuestCompleteSignal>([this] { fired.emplace_back("quest"); });
        return *scene;
    }

    damage::PlayerArea& Area(const std::string& name) const {
        damage::PlayerArea* area = scene->MapManager().FindArea(name);
        if (area == nullptr) throw std::runtime_error("no area " + name);
        return *area;
    }

    // Points inside the area where the map knows different provinces: the
    // places of its cities, one per province.
    std::vector<platform::Vector2> Inside(const std::string& name) const {
        const damage::PlayerArea& area = Area(name);
        const auto& map = scene->MapManager();
        std::vector<platform::Vector2> points;
        std::set<std::string> provinces;
        for (const damage::PlayerCity* city : area.Cities()) {
            const auto& p = city->Position();
            if (map.GetCurrentArea(p.X, p.Y) != &area) continue;
            if (provinces.insert(map.GetProvinceByWorldPosition(p.X, p.Y)).second) {
                points.push_back({p.X, p.Y});
            }
        }
        if (points.empty()) throw std::runtime_error("no point inside " + name);
        return points;
    }

    // Puts the storm over a point of the area (its n-th province) at a
    // category, as the model would.
    void Over(const std::string& name, std::int32_t category, std::size_t province = 0) {
        auto& storm = scene->HurricaneManager();
        storm.CurrentArea.Store(&Area(name));
        storm.category.Store(category);
        storm.position.Store(Inside(name).at(province));
    }
    // Over the area for one tick of the tracker.
    void Visit(const std::string& name, std::int32_t category, std::size_t province = 0) {
        Over(name, category, province);
        scene->CurrentQuest().Tick();
    }
    // Over the areas, one statistics tick each, until the landfall list has n
    // entries.
    void LandUntil(const std::vector<std::string>& areas,
                   const std::vector<std::string>& (damage::GameStatManager::*list)() const,
                   std::int64_t n) {
        auto& stats = scene->GameStatManager();
        for (const auto& name : areas) {
            if (static_cast<std::int64_t>((stats.*list)().size()) >= n) return;
            Over(name, 0);
            stats.Tick();
        }
        ASSERT_EQ(static_cast<std::int64_t>((stats.*list)().size()), n);
    }

    scenes::GameScene* scene = nullptr;
    std::shared_ptr<progression::Quest> quest;
    std::vector<std::string> fired;
    platform::Subscription goalsFired;
    platform::Subscription questFired;
};

// Every measure a goal could read stands far above any goal's threshold,
// except what a case sets: a goal reading a measure it does not name is
// reached too early.
constexpr std::int64_t kHigh = 1000000;

// The area goals name Florida (next to Alabama), the country goals Mexico,
// whose damage is spread over two of its states.
const char* const kArea = "Florida";
const char* const kCountry = "Mexico";
const char* const kStates[] = {"Yucatán", "Campeche"};

struct GoalCase {
    Goal goal;
    std::int64_t threshold;
    // Sets the measure the goal names to n; the other measures stay high.
    std::function<void(CurrentQuestTest&, std::int64_t n)> raise;
    // The progress counter an area goal keeps of its measure.
    std::int64_t Goal::*progress = nullptr;
};

void PrintTo(const GoalCase& c, std::ostream* os) {
    *os << progression::ToString(c.goal.type);
}

using Counter = damage::AreaDamage::Counter damage::AreaDamage::*;

// The record field of the area set to n.
auto InArea(Counter field) {
    return [field](CurrentQuestTest& t, std::int64_t n) {
        (t.Area(kArea).AreaDamageTotal().*field).Store(n);
    };
}
// n spread over two states of the country and over the fields.
auto InCountry(const std::vector<Counter>& fields) {
    return [fields](CurrentQuestTest& t, std::int64_t n) {
        const auto parts = static_cast<std::int64_t>(fields.size() * std::size(kStates));
        std::int64_t left = n;
        std::int64_t index = 0;
        for (const char* state : kStates) {
            for (const Counter field : fields) {
                const std::int64_t part = ++index == parts ? left : n / parts;
                (t.Area(state).AreaDamageTotal().*field).Store(part);
                left -= part;
            }
        }
    };
}
// The game total set to n.
auto InGame(damage::GameStatManager::Counter damage::GameStatManager::*total) {
    return [total](CurrentQuestTest& t, std::int64_t n) {
        (t.scene->GameStatManager().*total).Store(n);
    };
}

using A = damage::AreaDamage;
using S = damage::GameStatManager;

std::vector<GoalCase> AllGoalTypes() {
    const auto goal = [](GoalType type, std::int32_t value, std::int32_t value2 = 0,
                         std::string text = "") {
        return MakeGoal("The goal", type, value, value2, std::move(text));
    };
    return {
        {goal(GoalType::HurricaneCategory, 3), 3,
         [](CurrentQuestTest& t, std::int64_t n) {
             t.scene->HurricaneManager().category.Store(static_cast<std::int32_t>(n));
         }},
        {goal(GoalType::TropicalCategory, 2), 2,
         [](CurrentQuestTest& t, std::int64_t n) {
             t.scene->HurricaneManager().tropicalStormCategory.Store(static_cast<std::int32_t>(n));
         }},
        // Four Mexican states first: one country, four provinces.
        {goal(GoalType::CountryLandfall, 3), 3,
         [](CurrentQuestTest& t, std::int64_t n) {
             t.LandUntil({"Yucatán", "Campeche", "Tabasco", "Quintana Roo", "Haiti", "Jamaica"},
                         &S::LandfallCountries, n);
         }},
        {goal(GoalType::TotalStructure, 50), 50, InGame(&S::StructureDamage)},
        {goal(GoalType::TotalFlood, 50), 50, InGame(&S::FloodDamage)},
        {goal(GoalType::TotalDeaths, 50), 50, InGame(&S::PopulationKilled)},
        {goal(GoalType::ProvinceLandfall, 3), 3,
         [](CurrentQuestTest& t, std::int64_t n) {
             t.LandUntil({"Yucatán", "Campeche", "Tabasco"}, &S::LandfallProvinces, n);
         }},
        // Over another place at a high category first, then over the place.
        {goal(GoalType::HitCountryWithCategory, 3, 0, kCountry), 3,
         [](CurrentQuestTest& t, std::int64_t n) {
             t.Visit(kArea, 5);
             t.Over(kStates[0], static_cast<std::int32_t>(n));
         }},
        {goal(GoalType::HitAreaWithCategory, 3, 0, kArea), 3,
         [](CurrentQuestTest& t, std::int64_t n) {
             t.Visit("Alabama", 5);
             t.Over(kArea, static_cast<std::int32_t>(n));
         }},
        {goal(GoalType::CollectWaterVapor, 50), 50,
         [](CurrentQuestTest& t, std::int64_t n) {
             while (t.scene->CurrentQuest().WaterVaporDrained < n) {
                 t.app.Signals().Fire(CloudDrainedSignal{});
             }
         }},
        {goal(GoalType::EvacuateArea, 50, 0, kArea), 50, InArea(&A::Evacuated),
         &Goal::totalAreaEvacuated},
        {goal(GoalType::EvacuateCountry, 50, 0, kCountry), 50, InCountry({&A::Evacuated})},
        {goal(GoalType::TotalDamageCountry, 50, 0, kCountry), 50,
         InCountry({&A::FloodDamage, &A::StructureDamage})},
        {goal(GoalType::TotalDamageArea, 50, 0, kArea), 50,
         [](CurrentQuestTest& t, std::int64_t n) {
             InArea (&A::FloodDamage)(t, n / 2);
             InArea (&A::StructureDamage)(t, n - n / 2);
         },
         &Goal::totalAreaDamage},
        {goal(GoalType::TotalKillsCountry, 50, 0, kCountry), 50, InCountry({&A::PopulationKilled})},
        {goal(GoalType::TotalKillsArea, 50, 0, kArea), 50, InArea(&A::PopulationKilled),
         &Goal::totalAreaKills},
        {goal(GoalType::TotalDamage, 50), 50,
         [](CurrentQuestTest& t, std::int64_t n) {
             InGame (&S::FloodDamage)(t, n / 2);
             InGame (&S::StructureDamage)(t, n - n / 2);
         }},
        {goal(GoalType::PrepareArea, 50, 0, kArea), 50, InArea(&A::Prepared),
         &Goal::totalAreaPrepared},
        {goal(GoalType::PrepareCountry, 50, 0, kCountry), 50, InCountry({&A::Prepared})},
        // Below: one area (with two provinces) at the category, twice, and
        // another too weak; then two more areas of one country.
        {goal(GoalType::HitAreasWithCategory, 3, 3), 3,
         [](CurrentQuestTest& t, std::int64_t n) {
             t.Visit("Jamaica", 2);
             t.Visit("Haiti", 3, 0);
             t.Visit("Haiti", 3, 1);
             t.Visit(kStates[0], 3);
             if (n == 3) t.Visit(kStates[1], 3);
         }},
        // Below: a country too weak, two areas of one country; then another.
        {goal(GoalType::HitCountriesWithCategory, 3, 2), 2,
         [](CurrentQuestTest& t, std::int64_t n) {
             t.Visit("Haiti", 2);
             t.Visit(kStates[0], 3);
             t.Visit(kStates[1], 3);
             if (n == 2) t.Visit("Jamaica", 3);
         }},
        // Below: a province too weak, one twice; then a second of the same area.
        {goal(GoalType::HitProvincesWithCategory, 3, 2), 2,
         [](CurrentQuestTest& t, std::int64_t n) {
             t.Visit("Jamaica", 2);
             t.Visit("Haiti", 3, 0);
             t.Visit("Haiti", 3, 0);
             if (n == 2) t.Visit("Haiti", 3, 1);
         }},
        {goal(GoalType::TotalPrepared, 50), 50, InGame(&S::Prepared)},
        {goal(GoalType::TotalEvacuated, 50), 50, InGame(&S::Evacuated)},
        {goal(GoalType::FloodArea, 50, 0, kArea), 50, InArea(&A::FloodDamage),
         &Goal::totalFloodDamage},
        {goal(GoalType::FloodCountry, 50, 0, kCountry), 50, InCountry({&A::FloodDamage})},
        {goal(GoalType::DamageArea, 50, 0, kArea), 50, InArea(&A::StructureDamage),
         &Goal::totalStructureDamage},
        {goal(GoalType::DamageCountry, 50, 0, kCountry), 50, InCountry({&A::StructureDamage})},
        // A neighbour at a high category; then the place itself at none.
        {goal(GoalType::HitArea, 0, 0, kArea), 1,
         [](CurrentQuestTest& t, std::int64_t n) {
             t.Visit("Alabama", 5);
             if (n == 1) t.Over(kArea, 0);
         }},
        {goal(GoalType::HitCountry, 0, 0, kCountry), 1,
         [](CurrentQuestTest& t, std::int64_t n) {
             t.Visit(kArea, 5);
             if (n == 1) t.Over(kStates[0], 0);
         }},
    };
}

class GoalTypeTest : public CurrentQuestTest, public ::testing::WithParamInterface<GoalCase> {
  protected:
    // Everything a goal can measure, high: the game's totals, the records of
    // the goal places and their neighbours, and a strong storm over Jamaica.
    void Background() {
        auto& stats = scene->GameStatManager();
        for (auto* total : {&stats.StructureDamage, &stats.FloodDamage, &stats.PopulationKilled,
                            &stats.Prepared, &stats.Evacuated}) {
            total->Store(kHigh);
        }
        for (const char* name : {kArea, "Alabama", kStates[0], kStates[1]}) {
            damage::AreaDamage& record = Area(name).AreaDamageTotal();
            for (auto* counter : {&record.StructureDamage, &record.FloodDamage,
                                  &record.PopulationKilled, &record.Prepared, &record.Evacuated}) {
                counter->Store(kHigh);
            }
        }
        Over("Jamaica", 5);
        scene->HurricaneManager().tropicalStormCategory.Store(2);
    }
};

TEST_P(GoalTypeTest, ReachedWhenItsOwnMeasureMeetsTheThresholdAndNotBefore) {
    const GoalCase& c = GetParam();
    Start({c.goal});
    Background();
    auto& tracker = scene->CurrentQuest();
    const Goal& goal = quest->goals.front();
    const auto& row = scene->HeadlessPorts()->GoalRows().Rows().front();
    const std::size_t markers = progression::IsAreaGoal(goal.type) ? 1 : 0;
    EXPECT_EQ(scene->HeadlessPorts()->AreaMarkers().Shown().size(), markers);

    c.raise(*this, c.threshold - 1);
    tracker.Tick();
    EXPECT_FALSE(goal.completed) << "reached one below its threshold";
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(row.checked);
    EXPECT_EQ(scene->HeadlessPorts()->AreaMarkers().Shown().size(), markers);
    if (c.progress) {
        EXPECT_EQ(goal.*c.progress, c.threshold - 1);
    }

    c.raise(*this, c.threshold);
    tracker.Tick();
    EXPECT_TRUE(goal.completed) << "not reached at its threshold";
    EXPECT_EQ(fired, (std::vector<std::string>{"The goal", "quest"}));
    EXPECT_TRUE(row.checked);
    EXPECT_TRUE(scene->HeadlessPorts()->AreaMarkers().Shown().empty());
    if (c.progress) {
        EXPECT_EQ(goal.*c.progress, c.threshold);
    }
}

INSTANTIATE_TEST_SUITE_P(AllThirty, GoalTypeTest, ::testing::ValuesIn(AllGoalTypes()),
                         [](const ::testing::TestParamInfo<GoalCase>& param) {
                             return std::string(progression::ToString(param.param.goal.type));
                         });

TEST(GoalTypeTableTest, HoldsEveryTypeOnce) {
    std::set<GoalType> types;
    for (const GoalCase& c : AllGoalTypes()) EXPECT_TRUE(types.insert(c.goal.type).second);
    EXPECT_EQ(types.size(), static_cast<std::size_t>(progression::kGoalTypeCount));
}

TEST_F(CurrentQuestTest, AQuestWithoutGoalsCompletesOnItsFirstTickAndOnlyOnce) {
    Start({});
    scene->CurrentQuest().Tick();
    scene->CurrentQuest().Tick();
    EXPECT_EQ(fired, (std::vector<std::string>{"quest"}));
    EXPECT_TRUE(quest->completed);
    EXPECT_EQ(scene->CurrentQuest().QuestName.Value(), "Current Quest - Test Quest");
}

TEST_F(CurrentQuestTest, GoalsReachedOnOneTickFireInListOrderBeforeTheQuest) {
    Start({MakeGoal("Florida", GoalType::HitArea, 0, 0, kArea),
           MakeGoal("Open", GoalType::HurricaneCategory, 5),
           MakeGoal("Cat 2", GoalType::HurricaneCategory, 2)});
    Over(kArea, 2);
    scene->CurrentQuest().Tick();
    EXPECT_EQ(fired, (std::vector<std::string>{"Florida", "Cat 2"}));
    Over(kArea, 5);
    scene->CurrentQuest().Tick();
    EXPECT_EQ(fired, (std::vector<std::string>{"Florida", "Cat 2", "Open", "quest"}));
    // A reached goal stays reached when its measure falls again.
    Over(kArea, 0);
    scene->CurrentQuest().Tick();
    for (const Goal& goal : quest->goals) EXPECT_TRUE(goal.completed) << goal.name;
}

TEST_F(CurrentQuestTest, DrainedCloudsAndTheLastCountryGoalsCountry) {
    Start({MakeGoal("Clouds", GoalType::CollectWaterVapor, 3),
           MakeGoal("Evacuate Cuba", GoalType::EvacuateCountry, 1, 0, "Cuba"),
           MakeGoal("Damage Mexico", GoalType::TotalDamageCountry, 1, 0, "Mexico")});
    auto& tracker = scene->CurrentQuest();
    EXPECT_GT(tracker.GoalCountryAreas().size(), 1u);  // Mexico is split into its states
    for (const auto* area : tracker.GoalCountryAreas()) EXPECT_EQ(area->Country(), "Mexico");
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
    Start({MakeGoal("Clouds", GoalType::CollectWaterVapor, 1),
           MakeGoal("Flood Florida", GoalType::FloodArea, 10, 0, "Florida"),
           MakeGoal("Nowhere", GoalType::DamageArea, 1, 0, "Atlantis")});
    auto& tracker = scene->CurrentQuest();
    EXPECT_TRUE(capture.Contains("Atlantis Area for goal Nowhere doesnt exist"));
    const damage::PlayerArea* before = quest->goals[1].goalArea;
    ASSERT_EQ(before, scene->MapManager().FindArea("Florida"));
    EXPECT_FALSE(quest->goals[1].AreaIndicator.expired());
    app.Signals().Fire(CloudDrainedSignal{});
    tracker.Tick();
    ASSERT_TRUE(quest->goals[0].completed);
    ASSERT_TRUE(scene->HeadlessPorts()->GoalRows().Rows()[0].checked);

    app.Signals().Fire(GameResetSignal{});
    EXPECT_FALSE(quest->goals[0].completed);
    EXPECT_FALSE(scene->HeadlessPorts()->GoalRows().Rows()[0].checked);
    EXPECT_EQ(tracker.WaterVaporDrained, 0);
    EXPECT_EQ(quest->goals[1].goalArea, scene->MapManager().FindArea("Florida"));
    EXPECT_EQ(scene->HeadlessPorts()->AreaMarkers().Shown().size(),
              1u);  // the open goal keeps its marker
    EXPECT_EQ(quest->goals[2].goalArea, nullptr);
    tracker.Tick();  // the missing area is never reached and does not fail the tick
    EXPECT_FALSE(quest->goals[2].completed);
}

TEST(CurrentQuestFreePlayTest, TheHeaderCountsDownTenMinutesAndEndsTheGame) {
    // Driven directly: free play subscribes nothing and only counts ticks.
    testing::HeadlessGame game;
    core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
    auto& tracker = game.StartGame().CurrentQuest();
    int over = 0;
    auto s = game.app.Signals().Subscribe<GameOverSignal>([&] { ++over; });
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
}

}  // namespace
}  // namespace galewright::gamequest
