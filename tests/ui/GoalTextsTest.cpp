/*
 * Checks the wording that GoalProgressText and GoalResultText give a goal. A goal built by Make
 * goes in with a set of measures and a number format, and the text that comes back is compared
 * whole, so a changed space, comma or plural fails. Progress reads as measure/target plus a label,
 * while a result shows the target alone. The last test covers goal types that have no text, where
 * the returned value tests false.
 */
#include "ui/gamequest/GoalTexts.h"

#include <gtest/gtest.h>

#include "progression/Goal.h"
#include "ui/NumberFormat.h"

namespace galewright::ui::gamequest {
namespace {

using progression::Goal;
using progression::GoalType;

// Shared by the tests and only read. The calls to GoalResultText that leave it out use targets
// below 1,000, so grouping can't show in them.
const ui::NumberFormat numbers;  // commas every three digits

// For totals and area sums value is the target. For the goals that count areas or countries hit
// with a category, value is the category and value2 the target, so Make(HitAreasWithCategory, 3,
// 4) asks for four areas at category 3.
Goal Make(GoalType type, std::int32_t value, std::int32_t value2 = 0, std::string text = "") {
    Goal goal;
    goal.name = "Goal name";
    goal.type = type;
    goal.value = value;
    goal.value2 = value2;
    goal.textValue = std::move(text);
    return goal;
}

// Both numbers of a progress text are grouped the way the goal's own name
// writes them ("Make 2,000 people evacuate": "0/2,000").
TEST(GoalTextsTest, ProgressGroupsTheMeasureAndTheTarget) {
    // The figures differ so that a text reading the wrong one fails. Total damage is structure
    // plus flood, 1,234,567 + 10 = 1,234,577, and total evacuated stays 0 although 77 left the one
    // country.
    GoalMeasures m;
    m.structureDamage = 1234567;
    m.floodDamage = 10;
    m.prepared = 4321;
    m.countryEvacuated = 77;
    EXPECT_EQ(GoalProgressText(Make(GoalType::TotalStructure, 1000000), m, numbers),
              "1,234,567/1,000,000 Damage");
    EXPECT_EQ(GoalProgressText(Make(GoalType::TotalDamage, 5000000), m, numbers),
              "1,234,577/5,000,000 Total Damage");
    EXPECT_EQ(GoalProgressText(Make(GoalType::TotalPrepared, 10000), m, numbers),
              "4,321/10,000 Total Prepared");
    EXPECT_EQ(GoalProgressText(Make(GoalType::TotalEvacuated, 2000), m, numbers),
              "0/2,000 Total Evacuated");
    EXPECT_EQ(GoalProgressText(Make(GoalType::EvacuateCountry, 20000, 0, "Cuba"), m, numbers),
              "77/20,000 Evacuated from Cuba");
    EXPECT_EQ(GoalResultText(Make(GoalType::TotalEvacuated, 1000000), numbers),
              "1,000,000 Total Evacuated");
    EXPECT_EQ(GoalResultText(Make(GoalType::DamageArea, 10000, 0, "Texas"), numbers),
              "10,000 Structure Damage in Texas");
}

// A counted noun agrees with the goal's target: one country, two countries.
TEST(GoalTextsTest, ATargetOfOneReadsInTheSingular) {
    struct Case {
        Goal goal;
        const char* progress;
        const char* result;
    };
    // Category 3 with a target of one area. The single entry in areasHit is what makes the
    // progress 1/1.
    Goal oneArea = Make(GoalType::HitAreasWithCategory, 3, 1);
    oneArea.areasHit = {{1, "A"}};
    // The noun follows the target and not the count, so 0/1 is singular. The two texts can also
    // differ beyond the numbers: kills in an area read "Death" in progress but "Total Death" in
    // the result.
    const std::vector<Case> cases{
        {Make(GoalType::CountryLandfall, 1), "0/1 Country Landfall", "1 Country Landfall"},
        {Make(GoalType::CountryLandfall, 2), "0/2 Countries Landfall", "2 Countries Landfall"},
        {Make(GoalType::ProvinceLandfall, 1), "0/1 Province Landfall", "1 Province Landfall"},
        {Make(GoalType::TotalDeaths, 1), "0/1 Death", "1 Death"},
        {Make(GoalType::CollectWaterVapor, 1), "0/1 Water Vapour Cloud Drained",
         "1 Water Vapour Cloud Drained"},
        {Make(GoalType::CollectWaterVapor, 5), "0/5 Water Vapour Clouds Drained",
         "5 Water Vapour Clouds Drained"},
        {oneArea, "1/1 Area hit with Category 3", "1 Area hit with Category 3"},
        {Make(GoalType::HitCountriesWithCategory, 4, 1), "0/1 Country hit with Category 4",
         "1 Country hit with Category 4"},
        {Make(GoalType::TotalKillsArea, 1, 0, "Texas"), "0/1 Death in Texas",
         "1 Total Death in Texas"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GoalProgressText(c.goal, {}, numbers), c.progress);
        EXPECT_EQ(GoalResultText(c.goal, numbers), c.result);
    }
}

// These goals carry their progress in the goal itself, so the measures passed in are left empty.
TEST(GoalTextsTest, AreaGoalsShowTheirOwnCounterAndHitGoalsTheirSetAgainstValue2) {
    Goal damage = Make(GoalType::DamageArea, 900, 0, "Florida");
    damage.totalStructureDamage = 120;
    damage.totalAreaDamage = 999;  // flood plus structure: not what this row shows
    EXPECT_EQ(GoalProgressText(damage, {}, numbers), "120/900 Structure Damage in Florida");

    Goal areas = Make(GoalType::HitAreasWithCategory, 3, 4);
    areas.areasHit = {{1, "A"}, {2, "B"}};
    EXPECT_EQ(GoalProgressText(areas, {}, numbers), "2/4 Areas hit with Category 3");
    EXPECT_EQ(GoalResultText(areas), "4 Areas hit with Category 3");
}

TEST(GoalTextsTest, ResultTextsAndTheTypesWhoseTextStays) {
    EXPECT_EQ(GoalResultText(Make(GoalType::HitArea, 0, 0, "Louisiana")),
              "Made landfall on Louisiana");
    EXPECT_EQ(GoalResultText(Make(GoalType::TotalKillsArea, 50, 0, "Texas")),
              "50 Total Deaths in Texas");
    EXPECT_EQ(GoalResultText(Make(GoalType::PrepareCountry, 10, 0, "Cuba")),
              "10 Prepared from Cuba");
    // Both functions must return no text for these types, whatever the target.
    for (const auto type : {GoalType::HurricaneCategory, GoalType::TropicalCategory,
                            GoalType::HitCountryWithCategory, GoalType::HitAreaWithCategory}) {
        EXPECT_FALSE(GoalResultText(Make(type, 1)));
        EXPECT_FALSE(GoalProgressText(Make(type, 1), {}, numbers));
    }
    // Landing on an area has a result text, as checked above, but no count to show on the way
    // there.
    EXPECT_FALSE(GoalProgressText(Make(GoalType::HitArea, 0, 0, "Cuba"), {}, numbers));
}

}  // namespace
}  // namespace galewright::ui::gamequest
