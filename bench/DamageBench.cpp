// The area damage pass, the city warning pass and the whole simulation tick
// on the committed realistic world, with a strong storm coming ashore in the
// south-east of the United States. The damage pass is measured with a tenth of the areas active and
// with all of them (its cost follows the active cities, not the map); the
// warning pass over the areas the forecast really reaches, against the plain
// point-in-polygon scan of every city that it improves on; the tick in a live
// game whose storm is over the coast's cities.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "core/GameManager.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "damage/GameStatManager.h"
#include "damage/PlayerArea.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/TurningManager.h"
#include "map/Utility.h"
#include "platform/Clock.h"
#include "platform/IDevice.h"
#include "platform/Log.h"
#include "scenes/AppServices.h"
#include "scenes/GameScene.h"
#include "scenes/SceneDirector.h"
#include "workers/ActiveAreaWorker.h"
#include "workers/AreaWorker.h"
#include "workers/CityWarnWorker.h"
#include "workers/HurricanePathWorker.h"
#include "workers/WorkerManager.h"

namespace {

using namespace galewright;

// Where the storm is set down (world units), where it heads (degrees, 0 east)
// and the strength it is held at while it settles.
struct Placement {
    platform::Vector2 position;
    float heading;
    float strength;
};
// East of Miami heading west: a category 3 storm about to come ashore.
constexpr Placement kOffMiami{{-80.0f, 28.9f}, 180.0f, 4.5f};
// Off northern Florida heading up the crowded east coast of the United
// States, held near its strongest: its forecast covers the coast's cities.
constexpr Placement kUpTheCoast{{-89.0f, 31.0f}, 67.0f, 9.5f};

// A game scene whose storm has settled where the placement puts it, with
// every n-th area made active (flooded areas stay active wherever the storm
// is); with 0, only the areas the storm's forecast reaches are active, as in
// play.
struct DamageWorld {
    explicit DamageWorld(int everyNth, Placement placement = kOffMiami) {
        log.SetEchoToStderr(false);
        core::PlayerGameData::ResetForNewRun();
        core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
        director.LoadSceneAsync(core::kGameSceneName);
        director.ApplyPendingLoad();
        scene = dynamic_cast<scenes::GameScene*>(director.Current());
        if (scene == nullptr) throw std::runtime_error("the game scene did not load");
        auto& storm = scene->HurricaneManager();
        const float theta = placement.heading * std::numbers::pi_v<float> / 180.0f;
        storm.position.Store(placement.position);
        storm.velocity.Store(platform::Vector2{std::cos(theta), std::sin(theta)} * 0.25f);
        scene->TurningManager().TurningDirection = placement.heading;
        for (int i = 0; i < 300; ++i) {
            storm.strength = placement.strength;
            clock.Advance();
            director.Frame();
        }
        int index = 0;
        for (const auto& area : scene->MapManager().Areas()) {
            if (everyNth > 0 && index++ % everyNth == 0 &&
                area->AreaDamageTotal().FloodDamage == 0) {
                area->AreaDamageTotal().FloodDamage = 1;
            }
        }
        workers::WorkerManager activate({&scene->ActiveAreaWorker()},
                                        workers::WorkerManager::Mode::Deterministic);
        activate.Start();
        activate.Tick();
        activate.Tick();
        for (const auto* area : *scene->ActiveAreaWorker().ActiveAreas()) {
            activeCities += static_cast<std::int64_t>(area->Cities().size());
        }
        for (const auto& area : scene->MapManager().Areas()) {
            allCities += static_cast<std::int64_t>(area->Cities().size());
        }
    }

    platform::Log log;
    platform::ManualClock clock;
    platform::NullDevice device;
    scenes::AppServices app{
        {log, clock, device, platform::Resources::Locate(),
         platform::DataFolder(std::filesystem::temp_directory_path() / "galewright-bench"),
         platform::Random(1), false, true}};
    scenes::SceneDirector director{app};
    scenes::GameScene* scene = nullptr;
    std::int64_t activeCities = 0;
    std::int64_t allCities = 0;
};

void PerCity(benchmark::State& state, std::int64_t cities) {
    state.counters["cities"] = static_cast<double>(cities);
    state.counters["perCity"] = benchmark::Counter(
        static_cast<double>(cities),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One pass of the area damage worker (with its short hand-over) over the
// active areas.
void BM_AreaDamagePass(benchmark::State& state) {
    DamageWorld world(static_cast<int>(state.range(0)));
    workers::WorkerManager pass({&world.scene->AreaWorker()},
                                workers::WorkerManager::Mode::Deterministic);
    pass.Start();
    for (auto _ : state) {
        world.clock.Advance();
        pass.Tick();
    }
    PerCity(state, world.activeCities);
}
BENCHMARK(BM_AreaDamagePass)
    ->ArgName("everyNthAreaActive")
    ->Arg(10)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// One pass of the city warning worker over the areas the forecast reaches.
// The counters say how many of their cities the pass tests, how many lie in
// the forecast's extent (the rest are skipped at once) and how many it warns.
void BM_CityWarningPass(benchmark::State& state) {
    DamageWorld world(0, kUpTheCoast);
    workers::WorkerManager pass({&world.scene->CityWarnWorker()},
                                workers::WorkerManager::Mode::Deterministic);
    pass.Start();
    pass.Tick();
    pass.Tick();
    for (auto _ : state) pass.Tick();
    const auto forecast = world.scene->HurricanePathWorker().Prediction();
    const auto& polygon = forecast->PathVerts;
    float minX = polygon.front().X;
    float maxX = minX;
    float minY = polygon.front().Y;
    float maxY = minY;
    for (const auto& v : polygon) {
        minX = std::min(minX, v.X);
        maxX = std::max(maxX, v.X);
        minY = std::min(minY, v.Y);
        maxY = std::max(maxY, v.Y);
    }
    std::int64_t inExtent = 0;
    for (const auto* area : *world.scene->ActiveAreaWorker().ActiveAreas()) {
        for (const auto* city : area->Cities()) {
            const auto p = city->Position();
            inExtent += p.X >= minX && p.X <= maxX && p.Y >= minY && p.Y <= maxY ? 1 : 0;
        }
    }
    PerCity(state, world.activeCities);
    state.counters["inExtent"] = static_cast<double>(inExtent);
    state.counters["warned"] =
        static_cast<double>(world.scene->CityWarnWorker().WarnedCities().size());
}
BENCHMARK(BM_CityWarningPass)->Unit(benchmark::kMicrosecond);

// Reference: the full even-odd test of every city of the same areas against
// the same polygon.
void BM_CityWarningPlainScan(benchmark::State& state) {
    DamageWorld world(0, kUpTheCoast);
    const auto forecast = world.scene->HurricanePathWorker().Prediction();
    std::vector<map::Position2> points;
    for (const auto* area : *world.scene->ActiveAreaWorker().ActiveAreas()) {
        for (const auto* city : area->Cities()) points.push_back(city->Position());
    }
    for (auto _ : state) {
        int inside = 0;
        for (const auto& p : points)
            inside += map::Utility::IsPointInPolygon(p, forecast->PathVerts);
        benchmark::DoNotOptimize(inside);
    }
    PerCity(state, static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_CityWarningPlainScan)->Unit(benchmark::kMicrosecond);

// One whole simulation tick (the storm, the clouds, the contacts, the quest
// and every worker pass, run to completion) of a live free-play game whose
// strong storm is over the cities of the east coast. A fresh game is set up, outside
// the timing, every few hundred ticks so that the storm stays over land.
void BM_GameSceneTick(benchmark::State& state) {
    auto world = std::make_unique<DamageWorld>(0, kUpTheCoast);
    int ticks = 0;
    std::int64_t activeCities = 0;
    for (auto _ : state) {
        if (++ticks % 600 == 0) {
            state.PauseTiming();
            world = std::make_unique<DamageWorld>(0, kUpTheCoast);
            state.ResumeTiming();
        }
        world->clock.Advance();
        world->director.Frame();  // one frame of 1/30 s: one simulation tick
        activeCities += world->scene->GameStatManager().CitiesWithinHurricane;
    }
    if (!world->scene->GameManager().Playing()) state.SkipWithError("the game has ended");
    state.counters["citiesInStorm"] =
        benchmark::Counter(static_cast<double>(activeCities), benchmark::Counter::kAvgIterations);
    state.counters["activeCities"] = static_cast<double>(world->activeCities);
}
BENCHMARK(BM_GameSceneTick)->Unit(benchmark::kMicrosecond);

}  // namespace
