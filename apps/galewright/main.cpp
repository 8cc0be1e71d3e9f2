// galewright: the game window.
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Consts.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/input/InputRouter.h"
#include "platform/input/KeyState.h"
#include "platform/input/PointerTracker.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "progression/Quest.h"
#include "progression/QuestLibrary.h"
#include "scenes/AppServices.h"
#include "scenes/GamePresentation.h"
#include "scenes/GameScene.h"
#include "scenes/SceneDirector.h"
#include "scenes/SceneLayout.h"
#include "scenes/ScreenHost.h"
#include "view/GameRenderer.h"
#include "view/ProceduralArt.h"

namespace gw = galewright;
using gw::platform::CommandLine;

namespace {

// The frame time the loop keeps to when nothing else paces it (60 frames a second).
constexpr Uint64 kFrameMilliseconds = 16;
// The benchmark's view: the North Atlantic from the Gulf of Mexico to Europe's
// coast (world units; x = longitude x 400/360, y = latitude x 200/180).
constexpr gw::platform::ui::Vec2 kAtlanticCentre{-58.0f, 31.0f};
constexpr float kAtlanticOrthoSize = 32.0f;
// How fast the benchmark's view drifts east, so that the cached map layer is
// drawn anew from time to time as in play (world units per second).
constexpr float kBenchDrift = 4.0f;

// The keys of a game: pause and fast-forward. The scenes read their back key
// themselves, so that it closes their panels first and never quits unasked.
class AppKeys final : public gw::platform::input::IInputListener {
  public:
    AppKeys(gw::scenes::AppServices& app, gw::scenes::SceneDirector& director)
        : _app(app), _director(director) {}

    bool OnKey(const gw::platform::input::KeyEvent& event) override {
        using gw::platform::input::Key;
        if (!event.down || event.repeat) return false;
        if (dynamic_cast<gw::scenes::GameScene*>(_director.Current()) == nullptr) return false;
        switch (event.key) {
            case Key::Space:
                _app.Signals().Fire(gw::signals::GamePauseToggleSignal{});
                return true;
            case Key::F:
                _app.Signals().Fire(gw::signals::GameFastForwardSignal{});
                return true;
            default:
                return false;
        }
    }

  private:
    gw::scenes::AppServices& _app;
    gw::scenes::SceneDirector& _director;
};

// Picks the game the command line asks for: a scenario (and quest), or, with
// neither, none (the menu opens); the frame benchmark plays the first quest. Returns an error for
// the command line when the choice is wrong; *startGame tells whether a game was chosen.
std::optional<std::string> ChooseGame(const CommandLine& cli,
                                      gw::progression::QuestLibrary& library, bool* startGame) {
    using gw::core::GameScenario;
    using gw::core::PlayerGameData;
    const bool questAsked = cli.Has("quest");
    // The frame benchmark measures a game, so it starts one without asking.
    *startGame = cli.Has("scenario") || questAsked || cli.Has("bench-frames");
    if (!*startGame) return std::nullopt;
    GameScenario scenario = GameScenario::Realistic;
    if (cli.Has("scenario")) {
        const auto parsed = gw::core::ParseGameScenario(cli.Text("scenario"));
        if (!parsed) {
            return "galewright: invalid value '" + cli.Text("scenario") +
                   "' for --scenario (expected Realistic, GlobalWarming, RealisticFreeplay or "
                   "GlobalWarmingFreeplay)";
        }
        scenario = *parsed;
    }
    PlayerGameData::GameScenario = scenario;
    PlayerGameData::CurrentQuest.reset();
    if (PlayerGameData::CurrentGameScenarioIsFreePlay()) {
        if (questAsked) return "galewright: --quest needs a quest scenario, not free play";
        return std::nullopt;
    }
    std::vector<std::shared_ptr<gw::progression::Quest>> quests;
    try {
        quests = library.LoadScenario(scenario);
    } catch (const gw::platform::DataLoadError& e) {
        return std::string("galewright: ") + e.what();
    }
    const std::int64_t wanted = questAsked ? cli.Count("quest", 1) : 1;
    const auto it = std::find_if(quests.begin(), quests.end(),
                                 [wanted](const auto& quest) { return quest->id == wanted; });
    if (it != quests.end()) {
        PlayerGameData::CurrentQuest = *it;
        return std::nullopt;
    }
    if (questAsked) {
        return "galewright: no quest " + std::to_string(wanted) + " in the " +
               cli.Text("scenario", "Realistic") + " scenario";
    }
    // A quest scenario without quest files plays its first quest's stand-in,
    // a free game (the scene settles it).
    return std::nullopt;
}

// Where the frames go: offscreen for a screenshot or the benchmark, else a
// window on the display. A run that drives the windowed game where there is
// no display (a test on SDL's dummy driver) says so with
// GALEWRIGHT_ALLOW_NO_DISPLAY=1; a player without a display is told instead
// of getting a game nobody sees.
gw::platform::sdl::SdlApp::Output ChooseOutput(bool offscreen) {
    using Output = gw::platform::sdl::SdlApp::Output;
    if (offscreen) return Output::Offscreen;
    const char* allow = std::getenv("GALEWRIGHT_ALLOW_NO_DISPLAY");
    return allow != nullptr && std::string_view(allow) == "1" ? Output::WindowWithoutDisplay
                                                              : Output::Window;
}

// The game as drawn: the presentation of the running game scene and its
// renderer, rebuilt whenever the director swaps in a new game scene.
struct GameView {
    gw::scenes::GameScene* scene = nullptr;
    std::unique_ptr<gw::scenes::GamePresentation> presentation;
    std::unique_ptr<gw::view::GameRenderer> renderer;
};

// Frame-time figures of a benchmark run, in milliseconds.
void PrintBenchmark(std::vector<double> frameMs, const gw::view::MapLayer* map) {
    std::sort(frameMs.begin(), frameMs.end());
    const auto at = [&frameMs](double q) {
        const auto index = static_cast<std::size_t>(q * static_cast<double>(frameMs.size() - 1));
        return frameMs[index];
    };
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "frames %zu  median %.2f ms  p90 %.2f ms  p99 %.2f ms  max %.2f ms  map layer redrawn %lld "
        "times (%.2f ms each)  peak memory %.1f MB\n",
        frameMs.size(), at(0.5), at(0.9), at(0.99), frameMs.back(),
        static_cast<long long>(map ? map->CacheRenders() : 0),
        map && map->CacheRenders() > 0
            ? map->CacheRenderMs() / static_cast<double>(map->CacheRenders())
            : 0.0,
        static_cast<double>(usage.ru_maxrss) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cli("galewright", "Galewright: steer a tropical cyclone across the real world.",
                    {
                        {"scenario", CommandLine::Kind::Text, "NAME",
                         "start a game of Realistic, GlobalWarming, RealisticFreeplay or "
                         "GlobalWarmingFreeplay instead of opening the menu"},
                        {"quest", CommandLine::Kind::Count, "ID",
                         "start this quest of the quest scenario (default: the first)"},
                        {"screenshot", CommandLine::Kind::Text, "FILE",
                         "save the last frame as a PNG file and quit"},
                        {"frames", CommandLine::Kind::Count, "N",
                         "frames to run before the screenshot (default 60)"},
                        {"seed", CommandLine::Kind::Seed, "N",
                         "seed of the game's random numbers, for a game that repeats"},
                        {"zoom", CommandLine::Kind::Number, "SIZE",
                         "the camera's view size when the game opens, 1 (close) to 15 (wide)",
                         static_cast<double>(gw::core::Consts::minZoom),
                         static_cast<double>(gw::core::Consts::maxZoom)},
                        {"bench-frames", CommandLine::Kind::Count, "N",
                         "play N frames offscreen over the whole Atlantic (or at --zoom), print "
                         "frame times "
                         "and peak memory, and quit"},
                    });
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (auto error = cli.Parse(args)) {
        std::cerr << *error << '\n';
        return 2;
    }
    if (cli.Has("help")) {
        std::cout << cli.HelpText();
        return 0;
    }
    const std::string screenshot = cli.Text("screenshot");
    const std::int64_t screenshotFrames = cli.Count("frames", 60);
    const std::int64_t benchFrames = cli.Count("bench-frames", 0);
    const bool bench = cli.Has("bench-frames");
    if (bench && !screenshot.empty()) {
        std::cerr << "galewright: --bench-frames and --screenshot cannot be combined\n";
        return 2;
    }
    if (bench && benchFrames < 1) {
        std::cerr << "galewright: --bench-frames needs at least 1 frame\n";
        return 2;
    }
    const bool offscreen = bench || !screenshot.empty();
    std::optional<float> zoom;
    if (cli.Has("zoom")) zoom = static_cast<float>(cli.Number("zoom", 0.0));

    gw::platform::Log log;
    try {
        const gw::platform::Resources resources = gw::platform::Resources::Locate();
        gw::platform::RealClock clock;
        gw::platform::sdl::SdlDevice device;
        // The widget tree, its prefabs and the main camera: the scenes build
        // their screens on them, and the camera follows the storm.
        gw::platform::ui::UiRoot ui;
        gw::platform::ui::PrefabLoader prefabs(resources);
        gw::platform::ui::OrthographicCamera camera;
        gw::platform::input::KeyState keys;
        gw::scenes::ScreenHost screens{ui, prefabs, camera, &keys};
        gw::scenes::AppServices app({log,
                                     clock,
                                     device,
                                     resources,
                                     gw::platform::DataFolder::FromEnvironment(),
                                     cli.Has("seed") ? gw::platform::Random(cli.Seed("seed", 0))
                                                     : gw::platform::Random::FromEntropy(),
                                     true,
                                     false,
                                     std::nullopt,
                                     {},
                                     &screens});
        // The quest comes from the run's own library, so that every part of
        // the game shares one instance of it.
        bool startGame = false;
        if (auto error = ChooseGame(cli, app.Quests(), &startGame)) {
            std::cerr << *error << '\n';
            return 2;
        }
        // A screenshot is drawn offscreen by the software renderer, so it
        // needs no display and comes out the same on every machine.
        // The window fits the display, or opens at the player's last size.
        gw::platform::sdl::SdlApp window("Galewright", 1280, 720, ChooseOutput(offscreen),
                                         &app.Preferences());
        log.Info(std::string("renderer: ") + (window.Software() ? "software" : "accelerated"));
        std::unique_ptr<gw::platform::IAudio> audio;
        if (offscreen) {
            audio = std::make_unique<gw::platform::NullAudio>();
        } else {
            audio = std::make_unique<gw::platform::sdl::SdlAudio>(log, resources);
        }
        app.UseAudio(*audio);

        gw::platform::sdl::FontCache fonts(log, resources);
        gw::platform::sdl::TextureCache textures(window.Renderer(), log, resources);
        gw::view::ProceduralArt::AddInterfaceSprites(window.Renderer(), textures);
        gw::platform::sdl::UiRenderer uiRenderer(window.Renderer(), fonts, textures);
        const auto turnButtons = prefabs.Instantiate("Prefabs/UI/TurnButtons", ui.Screen());
        const std::vector<gw::platform::Vector2> warmWater =
            gw::scenes::SceneLayout::Load(resources).waterZone;

        // Widgets see input first, so a finger on a button never drags the map.
        gw::platform::sdl::SdlInput translator(window.Window());
        gw::scenes::SceneDirector director(app);
        AppKeys appKeys(app, director);
        gw::platform::input::PointerTracker pointers;
        pointers.SetTouchSupported(SDL_GetNumTouchDevices() > 0);
        gw::platform::input::InputRouter input;
        input.Add(ui);
        input.Add(keys);
        input.Add(appKeys);
        input.Add(pointers);

        // In the window the game's files load behind the menu's loading
        // bar; offscreen runs load at once, so their frames repeat.
        director.SetBackgroundLoading(!offscreen);
        director.LoadSceneAsync(startGame ? gw::core::kGameSceneName : gw::core::kMenuSceneName);
        director.ApplyPendingLoad();

        GameView view;
        std::vector<double> benchMs;
        std::int64_t frame = 0;
        while (!device.QuitRequested()) {
            const Uint64 frameStart = SDL_GetTicks64();
            const auto benchStart = std::chrono::steady_clock::now();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                // The window's close button: the scene may ask first.
                if (event.type == SDL_QUIT &&
                    (director.Current() == nullptr || !director.Current()->HandleQuitRequest())) {
                    device.Quit();
                }
                translator.Translate(event, input);
            }
            clock.BeginFrame();
            director.Frame();

            auto* game = dynamic_cast<gw::scenes::GameScene*>(director.Current());
            const bool viewBuilt = game != view.scene;
            if (viewBuilt) {
                // A retry keeps the scene; a new scene gets a new presentation.
                view.renderer.reset();
                view.presentation.reset();
                view.scene = game;
                if (game) {
                    view.presentation =
                        std::make_unique<gw::scenes::GamePresentation>(*game, clock, &camera);
                    view.presentation->Steering().BindWidgets(
                        &turnButtons.Bind<gw::platform::ui::Button>("TurnLeft"),
                        &turnButtons.Bind<gw::platform::ui::Button>("TurnRight"),
                        &turnButtons.Bind<gw::platform::ui::Image>("TurnLeft/Fill"),
                        &turnButtons.Bind<gw::platform::ui::Image>("TurnRight/Fill"));
                    view.renderer = std::make_unique<gw::view::GameRenderer>(
                        window.Renderer(), resources, log, fonts, *view.presentation, warmWater);
                    if (zoom) {
                        auto& controller = view.presentation->CameraController();
                        controller.startOrthoSize = *zoom;
                        controller.Reset();
                    }
                    if (bench) {
                        view.presentation->cameraFollows = false;
                        view.presentation->Camera().SetPosition(kAtlanticCentre);
                        view.presentation->Camera().SetOrthographicSize(zoom ? *zoom
                                                                             : kAtlanticOrthoSize);
                    }
                }
            }
            turnButtons.Root().SetActive(game != nullptr);

            const SDL_Point size = window.OutputSize();
            pointers.SetScreenHeight(static_cast<float>(size.y));
            if (view.presentation) {
                view.presentation->Frame(pointers.Frame(), keys);
                if (bench) {
                    // As if at 60 frames a second, however fast the frames come.
                    camera.SetPosition(camera.Position() +
                                       gw::platform::ui::Vec2{kBenchDrift / 60.0f, 0.0f});
                }
            }
            pointers.EndFrame();
            ui.SetScreenSize({static_cast<float>(size.x), static_cast<float>(size.y)});
            ui.Update();
            SDL_SetRenderDrawColor(window.Renderer(), 8, 22, 44, 255);
            SDL_RenderClear(window.Renderer());
            if (view.renderer) view.renderer->Draw(size, clock.DeltaTime());
            uiRenderer.Draw(ui);
            keys.EndFrame();
            ++frame;
            if (!screenshot.empty() && frame >= screenshotFrames) {
                if (auto error = gw::platform::sdl::SaveScreenshot(window.Renderer(), screenshot)) {
                    log.Error(*error);
                    return 1;
                }
                log.Info("screenshot saved to " + screenshot);
                break;
            }
            SDL_RenderPresent(window.Renderer());
            if (bench) {
                // The frame that built the view is loading, not play.
                if (!viewBuilt)
                    benchMs.push_back(std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - benchStart)
                                          .count());
                if (frame >= benchFrames) {
                    if (benchMs.empty()) benchMs.push_back(0.0);
                    PrintBenchmark(benchMs, view.renderer ? &view.renderer->Map() : nullptr);
                    break;
                }
                continue;
            }
            // Without vsync (the software renderer) the loop would spin and
            // drain a laptop's or a phone's battery for frames nobody sees.
            if (window.Software()) {
                const Uint64 elapsed = SDL_GetTicks64() - frameStart;
                if (elapsed < kFrameMilliseconds) {
                    SDL_Delay(static_cast<Uint32>(kFrameMilliseconds - elapsed));
                }
            }
        }
        window.RememberWindowSize();
    } catch (const gw::platform::sdl::NoDisplayError& e) {
        // Said once, on the terminal that started the game: there is no
        // screen to put a message box on.
        const std::string line =
            std::string(e.what()) +
            "; --screenshot FILE and --bench-frames N draw offscreen without one";
        log.SetEchoToStderr(false);
        log.Error(line);
        std::cerr << "galewright: " << line << '\n';
        return 1;
    } catch (const std::exception& e) {
        log.Error(e.what());
        // A player who started the game from a menu sees no terminal.
        if (!offscreen) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Galewright cannot start", e.what(),
                                     nullptr);
        }
        return 1;
    }
    return 0;
}
