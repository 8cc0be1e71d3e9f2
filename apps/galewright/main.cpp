// galewright: the game window.
#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "StormSketch.h"
#include "core/Consts.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/Log.h"
#include "platform/input/InputRouter.h"
#include "platform/input/KeyState.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "scenes/AppServices.h"
#include "scenes/GameScene.h"
#include "scenes/SceneDirector.h"

namespace gw = galewright;
using gw::platform::CommandLine;

namespace {

// The frame time the loop keeps to when nothing else paces it (60 frames a second).
constexpr Uint64 kFrameMilliseconds = 16;

// Keys that stand in for the toolbar until it is drawn.
class AppKeys final : public gw::platform::input::IInputListener {
  public:
    AppKeys(gw::scenes::AppServices& app, gw::platform::sdl::SdlDevice& device)
        : _app(app), _device(device) {}

    bool OnKey(const gw::platform::input::KeyEvent& event) override {
        using gw::platform::input::Key;
        if (!event.down || event.repeat) return false;
        switch (event.key) {
            case Key::Escape:
                _device.Quit();
                return true;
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
    gw::platform::sdl::SdlDevice& _device;
};

}  // namespace

int main(int argc, char** argv) {
    CommandLine cli("galewright", "Galewright: steer a tropical cyclone across the real world.",
                    {
                        {"scenario", CommandLine::Kind::Text, "NAME",
                         "Realistic, GlobalWarming, RealisticFreeplay or GlobalWarmingFreeplay"},
                        {"screenshot", CommandLine::Kind::Text, "FILE",
                         "save the last frame as a PNG file and quit"},
                        {"frames", CommandLine::Kind::Count, "N",
                         "frames to run before the screenshot (default 60)"},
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
    if (cli.Has("scenario")) {
        const auto scenario = gw::core::ParseGameScenario(cli.Text("scenario"));
        if (!scenario) {
            std::cerr
                << "galewright: invalid value '" << cli.Text("scenario")
                << "' for --scenario (expected Realistic, GlobalWarming, RealisticFreeplay or "
                   "GlobalWarmingFreeplay)\n";
            return 2;
        }
        gw::core::PlayerGameData::GameScenario = *scenario;
    }
    const std::string screenshot = cli.Text("screenshot");
    const std::int64_t screenshotFrames = cli.Count("frames", 60);

    gw::platform::Log log;
    try {
        const gw::platform::Resources resources = gw::platform::Resources::Locate();
        gw::platform::RealClock clock;
        gw::platform::sdl::SdlDevice device;
        gw::scenes::AppServices app({log, clock, device, resources,
                                     gw::platform::DataFolder::FromEnvironment(),
                                     gw::platform::Random::FromEntropy(), true});
        // A screenshot is drawn offscreen by the software renderer, so it
        // needs no display and comes out the same on every machine.
        using Output = gw::platform::sdl::SdlApp::Output;
        gw::platform::sdl::SdlApp window("Galewright", 1280, 720,
                                         screenshot.empty() ? Output::Window : Output::Offscreen);
        log.Info(std::string("renderer: ") + (window.Software() ? "software" : "accelerated"));
        std::unique_ptr<gw::platform::IAudio> audio;
        if (screenshot.empty()) {
            audio = std::make_unique<gw::platform::sdl::SdlAudio>(log, resources);
        } else {
            audio = std::make_unique<gw::platform::NullAudio>();
        }

        gw::platform::sdl::FontCache fonts(log, resources);
        gw::platform::sdl::TextureCache textures(window.Renderer(), log, resources);
        gw::platform::sdl::UiRenderer uiRenderer(window.Renderer(), fonts, textures);
        gw::platform::ui::UiRoot ui;
        gw::platform::ui::PrefabLoader prefabs(resources);
        gw::platform::ui::Widget& pauseBanner =
            prefabs.Instantiate("Prefabs/UI/PauseBanner", ui.Screen()).Root();

        // Widgets see input first, so a finger on a button never drags the map.
        gw::platform::sdl::SdlInput translator(window.Window());
        gw::platform::input::KeyState keys;
        AppKeys appKeys(app, device);
        gw::platform::input::InputRouter input;
        input.Add(ui);
        input.Add(keys);
        input.Add(appKeys);

        gw::scenes::SceneDirector director(app);
        director.LoadSceneAsync(gw::core::kGameSceneName);
        director.ApplyPendingLoad();

        std::int64_t frame = 0;
        while (!device.QuitRequested()) {
            const Uint64 frameStart = SDL_GetTicks64();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) device.Quit();
                translator.Translate(event, input);
            }
            clock.BeginFrame();
            director.Frame();

            double simulated = 0.0;
            float opacity = 1.0f;
            bool playing = true;
            if (auto* game = dynamic_cast<gw::scenes::GameScene*>(director.Current())) {
                simulated = static_cast<double>(game->GameManager().SimulationTicks()) *
                            static_cast<double>(gw::core::Consts::timeStep);
                playing = game->GameManager().Playing();
                opacity = playing ? 1.0f : 0.6f;
            }
            pauseBanner.SetActive(!playing);

            const SDL_Point size = window.OutputSize();
            ui.SetScreenSize({static_cast<float>(size.x), static_cast<float>(size.y)});
            ui.Update();
            gw::app::DrawStormSketch(window.Renderer(), size, simulated, opacity);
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
            // Without vsync (the software renderer) the loop would spin and
            // drain a laptop's or a phone's battery for frames nobody sees.
            if (window.Software()) {
                const Uint64 elapsed = SDL_GetTicks64() - frameStart;
                if (elapsed < kFrameMilliseconds) {
                    SDL_Delay(static_cast<Uint32>(kFrameMilliseconds - elapsed));
                }
            }
        }
    } catch (const std::exception& e) {
        log.Error(e.what());
        // A player who started the game from a menu sees no terminal.
        if (screenshot.empty()) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Galewright cannot start", e.what(),
                                     nullptr);
        }
        return 1;
    }
    return 0;
}
