// The game's story: a sample a second of game time with the storm's state
// and the running totals, the thinning of a long game, landfalls and retries.
#include <gtest/gtest.h>

#include <vector>

#include "DamageFixture.h"
#include "core/signals/GameSignals.h"
#include "damage/StormSeries.h"

namespace galewright::damage {
namespace {

class StormSeriesTest : public testing::DamageTest {
  protected:
    StormSeriesTest() { storm->isOverLand = false; }

    // Ticks the series n times, the storm's strength and the deaths rising
    // with each tick so every sample tells its own tick.
    void Ticks(StormSeries& series, int n) {
        for (int i = 0; i < n; ++i) {
            const auto next = static_cast<float>(series.Ticks() + 1);
            storm->strength = next / 100.0f;
            stats->PopulationKilled = static_cast<std::int64_t>(next) * 10;
            series.Tick();
        }
    }
};

TEST_F(StormSeriesTest, KeepsASampleEachSecondAndTheLatestTickAfterThem) {
    StormSeries series(bus, *storm, *stats);
    EXPECT_TRUE(series.Samples().empty());
    storm->windSpeed = 80.0f;
    storm->category = 1;
    storm->position.Store({3.0f, -4.0f});
    stats->FloodDamage = 7;
    stats->StructureDamage = 9;
    Ticks(series, 75);
    const auto& s = series.Samples();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].tick, 30);
    EXPECT_EQ(s[1].tick, 60);
    EXPECT_EQ(s[2].tick, 75);  // live: replaced by every tick until 90
    EXPECT_DOUBLE_EQ(s[1].Seconds(), 2.0);
    EXPECT_FLOAT_EQ(s[1].strength, 0.6f);
    EXPECT_EQ(s[1].deaths, 600);
    EXPECT_EQ(s[2].deaths, 750);
    EXPECT_EQ(s[0].category, 1);
    EXPECT_FLOAT_EQ(s[0].windSpeed, 80.0f);
    EXPECT_EQ(s[0].position, (platform::Vector2{3.0f, -4.0f}));
    EXPECT_EQ(s[0].floodDamage, 7);
    EXPECT_EQ(s[0].structureDamage, 9);
    Ticks(series, 15);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[2].tick, 90);
    Ticks(series, 1);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[3].tick, 91);
}

TEST_F(StormSeriesTest, ALongGameThinsEvenlyKeepsItsEndAndStillHandsOutEverySecond) {
    StormSeries series(bus, *storm, *stats, 4);
    std::vector<std::int64_t> seconds;
    series.SetSecondSink([&seconds](const StormSample& s) { seconds.push_back(s.tick); });
    Ticks(series, 30 * 10 + 5);
    std::vector<std::int64_t> kept;
    for (const auto& s : series.Samples()) kept.push_back(s.tick);
    // Over full at the fifth second: the odd seconds went; again at the
    // tenth: only multiples of four seconds stay, then the live end.
    EXPECT_EQ(series.TicksPerSample(), 120);
    EXPECT_EQ(kept, (std::vector<std::int64_t>{120, 240, 305}));
    ASSERT_EQ(seconds.size(), 10u);
    EXPECT_EQ(seconds.back(), 300);
    EXPECT_EQ(series.Samples().back().deaths, 3050);
}

TEST_F(StormSeriesTest, ThinningOnAnOddIntervalStillEndsOnTheLatestTick) {
    StormSeries series(bus, *storm, *stats, 2);
    Ticks(series, 90);
    // At the third second the first and third go; the third is the latest
    // tick, so it stays as the live end.
    ASSERT_FALSE(series.Samples().empty());
    EXPECT_EQ(series.Samples().back().tick, 90);
    EXPECT_EQ(series.Samples().front().tick, 60);
}

TEST_F(StormSeriesTest, ALandfallIsTheCentreComingAshoreFromTheSea) {
    PlayerArea& area = MakeArea(1000.0f, {}, 3, "Cuba");
    storm->isOverLand = true;  // starting over land is no landfall
    storm->CurrentArea = &area;
    StormSeries series(bus, *storm, *stats);
    Ticks(series, 5);
    EXPECT_TRUE(series.Landfalls().empty());
    storm->isOverLand = false;
    storm->CurrentArea = nullptr;
    Ticks(series, 5);
    storm->isOverLand = true;
    storm->CurrentArea = &area;
    storm->position.Store({-80.0f, 23.0f});
    Ticks(series, 5);
    ASSERT_EQ(series.Landfalls().size(), 1u);
    const StormLandfall& landfall = series.Landfalls().front();
    EXPECT_EQ(landfall.tick, 11);
    EXPECT_EQ(landfall.place, "Cuba");
    EXPECT_EQ(landfall.country, "Cuba");
    EXPECT_EQ(landfall.position, (platform::Vector2{-80.0f, 23.0f}));
    EXPECT_FLOAT_EQ(landfall.strength, 0.11f);
}

TEST_F(StormSeriesTest, ARetryStartsTheStoryAgain) {
    StormSeries series(bus, *storm, *stats, 2);
    Ticks(series, 100);
    storm->isOverLand = true;
    Ticks(series, 1);
    ASSERT_FALSE(series.Landfalls().empty());
    bus.Fire(signals::GameResetSignal{});
    EXPECT_TRUE(series.Samples().empty());
    EXPECT_TRUE(series.Landfalls().empty());
    EXPECT_EQ(series.Ticks(), 0);
    EXPECT_EQ(series.TicksPerSample(), StormSeries::kTicksPerSecond);
    Ticks(series, 30);
    ASSERT_EQ(series.Samples().size(), 1u);
    EXPECT_EQ(series.Samples().front().tick, 30);
}

}  // namespace
}  // namespace galewright::damage
