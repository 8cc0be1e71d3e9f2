// What the deterministic worker schedule costs the main thread: a whole
// simulation tick of a live game with the workers' passes run inline, one
// after another, against the same tick with the passes on their threads. The
// difference is the price of a game that replays exactly, to be held against
// a frame's 16.7 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/TurningManager.h"
#include "platform/Clock.h"
#include "platform/IDevice.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "scenes/AppServices.h"
#include "scenes/GameScene.h"
#include "scenes/SceneDirector.h"

namespace {

namespace gw = galewright;

// A grown storm heading into the Caribbean's islands, where every worker has
// cities and areas to look at; the first measured tick is the same in both.
void Run(benchmark::State& state, bool inline_) {
    gw::platform::Log log;
    log.SetEchoToStderr(false);
    gw::platform::ManualClock clock;
    gw::platform::NullDevice device;
    gw::core::PlayerGameData::ResetForNewRun();
    gw::core::PlayerGameData::GameScenario = gw::core::GameScenario::RealisticFreeplay;
    gw::scenes::AppServices app(
        {log,
         clock,
         device,
         gw::platform::Resources::Locate(),
         gw::platform::DataFolder(std::filesystem::temp_directory_path() / "galewright-bench"),
         gw::platform::Random(7),
         false,
         inline_,
         std::vector<std::string>{"WarmWaterFeeding", "DeepWarmWater", "GulfStreamFury",
                                  "VaporEngine", "MoistureConveyor", "FeedingFrenzy"},
         {},
         nullptr,
         false,
         false});
    gw::scenes::SceneDirector director(app);
    director.LoadSceneAsync(gw::core::kGameSceneName);
    director.ApplyPendingLoad();
    auto& scene = dynamic_cast<gw::scenes::GameScene&>(*director.Current());
    auto& storm = scene.HurricaneManager();
    const float heading = 160.0f * (std::numbers::pi_v<float> / 180.0f);
    const float speed = storm.velocity.Load().Length();
    storm.position.Store({-62.0f / 360.0f * 400.0f, 19.0f / 180.0f * 200.0f});
    storm.velocity.Store(gw::platform::Vector2{std::cos(heading), std::sin(heading)} * speed);
    scene.TurningManager().TurningDirection = 160.0f;
    for (int i = 0; i < 600; ++i) {
        clock.Advance();
        director.Frame();
    }
    for (auto _ : state) {
        clock.Advance();
        director.Frame();  // one frame of 1/30 s: one simulation tick
    }
    state.counters["ticks"] = static_cast<double>(scene.GameManager().SimulationTicks());
}

void BM_GameTickWorkersInline(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_GameTickWorkersInline)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_GameTickWorkersThreaded(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_GameTickWorkersThreaded)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
