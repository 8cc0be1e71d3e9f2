#pragma once

#include <vector>

#include "core/ISimulationStep.h"

namespace galewright::hurricane {

class CloudSpawn;

// Ticks every cloud spawner of the scene, in layout order: step one of every
// simulation tick.
class CloudManager final : public core::ISimulationStep {
  public:
    // The scene's spawners, found once.
    explicit CloudManager(std::vector<CloudSpawn*> cloudSpawns)
        : _cloudSpawns(std::move(cloudSpawns)) {}

    // Ticks every spawner.
    void Tick() override;

  private:
    std::vector<CloudSpawn*> _cloudSpawns;
};

}  // namespace galewright::hurricane
