/*
 * Checks a cloud's life from growth to cooling, its contact with the storm, and the spawner and
 * water zone that depend on the same contacts. Time advances through explicit ticks of 0.032
 * simulated seconds, so durations are asserted as tick counts. A contact step finds overlaps and
 * the result reaches the storm over the shared bus, where it shows up in the list of clouds being
 * drained or in the water temperature.
 */
#include "hurricane/Cloud.h"

#include <gtest/gtest.h>

#include "StormFixture.h"
#include "core/signals/HurricaneSignals.h"
#include "hurricane/CloudSpawn.h"
#include "hurricane/WaterZone.h"

namespace galewright::hurricane::testing {
namespace {

// Both helpers go through pointers that the base fixture holds (skills, storm, controller), so a
// test calls Build before using either.
class CloudTest : public StormTest {
  protected:
    // A cloud that stays put with the given growth, peak time and peak.
    std::unique_ptr<Cloud> MakeCloud(float growth, float liveTime, float peak) {
        auto cloud = std::make_unique<Cloud>(bus, *skills, land, contacts, platform::Random(9));
        cloud->Spawn({0.0f, 0.0f});
        // SetLife follows Spawn so that these fixed values are in force whatever life Spawn gave
        // the cloud.
        cloud->SetLife({0.0f, 0.0f}, growth, liveTime, peak);
        return cloud;
    }
    // Puts the storm on the cloud and lets the contacts find each other.
    void TouchStorm() {
        storm->strength = 1.0f;
        // The object has to take over the model's position before the step, or the step would look
        // for contacts at the old place.
        controller->FollowModel();
        contacts.Step();
    }
};

TEST_F(CloudTest, GrowsToItsPeakInAbout250TicksAndHoldsItForItsPeakTime) {
    Build();
    const auto cloud = MakeCloud(0.5f, 30.0f, 4.0f);
    int ticks = 0;
    while (cloud->Temperature < 4.0f) {
        cloud->Tick();
        ++ticks;
    }
    // Growth of 0.5 per second adds 0.016 per tick. From the starting 0.01 up to 4 that is 3.99 /
    // 0.016, or 249.4, so the 250th tick reaches the peak.
    EXPECT_NEAR(ticks, 250, 1);
    int held = 0;
    while (cloud->Temperature >= 4.0f) {
        cloud->Tick();
        ++held;
    }
    EXPECT_NEAR(held, 938, 1);  // 30 simulated seconds
    const float cooling = cloud->Temperature;
    cloud->Tick();
    // Cooling runs at the growth rate: 0.5 x 0.032 = 0.016 less per tick.
    EXPECT_NEAR(cloud->Temperature, cooling - 0.016f, 1e-5f);
}

TEST_F(CloudTest, TouchingAndLandDrainACloudOnlyWithTheVapourSkill) {
    struct Case {
        float vapour;
        bool touching;
        bool overLand;
        float drainPerTick;
    };
    const Case cases[] = {{0.0f, true, false, 0.0f},
                          {0.0f, false, true, 0.0f},
                          {0.5f, true, false, 0.064f},
                          {0.5f, false, true, 0.064f},
                          {0.5f, false, false, 0.0f}};
    for (const Case& c : cases) {
        progression::CapacitySkill owned;
        owned.WaterVapor = c.vapour;
        Build(owned);
        land.land = c.overLand;
        const auto cloud = MakeCloud(0.1f, 100.0f, 10.0f);
        cloud->Temperature = 5.0f;
        if (c.touching) TouchStorm();
        EXPECT_EQ(cloud->HurricaneInContact(), c.touching);
        cloud->Tick();
        // At 5 of 10 the cloud is still growing, so growth and drain overlap. A drained row ends
        // at 5 + 0.0032 - 0.064 = 4.9392.
        EXPECT_NEAR(cloud->Temperature, 5.0f + 0.1f * 0.032f - c.drainPerTick, 1e-5f)
            << c.vapour << c.touching << c.overLand;
    }
    land.land = false;
}

TEST_F(CloudTest, OnlyACloudDyingInContactCountsAsDrained) {
    Build();
    int drained = 0;
    auto sub = bus.Subscribe<signals::CloudDrainedSignal>([&] { ++drained; });
    const auto touched = MakeCloud(0.5f, -1.0f, 4.0f);  // past its peak time: cooling at once
    TouchStorm();
    ASSERT_EQ(storm->DrainingClouds().size(), 1u);
    // One tick is enough to kill it: 0.01 - 0.016 is already below zero.
    touched->Tick();
    EXPECT_LE(touched->Temperature, 0.0f);
    EXPECT_EQ(drained, 1);

    auto alone = std::make_unique<Cloud>(bus, *skills, land, contacts, platform::Random(9));
    alone->Spawn({50.0f, 0.0f});
    alone->SetLife({0.0f, 0.0f}, 0.5f, -1.0f, 4.0f);
    alone->Tick();
    EXPECT_LE(alone->Temperature, 0.0f);
    EXPECT_EQ(drained, 1);
}

TEST_F(CloudTest, ASpawnerReleasesACloudEverySixtySecondsAndReusesDeadOnes) {
    Build();
    int spawned = 0;
    CloudPool pool(
        [this] {
            return std::make_unique<Cloud>(bus, *skills, land, contacts, platform::Random(11));
        },
        [&spawned](Cloud& c, platform::Vector2 p) {
            c.Spawn(p);
            ++spawned;
        },
        [](Cloud& c) { c.Despawn(); });
    CloudSpawn spawner({10.0f, 10.0f}, bus);
    spawner.Init(pool);
    EXPECT_EQ(spawned, 1);
    int ticks = 0;
    while (spawned < 2) {
        spawner.Tick();
        ++ticks;
    }
    // 60 seconds / 0.032 = 1875 ticks.
    EXPECT_NEAR(ticks, 1875, 1);
    // These ticks cover 960 seconds, or 16 more releases. Without reuse the pool would end up with
    // about 18 clouds.
    for (int i = 0; i < 30000; ++i) spawner.Tick();
    // A cloud lives at most about 4 minutes, so a few are alive at a time and
    // the pool reuses the dead ones instead of growing.
    EXPECT_LE(pool.Size(), 6u);
    EXPECT_EQ(pool.ActiveCount(), spawner.Clouds().size());
}

TEST_F(CloudTest, CloudsReportTheStormComingAndGoingAndDespawningEndsTheContact) {
    Build();
    const auto cloud = MakeCloud(0.1f, 100.0f, 10.0f);
    cloud->Temperature = 4.0f;  // radius 1
    TouchStorm();
    EXPECT_EQ(storm->DrainingClouds(), std::vector<Cloud*>{cloud.get()});
    // Moving the model alone changes no contact; the TouchStorm that follows carries the position
    // over and runs the step.
    storm->position.Store({5.0f, 0.0f});
    TouchStorm();
    EXPECT_TRUE(storm->DrainingClouds().empty());
    storm->position.Store({0.5f, 0.0f});
    TouchStorm();

    // Returning a touched cloud to its pool ends the contact under its old Id.
    cloud->Despawn();
    EXPECT_FALSE(cloud->Active());
    // No contact step has run since Despawn, so the exit must have come from Despawn itself.
    EXPECT_TRUE(storm->DrainingClouds().empty());
}

TEST_F(CloudTest, ARetryReplacesTheWeatherWithoutLeavingTheStormOnAStaleCloud) {
    Build();
    CloudPool pool(
        [this] {
            return std::make_unique<Cloud>(bus, *skills, land, contacts, platform::Random(11));
        },
        [](Cloud& c, platform::Vector2 p) { c.Spawn(p); }, [](Cloud& c) { c.Despawn(); });
    CloudSpawn spawner({0.0f, 0.0f}, bus);  // right on the storm
    spawner.Init(pool);
    Cloud* first = spawner.Clouds().front();
    // 200 ticks are 6.4 seconds, far short of the next release, so the spawner still has a single
    // cloud.
    for (int i = 0; i < 200; ++i) spawner.Tick();  // grown enough to touch
    TouchStorm();
    ASSERT_EQ(storm->DrainingClouds(), std::vector<Cloud*>{first});
    // Has to be a copy, because the reset changes the Id on this same object.
    const std::string oldId = first->Id;

    bus.Fire(signals::GameResetSignal{});
    // The same pooled object is the new first cloud, under a new identity,
    // and the storm let go of the old one.
    ASSERT_EQ(spawner.Clouds().size(), 1u);
    EXPECT_EQ(pool.Size(), 1u);
    EXPECT_EQ(spawner.Clouds().front(), first);
    EXPECT_NE(first->Id, oldId);
    EXPECT_FLOAT_EQ(first->Temperature, 0.01f);
    EXPECT_TRUE(storm->DrainingClouds().empty());
}

TEST_F(CloudTest, TheWaterZoneTellsTheStormWhenItLeavesAndReturns) {
    Build();
    WaterZone zone(contacts, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
    zone.Init(bus);
    // The storm counts as over warm water from the start, so this step is here to record the
    // contact that the next move then ends.
    TouchStorm();
    EXPECT_EQ(storm->WaterTemp(), 1.0f);
    storm->position.Store({20.0f, 0.0f});
    TouchStorm();
    EXPECT_EQ(storm->WaterTemp(), 0.0f);
    storm->position.Store({4.0f, 0.0f});
    TouchStorm();
    EXPECT_EQ(storm->WaterTemp(), 1.0f);
}

}  // namespace
}  // namespace galewright::hurricane::testing
