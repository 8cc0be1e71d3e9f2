/*
 * Drives the storm model tick by tick and checks how strength, wind, speed and position answer to
 * water, land, clouds, skills and the quest. Scenario, ceiling and skills are set before Build,
 * which sets up the storm for them; later influences arrive as bus signals or as direct writes to
 * the storm. Strength is the central value, since status, category, wind, radius and scale are
 * brought up to date from it on the next tick. Damage gains may come from another thread and are
 * likewise picked up by a tick.
 */
#include "hurricane/HurricaneManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "StormFixture.h"
#include "core/signals/HurricaneSignals.h"
#include "core/signals/QuestSignals.h"
#include "hurricane/Cloud.h"

namespace galewright::hurricane::testing {
namespace {

using core::GameScenario;

// Cold water costs 20 x 0.01 x 0.032 = 0.0064 per tick. From 0.3 that leaves 0.012 after 45 ticks
// and 0.0056 after 46, so the storm dies at a small positive strength and not at zero.
TEST_F(StormTest, ColdOpenWaterKillsANewStormAfter46TicksAndFailsTheQuestOnce) {
    Build();
    std::vector<std::string> reasons;
    auto failed = bus.Subscribe<signals::QuestFailedSignal>(
        [&](const signals::QuestFailedSignal& s) { reasons.push_back(s.Reason); });
    bus.Fire(signals::WaterZoneExitSignal{});
    Ticks(45);
    EXPECT_FALSE(storm->Dead());
    EXPECT_NEAR(storm->strength, 0.3f - 45 * 0.0064f, 1e-5f);
    Ticks(1);
    EXPECT_TRUE(storm->Dead());
    ASSERT_EQ(reasons, std::vector<std::string>{"Hurricane has died."});
    const auto frozenAt = storm->position.Load();
    // A dead storm may go on being ticked, but it must neither move nor report the failed quest a
    // second time.
    Ticks(100);
    EXPECT_EQ(reasons.size(), 1u);
    EXPECT_EQ(storm->position.Load(), frozenAt);
    // A retry brings it back at the spawn point, alive and at sea, even when
    // the storm before it died ashore.
    storm->isOverLand = true;
    bus.Fire(signals::GameResetSignal{});
    EXPECT_FALSE(storm->Dead());
    EXPECT_EQ(storm->position.Load(), (platform::Vector2{0.0f, 0.0f}));
    EXPECT_FALSE(storm->isOverLand);
}

TEST_F(StormTest, StrengthSelectsStatusCategoryAndWind) {
    struct Case {
        GameScenario scenario;
        float strength;
        const char* status;
        int category;
        int tropical;
        float wind;
    };
    // In the hurricane rows the category is the whole part of strength less one, so 6.5 gives 5
    // and 11.999 gives 10. Below that, category stays 0 and the tropical number tells the two
    // weaker stages apart, with wind at 39 times strength.
    const Case cases[] = {
        {GameScenario::RealisticFreeplay, 0.5f, "Tropical Depression", 0, 1, 19.5f},
        {GameScenario::RealisticFreeplay, 1.0f, "Tropical Storm", 0, 2, 39.0f},
        {GameScenario::RealisticFreeplay, 2.5f, "Category 1", 1, 0, 85.0f},
        {GameScenario::RealisticFreeplay, 6.5f, "Category 5", 5, 0, 178.5f},
        {GameScenario::GlobalWarmingFreeplay, 11.999f, "Category 10", 10, 0, 899.75f},
    };
    for (const Case& c : cases) {
        quest.scenario = c.scenario;
        Build();
        storm->strength = c.strength;  // over warm water without skills: no change
        Ticks(1);
        EXPECT_EQ(storm->stormStatus, c.status) << c.strength;
        EXPECT_EQ(storm->category, c.category) << c.strength;
        EXPECT_EQ(storm->tropicalStormCategory, c.tropical) << c.strength;
        EXPECT_NEAR(storm->windSpeed, c.wind, 0.01f) << c.strength;
        EXPECT_NEAR(storm->radius, c.strength * 0.5f, 1e-5f);
    }
}

TEST_F(StormTest, StrengthScaleUsesTheFloodedCeilingOnlyInTheGlobalWarmingQuestGame) {
    struct Case {
        GameScenario scenario;
        float strength;
        float scale;
    };
    // The rows fit 1 - strength / ceiling, held at 0.25 from below. With a ceiling of 7, strength
    // 3.5 gives 0.5 and 9 gives the floor; with 12, strength 6 gives 0.5 and 10.5 would give 0.125
    // but is held at 0.25.
    const Case cases[] = {
        {GameScenario::GlobalWarmingFreeplay, 3.5f, 0.5f},
        {GameScenario::GlobalWarmingFreeplay, 5.25f, 0.25f},
        {GameScenario::GlobalWarmingFreeplay, 9.0f, 0.25f},
        {GameScenario::GlobalWarming, 6.0f, 0.5f},
        {GameScenario::GlobalWarming, 10.5f, 0.25f},
        {GameScenario::Realistic, 1.4f, 0.8f},
    };
    // Set for all rows, yet the Realistic row still scales by 7: 1 - 1.4 / 7 = 0.8.
    quest.maxStrength = 12;
    for (const Case& c : cases) {
        quest.scenario = c.scenario;
        Build();
        storm->strength = c.strength;
        Ticks(1);
        EXPECT_NEAR(storm->strengthScale, c.scale, 1e-5f)
            << core::ToString(c.scenario) << " " << c.strength;
    }
}

TEST_F(StormTest, CeilingsComeFromTheScenarioAndTheQuest) {
    quest.scenario = GameScenario::Realistic;
    quest.maxStrength = 5;
    Build();
    storm->strength = 6.0f;
    Ticks(1);
    // The clamp stops just under the ceiling, which keeps the storm in Category 3; a strength of
    // exactly 5 would already count as the next category.
    EXPECT_FLOAT_EQ(storm->strength, 4.999f);
    EXPECT_EQ(storm->stormStatus, "Category 3");
    EXPECT_FLOAT_EQ(storm->maxWindSpeed, 199.9f);

    quest.maxStrength.reset();  // a quest game without a quest: the realistic ceiling
    quest.scenario = GameScenario::GlobalWarming;
    Build();
    EXPECT_FLOAT_EQ(storm->maxStrength, 7.0f);
    // The wind ceiling follows the scenario even where the strength ceiling falls back to the
    // realistic one.
    EXPECT_FLOAT_EQ(storm->maxWindSpeed, 900.0f);
}

TEST_F(StormTest, SpeedStepsAreCappedByTheVelocitySkill) {
    struct Case {
        int speed;
        int velocitySkill;
        float factor;
    };
    // The factor is 1 + 0.15 x the smaller of speed and skill: speed 5 with skill 2 gives 1.3, for
    // a length of 0.25 x 1.3 = 0.325.
    const Case cases[] = {{0, 0, 1.0f}, {3, 0, 1.0f}, {1, 2, 1.15f}, {3, 1, 1.15f}, {5, 2, 1.3f}};
    for (const Case& c : cases) {
        progression::CapacitySkill owned;
        owned.HurricaneVelocity = c.velocitySkill;
        Build(owned);
        bus.Fire(signals::HurricaneSpeedSignal{c.speed});
        Ticks(1);
        EXPECT_NEAR(storm->velocityCalc.Length(), 0.25f * c.factor, 1e-6f)
            << c.speed << " " << c.velocitySkill;
    }
}

TEST_F(StormTest, DecayDependsOnLandCitiesAndWater) {
    struct Case {
        bool overLand;
        bool city;
        bool warm;
        float landStrength;
        float perTick;
    };
    // Land strength is set against a fixed loss of 15 ashore, so 20 leaves a gain of 5. A city
    // costs 2 even at sea.
    const Case cases[] = {
        {true, false, true, 0.0f, -15.0f * 0.01f * 0.032f},
        {true, false, true, 15.0f, 0.0f},  // enough land strength: no loss ashore
        {true, false, true, 20.0f, 5.0f * 0.01f * 0.032f},
        {false, true, true, 0.0f, -2.0f * 0.01f * 0.032f},
        {false, false, false, 0.0f, -20.0f * 0.01f * 0.032f},
        {false, false, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        progression::CapacitySkill owned;
        owned.LandStrength = c.landStrength;
        Build(owned);
        land.land = c.overLand;
        storm->CityWithinHurricane = c.city;
        if (!c.warm) bus.Fire(signals::WaterZoneExitSignal{});
        storm->strength = 3.0f;
        Ticks(10);
        // Ten ticks add up the small change: the first row loses 0.0048 per tick and ends at
        // 2.952.
        EXPECT_NEAR(storm->strength, 3.0f + 10 * c.perTick, 1e-5f)
            << c.overLand << c.city << c.warm << c.landStrength;
        EXPECT_EQ(storm->isOverLand, c.overLand);
    }
    land.land = false;
}

TEST_F(StormTest, WarmWaterAndDrainedCloudsFeedTheStormOnlyWithTheirSkills) {
    progression::CapacitySkill owned;
    owned.WaterStrength = 10.0f;
    owned.WaterVapor = 1.0f;
    Build(owned);
    Cloud warm(bus, *skills, land, contacts, platform::Random(3));
    Cloud hot(bus, *skills, land, contacts, platform::Random(4));
    warm.Spawn({50.0f, 50.0f});
    hot.Spawn({50.0f, 50.0f});
    warm.Temperature = 4.0f;
    hot.Temperature = 8.0f;
    // The clouds stand far from the storm and the contacts are announced by hand, so the test
    // controls exactly what the storm hears. The second field names the storm's object, and a
    // signal for a different one is ignored.
    bus.Fire(signals::CloudEnterSignal{{&warm}, controller.get()});
    bus.Fire(signals::CloudEnterSignal{{&warm}, controller.get()});  // counted once
    bus.Fire(signals::CloudEnterSignal{{&hot}, controller.get()});
    bus.Fire(signals::CloudEnterSignal{{&hot}, nullptr});  // another storm's contact
    ASSERT_EQ(storm->DrainingClouds().size(), 2u);

    storm->strength = 1.0f;
    Ticks(1);
    const float water = 10.0f * 0.3f;
    const float vapour = 6.0f * 1.0f * 1.5f;  // the mean of 4 and 8
    // Water gives 3 and vapour 9, so one tick adds 12 x 0.01 x 0.032 = 0.00384.
    EXPECT_NEAR(storm->strength, 1.0f + (water + vapour) * 0.01f * 0.032f, 1e-6f);

    bus.Fire(signals::CloudExitSignal{{&warm}, controller.get()});
    Cloud stranger(bus, *skills, land, contacts, platform::Random(5));
    stranger.Spawn({0.0f, 0.0f});
    bus.Fire(signals::CloudExitSignal{{&stranger}, controller.get()});  // not in the list
    EXPECT_EQ(storm->DrainingClouds(), std::vector<Cloud*>{&hot});
    hot.Temperature = 0.0f;  // drained clouds drop out
    // The tick itself removes the empty cloud; no exit signal is sent for it.
    Ticks(1);
    EXPECT_TRUE(storm->DrainingClouds().empty());
}

// The water state changes with the zone's signals and survives a retry, unlike the land flag,
// which a retry clears.
TEST_F(StormTest, AStormCountsAsOverWarmWaterUntilItLeavesTheZone) {
    Build();
    EXPECT_EQ(storm->WaterTemp(), 1.0f);  // never touched the zone
    bus.Fire(signals::WaterZoneExitSignal{});
    bus.Fire(signals::GameResetSignal{});  // a retry does not warm the water again
    EXPECT_EQ(storm->WaterTemp(), 0.0f);
    bus.Fire(signals::WaterZoneEnterSignal{});
    EXPECT_EQ(storm->WaterTemp(), 1.0f);
}

TEST_F(StormTest, ANinetyDegreeSpawnStartsTheStormNorthward) {
    Build({}, 90.0f);
    const auto v = storm->velocity.Load();
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(turning->TurningDirection, 90.0f);
    Ticks(1);  // the velocity eases toward the heading's (0, 0.25) by 0.0005 per tick
    EXPECT_NEAR(storm->velocity.Load().y, 0.3995f, 1e-6f);
    // The move uses the velocity already eased in this tick, 0.3995 and not 0.4.
    EXPECT_NEAR(storm->position.Load().y, 0.3995f * 0.032f, 1e-6f);
}

TEST_F(StormTest, PredictingAVelocityWritesNoStormState) {
    Build();
    const auto velocity = storm->velocity.Load();
    const auto calc = storm->velocityCalc;
    platform::Vector2 forecast{0.25f, 0.0f};
    // The forecast is both input and output: it starts as the current velocity and comes back one
    // easing step of 0.0005 nearer the given heading.
    storm->PredictVelocity(90.0f, forecast);
    EXPECT_NEAR((forecast - platform::Vector2{0.25f, 0.0f}).Length(), 0.0005f, 1e-7f);
    EXPECT_EQ(storm->velocity.Load(), velocity);
    EXPECT_EQ(storm->velocityCalc, calc);
}

TEST_F(StormTest, GustsStayWithinTheirShareOfTheWind) {
    Build();
    storm->strength = 4.5f;
    float highest = 0.0f;
    for (int i = 0; i < 600; ++i) {  // twenty seconds: several gust intervals
        Ticks(1);
        EXPECT_GE(storm->gustSpeed, 0.0f);
        EXPECT_LE(storm->TotalWindSpeed(), storm->windSpeed * 1.1f + 1e-3f);
        // The highest gust is kept because the limits above would also hold if no gust ever blew.
        highest = std::max(highest, storm->gustSpeed.Load());
    }
    EXPECT_GT(highest, 0.0f);
}

// Near strength 5 a float moves in steps of about 5e-7, so each of these
// gains would be lost if it were added on its own; together they count.
TEST_F(StormTest, GainsFromDamageTooSmallForTheStrengthsPrecisionStillAddUp) {
    Build();  // over warm water without skills: the model's own change is zero
    storm->strength = 5.0f;
    // The gains wait outside strength until the next tick: 10000 x 1e-7 = 0.001, enough to
    // register when added in one go.
    for (int i = 0; i < 10000; ++i) storm->AddStrength(1e-7f);
    Ticks(1);
    EXPECT_NEAR(storm->strength, 5.001f, 2e-6f);
    // A retry's storm starts from its own strength, without the old one's gains.
    for (int i = 0; i < 1000; ++i) storm->AddStrength(1e-7f);
    bus.Fire(signals::GameResetSignal{});
    // Without clearing the waiting gains, this tick would add 0.0001 to the new storm.
    Ticks(1);
    EXPECT_FLOAT_EQ(storm->strength, 0.3f);
}

// Runs under ThreadSanitizer too: the damage model adds strength from its own
// thread, and readers take the shared numbers, while the main thread ticks.
TEST_F(StormTest, StrengthAddedFromAnotherThreadIsNeverLost) {
    // The adds bring strength to about 6.4, which this scenario's ceiling leaves unclamped.
    quest.scenario = GameScenario::GlobalWarmingFreeplay;
    constexpr int kAdds = 100000;
    // A power of two, so the multiples summed here are exact in a float and rounding cannot pass
    // for a lost add.
    constexpr float kAmount = 1.0f / 16384.0f;
    // A lost update needs an unlucky interleaving, so give it several chances.
    for (int round = 0; round < 5; ++round) {
        Build();  // over warm water without skills: the model's own change is zero
        std::atomic<bool> started{false}, added{false}, stop{false};
        std::thread damage([&] {
            while (!started) std::this_thread::yield();
            for (int i = 0; i < kAdds; ++i) storm->AddStrength(kAmount);
            added = true;
        });
        std::thread reader([&] {
            float sink = 0.0f;
            while (!stop) {
                const auto p = storm->position.Load();
                sink += p.x + storm->radius + storm->deathRate + storm->strengthScale +
                        static_cast<float>(storm->category) + storm->velocity.Load().y;
                sink += storm->isOverLand ? 1.0f : 0.0f;
            }
            // Testing the sum gives the reads above a use.
            EXPECT_TRUE(std::isfinite(sink));
        });
        // Released only now, so that the adds overlap the ticks below.
        started = true;
        while (!added) Ticks(1);  // the model ticks for as long as the damage model adds
        // Joining first guarantees that all adds are in before the last tick, which collects those
        // made after the loop's final one. Both threads use locals of this round by reference and
        // must end within it.
        damage.join();
        stop = true;
        reader.join();
        Ticks(1);
        ASSERT_NEAR(storm->strength, 0.3f + kAdds * kAmount, 1e-4f) << "round " << round;
    }
}

}  // namespace
}  // namespace galewright::hurricane::testing
