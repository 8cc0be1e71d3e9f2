// A category 3 storm driven across Florida on the real map: warnings,
// preparation, evacuation, damage, deaths and damage reports, the game totals
// against the cities' own counters, and a reset back to zero. Played with the
// workers inline (deterministic) and on their threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "damage/AreaDamage.h"
#include "damage/GameStatManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/TurningManager.h"
#include "platform/Clock.h"
#include "scenes/GameScene.h"
#include "testing/HeadlessGame.h"

namespace galewright::scenes {
namespace {

using damage::AreaDamage;

// World position of a longitude and latitude.
platform::Vector2 World(float longitude, float latitude) {
    return {longitude / 360.0f * 400.0f, latitude / 180.0f * 200.0f};
}

// One report as a subscriber saw it while the signal was delivered.
struct Report {
    std::string area;
    double atSeconds;
    std::int64_t killed;
    std::int64_t structure;
    std::int64_t flood;
    std::string logText;
};

class DamageScenario : public ::testing::TestWithParam<bool>, public testing::HeadlessGame {
  protected:
    DamageScenario() : HeadlessGame({.seed = 3, .deterministicWorkers = GetParam()}) {
        core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
        scene = &StartGame();
        reports = app.Signals().Subscribe<signals::AreaDamageSignal>(
            std::function<void(const signals::AreaDamageSignal&)>(
                [this](const signals::AreaDamageSignal& s) {
                    const AreaDamage& r = *s.AreaDamage;
                    seen.push_back({r.Name, ClockSeconds(), r.PopulationKilled, r.StructureDamage,
                                    r.FloodDamage, r.LogText()});
                }));
    }
    [[nodiscard]] double ClockSeconds() const {
        return platform::SecondsBetween(start, clock.UtcNow());
    }

    // Puts the storm east of Florida heading west (180 degrees).
    void PlaceStorm() {
        auto& storm = scene->HurricaneManager();
        storm.position.Store(World(-72.0f, 26.0f));
        storm.velocity.Store({-0.25f, 0.0f});
        scene->TurningManager().TurningDirection = 180.0f;
    }

    // Plays frames at category 3 (strength 4.5 held every frame).
    void Play(int frames) {
        auto& storm = scene->HurricaneManager();
        for (int i = 0; i < frames; ++i) {
            storm.strength = 4.5f;
            clock.Advance();
            director.Frame();
            if (GetParam() == false) {
                // Threaded: the passes ran beside this frame's ticks; let them
                // end so that the storm's crossing sees enough of them.
                scene->WorkerManager().WaitUntilAllParked();
            }
            const auto warned = scene->CityWarnWorker().WarnedCities().size();
            maxWarned = std::max(maxWarned, warned);
            EXPECT_EQ(scene->HeadlessPorts()->CityIcons().ActiveCount(), warned);
        }
    }

    // Sums trunc of each city counter over every area of the map.
    struct CitySums {
        std::int64_t killed = 0, flood = 0, structure = 0, prepared = 0, evacuated = 0;
    };
    CitySums SumCities() {
        CitySums sums;
        for (const auto& area : scene->MapManager().Areas()) {
            for (const damage::PlayerCity* city : area->Cities()) {
                // Deaths are credited by cause, each cause's counter truncated.
                sums.killed += static_cast<std::int64_t>(city->PopulationStructuralKilled.Load()) +
                               static_cast<std::int64_t>(city->PopulationFloodKilled.Load());
                sums.flood += static_cast<std::int64_t>(city->TotalFloodDamage.Load());
                sums.structure += static_cast<std::int64_t>(city->StructuralDamage.Load());
                sums.prepared += static_cast<std::int64_t>(city->PreparedPopulation.Load());
                sums.evacuated += static_cast<std::int64_t>(city->PopulationEvacuated.Load());
            }
        }
        return sums;
    }

    platform::UtcTime start = clock.UtcNow();
    GameScene* scene = nullptr;
    platform::Subscription reports;
    std::vector<Report> seen;
    std::size_t maxWarned = 0;
};

TEST_P(DamageScenario, ACategoryThreeStormAcrossFloridaWarnsPreparesEvacuatesAndKills) {
    ASSERT_NE(scene, nullptr);
    PlaceStorm();
    auto& stats = scene->GameStatManager();
    const damage::PlayerArea* florida = scene->MapManager().FindArea("Florida");
    ASSERT_NE(florida, nullptr);

    Play(2100);  // about 70 s: across the peninsula and out into the Gulf
    EXPECT_GT(maxWarned, 10u);
    EXPECT_GT(stats.Prepared, 0);
    EXPECT_GT(stats.Evacuated, 0);
    EXPECT_GT(stats.StructureDamage, 0);
    EXPECT_GT(stats.FloodDamage, 0);
    EXPECT_GT(stats.PopulationKilled, 0);
    EXPECT_GT(florida->AreaDamageTotal().PopulationKilled, 0);
    EXPECT_GT(florida->AreaDamageTotal().Evacuated, 0);
    const auto& countries = stats.LandfallCountries();
    EXPECT_NE(std::find(countries.begin(), countries.end(), "United States of America"),
              countries.end());
    const auto& provinces = stats.LandfallProvinces();
    EXPECT_NE(std::find(provinces.begin(), provinces.end(), "Florida"), provinces.end());

    // The totals are the sums of the truncated city counters, exactly.
    const CitySums sums = SumCities();
    EXPECT_EQ(stats.PopulationKilled, sums.killed);
    EXPECT_EQ(stats.FloodDamage, sums.flood);
    EXPECT_EQ(stats.StructureDamage, sums.structure);
    EXPECT_EQ(stats.Prepared, sums.prepared);
    EXPECT_EQ(stats.Evacuated, sums.evacuated);
    std::int64_t floridaKilled = 0;
    for (const damage::PlayerCity* city : florida->Cities()) {
        floridaKilled += static_cast<std::int64_t>(city->PopulationStructuralKilled.Load()) +
                         static_cast<std::int64_t>(city->PopulationFloodKilled.Load());
    }
    EXPECT_EQ(florida->AreaDamageTotal().PopulationKilled, floridaKilled);

    // Florida reported its damage every 3 clock seconds while it lasted, and
    // each report carried something and a log line.
    std::vector<double> floridaTimes;
    for (const Report& r : seen) {
        EXPECT_TRUE(r.killed > 0 || r.structure > 0 || r.flood > 0) << r.area;
        if (r.area == "Florida") floridaTimes.push_back(r.atSeconds);
    }
    ASSERT_GE(floridaTimes.size(), 3u);
    for (std::size_t i = 1; i < floridaTimes.size(); ++i) {
        EXPECT_GE(floridaTimes[i] - floridaTimes[i - 1], 3.0 - 1e-6);
    }
    // While the storm covered it, the reports came back to back.
    EXPECT_NEAR(floridaTimes[1] - floridaTimes[0], 3.0, 0.05);
    EXPECT_EQ(scene->HeadlessPorts()->ScoreBubbles().Count, static_cast<long long>(seen.size()));
}

TEST_P(DamageScenario, AResetReturnsEverythingToZeroWithNewAreaObjects) {
    ASSERT_NE(scene, nullptr);
    PlaceStorm();
    Play(1300);  // over Miami
    auto& stats = scene->GameStatManager();
    ASSERT_GT(stats.StructureDamage, 0);
    const damage::PlayerArea* oldFlorida = scene->MapManager().FindArea("Florida");

    app.Signals().Fire(signals::GameResetSignal{});
    EXPECT_EQ(stats.PopulationKilled, 0);
    EXPECT_EQ(stats.FloodDamage, 0);
    EXPECT_EQ(stats.StructureDamage, 0);
    EXPECT_EQ(stats.Prepared, 0);
    EXPECT_EQ(stats.Evacuated, 0);
    EXPECT_TRUE(stats.LandfallCountries().empty());
    EXPECT_TRUE(stats.LandfallProvinces().empty());
    EXPECT_TRUE(scene->ActiveAreaWorker().ActiveAreas()->empty());
    EXPECT_EQ(scene->HurricaneManager().CurrentArea.Load(), nullptr);
    const damage::PlayerArea* newFlorida = scene->MapManager().FindArea("Florida");
    ASSERT_NE(newFlorida, nullptr);
    EXPECT_NE(newFlorida, oldFlorida);
    for (const auto& area : scene->MapManager().Areas()) {
        ASSERT_FALSE(area->AreaDamageTotal().HasAnyDamage()) << area->Name();
    }
    EXPECT_EQ(SumCities().structure, 0);

    // The reset paused the running game; resume and play on the new map from
    // the storm's new start: the workers only see the new areas.
    if (!scene->GameManager().Playing()) app.Signals().Fire(signals::GamePauseToggleSignal{});
    PlaceStorm();
    Play(1300);
    EXPECT_GT(stats.StructureDamage, 0);
    EXPECT_GT(newFlorida->AreaDamageTotal().StructureDamage, 0);
    EXPECT_EQ(stats.StructureDamage, SumCities().structure);
}

INSTANTIATE_TEST_SUITE_P(Workers, DamageScenario, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Inline" : "Threaded"; });

}  // namespace
}  // namespace galewright::scenes
