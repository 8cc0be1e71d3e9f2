// Area records, their log line, the report interval's life cycle and the
// score bubbles; the game totals and landfalls on the real world map.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DamageFixture.h"
#include "core/signals/GameSignals.h"
#include "damage/AreaDamage.h"
#include "damage/AreaDamageInterval.h"
#include "damage/DamageManager.h"
#include "damage/IScoreBubblePool.h"

namespace galewright::damage {
namespace {

using testing::DamageTest;

// Counts the bubbles the damage report asks for.
class ScoreBubbleTally final : public IScoreBubblePool {
  public:
    void Spawn(platform::Vector2 /*position*/, const AreaDamage& /*damage*/) override { ++Count; }
    long long Count = 0;
};

TEST(AreaDamageTest, LogTextShowsOnlyPartsOfTwoOrMoreWithThousandsSeparators) {
    struct Case {
        std::int64_t structure, flood, killed;
        std::string text;
    };
    const Case cases[] = {
        {1, 1, 1, ""},
        {0, 0, 0, ""},
        {2500, 0, 12, "Florida <color=orange>+2,500 Damage</color> <color=red>+12 Deaths</color>"},
        {2, 1234567, 1,
         "Florida <color=orange>+2 Damage</color> <color=blue>+1,234,567 Flood</color> "},
    };
    // A record with no part to show gives an empty text, without even the area's name. In the last
    // case the single death is left out, but the space after the flood part remains.
    for (const Case& c : cases) {
        AreaDamage record(3, {1.0f, 2.0f}, "Florida");
        record.StructureDamage = c.structure;
        record.FloodDamage = c.flood;
        record.PopulationKilled = c.killed;
        EXPECT_EQ(record.LogText(), c.text);
    }
}

TEST(AreaDamageTest, PercentagesAreFractionsAndZeroWithoutAnything) {
    AreaDamage record(3, {}, "A");
    EXPECT_EQ(record.PreparedPercentage(), 0.0f);  // no population: no division
    record.Population = 400;
    record.Prepared = 100;
    record.Evacuated = 40;
    // Both shares are of the whole population: 100 / 400 is 0.25 and 40 / 400 is 0.1.
    EXPECT_FLOAT_EQ(record.PreparedPercentage(), 0.25f);
    EXPECT_FLOAT_EQ(record.EvacuatedPercentage(), 0.1f);
    // Prepared and evacuated people count for HasAnyDamage only, which is how preparation alone
    // can be told from real damage.
    EXPECT_FALSE(record.HasDamage());
    EXPECT_TRUE(record.HasAnyDamage());
}

class IntervalTest : public DamageTest {
  protected:
    IntervalTest()
        : pool(AreaDamageInterval::MakePool(bus, clock, log)), damageManager(bus, bubbles) {
        damageManager.Initialize();
        reports = bus.Subscribe<signals::AreaDamageSignal>(
            std::function<void(const signals::AreaDamageSignal&)>(
                [this](const signals::AreaDamageSignal& s) {
                    // Copies the number while the signal is being handled, since the record's
                    // count is set back to zero afterwards and a kept pointer would show 0.
                    seenKilled.push_back(s.AreaDamage->PopulationKilled);
                }));
    }

    // Ticks the interval once per frame for the given seconds of clock.
    void Run(AreaDamageInterval& interval, double seconds) {
        // Rounds to whole frames of 1/30 s, so that 2.9 s is 87 frames and 0.1 s is 3, and
        // together they make exactly the 90 frames of one interval.
        for (long i = 0; i < std::lround(seconds * 30.0); ++i) {
            clock.Advance();
            interval.Tick();
        }
    }

    std::unique_ptr<AreaDamageInterval::Pool> pool;
    // Declared before the damage manager, which takes a reference to it when it is constructed.
    ScoreBubbleTally bubbles;
    DamageManager damageManager;
    platform::Subscription reports;
    std::vector<std::int64_t> seenKilled;
    int ended = 0;
};

TEST_F(IntervalTest, DeathsAreReportedEveryThreeSecondsWithABubbleAndThenZeroed) {
    auto record = std::make_shared<AreaDamage>(3, platform::Vector2{1, 2}, "Florida");
    record->PopulationKilled = 5;
    record->FloodKilled = 2;
    record->StructureKilled = 3;
    AreaDamageInterval& interval = pool->Spawn(record, [this] { ++ended; });
    Run(interval, 2.9);
    // 87 of 90 frames have passed, so the report is still due.
    EXPECT_TRUE(seenKilled.empty());
    Run(interval, 0.1);
    EXPECT_EQ(seenKilled, (std::vector<std::int64_t>{5}));  // subscribers saw it before zeroing
    EXPECT_EQ(bubbles.Count, 1);
    // Only the reported total starts again from zero. The split into flood and structure deaths
    // stays on the record, as the next two checks show.
    EXPECT_EQ(record->PopulationKilled, 0);
    EXPECT_EQ(record->FloodKilled, 2);
    EXPECT_EQ(record->StructureKilled, 3);
    EXPECT_EQ(ended, 0);

    // The next firing finds nothing new and ends the interval without a report.
    Run(interval, 3.0);
    // The size is still 1, so the second firing sent no signal. It falls on the last frame of this
    // run, so the interval is not ticked again after it has ended.
    EXPECT_EQ(seenKilled.size(), 1u);
    EXPECT_EQ(ended, 1);
}

TEST_F(IntervalTest, PreparationAloneEndsTheIntervalWithoutAReportAndIsKept) {
    auto record = std::make_shared<AreaDamage>(3, platform::Vector2{}, "Cuba");
    record->Prepared = 40;
    record->Evacuated = 4;
    AreaDamageInterval& interval = pool->Spawn(record, [this] { ++ended; });
    Run(interval, 3.0);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(seenKilled.empty());
    EXPECT_EQ(bubbles.Count, 0);
    // Nothing was reported, so the preparation numbers must stay on the record instead of being
    // cleared with the interval.
    EXPECT_EQ(record->Prepared, 40);
    EXPECT_EQ(record->Evacuated, 4);
}

TEST_F(IntervalTest, DamageOfAnAreaThatAMapReloadReplacedIsNeverReported) {
    auto record = std::make_shared<AreaDamage>(3, platform::Vector2{}, "Haiti");
    record->PopulationKilled = 120;
    record->StructureDamage = 900;
    AreaDamageInterval& interval = pool->Spawn(record, [this] { ++ended; });
    EXPECT_FALSE(interval.Orphaned());
    // Works only because the interval does not share ownership of the record. If Spawn kept a
    // shared pointer, the record would live on and its 120 deaths would be reported.
    record.reset();  // the area, its only owner, goes with the old map
    EXPECT_TRUE(interval.Orphaned());
    Run(interval, 3.0);
    // An orphaned interval still has to call its end callback, although it has nothing left to
    // report.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(seenKilled.empty());
    EXPECT_EQ(bubbles.Count, 0);
}

TEST_F(DamageTest, TheStormKnowsWhetherACityIsInsideItAndResetClearsTheTotals) {
    stats->CitiesWithinHurricane = 2;
    // The count is turned into the storm's flag by Tick, so each change needs a tick before the
    // flag can be checked.
    stats->Tick();
    EXPECT_TRUE(storm->CityWithinHurricane);
    stats->CitiesWithinHurricane = 0;
    stats->Tick();
    EXPECT_FALSE(storm->CityWithinHurricane);

    stats->PopulationKilled = 5;
    stats->FloodDamage = 6;
    stats->StructureDamage = 7;
    stats->Prepared = 8;
    stats->Evacuated = 9;
    bool guarded = false;
    // The guard is a callback that the reset has to run. This test checks that it was called, not
    // at which point of the reset.
    stats->SetResetGuard([&] { guarded = true; });
    bus.Fire(signals::GameResetSignal{});
    EXPECT_TRUE(guarded);
    // All five totals start out with different nonzero values, so one that the reset missed would
    // show up here.
    for (const std::int64_t total :
         {stats->PopulationKilled.Load(), stats->FloodDamage.Load(), stats->StructureDamage.Load(),
          stats->Prepared.Load(), stats->Evacuated.Load()}) {
        EXPECT_EQ(total, 0);
    }
}

// Landfalls on the real world map.
class LandfallTest : public DamageTest {
  protected:
    // The landfall tests look up real countries and provinces, so the default world has to be
    // loaded before the storm is placed.
    LandfallTest() { kit.LoadDefaultWorld(resources); }

    void StormAt(float longitude, float latitude) {
        // Turns degrees into map units on a map 400 wide and 200 high, which is 10/9 of a unit per
        // degree on both axes. Longitude -99.8 becomes about -110.9 and latitude 25.5 about 28.3.
        storm->position.Store({longitude / 360.0f * 400.0f, latitude / 180.0f * 200.0f});
        // The landfall lists are brought up to date in Tick, so a position that is stored but not
        // ticked would leave no trace.
        stats->Tick();
    }
};

TEST_F(LandfallTest, OpenSeaLeavesTheListsEmpty) {
    // Twenty positions, one degree apart, along latitude 20 in the open Atlantic.
    for (float lon = -60.0f; lon < -40.0f; lon += 1.0f) StormAt(lon, 20.0f);
    EXPECT_TRUE(stats->LandfallCountries().empty());
    EXPECT_TRUE(stats->LandfallProvinces().empty());
}

TEST_F(LandfallTest, CrossingFromMexicoIntoTheUnitedStatesAndBackListsEachOnceInOrder) {
    // From Nuevo Leon north into Texas and back south.
    for (float lat = 25.5f; lat < 29.5f; lat += 0.25f) StormAt(-99.8f, lat);
    // The way back enters the same places a second time, which would list them twice if known
    // names were not left out.
    for (float lat = 29.5f; lat > 25.5f; lat -= 0.25f) StormAt(-99.8f, lat);
    EXPECT_EQ(stats->LandfallCountries(),
              (std::vector<std::string>{"Mexico", "United States of America"}));
    const auto& provinces = stats->LandfallProvinces();
    // At least one province on each side of the border. The exact list depends on the map data, so
    // only Texas is asked for by name.
    ASSERT_GE(provinces.size(), 2u);
    EXPECT_NE(std::find(provinces.begin(), provinces.end(), "Texas"), provinces.end());
    for (std::size_t i = 0; i < provinces.size(); ++i) {
        EXPECT_EQ(std::count(provinces.begin(), provinces.end(), provinces[i]), 1);
    }
    // A reset has to empty the landfall lists as well as the totals, or the next game would begin
    // with the old landfalls.
    bus.Fire(signals::GameResetSignal{});
    EXPECT_TRUE(stats->LandfallCountries().empty());
    EXPECT_TRUE(stats->LandfallProvinces().empty());
}

}  // namespace
}  // namespace galewright::damage
