// The city damage model on one small area, with the storm's numbers set by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DamageFixture.h"

namespace galewright::damage {
namespace {

using testing::DamageTest;

TEST_F(DamageTest, StartValuesFollowHeightAndTheAreasWealth) {
    struct Case {
        float gdp, height, intensity, intensityMax, supplies, magnitudeMax, magnitude, damageMag;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 70.0f, 0.35f, 1.0f, 0.0f},  // never floods, nobody dies
        {10000.0f, 2.5f, 0.5f, 4.5f, 70.0f, 0.35f, 65000.0f / 75000.0f, 10000.0f / 75000.0f},
        {37500.0f, 2.5f, 0.5f, 4.5f, 100.0f, 0.5f, 0.5f, 0.5f},
        {75000.0f, 5.0f, 1.0f, 4.0f, 200.0f, 1.0f, 0.0f, 1.0f},
        {90000.0f, 7.5f, 1.5f, 3.5f, 200.0f, 1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        PlayerArea& area = MakeArea(c.gdp, {City(1, {0, 0}, c.height)});
        const PlayerCity& city = *area.Cities().front();
        SCOPED_TRACE(c.gdp);
        EXPECT_FLOAT_EQ(area.GdpMagnitudeMax(), c.magnitudeMax);
        EXPECT_FLOAT_EQ(area.GdpMagnitude(), c.magnitude);
        EXPECT_FLOAT_EQ(area.GdpDamageMagnitude(), c.damageMag);
        EXPECT_FLOAT_EQ(city.FloodIntensity, c.intensity);
        EXPECT_FLOAT_EQ(city.FloodIntensityMax, c.intensityMax);
        EXPECT_FLOAT_EQ(city.Supplies, c.supplies);
        EXPECT_EQ(area.AreaDamage().Population, 100000);
        EXPECT_EQ(area.AreaDamageTotal().TotalStructureHealth, 50000);
    }
}

TEST_F(DamageTest, StrengthAtTheCityFallsWithDistanceAndTheRadiusItselfIsInsideButHarmless) {
    storm->strength = 3.0f;
    storm->radius = 1.5f;
    struct Case {
        float distance;
        bool inside;
        float structure;  // (structDamageRate 2) x factor x strength x timeStep
        float flood;      // the same with FloodIntensityMax 4.5, after any receding
    };
    const Case cases[] = {
        {0.0f, true, 2.0f * 3.0f * 0.032f, 100.0f + 2.0f * 4.5f * 3.0f * 0.032f},
        {0.75f, true, 2.0f * 1.5f * 0.032f, 100.0f + 2.0f * 4.5f * 1.5f * 0.032f},
        {1.5f, true, 0.0f, 100.0f - 0.5f * 1000.0f * 0.032f},      // factor 0: recedes
        {1.5001f, false, 0.0f, 100.0f - 0.5f * 1000.0f * 0.032f},  // outside: only recedes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        PlayerArea& area = MakeArea(75000.0f, {City(1, {c.distance, 0.0f}, 2.5f, 100000, 100000)});
        PlayerCity& city = *area.Cities().front();
        city.FloodDamage = 100.0f;
        city.TotalFloodDamage = 100.0f;
        area.Tick();
        EXPECT_EQ(area.AreaDamageTotal().CitiesWithinHurricane, c.inside ? 1 : 0);
        EXPECT_NEAR(city.StructuralDamage, c.structure, 1e-5f);
        EXPECT_NEAR(city.FloodDamage, c.flood, 1e-3f);
    }
}

TEST_F(DamageTest, WarnedCitiesPrepareFromATropicalStormAndEvacuateFromCategoryTwo) {
    struct Case {
        int category, tropical;
        bool prepares, evacuates;
    };
    const Case cases[] = {
        {0, 1, false, false},  // tropical depression
        {0, 2, true, false},   // tropical storm
        {1, 0, true, false},
        {2, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category * 10 + c.tropical);
        storm->category = c.category;
        storm->tropicalStormCategory = c.tropical;
        PlayerArea& area = MakeArea(75000.0f, {City(1, {50.0f, 50.0f})});
        PlayerCity& city = *area.Cities().front();
        warnings.warned = {1};
        for (int i = 0; i < 20; ++i) area.Tick();
        EXPECT_EQ(city.PreparedPopulation > 0.0f, c.prepares);
        EXPECT_EQ(city.UsedSupplies > 0.0f, c.prepares);
        EXPECT_EQ(city.PopulationEvacuated > 0.0f, c.evacuates);
    }
}

TEST_F(DamageTest, AnUnwarnedCityNeitherPreparesNorEvacuates) {
    storm->category = 3;
    PlayerArea& area = MakeArea(75000.0f, {City(1, {50.0f, 50.0f})});
    for (int i = 0; i < 20; ++i) area.Tick();
    EXPECT_EQ(area.Cities().front()->PreparedPopulation, 0.0f);
    EXPECT_FALSE(area.AreaDamageTotal().HasAnyDamage());
}

TEST_F(DamageTest, DeathRateZeroKillsNobodyHoweverLargeTheDamage) {
    for (const float deathRate : {0.0f, 1.0f}) {
        SCOPED_TRACE(deathRate);
        storm->strength = 6.0f;
        storm->deathRate = deathRate;
        PlayerArea& area = MakeArea(75000.0f, {City(1, {0.2f, 0.0f})});
        const PlayerCity& city = *area.Cities().front();
        for (int i = 0; i < 200; ++i) area.Tick();
        EXPECT_GT(city.StructuralDamage, 10.0f);
        EXPECT_GT(city.TotalFloodDamage, 10.0f);
        EXPECT_EQ(city.PopulationKilled > 0.0f, deathRate > 0.0f);
        EXPECT_EQ(stats->PopulationKilled > 0, deathRate > 0.0f);
    }
}

TEST_F(DamageTest, AFullFloodHoldsUnderTheStormAndRecedesOnceItHasGone) {
    storm->strength = 1000.0f;
    storm->deathRate = 1.0f;
    PlayerArea& area = MakeArea(75000.0f, {City(1, {0.0f, 0.0f}, 2.5f, 100000, 100)});
    PlayerCity& city = *area.Cities().front();
    area.Tick();
    ASSERT_EQ(city.TotalFloodDamage, city.StartingFloodHealth);
    const float full = city.FloodDamage;
    EXPECT_EQ(full, 100.0f);
    for (int i = 0; i < 10; ++i) area.Tick();
    EXPECT_EQ(city.FloodDamage, full);

    // The storm leaves: the flood recedes and drowns people meanwhile.
    storm->position.Store({10.0f, 0.0f});
    const float killedBefore = city.PopulationFloodKilled;
    area.Tick();
    EXPECT_LT(city.FloodDamage, full);
    EXPECT_GT(city.PopulationFloodKilled, killedBefore);
    for (int i = 0; i < 20; ++i) area.Tick();
    EXPECT_EQ(city.FloodDamage, 0.0f);
    EXPECT_EQ(city.TotalFloodDamage, 100.0f);  // what was done stays done
    EXPECT_EQ(area.AreaDamageTotal().FloodDamage, 100);
}

TEST_F(DamageTest, ConfusionTogglesEveryTwoClockSecondsAndIsFlooredAtOneHundredth) {
    struct Case {
        float prepareAbility, evacuationAbility, prepareRate, evacuationRate;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 1.0f},     // no skills: confusion changes nothing
        {-1.5f, -0.5f, 0.01f, 0.5f},  // the floor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prepareAbility);
        progression::AbilitySkill ability;
        ability.prepareConfusionRate = c.prepareAbility;
        ability.evacuationConfusionRate = c.evacuationAbility;
        Skills(ability);
        storm->category = 2;
        PlayerArea& area = MakeArea(75000.0f, {City(1, {50.0f, 50.0f})});
        const PlayerCity& city = *area.Cities().front();
        warnings.warned = {1};

        clock.AdvanceUtc(1.9);
        area.Tick();
        EXPECT_FALSE(city.ConfusionActive());
        clock.AdvanceUtc(0.1);  // 2 s after the load: on at once
        area.Tick();
        EXPECT_TRUE(city.ConfusionActive());
        EXPECT_FLOAT_EQ(city.PrepareConfusionRate(), c.prepareRate);
        EXPECT_FLOAT_EQ(city.EvacuationConfusionRate(), c.evacuationRate);
        for (int i = 0; i < 59; ++i) {  // just under 2 s of ticks at any speed
            clock.AdvanceUtc(1.0 / 30.0);
            area.Tick();
            area.Tick();
        }
        EXPECT_TRUE(city.ConfusionActive());
        clock.AdvanceUtc(1.0 / 30.0 + 1e-3);
        area.Tick();
        EXPECT_FALSE(city.ConfusionActive());
        EXPECT_FLOAT_EQ(city.PrepareConfusionRate(), 1.0f);
        EXPECT_FLOAT_EQ(city.EvacuationConfusionRate(), 1.0f);
    }
}

TEST_F(DamageTest, CreditsAreWholeNumbersOfTheTruncatedCounters) {
    // Wealth 0.8884 makes the first step of a category 1 warning prepare 0.6.
    storm->category = 1;
    PlayerArea& area = MakeArea(66630.0f, {City(1, {50.0f, 50.0f})});
    PlayerCity& city = *area.Cities().front();
    warnings.warned = {1};
    city.PreparedPopulation = 10.6f;
    area.Tick();
    EXPECT_NEAR(city.PreparedPopulation, 11.2f, 0.01f);
    EXPECT_EQ(area.AreaDamage().Prepared, 1);
    EXPECT_EQ(area.AreaDamageTotal().Prepared, 1);
    EXPECT_EQ(stats->Prepared, 1);

    // However many steps, the credits add up to trunc(end) - trunc(start).
    for (int i = 0; i < 300; ++i) area.Tick();
    EXPECT_EQ(stats->Prepared, static_cast<std::int64_t>(city.PreparedPopulation.Load()) - 10);
    EXPECT_EQ(area.AreaDamageTotal().Prepared, stats->Prepared);
}

TEST_F(DamageTest, DamageFeedsTheStormOnlyOverTheSea) {
    progression::StrengthSkill growth;
    growth.DamageGrowth = 1000;
    Skills({}, growth);
    for (const bool overLand : {false, true}) {
        SCOPED_TRACE(overLand);
        storm->strength = 3.0f;
        storm->isOverLand = overLand;
        PlayerArea& area = MakeArea(75000.0f, {City(1, {0.0f, 0.0f})});
        area.Tick();
        const float gained = storm->strength - 3.0f;
        if (overLand) {
            EXPECT_EQ(gained, 0.0f);
        } else {
            // (structure 0.192 + flood 0.864) x 1e-5 x growth x scale 1 x timeStep
            EXPECT_NEAR(gained, (0.192f + 0.864f) * 0.00001f * 1000.0f * 0.032f, 1e-6f);
        }
    }
}

TEST_F(DamageTest, ACityWithoutInhabitantsPreparesNobody) {
    storm->category = 3;
    PlayerArea& area = MakeArea(75000.0f, {City(1, {50.0f, 50.0f}, 2.5f, 0)});
    warnings.warned = {1};
    for (int i = 0; i < 10; ++i) area.Tick();
    const PlayerCity& city = *area.Cities().front();
    EXPECT_EQ(city.PreparedPopulation, 0.0f);
    EXPECT_EQ(city.PreparedLevel, 0.0f);
    EXPECT_EQ(city.PopulationEvacuated, 0.0f);
    EXPECT_EQ(area.AreaDamageTotal().PreparedPercentage(), 0.0f);
}

// Three steps under a strong storm and three after it, in numbers worked out
// by hand (in double precision) from the model's rules rather than taken from
// the code. Each step's damage shrinks with the health already lost, the
// people exposed grow with it, and the deaths follow the exposed people; the
// flood recedes once the storm has gone and goes on drowning people while it
// lasts.
TEST_F(DamageTest, SeveralStepsOfDamageAndDeathsFollowTheModelStepByStep) {
    struct Step {
        bool underTheStorm;
        float structure, exposedToStructure, structureKilled;
        float flood, totalFlood, exposedToFlood, floodKilled;
    };
    struct Case {
        const char* name;
        float perCapitaGdp, height, distance, strength;
        std::int64_t health;
        std::vector<Step> steps;
    };
    // A: structure only (a city too high to flood) at the centre of a storm
    // of strength 6 with a health of 1; the first step does
    // (1 - 0) x (2 x 6) x 0.032 = 0.384, exposes 0.384 x 100,000 people and
    // kills 1 x 1 x 38,400 x (1 x 0.384) x 0.3 x 0.032 = 141.56 of them; the
    // exposed then lose those.
    // B: a low city of half wealth half-way out of a storm of strength 100
    // (50 at the city), with a health of 200 for structure and flood.
    const Case cases[] = {
        {"A",
         75000.0f,
         7.5f,
         0.0f,
         6.0f,
         1,
         {{true, 0.384f, 38258.442f, 141.55776f, 0, 0, 0, 0},
          {true, 0.620544f, 52709.756f, 261.35447f, 0, 0, 0, 0},
          {true, 0.7662551f, 59479.304f, 344.45419f, 0, 0, 0, 0}}},
        {"B",
         37500.0f,
         2.5f,
         0.75f,
         100.0f,
         200,
         {{true, 3.2f, 1575.424f, 24.576f, 14.4f, 14.4f, 7191.7076f, 8.2923616f},
          {true, 6.3488f, 3077.2986f, 71.785037f, 27.7632f, 27.7632f, 13360.911f, 38.009882f},
          {true, 9.4472192f, 4509.1366f, 139.78333f, 40.16425f, 40.16425f, 18666.162f, 98.072887f},
          {false, 9.4472192f, 4509.1366f, 139.78333f, 24.16425f, 40.16425f, 18630.163f, 134.07136f},
          {false, 9.4472192f, 4509.1366f, 139.78333f, 8.16425f, 40.16425f, 18618.028f, 146.20614f},
          {false, 9.4472192f, 4509.1366f, 139.78333f, 0.0f, 40.16425f, 18618.027f, 146.20614f}}},
    };
    const auto near = [](float expected) {
        return 1e-4f * std::max(1.0f, std::fabs(expected));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storm->strength = c.strength;
        storm->radius = 1.5f;
        storm->deathRate = 1.0f;
        storm->position.Store({0.0f, 0.0f});
        PlayerArea& area =
            MakeArea(c.perCapitaGdp, {City(1, {c.distance, 0.0f}, c.height, 100000, c.health)});
        const PlayerCity& city = *area.Cities().front();
        const std::int64_t killedBefore = stats->PopulationKilled;
        int n = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(++n);
            if (!step.underTheStorm) storm->position.Store({10.0f, 0.0f});
            area.Tick();
            EXPECT_NEAR(city.StructuralDamage, step.structure, near(step.structure));
            EXPECT_NEAR(city.ExposedStructurePopulation, step.exposedToStructure,
                        near(step.exposedToStructure));
            EXPECT_NEAR(city.PopulationStructuralKilled, step.structureKilled,
                        near(step.structureKilled));
            EXPECT_NEAR(city.FloodDamage, step.flood, near(step.flood));
            EXPECT_NEAR(city.TotalFloodDamage, step.totalFlood, near(step.totalFlood));
            EXPECT_NEAR(city.ExposedFloodPopulation, step.exposedToFlood,
                        near(step.exposedToFlood));
            EXPECT_NEAR(city.PopulationFloodKilled, step.floodKilled, near(step.floodKilled));
            EXPECT_NEAR(city.PopulationKilled, step.structureKilled + step.floodKilled,
                        near(step.structureKilled + step.floodKilled));
        }
        // What the area and the game were credited: whole numbers of each kind.
        const Step& last = c.steps.back();
        const auto whole = [](float v) {
            return static_cast<std::int64_t>(v);
        };
        const AreaDamage& total = area.AreaDamageTotal();
        EXPECT_EQ(total.StructureKilled, whole(last.structureKilled));
        EXPECT_EQ(total.FloodKilled, whole(last.floodKilled));
        EXPECT_EQ(total.PopulationKilled, whole(last.structureKilled) + whole(last.floodKilled));
        EXPECT_EQ(total.StructureDamage, whole(last.structure));
        EXPECT_EQ(total.FloodDamage, whole(last.totalFlood));
        EXPECT_EQ(stats->PopulationKilled - killedBefore, total.PopulationKilled);
    }
}

// A warned village of 100 in a category 3 storm's path, step by step: it
// spends its supplies ever more slowly as they run out, prepares with the
// square of what it has spent, and evacuates with the square of what it has
// prepared, until everybody is prepared. Worked out by hand as above; the
// first step spends 1 x 200 x (200 / 200) x 3 x 7 x 0.032 = 134.4 and
// prepares (1 x 134.4 x (134.4 / 200) x 3 x 3) x 0.032 = 26.011.
TEST_F(DamageTest, SeveralStepsOfPreparationAndEvacuationFollowTheModelStepByStep) {
    struct Step {
        float used, prepared, level, evacuated;
    };
    const Step steps[] = {
        {134.4f, 26.011238f, 0.26011238f, 0.064952114f},
        {148.85929f, 57.920325f, 0.57920325f, 0.38700947f},
        {157.64694f, 93.708009f, 0.93708009f, 1.2300038f},
        {163.67405f, 100.0f, 1.0f, 2.1900038f},  // everybody prepared
    };
    storm->category = 3;
    PlayerArea& area = MakeArea(75000.0f, {City(1, {50.0f, 50.0f}, 7.5f, 100, 1000)});
    const PlayerCity& city = *area.Cities().front();
    warnings.warned = {1};
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(++n);
        area.Tick();
        EXPECT_NEAR(city.UsedSupplies, step.used, 1e-4f * step.used);
        EXPECT_NEAR(city.PreparedPopulation, step.prepared, 1e-4f * step.prepared);
        EXPECT_NEAR(city.PreparedLevel, step.level, 1e-4f * step.level);
        EXPECT_NEAR(city.PopulationEvacuated, step.evacuated, 1e-4f * step.evacuated);
    }
    EXPECT_EQ(area.AreaDamageTotal().Prepared, 100);
    EXPECT_EQ(area.AreaDamageTotal().Evacuated, 2);
    EXPECT_EQ(stats->Evacuated, 2);
}

}  // namespace
}  // namespace galewright::damage
