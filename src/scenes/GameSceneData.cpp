#include "scenes/GameSceneData.h"

#include <future>

#include "damage/MapManager.h"
#include "platform/Concurrency.h"
#include "platform/Resources.h"

namespace galewright::scenes {

GameSceneData GameSceneData::Load(const platform::Resources& resources, core::GameScenario scenario,
                                  const std::function<void(float)>& progress) {
    const bool globalWarming = scenario == core::GameScenario::GlobalWarming ||
                               scenario == core::GameScenario::GlobalWarmingFreeplay;
    // Shares of the whole load, from timings of both worlds: the map data
    // comes last.
    constexpr float kWorldShare = 0.8f;
    const auto report = [&progress](float share) {
        if (progress) progress(share);
    };
    const auto world = [&report](float share) {
        report(0.02f + kWorldShare * share);
    };

    GameSceneData data;
    data.layout = SceneLayout::Load(resources);
    report(0.02f);
    // The map data is read on a thread of its own while this one reads the
    // world: neither needs the other. A broken world is reported first, as
    // when they were read one after the other.
    auto areas = std::async(platform::kOwnThread, [&resources, globalWarming] {
        return damage::MapManager::ReadMapData(resources,
                                               damage::MapManager::MapDataResource(globalWarming));
    });
    // Each scenario's kit reads only its own world: the flooded one is whole
    // in itself, as a reload of the map reads it.
    data.worldMap = std::make_unique<platform::WorldMapKit>();
    if (!globalWarming) data.worldMap->LoadDefaultWorld(resources, world);
    (void)damage::MapManager::LoadScenarioWorld(*data.worldMap, resources, globalWarming, world);
    report(0.02f + kWorldShare);
    data.areas = areas.get();
    report(1.0f);
    return data;
}

}  // namespace galewright::scenes
