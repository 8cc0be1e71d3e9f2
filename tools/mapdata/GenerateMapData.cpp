// Writes the map data files of both worlds from the world-map kit's files:
// "areas.json" of the realistic world becomes Maps/Realistic/Realistic.json,
// that of the global-warming world Maps/GlobalWarming/GlobalWarming.json.
//
//   galewright-mapdata-gen --assets assets
#include <filesystem>
#include <iostream>
#include <string>

#include "core/GameScenario.h"
#include "core/signals/SignalCatalogue.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "map/MapHelper.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SignalBus.h"
#include "platform/worldmap/WorldMapKit.h"

namespace fs = std::filesystem;
using namespace galewright;

namespace {

// Everything built here is local to one call, so the two worlds share no bus, kit or helper. The
// manager is declared last and is therefore destroyed first, before the objects it was given.
void Generate(const platform::Resources& resources, core::GameScenario scenario,
              const fs::path& target) {
    const bool globalWarming = core::IsGlobalWarming(scenario);
    platform::Log log;
    platform::SignalBus bus;
    signals::DeclareAllSignals(bus);
    platform::WorldMapKit kit;
    kit.LoadDefaultWorld(resources);
    map::MapHelper helper(resources);
    helper.GenerateMapData(globalWarming);
    // The manager is handed this factory rather than a fixed area type, so that the areas made
    // from file data here are PlayerArea objects.
    const damage::MapManager::AreaFactory factory(
        [](const map::AreaFileData& data) { return std::make_unique<damage::PlayerArea>(data); });
    damage::MapManager manager(bus, factory, helper, kit, resources, log, globalWarming);
    manager.LoadScenarioWorld();
    // The manager writes into the target's own folder, so the rename below stays within one
    // directory. It replaces an earlier file of the target's name.
    const fs::path scratch = target.parent_path();
    manager.GenerateMapDataFile(scratch);
    fs::rename(scratch / "areas.json", target);
    std::cout << "wrote " << target.string() << '\n';
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 3 || std::string(argv[1]) != "--assets") {
        std::cerr << "usage: galewright-mapdata-gen --assets ASSETS_FOLDER\n";
        return 2;
    }
    const platform::Resources resources{fs::path(argv[2])};
    // The worlds are written one after the other; if the second throws, the first file is already
    // in place and the exit code is 1.
    Generate(resources, core::GameScenario::Realistic,
             resources.Root() / "Maps" / "Realistic" / "Realistic.json");
    Generate(resources, core::GameScenario::GlobalWarming,
             resources.Root() / "Maps" / "GlobalWarming" / "GlobalWarming.json");
    return 0;
} catch (const std::exception& e) {
    std::cerr << "galewright-mapdata-gen: " << e.what() << '\n';
    return 1;
}
