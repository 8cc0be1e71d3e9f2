// From the start of the game to its first frame of play, as
// `galewright --scenario Realistic` starts it but offscreen: the run's
// services (the saved progress among them), SDL and the window's drawing
// (fonts, the interface's sprites), the first quest's scene with its map, and
// the first frame with the map layer, the storm's pictures and the screens.
// Each iteration is a whole launch, all on one data folder that holds a
// returning player's save file, as on every launch but a player's first; the
// clock stops once the first frame is shown, so the game's closing (its
// scene, its threads and its window taken down) is not counted.
// Beside it, the storm's frames as a window makes them, beside its opening,
// and as a game's renderer then takes them.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "core/GameScenario.h"
#include "core/PlayerGameData.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "scenes/GamePresentation.h"
#include "scenes/GameStartOptions.h"
#include "view/GameWindow.h"
#include "view/ProceduralArt.h"
#include "view/StormPictures.h"

namespace gw = galewright::platform;
namespace core = galewright::core;

namespace {

gw::Resources BenchResources() {
    if (const char* root = std::getenv(gw::Resources::kEnvironmentVariable)) {
        return gw::Resources(root);
    }
    return gw::Resources::Locate();
}

// Plays the first Realistic quest in a new window until its first frame is
// shown, and pauses the benchmark's clock there (paused tells whether it
// did); false when the run could not start.
bool LaunchOnce(benchmark::State& state, const std::filesystem::path& dataFolder, bool& paused) {
    gw::Log log;
    log.SetEchoToStderr(false);
    galewright::view::GameWindow::Options options;
    // The second frame starts once the first is shown.
    options.benchFrames = 2;
    options.beforeFrame = [&state, &paused](std::int64_t frame) {
        if (frame == 1 && !paused) {
            state.PauseTiming();
            paused = true;
        }
    };
    options.seed = 1;
    std::ostringstream out;
    galewright::view::GameWindow window(log, BenchResources(), gw::DataFolder(dataFolder), options,
                                        out);
    core::PlayerGameData::GameScenario = core::GameScenario::Realistic;
    auto quest = galewright::scenes::GameStartOptions::FindQuest(window.App().Quests(),
                                                                 core::GameScenario::Realistic, 1);
    if (!quest) return false;
    core::PlayerGameData::CurrentQuest = std::move(quest).Value();
    const int code = window.Run(true);
    return code == 0 && window.DrewGame();
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    std::random_device entropy;
    const auto folder =
        std::filesystem::temp_directory_path() / fmt::format("galewright-launch-{:08x}", entropy());
    std::filesystem::create_directories(folder);
    // A returning player's save file, which every measured launch reads.
    {
        gw::Log log;
        log.SetEchoToStderr(false);
        std::ostringstream out;
        galewright::view::GameWindow window(log, BenchResources(), gw::DataFolder(folder), {}, out);
        window.App().PlayerDataManager().IncreaseSkillPoints(1);
        window.App().PlayerDataManager().Save();
    }
    bool started = true;
    for (auto _ : state) {
        core::PlayerGameData::ResetForNewRun();
        bool paused = false;
        started = started && LaunchOnce(state, folder, paused);
        if (paused) state.ResumeTiming();
    }
    core::PlayerGameData::ResetForNewRun();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!started) state.SkipWithError("the game did not start");
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

namespace {

// The storm's frames as a window makes them (StormPictures: the shape, then
// every frame on a thread of its own) until all are in hand, and the
// textures a game's renderer makes of them, on the software renderer.
void BM_StormFrames(benchmark::State& state) {
    galewright::platform::sdl::SdlPtr<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    galewright::platform::sdl::SdlPtr<SDL_Renderer> renderer(
        SDL_CreateSoftwareRenderer(surface.get()));
    constexpr int kFrames = galewright::scenes::GamePresentation::kHurricaneFrames;
    for (auto _ : state) {
        galewright::view::StormPictures storm(kFrames);
        std::vector<galewright::platform::sdl::SdlPtr<SDL_Texture>> textures;
        textures.reserve(kFrames);
        for (int f = 0; f < kFrames; ++f) {
            textures.push_back(
                galewright::view::ProceduralArt::ToTexture(renderer.get(), storm.Get(f).picture));
        }
        benchmark::DoNotOptimize(textures.data());
    }
}
BENCHMARK(BM_StormFrames)->Unit(benchmark::kMillisecond);

}  // namespace
