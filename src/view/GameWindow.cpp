#include "view/GameWindow.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <ostream>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "platform/Concurrency.h"
#include "platform/IAudio.h"
#include "platform/input/InputRouter.h"
#include "platform/input/PointerTracker.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Button.h"
#include "replay/ReplayRecord.h"
#include "replay/ReplayView.h"
#include "scenes/GamePresentation.h"
#include "scenes/GameScene.h"
#include "scenes/SceneDirector.h"
#include "scenes/SceneLayout.h"
#include "view/EarthPictures.h"
#include "view/GameRenderer.h"
#include "view/ProceduralArt.h"
#include "view/StormPictures.h"

namespace galewright::view {

namespace {

#if !defined(__EMSCRIPTEN__)
// The frame time the loop keeps to when nothing else paces it (60 frames a second).
constexpr Uint64 kFrameMilliseconds = 16;
#endif
// The benchmark's frames: each is a sixtieth of a second on the manual clock,
// however fast it comes.
constexpr double kBenchFrameSeconds = 1.0 / 60.0;

// The keys of a game: pause and fast-forward, and on a game controller Start
// and Y for them. The scenes read their back key themselves, so that it
// closes their panels first and never quits unasked.
class AppKeys final : public platform::input::IInputListener {
  public:
    AppKeys(scenes::AppServices& app, scenes::SceneDirector& director)
        : _app(app), _director(director) {}

    bool OnKey(const platform::input::KeyEvent& event) override {
        using platform::input::Key;
        if (!event.down || event.repeat) return false;
        // Full screen is the window's, in the menu as in a game; the window
        // follows the remembered choice at its next frame.
        if (event.key == Key::F11) {
            auto& display = _app.Display();
            display.SetFullscreen(!display.Fullscreen());
            return true;
        }
        auto* game = dynamic_cast<scenes::GameScene*>(_director.Current());
        if (game == nullptr) return false;
        // A replay's own speed and pause never reach the recorded game.
        if (replay::ReplayView* view = game->ReplayView()) return ReplayKey(*view, event.key);
        switch (event.key) {
            case Key::Space:
                _app.Signals().Fire(signals::GamePauseToggleSignal{});
                return true;
            case Key::F:
                _app.Signals().Fire(signals::GameFastForwardSignal{});
                return true;
            default:
                return false;
        }
    }

    bool OnPad(const platform::input::PadEvent& event) override {
        using platform::input::Key;
        using platform::input::PadButton;
        if (event.button == PadButton::Start) return OnKey({Key::Space, event.down, false});
        if (event.button == PadButton::Y) return OnKey({Key::F, event.down, false});
        return false;
    }

  private:
    // Space pauses the watching, F steps up to 16 times faster and back, and
    // + and - go faster and slower.
    static bool ReplayKey(replay::ReplayView& view, platform::input::Key key) {
        using platform::input::Key;
        switch (key) {
            case Key::Space:
                view.TogglePause();
                return true;
            case Key::F:
                view.CycleFaster();
                return true;
            case Key::Plus:
                view.Faster();
                return true;
            case Key::Minus:
                view.Slower();
                return true;
            default:
                return false;
        }
    }

    scenes::AppServices& _app;
    scenes::SceneDirector& _director;
};

// Where the frames go: offscreen for a screenshot or the benchmark, else a
// window on the display. A run that drives the windowed game where there is
// no display (a test on SDL's dummy driver) says so with
// GALEWRIGHT_ALLOW_NO_DISPLAY=1; a player without a display is told instead
// of getting a game nobody sees.
platform::sdl::SdlApp::Output ChooseOutput(bool offscreen) {
    using Output = platform::sdl::SdlApp::Output;
    if (offscreen) return Output::Offscreen;
    const char* allow = std::getenv("GALEWRIGHT_ALLOW_NO_DISPLAY");
    return allow != nullptr && std::string_view(allow) == "1" ? Output::WindowWithoutDisplay
                                                              : Output::Window;
}

// Sound in a window, handed to the services that play it; none offscreen,
// where nobody listens.
std::unique_ptr<platform::IAudio> MakeAudio(bool offscreen, scenes::AppServices& app,
                                            platform::Log& log,
                                            const platform::Resources& resources) {
    std::unique_ptr<platform::IAudio> audio;
    if (offscreen) {
        audio = std::make_unique<platform::NullAudio>();
    } else {
        audio = std::make_unique<platform::sdl::SdlAudio>(log, resources);
    }
    app.UseAudio(*audio);
    return audio;
}

// The textures with the interface's sprites drawn in code added.
platform::sdl::TextureCache& WithInterfaceSprites(SDL_Renderer* renderer,
                                                  platform::sdl::TextureCache& textures,
                                                  StormPictures& storm) {
    ProceduralArt::AddInterfaceSprites(renderer, textures, &storm);
    return textures;
}

// The pictures a window's session makes beside its opening, which take
// longer than the window does and need nothing of it: the storm's frames
// always, and the earth of a game asked for at launch.
struct EarlyPictures {
    std::unique_ptr<StormPictures> storm;
    std::unique_ptr<EarthPictures> earth;
};

EarlyPictures StartPictures(const platform::Resources& resources, bool startGame) {
    EarlyPictures pictures{
        std::make_unique<StormPictures>(scenes::GamePresentation::kHurricaneFrames),
        std::make_unique<EarthPictures>(resources)};
    if (startGame) {
        pictures.earth->Preload(EarthPictures::TexturePathOf(core::PlayerGameData::GameScenario));
    }
    return pictures;
}

// Frame-time figures of a benchmark run, in milliseconds.
void PrintBenchmark(std::ostream& out, std::vector<double> frameMs, const MapLayer* map) {
    std::sort(frameMs.begin(), frameMs.end());
    const auto at = [&frameMs](double q) {
        const auto index = static_cast<std::size_t>(q * static_cast<double>(frameMs.size() - 1));
        return frameMs[index];
    };
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const std::int64_t redraws = map ? map->CacheRenders() : 0;
    out << fmt::format(
        "frames {}  median {:.2f} ms  p90 {:.2f} ms  p99 {:.2f} ms  max {:.2f} ms  map layer "
        "redrawn {} times ({:.2f} ms each)  peak memory {:.1f} MB\n",
        frameMs.size(), at(0.5), at(0.9), at(0.99), frameMs.back(), redraws,
        redraws > 0 ? map->CacheRenderMs() / static_cast<double>(redraws) : 0.0,
        static_cast<double>(usage.ru_maxrss) / 1024.0);
    out.flush();
}

}  // namespace

// Everything that lives while the window is open, in the order it is built.
struct GameWindow::Session {
    // The pictures started before the window are taken over once it is open.
    Session(GameWindow& owner, bool offscreen, EarlyPictures early)
        : window("Galewright", owner._options.windowSize ? owner._options.windowSize->first : 1280,
                 owner._options.windowSize ? owner._options.windowSize->second : 720,
                 ChooseOutput(offscreen),
                 owner._options.windowSize ? nullptr : &owner._app->Preferences()),
          audio(MakeAudio(offscreen, *owner._app, owner._log, owner._resources)),
          fonts(owner._log, owner._resources),
          textures(window.Renderer(), owner._log, owner._resources),
          uiRenderer(window.Renderer(), fonts,
                     WithInterfaceSprites(window.Renderer(), textures, *early.storm)),
          turnButtons(owner._prefabs.Instantiate("Prefabs/UI/TurnButtons", owner._ui.Screen())),
          warmWater(scenes::SceneLayout::Load(owner._resources).waterZone),
          translator(window.Window()),
          director(*owner._app),
          appKeys(*owner._app, director),
          storm(std::move(early.storm)),
          earth(std::move(early.earth)) {
        // Widgets see input first, so a finger on a button never drags the map.
        pointers.SetTouchSupported(SDL_GetNumTouchDevices() > 0);
        input.Add(owner._ui);
        input.Add(owner._keys);
        input.Add(appKeys);
        input.Add(pointers);
        input.Add(owner._taps);
    }

    // A screenshot is drawn offscreen by the software renderer, so it needs
    // no display and comes out the same on every machine. The window fits
    // the display, or opens at the player's last size.
    platform::sdl::SdlApp window;
    std::unique_ptr<platform::IAudio> audio;
    platform::sdl::FontCache fonts;
    platform::sdl::TextureCache textures;
    platform::sdl::UiRenderer uiRenderer;
    platform::ui::PrefabInstance turnButtons;
    std::vector<platform::Vector2> warmWater;
    platform::sdl::SdlInput translator;
    scenes::SceneDirector director;
    AppKeys appKeys;
    platform::input::PointerTracker pointers;
    platform::input::InputRouter input;
    // The storm's frames and the earth's pictures of every game of the
    // window, made once each; after the window, so that they go first.
    std::unique_ptr<StormPictures> storm;
    std::unique_ptr<EarthPictures> earth;
    // The game as drawn: the presentation of the running game scene and its
    // renderer, rebuilt whenever the director swaps in a new game scene.
    scenes::GameScene* scene = nullptr;
    std::unique_ptr<scenes::GamePresentation> presentation;
    std::unique_ptr<GameRenderer> renderer;
    // The benchmark's frame times (milliseconds).
    std::vector<double> benchMs;
    // The full-screen choice last handed to the window, so that one SDL
    // refuses is not asked for again every frame.
    std::optional<bool> fullscreenAsked;
    // Whether the window filled its screen when last looked at, and whether
    // a window event since calls for another look.
    std::optional<bool> fullscreenSeen;
    bool windowChanged = true;
};

GameWindow::GameWindow(platform::Log& log, platform::Resources resources,
                       platform::DataFolder dataFolder, Options options, std::ostream& out)
    : _log(log),
      _options(std::move(options)),
      _out(out),
      _resources(std::move(resources)),
      _prefabs(_resources),
      _screens{_ui, _prefabs, _camera, &_keys, &_taps} {
    _app = std::make_unique<scenes::AppServices>(scenes::AppServices::Platform{
        _log,
        Clock(),
        _device,
        _resources,
        std::move(dataFolder),
        _options.replay ? platform::Random::Restore(_options.replay->header.random)
        : _options.seed ? platform::Random(*_options.seed)
                        : platform::Random::FromEntropy(),
        true,
        !_options.threadedWorkers,
        _options.replay ? std::optional(_options.replay->header.skills) : std::nullopt,
        {},
        &_screens,
        true,
        _options.replay == nullptr,
        _options.recordFile,
        _options.replay});
}

GameWindow::~GameWindow() = default;

std::optional<double> GameWindow::FixedFrameSeconds() const {
    if (_options.frameSeconds) return _options.frameSeconds;
    if (_options.benchFrames) return kBenchFrameSeconds;
    return std::nullopt;
}

bool GameWindow::Offscreen() const {
    return _options.benchFrames.has_value() || !_options.screenshot.empty();
}

void GameWindow::Start(Session& session, std::future<scenes::GameSceneData> files, bool offscreen) {
    _log.Info(std::string("renderer: ") + (session.window.Software() ? "software" : "accelerated"));
    // In the window the game's files load behind the menu's loading bar;
    // offscreen runs (and a browser's one thread) load at once, so their
    // frames repeat.
    session.director.SetBackgroundLoading(!offscreen && platform::kHasThreads);
    session.director.SetBarBeforeLoad(!offscreen && !platform::kHasThreads);
    if (files.valid()) {
        session.director.LoadGameScene(std::move(files));
    } else {
        session.director.LoadSceneAsync(core::kMenuSceneName);
    }
    session.director.ApplyPendingLoad();
}

int GameWindow::Run(bool startGame) {
    const bool offscreen = Offscreen();
    // A game asked for at launch reads its files while the window opens: the
    // two take about as long, and neither needs the other.
    std::future<scenes::GameSceneData> files;
    if (startGame) {
        files = std::async(platform::kOwnThread, [&resources = _app->Resources(),
                                                  scenario = core::PlayerGameData::GameScenario] {
            return scenes::GameSceneData::Load(resources, scenario);
        });
    }
#if defined(__EMSCRIPTEN__)
    // In a browser the page's animation frames drive the loop once this call
    // has returned: the session lives on the heap for as long as the page
    // does, and the caller leaves this window there too.
    if (!offscreen) {
        struct Loop {
            GameWindow* window;
            Session* session;
            int exitCode = 0;
        };
        static Loop loop{this, new Session(*this, false, StartPictures(_resources, startGame))};
        Start(*loop.session, std::move(files), false);
        emscripten_set_main_loop_arg(
            [](void* arg) {
                auto& running = *static_cast<Loop*>(arg);
                if (running.window->_device.QuitRequested() ||
                    !running.window->Frame(*running.session, running.exitCode)) {
                    emscripten_cancel_main_loop();
                }
            },
            &loop, 0, false);
        return 0;
    }
#endif
    // The earth's pictures take longer to decode than the game's files take
    // to read, and the storm's frames long too: they start before the
    // window opens, beside the load.
    Session session(*this, offscreen, StartPictures(_resources, startGame));
    Start(session, std::move(files), offscreen);
    int exitCode = 0;
    while (!_device.QuitRequested() && Frame(session, exitCode)) {
    }
    if (exitCode == 0) session.window.RememberWindowSize();
    return exitCode;
}

void GameWindow::FollowFullscreen(Session& session) {
    if (!session.windowChanged || session.window.Window() == nullptr) return;
    session.windowChanged = false;
    // The window manager fills the screen with the window or gives it back
    // on its own too (its key, a title-bar button): the setting follows what
    // the window became, so that the settings row and F11 start from there.
    // Only a change counts, as the window manager takes a moment to carry
    // out what the game asked.
    const bool seen = session.window.Fullscreen();
    const bool changed = session.fullscreenSeen && *session.fullscreenSeen != seen;
    session.fullscreenSeen = seen;
    if (!changed) return;
    auto& display = _app->Display();
    if (display.Fullscreen() != seen) display.SetFullscreen(seen);
    session.fullscreenAsked = seen;
}

void GameWindow::BuildView(Session& session) {
    auto& presentation = *session.presentation;
    presentation.Steering().BindWidgets(
        &session.turnButtons.Bind<platform::ui::Button>("TurnLeft"),
        &session.turnButtons.Bind<platform::ui::Button>("TurnRight"),
        &session.turnButtons.Bind<platform::ui::Image>("TurnLeft/Fill"),
        &session.turnButtons.Bind<platform::ui::Image>("TurnRight/Fill"));
    session.renderer = std::make_unique<GameRenderer>(
        session.window.Renderer(), _resources, _log, session.fonts, presentation, session.warmWater,
        session.earth.get(), session.storm.get());
    if (_options.zoom) {
        auto& controller = presentation.CameraController();
        controller.startOrthoSize = *_options.zoom;
        controller.Reset();
    }
}

bool GameWindow::Frame(Session& session, int& exitCode) {
    const Uint64 frameStart = SDL_GetTicks64();
    const auto benchStart = std::chrono::steady_clock::now();
    if (_options.beforeFrame) _options.beforeFrame(_frames);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The window's close button: the scene may ask first.
        auto* current = session.director.Current();
        if (event.type == SDL_QUIT && (current == nullptr || !current->HandleQuitRequest())) {
            _device.Quit();
        }
        if (event.type == SDL_WINDOWEVENT) session.windowChanged = true;
        session.translator.Translate(event, session.input);
    }
    FollowFullscreen(session);
    if (const auto step = FixedFrameSeconds()) {
        _fixedClock.Advance(*step);
    } else {
        _clock.BeginFrame();
    }
    session.director.Frame();
    // A game on its way from the menu: its earth decodes while it loads.
    if (session.director.LoadProgress()) {
        session.earth->Preload(EarthPictures::TexturePathOf(core::PlayerGameData::GameScenario));
    }

    auto* game = dynamic_cast<scenes::GameScene*>(session.director.Current());
    const bool viewBuilt = game != session.scene;
    if (viewBuilt) {
        // A retry keeps the scene; a new scene gets a new presentation.
        session.renderer.reset();
        session.presentation.reset();
        session.scene = game;
        if (game) {
            session.presentation =
                std::make_unique<scenes::GamePresentation>(*game, Clock(), &_camera);
            BuildView(session);
        }
    }
    session.turnButtons.Root().SetActive(game != nullptr);

    const auto& display = _app->Display();
    if (session.fullscreenAsked != display.Fullscreen() && session.window.Window() != nullptr) {
        session.fullscreenAsked = display.Fullscreen();
        if (!session.window.SetFullscreen(display.Fullscreen())) {
            _log.Warning(std::string("cannot change full screen: ") + SDL_GetError());
        }
    }
#if defined(__EMSCRIPTEN__)
    // A page's canvas counts the device's pixels (three to a CSS pixel on
    // many phones); the interface keeps the size the player chose in CSS
    // pixels.
    _ui.SetInterfaceScale(display.InterfaceScale() *
                          static_cast<float>(emscripten_get_device_pixel_ratio()));
#else
    _ui.SetInterfaceScale(display.InterfaceScale());
#endif
    SDL_Renderer* renderer = session.window.Renderer();
    const SDL_Point size = session.window.OutputSize();
    session.pointers.SetScreenHeight(static_cast<float>(size.y));
    if (session.presentation) session.presentation->Frame(session.pointers.Frame(), _keys);
    session.pointers.EndFrame();
    _ui.SetScreenSize({static_cast<float>(size.x), static_cast<float>(size.y)});
    _ui.Update();
    _drewGame = session.renderer != nullptr;
    // A game's map covers every pixel of the window; the menus' screens
    // need a ground under them.
    if (!_drewGame) {
        SDL_SetRenderDrawColor(renderer, 8, 22, 44, 255);
        SDL_RenderClear(renderer);
    }
    // On the software renderer the game's own loops draw onto its pixels.
    SDL_Surface* pixels = session.window.SoftwarePixels();
    if (session.renderer) session.renderer->Draw(size, Clock().DeltaTime(), pixels);
    session.uiRenderer.Draw(_ui, pixels);
    _keys.EndFrame();
    _taps.EndFrame();
    ++_frames;
    if (!_options.screenshot.empty() && _frames >= _options.screenshotFrames) {
        if (auto saved = platform::sdl::SaveScreenshot(renderer, _options.screenshot); !saved) {
            _log.Error(saved.Error());
            exitCode = 1;
            return false;
        }
        _log.Info("screenshot saved to " + _options.screenshot);
        return false;
    }
    SDL_RenderPresent(renderer);
    if (_options.benchFrames) {
        // The frame that built the view is loading, not play.
        if (!viewBuilt) {
            session.benchMs.push_back(std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - benchStart)
                                          .count());
        }
        if (_frames >= *_options.benchFrames) {
            if (session.benchMs.empty()) session.benchMs.push_back(0.0);
            PrintBenchmark(_out, session.benchMs,
                           session.renderer ? &session.renderer->Map() : nullptr);
            return false;
        }
        return true;
    }
    // Without vsync (the software renderer) the loop would spin and drain a
    // laptop's or a phone's battery for frames nobody sees. A scripted game
    // on the fixed clock runs as fast as it can.
#if !defined(__EMSCRIPTEN__)
    if (session.window.Software() && !_options.frameSeconds) {
        const Uint64 elapsed = SDL_GetTicks64() - frameStart;
        if (elapsed < kFrameMilliseconds) {
            SDL_Delay(static_cast<Uint32>(kFrameMilliseconds - elapsed));
        }
    }
#else
    (void)frameStart;  // the browser paces its animation frames itself
#endif
    return true;
}

}  // namespace galewright::view
