// The save a player's first quest completion makes: the file was missing at
// start, the game has been played a while, and now it is written. Its key is
// derived from the load on, off the playing thread, so the save itself only
// encrypts and writes. Each iteration is a new file in a folder of its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "platform/SaveGameFile.h"

namespace gw = galewright::platform;

namespace {

void BM_FirstSaveAfterPlay(benchmark::State& state) {
    std::random_device entropy;
    const auto folder =
        std::filesystem::temp_directory_path() / fmt::format("galewright-save-{:08x}", entropy());
    int n = 0;
    bool saved = true;
    for (auto _ : state) {
        state.PauseTiming();
        const auto file = folder / fmt::format("{}", n++) / "progress.sav";
        std::filesystem::create_directories(file.parent_path());
        gw::SaveGameFile save(file, {.password = "bench password"});
        save.Load();
        save.Set("points", 1);
        // A while of play before the first quest is done.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        state.ResumeTiming();
        saved = saved && static_cast<bool>(save.Save());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!saved) state.SkipWithError("the save failed");
}
BENCHMARK(BM_FirstSaveAfterPlay)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
