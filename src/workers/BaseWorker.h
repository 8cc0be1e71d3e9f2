#pragma once

#include <atomic>
#include <semaphore>
#include <thread>

namespace galewright::workers {

class WorkerManager;

// Base of the background workers. The worker thread runs the heavy Work pass
// while the main thread goes on simulating; the main thread runs the short
// Complete step, which publishes the last pass's results, only while the
// worker is parked. Complete and Work strictly alternate, starting with
// Complete (on empty results), so a worker makes at most one pass per tick.
//
// Owners stop a worker before destroying it (WorkerManager does); a derived
// worker also calls Stop() in its own destructor so that no pass can run on a
// half-destroyed object.
class BaseWorker {
  public:
    BaseWorker() = default;
    virtual ~BaseWorker();
    BaseWorker(const BaseWorker&) = delete;
    BaseWorker& operator=(const BaseWorker&) = delete;

    // Runs StartWork, then starts the worker thread, which parks at once.
    void Start();
    // Main thread, once per tick: if the last pass is done, publishes it
    // (Complete) and starts the next pass; otherwise does nothing.
    void Tick();
    // Ends the worker thread. A running pass finishes first; a parked thread
    // ends without another pass. Waits for the thread to end.
    void Stop();
    // Blocks until the worker is parked (returns at once if it is). Used
    // only before a game reset changes what the passes read.
    void WaitUntilParked() const;
    // True while no pass is running and the last one's results wait for Complete.
    [[nodiscard]] bool Parked() const { return ThreadTaskComplete.load(std::memory_order_acquire); }

  protected:
    // Hook run by Start before the thread starts.
    virtual void StartWork() {}
    // Publishes the results of the last pass; main thread, worker parked.
    virtual void Complete() {}
    // One pass of the worker's heavy work; worker thread.
    virtual void Work() {}

  private:
    friend class WorkerManager;  // runs passes inline in deterministic mode

    void DoWorkLoop();
    // Deterministic mode: Complete now if parked; returns whether a pass is due.
    bool CompleteInline();
    // Deterministic mode: runs the due pass on the calling thread.
    void WorkInline();

    std::thread ThreadWorker;
    // Auto-reset event: one pending signal at most, consumed by a wait.
    std::binary_semaphore ThreadSyncEvent{0};
    // Set (release) by the worker after each pass, read (acquire) by Tick.
    std::atomic<bool> ThreadTaskComplete{true};
    std::atomic<bool> _stopRequested{false};
};

}  // namespace galewright::workers
