#pragma once

#include <string_view>
#include <vector>

#include "hurricane/SpawnPoint.h"
#include "hurricane/SpawnPointHistorical.h"

namespace galewright::platform {
class Log;
class Random;
}  // namespace galewright::platform

namespace galewright::hurricane {

class IQuestRules;

// Chooses, once per game scene, where the storm starts: a random spawn point,
// and the quest's historical one when the quest uses it. A retry starts again
// from the same choice.
class SpawnManager {
  public:
    // Makes the whole choice. random is the scene's spawn stream.
    SpawnManager(std::vector<SpawnPoint> spawns, std::vector<SpawnPointHistorical> historicalSpawns,
                 const IQuestRules& quest, platform::Random& random, platform::Log& log);
    SpawnManager(const SpawnManager&) = delete;
    SpawnManager& operator=(const SpawnManager&) = delete;

    // The spawn point chosen at random; null only when the layout has none.
    [[nodiscard]] const SpawnPoint* RandomSpawn() const { return _randomSpawn; }
    // The quest's historical spawn point; null when the quest uses none or
    // the layout does not hold exactly one of that name.
    [[nodiscard]] const SpawnPointHistorical* HistoricalSpawn() const { return _historicalSpawn; }
    // The point the storm starts from under the given quest rules: the
    // historical one when the quest asks for it and it exists, else the random
    // one.
    [[nodiscard]] const SpawnPoint* StartFor(const IQuestRules& quest) const;

  private:
    SpawnPoint* GetRandomSpawn(platform::Random& random);
    SpawnPointHistorical* GetHistoricalSpawn(std::string_view name, platform::Log& log);

    std::vector<SpawnPoint> _spawns;
    std::vector<SpawnPointHistorical> _historicalSpawns;
    const SpawnPoint* _randomSpawn = nullptr;
    const SpawnPointHistorical* _historicalSpawn = nullptr;
};

}  // namespace galewright::hurricane
