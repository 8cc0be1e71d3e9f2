#pragma once

#include <vector>

#include "core/ISimulationStep.h"

namespace galewright::workers {

class BaseWorker;

// Holds the game's background workers and starts, ticks and stops them in a
// fixed order: path prediction, active areas, city warnings, area damage
// (stopped in the reverse order).
//
// Threaded mode is play: each worker's pass runs on its own thread and the
// main thread never waits for one. Deterministic mode is for tests and the
// headless runner: no threads; each tick publishes every parked worker's
// results in order, then runs the passes that were started, in the same
// order, to completion — so a seeded run repeats exactly.
class WorkerManager final : public core::ISimulationStep {
  public:
    enum class Mode { Threaded, Deterministic };

    // workers are given in tick order; they must outlive the manager.
    WorkerManager(std::vector<BaseWorker*> workers, Mode mode);
    // Stops every worker thread.
    ~WorkerManager() override;
    WorkerManager(const WorkerManager&) = delete;
    WorkerManager& operator=(const WorkerManager&) = delete;

    // Starts the workers' threads (nothing to start in deterministic mode).
    void Start();
    // Hands over finished passes and starts new ones; once per simulation
    // tick. Does nothing before Start.
    void Tick() override;
    // Ends every worker thread, area worker first.
    void Stop();
    // Blocks until every worker is parked; before a game reset.
    void WaitUntilAllParked() const;

    [[nodiscard]] Mode GetMode() const { return _mode; }

  private:
    std::vector<BaseWorker*> _workers;
    Mode _mode;
    bool _started = false;
    std::vector<BaseWorker*> _due;  // deterministic mode: passes started this tick
};

}  // namespace galewright::workers
