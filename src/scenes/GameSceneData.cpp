#include "scenes/GameSceneData.h"

#include "damage/MapManager.h"
#include "platform/Resources.h"

namespace galewright::scenes {

GameSceneData GameSceneData::Load(const platform::Resources& resources, core::GameScenario scenario,
                                  const std::function<void(float)>& progress) {
    const bool globalWarming = scenario == core::GameScenario::GlobalWarming ||
                               scenario == core::GameScenario::GlobalWarmingFreeplay;
    // Shares of the whole load, from timings of both worlds: the flooded
    // world is read after the default one, and the map data comes last.
    const float worldShare = globalWarming ? 0.45f : 0.8f;
    const float floodedShare = globalWarming ? 0.4f : 0.0f;
    const auto report = [&progress](float share) {
        if (progress) progress(share);
    };

    GameSceneData data;
    data.layout = SceneLayout::Load(resources);
    report(0.02f);
    // The kit starts with the default world; the global-warming scenarios
    // swap in the flooded one, as a reload of the map does.
    data.worldMap = std::make_unique<platform::WorldMapKit>();
    data.worldMap->LoadDefaultWorld(resources,
                                    [&](float share) { report(0.02f + worldShare * share); });
    const std::string mapData =
        damage::MapManager::LoadScenarioWorld(*data.worldMap, resources, globalWarming);
    report(0.02f + worldShare + floodedShare);
    data.areas = damage::MapManager::ReadMapData(resources, mapData);
    report(1.0f);
    return data;
}

}  // namespace galewright::scenes
