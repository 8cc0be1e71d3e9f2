#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Vector2.h"

namespace galewright::platform {
class Resources;
}

namespace galewright::scenes {

// What a scene layout places on the map, in world units (x = longitude ×
// 400/360, y = latitude × 200/180): the storm's spawn points, the cloud
// spawners and the warm-water zone.
struct SceneLayout {
    // A placed object with a rotation about the axis out of the map.
    struct Placement {
        std::string name;
        platform::Vector2 position;
        float rotation = 0.0f;  // degrees, in [0, 360)
    };

    // The game scene's layout.
    static constexpr std::string_view kGameScene = "Scenes/main";

    // Reads a layout. Throws platform::DataLoadError listing every problem (file,
    // JSON pointer, what was expected); a missing file is one of them.
    static SceneLayout Load(const platform::Resources& resources,
                            std::string_view resourcePath = kGameScene);

    std::vector<Placement> spawnPoints;
    // One per quest that starts where a real storm started, named after it.
    std::vector<Placement> historicalSpawnPoints;
    std::vector<Placement> cloudSpawners;
    std::vector<platform::Vector2> waterZone;
};

}  // namespace galewright::scenes
