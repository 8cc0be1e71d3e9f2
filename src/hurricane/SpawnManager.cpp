/*
 * Settles the storm's start at construction: a random spawn point is drawn, and the historical one
 * is looked up only if the quest asks for it. Both are kept as pointers into the manager's own
 * vectors, so those must not grow or be reordered afterwards. StartFor then picks between the two
 * without drawing again.
 */
#include "hurricane/SpawnManager.h"

#include <fmt/format.h>

#include "hurricane/IQuestRules.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace galewright::hurricane {

SpawnManager::SpawnManager(std::vector<SpawnPoint> spawns,
                           std::vector<SpawnPointHistorical> historicalSpawns,
                           const IQuestRules& quest, platform::Random& random, platform::Log& log)
    : _spawns(std::move(spawns)), _historicalSpawns(std::move(historicalSpawns)) {
    // Drawn even for a historical quest, because StartFor falls back to it.
    _randomSpawn = GetRandomSpawn(random);
    if (quest.HistoricalSpawn()) _historicalSpawn = GetHistoricalSpawn(quest.QuestAssetName(), log);
}

const SpawnPoint* SpawnManager::StartFor(const IQuestRules& quest) const {
    if (quest.HistoricalSpawn() && _historicalSpawn) return _historicalSpawn;
    return _randomSpawn;
}

SpawnPoint* SpawnManager::GetRandomSpawn(platform::Random& random) {
    // An empty layout returns before the random stream is touched.
    if (_spawns.empty()) return nullptr;
    SpawnPoint& spawn =
        _spawns[static_cast<std::size_t>(random.Range(0, static_cast<int>(_spawns.size())))];
    // The public Position, Velocity and Angle do not reflect the placement until Init has run.
    spawn.Init();
    return &spawn;
}

SpawnPointHistorical* SpawnManager::GetHistoricalSpawn(std::string_view name, platform::Log& log) {
    SpawnPointHistorical* found = nullptr;
    int matches = 0;
    for (auto& spawn : _historicalSpawns) {
        if (spawn.Name() == name) {
            found = &spawn;
            ++matches;
        }
    }
    // Two matches are refused just as none is; found would merely be the last of them.
    if (matches != 1) {
        // The layout must hold exactly one per such quest; the storm falls back
        // to the random spawn point rather than starting nowhere.
        log.Error(fmt::format(
            "quest \"{}\" needs exactly one historical spawn point of that name, the layout has {}",
            name, matches));
        return nullptr;
    }
    found->Init();
    return found;
}

}  // namespace galewright::hurricane
