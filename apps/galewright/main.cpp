// galewright: the game window.
#include <SDL.h>

#include <iostream>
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
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlDevice.h"
#include "scenes/AppServices.h"
#include "scenes/GameScene.h"
#include "scenes/SceneDirector.h"

namespace gw = galewright;
using gw::platform::CommandLine;

namespace {

// Keys that stand in for the toolbar until it is drawn.
void HandleKey(SDL_Keycode key, gw::scenes::AppServices& app,
               gw::platform::sdl::SdlDevice& device) {
    switch (key) {
        case SDLK_ESCAPE:
            device.Quit();
            break;
        case SDLK_SPACE:
            app.Signals().Fire(gw::signals::GamePauseToggleSignal{});
            break;
        case SDLK_f:
            app.Signals().Fire(gw::signals::GameFastForwardSignal{});
            break;
        default:
            break;
    }
}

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
        gw::platform::RealClock clock;
        gw::platform::sdl::SdlDevice device;
        gw::scenes::AppServices app({log, clock, device, gw::platform::Resources::Locate(),
                                     gw::platform::DataFolder::FromEnvironment(),
                                     gw::platform::Random::FromEntropy(), true});
        gw::platform::sdl::SdlApp window("Galewright", 1280, 720);
        log.Info(std::string("renderer: ") + (window.Software() ? "software" : "accelerated"));

        gw::scenes::SceneDirector director(app);
        director.LoadSceneAsync(gw::core::kGameSceneName);
        director.ApplyPendingLoad();

        std::int64_t frame = 0;
        while (!device.QuitRequested()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT) device.Quit();
                if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
                    HandleKey(event.key.keysym.sym, app, device);
                }
            }
            clock.BeginFrame();
            director.Frame();

            double simulated = 0.0;
            float opacity = 1.0f;
            if (auto* game = dynamic_cast<gw::scenes::GameScene*>(director.Current())) {
                simulated = static_cast<double>(game->GameManager().SimulationTicks()) *
                            static_cast<double>(gw::core::Consts::timeStep);
                opacity = game->GameManager().Playing() ? 1.0f : 0.6f;
            }
            gw::app::DrawStormSketch(window.Renderer(), window.OutputSize(), simulated, opacity);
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
        }
    } catch (const std::exception& e) {
        log.Error(e.what());
        return 1;
    }
    return 0;
}
