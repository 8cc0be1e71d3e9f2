// Frames of a real game on SDL's software renderer at 1280x720, as the player
// sees them late in a game: a free-play game on the manual clock, a hundred
// seconds of warm-up ticks with the storm held at category 5, then frames at
// 60 a second with the camera following it (map, clouds, trail, forecast,
// storm and the HUD's screens), at view sizes 15, 5, 3 and 1 in both worlds.
// Each iteration is one frame; the counters give its median and 99th
// percentile, the median against the floor (a plain copy of a window-sized
// picture measured in the same run) and what the frames add to peak memory.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/GameScenario.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "hurricane/HurricaneManager.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/IDevice.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/input/KeyState.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "scenes/AppServices.h"
#include "scenes/GamePresentation.h"
#include "scenes/GameScene.h"
#include "scenes/SceneDirector.h"
#include "scenes/SceneLayout.h"
#include "scenes/ScreenHost.h"
#include "view/GameRenderer.h"
#include "view/ProceduralArt.h"

namespace gw = galewright::platform;
namespace core = galewright::core;
namespace scenes = galewright::scenes;
namespace view = galewright::view;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// A hundred seconds of play before the first measured frame.
constexpr int kWarmUpTicks = 3000;
// Category 5 in both worlds, and below either world's ceiling.
constexpr float kGrownStrength = 6.5f;
constexpr double kFrameSeconds = 1.0 / 60.0;

gw::Resources BenchResources() {
    if (const char* root = std::getenv(gw::Resources::kEnvironmentVariable)) {
        return gw::Resources(root);
    }
    return gw::Resources::Locate();
}

// A data folder of the run's own, removed afterwards.
struct ScratchFolder {
    ScratchFolder() {
        std::random_device entropy;
        path = std::filesystem::temp_directory_path() /
               fmt::format("galewright-bench-{:08x}", entropy());
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path path;
};

// The median and the 99th percentile of frame times.
struct Spread {
    double median = 0.0;
    double p99 = 0.0;
};

Spread SpreadOf(std::vector<double> ms) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double q) {
        return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
    };
    return {at(0.5), at(0.99)};
}

// The process's peak resident memory so far, in MB.
double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The floor: the median of plain copies of a window-sized picture.
double FloorMs(SDL_Renderer* renderer) {
    gw::sdl::SdlPtr<SDL_Texture> picture(SDL_CreateTexture(
        renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight));
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        const auto start = std::chrono::steady_clock::now();
        SDL_RenderCopy(renderer, picture.get(), nullptr, nullptr);
        SDL_RenderFlush(renderer);
        ms.push_back(MsSince(start));
    }
    return SpreadOf(ms).median;
}

// A game as the window plays it, drawn into a picture in memory.
struct GameFrames {
    GameFrames(core::GameScenario scenario, float viewSize)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())),
          resources(BenchResources()),
          prefabs(resources),
          host{ui, prefabs, camera, &keys},
          app(scenes::AppServices::Platform{.log = log,
                                            .clock = clock,
                                            .device = device,
                                            .resources = resources,
                                            .dataFolder = gw::DataFolder(scratch.path),
                                            .random = gw::Random(1),
                                            .writeLogFile = false,
                                            .deterministicWorkers = false,
                                            .screens = &host}),
          director(app),
          fonts(log, resources),
          textures(renderer.get(), log, resources) {
        log.SetEchoToStderr(false);
        core::PlayerGameData::ResetForNewRun();
        core::PlayerGameData::GameScenario = scenario;
        view::ProceduralArt::AddInterfaceSprites(renderer.get(), textures);
        uiRenderer = std::make_unique<gw::sdl::UiRenderer>(renderer.get(), fonts, textures);
        director.LoadSceneAsync(core::kGameSceneName);
        director.ApplyPendingLoad();
        game = dynamic_cast<scenes::GameScene*>(director.Current());
        if (game == nullptr) return;
        presentation = std::make_unique<scenes::GamePresentation>(*game, clock, &camera);
        auto& controller = presentation->CameraController();
        controller.startOrthoSize = viewSize;
        controller.Reset();
        gameRenderer = std::make_unique<view::GameRenderer>(
            renderer.get(), resources, log, fonts, *presentation,
            scenes::SceneLayout::Load(resources).waterZone);
        for (int tick = 0; tick < kWarmUpTicks; ++tick) {
            Grow();
            clock.Advance();
            director.Frame();
            presentation->Frame({}, keys);
        }
    }
    ~GameFrames() { core::PlayerGameData::ResetForNewRun(); }
    GameFrames(const GameFrames&) = delete;
    GameFrames& operator=(const GameFrames&) = delete;

    // Holds the storm at category 5 and keeps it alive, as a good player would.
    void Grow() const {
        auto& storm = game->HurricaneManager();
        storm.strength = std::max(static_cast<float>(storm.strength), kGrownStrength);
    }

    // One frame as the window draws it.
    void Frame() {
        Grow();
        clock.Advance(kFrameSeconds);
        director.Frame();
        presentation->Frame({}, keys);
        ui.SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        ui.Update();
        // As the window draws a game: no clear under the map, which covers
        // the window, and on the software renderer onto its pixels.
        gameRenderer->Draw({kWidth, kHeight}, static_cast<float>(kFrameSeconds), surface.get());
        uiRenderer->Draw(ui, surface.get());
        SDL_RenderFlush(renderer.get());
        keys.EndFrame();
    }

    ScratchFolder scratch;
    gw::sdl::SdlPtr<SDL_Surface> surface;
    gw::sdl::SdlPtr<SDL_Renderer> renderer;
    gw::Log log;
    gw::ManualClock clock;
    gw::NullDevice device;
    gw::Resources resources;
    gw::ui::UiRoot ui;
    gw::ui::PrefabLoader prefabs;
    gw::ui::OrthographicCamera camera;
    gw::input::KeyState keys;
    scenes::ScreenHost host;
    scenes::AppServices app;
    scenes::SceneDirector director;
    gw::sdl::FontCache fonts;
    gw::sdl::TextureCache textures;
    std::unique_ptr<gw::sdl::UiRenderer> uiRenderer;
    scenes::GameScene* game = nullptr;
    std::unique_ptr<scenes::GamePresentation> presentation;
    std::unique_ptr<view::GameRenderer> gameRenderer;
};

void BM_GameFrame(benchmark::State& state, core::GameScenario scenario, float viewSize) {
    GameFrames run(scenario, viewSize);
    if (run.game == nullptr) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    const double floorMs = FloorMs(run.renderer.get());
    const double peakBefore = PeakMb();
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run.Frame();
        const double frameMs = MsSince(start);
        ms.push_back(frameMs);
        state.SetIterationTime(frameMs / 1000.0);
    }
    const Spread spread = SpreadOf(ms);
    state.counters["median_ms"] = spread.median;
    state.counters["p99_ms"] = spread.p99;
    state.counters["floor_ms"] = floorMs;
    state.counters["x_floor"] = floorMs > 0.0 ? spread.median / floorMs : 0.0;
    // What the frames added to the peak (the warm-up and the load came before).
    state.counters["peak_growth_mb"] = PeakMb() - peakBefore;
    state.counters["storm_category"] =
        static_cast<double>(run.game->HurricaneManager().category.Load());
}

// Every case in both worlds; 600 frames each, so the 99th percentile is the
// sixth slowest.
[[maybe_unused]] const bool kRegistered = [] {
    const std::pair<const char*, core::GameScenario> worlds[] = {
        {"Realistic", core::GameScenario::RealisticFreeplay},
        {"GlobalWarming", core::GameScenario::GlobalWarmingFreeplay},
    };
    for (const auto& [name, scenario] : worlds) {
        for (const int size : {15, 5, 3, 1}) {
            benchmark::RegisterBenchmark(fmt::format("BM_GameFrame/{}/zoom:{}", name, size).c_str(),
                                         BM_GameFrame, scenario, static_cast<float>(size))
                ->Iterations(600)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
