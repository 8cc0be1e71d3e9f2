#include "QuestBot.h"

#include <gtest/gtest.h>

#include "progression/Quest.h"

namespace galewright::sim {
namespace {

using progression::Goal;
using progression::GoalType;

// A small world: a warm pool around the origin, two countries to the west.
QuestBot SmallWorld() {
    std::vector<BotPlace> places{
        {"Westland North", "Westland", {-40.0f, 10.0f}, 2'000'000},
        {"Westland South", "Westland", {-40.0f, -10.0f}, 1'000'000},
        {"Farland", "Farland", {-80.0f, 0.0f}, 3'000'000},
    };
    std::vector<platform::Vector2> pool{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    return QuestBot(std::move(places), std::move(pool));
}

progression::Quest QuestWith(GoalType type, std::int32_t value, std::string textValue = "") {
    progression::Quest quest;
    Goal goal;
    goal.name = "goal";
    goal.type = type;
    goal.value = value;
    goal.textValue = std::move(textValue);
    quest.goals.push_back(goal);
    return quest;
}

BotView At(platform::Vector2 position, float heading, std::int32_t category = 0) {
    BotView view;
    view.position = position;
    view.heading = heading;
    view.category = category;
    view.overWarmWater = true;
    return view;
}

TEST(QuestBotTest, TurnsTowardThePlaceTheOpenGoalNames) {
    struct Case {
        float heading;
        BotTurn expected;
    };
    // Westland North lies at a bearing of about 166 degrees from the origin.
    for (const auto& c :
         {Case{166.0f, BotTurn::None}, Case{120.0f, BotTurn::Left}, Case{200.0f, BotTurn::Right},
          Case{350.0f, BotTurn::Left}, Case{-170.0f, BotTurn::Right}}) {
        QuestBot bot = SmallWorld();
        const auto quest = QuestWith(GoalType::HitArea, 0, "Westland North");
        EXPECT_EQ(bot.Decide(quest, At({0, 0}, c.heading)), c.expected) << c.heading;
        ASSERT_TRUE(bot.Target());
        EXPECT_EQ(*bot.Target(), (platform::Vector2{-40.0f, 10.0f}));
    }
}

TEST(QuestBotTest, GrowsOnCloudsBeforeGoingWhereACategoryIsNeeded) {
    QuestBot bot = SmallWorld();
    const auto quest = QuestWith(GoalType::HitCountryWithCategory, 2, "Westland");
    BotView weak = At({0, 0}, 0.0f, 1);
    weak.clouds = {{10.0f, 5.0f}, {-15.0f, 0.0f}};
    (void)bot.Decide(quest, weak);
    EXPECT_EQ(*bot.Target(), (platform::Vector2{10.0f, 5.0f}));

    weak.overWarmWater = false;  // drifted out: back to the pool
    (void)bot.Decide(quest, weak);
    EXPECT_EQ(*bot.Target(), (platform::Vector2{0.0f, 0.0f}));

    (void)bot.Decide(quest, At({0, 0}, 0.0f, 2));  // strong enough: the nearest Westland area
    EXPECT_EQ(*bot.Target(), (platform::Vector2{-40.0f, 10.0f}));
}

TEST(QuestBotTest, LandfallGoalsSendItToCoastsOfCountriesNotCrossedYet) {
    QuestBot bot = SmallWorld();
    const auto quest = QuestWith(GoalType::CountryLandfall, 2);
    BotView over = At({-40.0f, 9.0f}, 180.0f);
    over.areaName = "Westland North";
    over.countryName = "Westland";
    (void)bot.Decide(quest, over);
    // Westland South is nearer, but Farland is a country not crossed yet.
    EXPECT_EQ(*bot.Target(), (platform::Vector2{-80.0f, 0.0f}));
}

}  // namespace
}  // namespace galewright::sim
