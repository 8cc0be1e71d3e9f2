#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/GameScenario.h"
#include "map/AreaFileData.h"
#include "platform/worldmap/WorldMapKit.h"
#include "scenes/SceneLayout.h"

namespace galewright::platform {
class Resources;
}

namespace galewright::scenes {

// What a game scene reads from its files before any of its objects exist: the
// scene layout, the scenario's world map and its map data records. Reading
// them is most of the time a game takes to start and touches nothing but
// files, so the window does it on a loader thread while the menu keeps
// drawing its loading bar.
struct GameSceneData {
    SceneLayout layout;
    std::unique_ptr<platform::WorldMapKit> worldMap;
    std::vector<map::AreaFileData> areas;

    // Reads everything a game of the scenario needs. The callback, when given,
    // hears the share done (0 to 1) as the files are read, on the calling
    // thread. Throws platform::ResourceError or platform::DataLoadError naming
    // the file and the problem.
    static GameSceneData Load(const platform::Resources& resources, core::GameScenario scenario,
                              const std::function<void(float)>& progress = {});
};

}  // namespace galewright::scenes
