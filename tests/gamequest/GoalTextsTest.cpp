/*
 * Checks the wording of quest goals without a game scene, on goals built by hand. The progress
 * text is made from a goal, a set of game-wide measures and a number format, while the result text
 * needs the goal alone. Both can come back empty, which the tests read as false.
 */
#include "gamequest/GoalTexts.h"

#include <gtest/gtest.h>

#include "progression/Goal.h"
#include "ui/NumberFormat.h"

namespace galewright::gamequest {
namespace {

using progression::Goal;
using progression::GoalType;

const ui::NumberFormat numbers;  // commas every three digits

Goal Make(GoalType type, std::int32_t value, std::int32_t value2 = 0, std::string text = "") {
    Goal goal;
    // None of the expected texts contains this name, so a text that fell back on it would fail.
    goal.name = "Goal name";
    goal.type = type;
    goal.value = value;
    goal.value2 = value2;
    goal.textValue = std::move(text);
    return goal;
}

TEST(GoalTextsTest, ProgressGroupsTheMeasureAndPrintsTheTargetPlain) {
    GoalMeasures m;
    m.structureDamage = 1234567;
    m.floodDamage = 10;
    // Four digits, so a grouped print would give 4,321 and fail below.
    m.prepared = 4321;
    m.countryEvacuated = 77;
    EXPECT_EQ(GoalProgressText(Make(GoalType::TotalStructure, 1000000), m, numbers),
              "1,234,567/1000000 Damage");
    // Total damage is the sum of structure and flood: 1234567 + 10 = 1234577.
    EXPECT_EQ(GoalProgressText(Make(GoalType::TotalDamage, 5000000), m, numbers),
              "1,234,577/5000000 Total Damage");
    // The people counts and place goals print their measure plain.
    EXPECT_EQ(GoalProgressText(Make(GoalType::TotalPrepared, 10000), m, numbers),
              "4321/10000 Total Prepared");
    EXPECT_EQ(GoalProgressText(Make(GoalType::EvacuateCountry, 500, 0, "Cuba"), m, numbers),
              "77/500 Evacuated from Cuba");
}

TEST(GoalTextsTest, AreaGoalsShowTheirOwnCounterAndHitGoalsTheirSetAgainstValue2) {
    Goal damage = Make(GoalType::DamageArea, 900, 0, "Florida");
    damage.totalStructureDamage = 120;
    damage.totalAreaDamage = 999;  // flood plus structure: not what this row shows
    // The measures are passed empty, so the 120 can only come from the goal's own counter.
    EXPECT_EQ(GoalProgressText(damage, {}, numbers), "120/900 Structure Damage in Florida");

    // Here value is the category, 3, and value2 the number of areas wanted, 4.
    Goal areas = Make(GoalType::HitAreasWithCategory, 3, 4);
    areas.areasHit = {{1, "A"}, {2, "B"}};
    EXPECT_EQ(GoalProgressText(areas, {}, numbers), "2/4 Areas hit with Category 3");
    // The result takes its count from value2, so it says 4 although the set holds two areas.
    EXPECT_EQ(GoalResultText(areas), "4 Areas hit with Category 3");
}

TEST(GoalTextsTest, ResultTextsAndTheTypesWhoseTextStays) {
    EXPECT_EQ(GoalResultText(Make(GoalType::HitArea, 0, 0, "Louisiana")),
              "Made landfall on Louisiana");
    EXPECT_EQ(GoalResultText(Make(GoalType::TotalKillsArea, 50, 0, "Texas")),
              "50 Total Deaths in Texas");
    EXPECT_EQ(GoalResultText(Make(GoalType::PrepareCountry, 10, 0, "Cuba")),
              "10 Prepared from Cuba");
    for (const auto type : {GoalType::HurricaneCategory, GoalType::TropicalCategory,
                            GoalType::HitCountryWithCategory, GoalType::HitAreaWithCategory}) {
        EXPECT_FALSE(GoalResultText(Make(type, 1)));
        EXPECT_FALSE(GoalProgressText(Make(type, 1), {}, numbers));
    }
    // HitArea has a result text, as above, but no progress text.
    EXPECT_FALSE(GoalProgressText(Make(GoalType::HitArea, 0, 0, "Cuba"), {}, numbers));
}

}  // namespace
}  // namespace galewright::gamequest
