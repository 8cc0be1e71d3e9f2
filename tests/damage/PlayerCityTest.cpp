// The city damage model on one small area, with the storm's numbers set by hand.
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace galewright::damage
