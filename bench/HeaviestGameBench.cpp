// The real-time factor of the heaviest game measured: quest 105 of the
// global-warming campaign (a storm grown to category 10, with the skills the
// quests before it pay for) played by the headless runner's bot from the
// start to its end, as `galewright-sim --scenario GlobalWarming --quest 105
// --bot --campaign-skills` plays it.
//
// realTime is the whole game, its scene load included, as a player waits for
// it; playRealTime is the played ticks alone, from the first tick to the end,
// and load_ms the load's share of each game. The ticks run on the calling
// thread (the headless runner's workers are deterministic), so perTickCpu_us,
// that thread's CPU time per tick, is the figure least moved by a busy machine.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <filesystem>

#include "HeadlessRun.h"

namespace {

using namespace galewright;

// CPU time of the calling thread, in seconds.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_HeaviestGameRealTime(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    sim::HeadlessOptions options;
    options.scenario = core::GameScenario::GlobalWarming;
    options.quest = 105;
    options.bot = true;
    options.campaignSkills = true;
    options.seed = 1;
    options.ticks = 18000;  // ten minutes of play; the quest ends well before
    options.dataFolder = std::filesystem::temp_directory_path() / "galewright-bench-heaviest";
    std::filesystem::create_directories(options.dataFolder);
    Clock::time_point playStart;
    double playCpuStart = 0;
    options.beforeFirstTick = [&playStart, &playCpuStart] {
        playStart = Clock::now();
        playCpuStart = ThreadCpuSeconds();
    };
    double gameSeconds = 0;
    double wallSeconds = 0;
    double loadSeconds = 0;
    double playCpuSeconds = 0;
    double ticks = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto result = sim::RunHeadless(options);
        const auto end = Clock::now();
        playCpuSeconds += ThreadCpuSeconds() - playCpuStart;
        wallSeconds += std::chrono::duration<double>(end - start).count();
        loadSeconds += std::chrono::duration<double>(playStart - start).count();
        gameSeconds += result["wallClockSeconds"].get<double>();
        ticks += result["ticks"].get<double>();
    }
    const double playSeconds = wallSeconds - loadSeconds;
    state.counters["realTime"] = gameSeconds / wallSeconds;
    state.counters["playRealTime"] = gameSeconds / playSeconds;
    state.counters["load_ms"] = loadSeconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ticks"] = ticks / static_cast<double>(state.iterations());
    state.counters["perTick_us"] = playSeconds / ticks * 1e6;
    state.counters["perTickCpu_us"] = playCpuSeconds / ticks * 1e6;
}
BENCHMARK(BM_HeaviestGameRealTime)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
