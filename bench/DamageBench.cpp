// The area damage pass and the city warning pass on the committed realistic
// world, with a category 3 storm off Florida. The damage pass is measured with
// a tenth of the areas active and with all of them (its cost follows the
// active cities, not the map); the warning pass against the plain
// point-in-polygon scan of every city that it improves on.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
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

// A game scene whose storm has come close to Florida, with every n-th area
// made active (flooded areas stay active wherever the storm is).
struct DamageWorld {
    explicit DamageWorld(int everyNth) {
        log.SetEchoToStderr(false);
        core::PlayerGameData::ResetForNewRun();
        core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
        director.LoadSceneAsync(core::kGameSceneName);
        director.ApplyPendingLoad();
        scene = dynamic_cast<scenes::GameScene*>(director.Current());
        if (scene == nullptr) throw std::runtime_error("the game scene did not load");
        auto& storm = scene->HurricaneManager();
        storm.position.Store({-80.0f, 28.9f});  // east of Miami
        storm.velocity.Store({-0.25f, 0.0f});
        scene->TurningManager().TurningDirection = 180.0f;
        for (int i = 0; i < 300; ++i) {
            storm.strength = 4.5f;
            clock.Advance();
            director.Frame();
        }
        int index = 0;
        for (const auto& area : scene->MapManager().Areas()) {
            if (index++ % everyNth == 0 && area->AreaDamageTotal().FloodDamage == 0) {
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

// One pass of the city warning worker with every area of the map active.
void BM_CityWarningPass(benchmark::State& state) {
    DamageWorld world(1);
    workers::WorkerManager pass({&world.scene->CityWarnWorker()},
                                workers::WorkerManager::Mode::Deterministic);
    pass.Start();
    for (auto _ : state) pass.Tick();
    PerCity(state, world.activeCities);
}
BENCHMARK(BM_CityWarningPass)->Unit(benchmark::kMicrosecond);

// Reference: the full even-odd test of every city against the same polygon.
void BM_CityWarningPlainScan(benchmark::State& state) {
    DamageWorld world(1);
    const auto forecast = world.scene->HurricanePathWorker().Prediction();
    std::vector<map::Position2> points;
    for (const auto& area : world.scene->MapManager().Areas()) {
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

}  // namespace
