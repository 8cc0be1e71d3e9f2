#include "HeadlessRun.h"

#include "core/Consts.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "platform/Clock.h"
#include "platform/IDevice.h"
#include "platform/Log.h"
#include "scenes/AppServices.h"
#include "scenes/GameScene.h"
#include "scenes/SceneDirector.h"

namespace galewright::sim {

nlohmann::ordered_json RunHeadless(const HeadlessOptions& options) {
    platform::Log log;
    log.SetEchoToStderr(options.verbose);
    platform::ManualClock clock;
    platform::NullDevice device;

    core::PlayerGameData::ResetForNewRun();
    core::PlayerGameData::GameScenario = options.scenario;

    scenes::AppServices app({log, clock, device, platform::Resources::Locate(),
                             platform::DataFolder(options.dataFolder),
                             platform::Random(options.seed), true, true});
    scenes::SceneDirector director(app);
    director.LoadSceneAsync(core::kGameSceneName);
    director.ApplyPendingLoad();
    auto& scene = dynamic_cast<scenes::GameScene&>(*director.Current());
    core::GameManager& game = scene.GameManager();

    // One rendered frame of 1/30 s per step: at normal speed that is one
    // simulation tick, so the count is exact; the run ends early if the game
    // stops (game over) or leaves the scene.
    std::int64_t frames = 0;
    while (game.SimulationTicks() < options.ticks && game.Playing()) {
        clock.Advance();
        director.Frame();
        ++frames;
        if (director.Current() != &scene) break;
    }

    nlohmann::ordered_json out;
    out["ticks"] = game.SimulationTicks();
    out["frames"] = frames;
    out["seed"] = options.seed;
    out["scenario"] = std::string(core::ToString(options.scenario));
    out["playing"] = game.Playing();
    out["fastForward"] = game.FastForward();
    out["simulatedSeconds"] =
        static_cast<double>(game.SimulationTicks()) * static_cast<double>(core::Consts::timeStep);
    out["wallClockSeconds"] = clock.Time();

    const auto& mapManager = scene.MapManager();
    std::size_t cities = 0;
    for (const auto& area : mapManager.Areas()) cities += area->Cities().size();
    nlohmann::ordered_json map;
    map["areas"] = mapManager.Areas().size();
    map["cities"] = cities;
    map["earthTexture"] = scene.WorldMap().EarthTexturePath();
    out["map"] = std::move(map);
    return out;
}

}  // namespace galewright::sim
