// The real-time factor of the heaviest game measured: quest 105 of the
// global-warming campaign (a storm grown to category 10, with the skills the
// quests before it pay for) played by the headless runner's bot from the
// start to its end, as `galewright-sim --scenario GlobalWarming --quest 105
// --bot --campaign-skills` plays it. The scene's load is included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "HeadlessRun.h"

namespace {

using namespace galewright;

void BM_HeaviestGameRealTime(benchmark::State& state) {
    sim::HeadlessOptions options;
    options.scenario = core::GameScenario::GlobalWarming;
    options.quest = 105;
    options.bot = true;
    options.campaignSkills = true;
    options.seed = 1;
    options.ticks = 18000;  // ten minutes of play; the quest ends well before
    options.dataFolder = std::filesystem::temp_directory_path() / "galewright-bench-heaviest";
    std::filesystem::create_directories(options.dataFolder);
    double gameSeconds = 0;
    double wallSeconds = 0;
    double ticks = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = sim::RunHeadless(options);
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += result["wallClockSeconds"].get<double>();
        ticks += result["ticks"].get<double>();
    }
    state.counters["realTime"] = gameSeconds / wallSeconds;
    state.counters["ticks"] = ticks / static_cast<double>(state.iterations());
    state.counters["perTick_us"] = wallSeconds / ticks * 1e6;
}
BENCHMARK(BM_HeaviestGameRealTime)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
