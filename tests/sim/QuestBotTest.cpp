#include "QuestBot.h"

#include <gtest/gtest.h>

#include "progression/Quest.h"

namespace galewright::sim {
namespace {

using platform::Vector2;
using progression::Goal;
using progression::GoalType;

// A small world: a warm pool around the origin with an island in it, two
// countries to the west beyond the pool.
struct Rect {
    const char* name;
    float x0, y0, x1, y1;
};
constexpr Rect kLand[] = {
    {"Westland North", -45.0f, 5.0f, -35.0f, 15.0f},
    {"Westland South", -45.0f, -15.0f, -35.0f, -5.0f},
    {"Farland", -90.0f, -10.0f, -70.0f, 10.0f},
    {"Isle", 8.0f, -1.0f, 10.0f, 1.0f},
};

std::string_view AreaAtPoint(Vector2 p) {
    for (const Rect& r : kLand) {
        if (p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1) return r.name;
    }
    return {};
}

QuestBot SmallWorld() {
    std::vector<BotPlace> places{
        {"Westland North", "Westland", {-40.0f, 10.0f}, 2'000'000, {{{-36.0f, 10.0f}, 900'000}}},
        {"Westland South", "Westland", {-40.0f, -10.0f}, 1'000'000, {{{-36.0f, -10.0f}, 500'000}}},
        {"Farland", "Farland", {-80.0f, 0.0f}, 3'000'000, {{{-71.0f, 0.0f}, 1'500'000}}},
        {"Isle", "Isle", {9.0f, 0.0f}, 10'000, {}},
    };
    std::vector<Vector2> pool{{-100, -30}, {30, -30}, {30, 30}, {-100, 30}};
    std::vector<Vector2> loiter{{-20.0f, 20.0f}, {20.0f, -20.0f}};
    return QuestBot(std::move(places), std::move(pool), std::move(loiter), AreaAtPoint);
}

progression::Quest QuestWith(GoalType type, std::int32_t value, std::string textValue = "",
                             std::int32_t value2 = 0) {
    progression::Quest quest;
    Goal goal;
    goal.name = "goal";
    goal.type = type;
    goal.value = value;
    goal.value2 = value2;
    goal.textValue = std::move(textValue);
    quest.goals.push_back(goal);
    return quest;
}

BotView At(Vector2 position, float heading, float strength = 0.3f) {
    BotView view;
    view.position = position;
    view.heading = heading;
    view.strength = strength;
    view.category = strength >= 2.0f ? static_cast<std::int32_t>(strength) - 1 : 0;
    view.overWarmWater = true;
    return view;
}

TEST(QuestBotTest, TurnsTowardTheCityOfThePlaceTheOpenGoalNames) {
    struct Case {
        float heading;
        BotTurn expected;
    };
    // The Westland North city lies at a bearing of about 164 degrees.
    for (const auto& c :
         {Case{164.0f, BotTurn::None}, Case{120.0f, BotTurn::Left}, Case{200.0f, BotTurn::Right},
          Case{350.0f, BotTurn::Left}, Case{190.0f, BotTurn::Right}}) {
        QuestBot bot = SmallWorld();
        const auto quest = QuestWith(GoalType::HitArea, 0, "Westland North");
        EXPECT_EQ(bot.Decide(quest, At({0, 0}, c.heading)), c.expected) << c.heading;
        ASSERT_TRUE(bot.Target());
        EXPECT_EQ(*bot.Target(), (Vector2{-36.0f, 10.0f}));
        EXPECT_FALSE(bot.Growing());
    }
}

TEST(QuestBotTest, LetsGoOfASpentTurnBudgetUntilItHasRefilled) {
    QuestBot bot = SmallWorld();
    const auto quest = QuestWith(GoalType::HitArea, 0, "Westland North");
    struct Step {
        float budget;
        BotTurn expected;
    };
    std::int64_t tick = 0;
    for (const auto& step :
         {Step{80.0f, BotTurn::Left}, Step{0.5f, BotTurn::None}, Step{10.0f, BotTurn::None},
          Step{QuestBot::kRestedBudget, BotTurn::Left}}) {
        BotView view = At({0, 0}, 150.0f);  // the city lies 14 degrees to the left
        view.tick = tick++;
        view.turnBudget = step.budget;
        EXPECT_EQ(bot.Decide(quest, view), step.expected) << step.budget;
    }
}

TEST(QuestBotTest, GrowsUntilStrongEnoughForTheOpenGoalWithAMargin) {
    struct Case {
        GoalType type;
        std::int32_t value;
        const char* place;
        float strength;
        float ceiling;
        bool growing;
    };
    // Category 2 needs strength 3, plus a margin; deaths need category 2 and
    // a storm a category stronger; a tropical storm goal grows until reached.
    for (const auto& c : {
             Case{GoalType::HitCountryWithCategory, 2, "Westland", 2.9f, 7.0f, true},
             Case{GoalType::HitCountryWithCategory, 2, "Westland", 3.1f, 7.0f, true},
             Case{GoalType::HitCountryWithCategory, 2, "Westland", 3.4f, 7.0f, false},
             Case{GoalType::HitCountryWithCategory, 2, "Westland", 3.2f, 3.25f, false},
             Case{GoalType::TotalDeaths, 20, "", 3.5f, 7.0f, true},
             Case{GoalType::TotalDeaths, 20, "", 4.3f, 7.0f, false},
             Case{GoalType::TropicalCategory, 2, "", 1.5f, 3.0f, true},
             Case{GoalType::HitArea, 0, "Westland North", 0.3f, 3.0f, false},
         }) {
        QuestBot bot = SmallWorld();
        const auto quest = QuestWith(c.type, c.value, c.place);
        BotView view = At({0, 0}, 180.0f, c.strength);
        view.maxStrength = c.ceiling;
        (void)bot.Decide(quest, view);
        EXPECT_EQ(bot.Growing(), c.growing)
            << progression::ToString(c.type) << " at strength " << c.strength;
    }
}

TEST(QuestBotTest, GrowsOnCloudsAtOpenSeaInsideThePool) {
    QuestBot bot = SmallWorld();
    const auto quest = QuestWith(GoalType::CollectWaterVapor, 3);
    BotView view = At({0, 0}, 180.0f);
    view.clouds = {
        {10.5f, 2.0f},   // beside the island: too close to land
        {40.0f, 0.0f},   // outside the warm pool
        {-10.0f, 4.0f},  // open sea
        {-25.0f, 5.0f},  // open sea, further
    };
    (void)bot.Decide(quest, view);
    ASSERT_TRUE(bot.Target());
    EXPECT_EQ(*bot.Target(), (Vector2{-10.0f, 4.0f}));

    view.clouds.clear();  // none left: the nearest loiter point
    view.tick = QuestBot::kReplanTicks;
    (void)bot.Decide(quest, view);
    EXPECT_EQ(*bot.Target(), (Vector2{-20.0f, 20.0f}));
}

TEST(QuestBotTest, WhileGrowingTurnsAwayFromLandAheadEvenOnALowBudget) {
    struct Case {
        Vector2 position;
        float budget;
        BotTurn expected;
    };
    // Heading east for a cloud beyond the island and a little to the right:
    // with the island ahead it turns off to that side; in open water it saves
    // a low budget.
    for (const auto& c :
         {Case{{4.0f, 0.0f}, 30.0f, BotTurn::Right}, Case{{4.0f, 0.0f}, 100.0f, BotTurn::Right},
          Case{{4.0f, 10.0f}, 30.0f, BotTurn::None}}) {
        QuestBot bot = SmallWorld();
        const auto quest = QuestWith(GoalType::CollectWaterVapor, 3);
        BotView view = At(c.position, 0.0f);
        view.turnBudget = c.budget;
        view.clouds = {{22.0f, c.position.y - 3.0f}};
        EXPECT_EQ(bot.Decide(quest, view), c.expected) << c.position.y << " " << c.budget;
    }
}

TEST(QuestBotTest, CountGoalsSendItToPlacesNotCrossedYet) {
    struct Case {
        GoalType type;
        std::int32_t value;
        std::int32_t value2;
        Vector2 expected;
    };
    // Over Westland North: Westland South is nearer, but a country count
    // wants Farland; an area count takes Westland South.
    for (const auto& c : {
             Case{GoalType::CountryLandfall, 2, 0, {-71.0f, 0.0f}},
             Case{GoalType::HitCountriesWithCategory, 1, 2, {-71.0f, 0.0f}},
             Case{GoalType::HitAreasWithCategory, 1, 2, {-36.0f, -10.0f}},
             Case{GoalType::ProvinceLandfall, 2, 0, {-36.0f, -10.0f}},
         }) {
        QuestBot bot = SmallWorld();
        const auto quest = QuestWith(c.type, c.value, "", c.value2);
        BotView over = At({-40.0f, 9.0f}, 270.0f, 6.5f);
        over.areaName = "Westland North";
        over.countryName = "Westland";
        (void)bot.Decide(quest, over);
        ASSERT_TRUE(bot.Target()) << progression::ToString(c.type);
        EXPECT_FALSE(bot.Growing()) << progression::ToString(c.type);
        EXPECT_EQ(*bot.Target(), c.expected) << progression::ToString(c.type);
    }
}

TEST(QuestBotTest, AGoalNamingACountryAimsAtTheAreaOfItAnotherGoalNames) {
    // Westland North is the nearer area of Westland, but the flood goal is in
    // Westland South: passing over Westland there meets both.
    QuestBot bot = SmallWorld();
    auto quest = QuestWith(GoalType::HitCountry, 0, "Westland");
    quest.goals.push_back(QuestWith(GoalType::FloodArea, 100, "Westland South").goals.front());
    (void)bot.Decide(quest, At({-20.0f, 5.0f}, 180.0f, 6.5f));
    ASSERT_TRUE(bot.Target());
    EXPECT_FALSE(bot.Growing());
    EXPECT_EQ(*bot.Target(), (Vector2{-36.0f, -10.0f}));
}

TEST(QuestBotTest, AnAreaCrossedBelowTheCategoryIsStillWanted) {
    // Crossed Westland South while too weak: an area count at category 1
    // still wants it, once the storm is over Westland North and strong.
    QuestBot bot = SmallWorld();
    const auto quest = QuestWith(GoalType::HitAreasWithCategory, 1, "", 2);
    BotView weak = At({-40.0f, -9.0f}, 90.0f, 1.5f);
    weak.areaName = "Westland South";
    weak.countryName = "Westland";
    (void)bot.Decide(quest, weak);
    BotView strong = At({-40.0f, 9.0f}, 270.0f, 6.5f);
    strong.tick = QuestBot::kReplanTicks;
    strong.areaName = "Westland North";
    strong.countryName = "Westland";
    (void)bot.Decide(quest, strong);
    ASSERT_TRUE(bot.Target());
    EXPECT_EQ(*bot.Target(), (Vector2{-36.0f, -10.0f}));
}

TEST(QuestBotTest, CirclesTheCityOfADamageGoalOnceThere) {
    QuestBot bot = SmallWorld();
    const auto quest = QuestWith(GoalType::DamageArea, 1000, "Westland North");
    BotView near = At({-34.0f, 10.0f}, 180.0f, 5.0f);
    (void)bot.Decide(quest, near);
    ASSERT_TRUE(bot.Target());
    EXPECT_FALSE(bot.Growing());
    // Not at the city itself but along the circle around it: the target lies
    // ahead of the storm with the city on its left.
    const Vector2 city{-36.0f, 10.0f};
    EXPECT_NE(*bot.Target(), city);
    const Vector2 to = *bot.Target() - near.position;
    const Vector2 toCity = city - near.position;
    EXPECT_GT(to.x * toCity.y - to.y * toCity.x, 0.0f);

    BotView far = At({0.0f, 0.0f}, 180.0f, 5.0f);  // away from it: head for the city
    far.tick = QuestBot::kReplanTicks;
    (void)bot.Decide(quest, far);
    EXPECT_EQ(*bot.Target(), city);
}

// Goals that name no place send the bot to the coasts on the feeding side,
// not to a nearer, more populous one east of every loiter point or far south
// of them.
TEST(QuestBotTest, GameWideGoalsKeepToTheCoastsTheCloudsLeadTo) {
    struct Case {
        const char* where;
        Vector2 beyond;
    };
    for (const auto& c : {Case{"east", {12.0f, 0.0f}}, Case{"south", {0.0f, -20.0f}}}) {
        std::vector<BotPlace> places{
            {"Beyond", "Beyond", c.beyond, 9'000'000, {{c.beyond, 9'000'000}}},
            {"Homeland", "Homeland", {-30.0f, 0.0f}, 1'000'000, {{{-30.0f, 0.0f}, 1'000'000}}}};
        std::vector<Vector2> pool{{-100, -30}, {30, -30}, {30, 30}, {-100, 30}};
        std::vector<Vector2> loiter{{-20.0f, 5.0f}, {5.0f, -10.0f}};
        QuestBot bot(std::move(places), std::move(pool), std::move(loiter), nullptr);
        const auto quest = QuestWith(GoalType::TotalDeaths, 20);
        (void)bot.Decide(quest, At({0.0f, 0.0f}, 0.0f, 6.0f));
        ASSERT_TRUE(bot.Target()) << c.where;
        EXPECT_FALSE(bot.Growing()) << c.where;
        EXPECT_EQ(*bot.Target(), (Vector2{-30.0f, 0.0f})) << c.where;
    }
}

}  // namespace
}  // namespace galewright::sim
