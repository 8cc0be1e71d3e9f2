#include "workers/BaseWorker.h"

namespace galewright::workers {

BaseWorker::~BaseWorker() {
    Stop();
}

void BaseWorker::Start() {
    if (ThreadWorker.joinable()) return;
    StartWork();
    _stopRequested.store(false, std::memory_order_relaxed);
    ThreadWorker = std::thread([this] { DoWorkLoop(); });
}

void BaseWorker::Tick() {
    if (!ThreadTaskComplete.load(std::memory_order_acquire)) return;
    Complete();
    ThreadTaskComplete.store(false, std::memory_order_relaxed);
    // The release of the semaphore orders everything Complete wrote before
    // the next pass reads it.
    ThreadSyncEvent.release();
}

void BaseWorker::Stop() {
    if (!ThreadWorker.joinable()) return;
    _stopRequested.store(true, std::memory_order_release);
    // A running pass finishes first; a pass signalled but not begun is
    // dropped by the thread itself. Either way it is parked afterwards and the
    // event holds no permit, so the signal below wakes it to end.
    WaitUntilParked();
    ThreadSyncEvent.release();
    ThreadWorker.join();
    // Back to the constructed state, so that Start may run again.
    while (ThreadSyncEvent.try_acquire()) {
    }
    ThreadTaskComplete.store(true, std::memory_order_release);
}

void BaseWorker::WaitUntilParked() const {
    ThreadTaskComplete.wait(false, std::memory_order_acquire);
}

void BaseWorker::DoWorkLoop() {
    for (;;) {
        ThreadSyncEvent.acquire();
        if (_stopRequested.load(std::memory_order_acquire)) {
            // A pass that was asked for but not begun is dropped; the thread
            // counts as parked so that Stop can go on.
            ThreadTaskComplete.store(true, std::memory_order_release);
            ThreadTaskComplete.notify_all();
            return;
        }
        Work();
        ThreadTaskComplete.store(true, std::memory_order_release);
        ThreadTaskComplete.notify_all();
    }
}

bool BaseWorker::CompleteInline() {
    if (!ThreadTaskComplete.load(std::memory_order_acquire)) return false;
    Complete();
    ThreadTaskComplete.store(false, std::memory_order_relaxed);
    return true;
}

void BaseWorker::WorkInline() {
    Work();
    ThreadTaskComplete.store(true, std::memory_order_release);
}

}  // namespace galewright::workers
