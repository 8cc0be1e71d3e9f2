#pragma once

namespace galewright::core {

// One stage of the simulation tick (clouds, workers' hand-over, steering, the
// storm, the quest tracker, landfall statistics), run by GameManager in a
// fixed order.
class ISimulationStep {
  public:
    virtual ~ISimulationStep() = default;
    // Advances this stage by one tick of Consts::timeStep simulated seconds.
    virtual void Tick() = 0;
};

}  // namespace galewright::core
