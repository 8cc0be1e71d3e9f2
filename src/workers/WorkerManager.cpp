#include "workers/WorkerManager.h"

#include "workers/BaseWorker.h"

namespace galewright::workers {

WorkerManager::WorkerManager(std::vector<BaseWorker*> workers, Mode mode)
    : _workers(std::move(workers)), _mode(mode) {
    _due.reserve(_workers.size());
}

WorkerManager::~WorkerManager() {
    Stop();
}

void WorkerManager::Start() {
    if (_started) return;
    _started = true;
    if (_mode == Mode::Threaded) {
        for (BaseWorker* worker : _workers) worker->Start();
    } else {
        for (BaseWorker* worker : _workers) worker->StartWork();
    }
}

void WorkerManager::Tick() {
    // Before Start there is no thread to hand a pass to: a worker that ran
    // Complete and was signalled would never park again, and the wait before
    // a reset would never return.
    if (!_started) return;
    if (_mode == Mode::Threaded) {
        for (BaseWorker* worker : _workers) worker->Tick();
        return;
    }
    _due.clear();
    for (BaseWorker* worker : _workers) {
        if (worker->CompleteInline()) _due.push_back(worker);
    }
    for (BaseWorker* worker : _due) worker->WorkInline();
}

void WorkerManager::Stop() {
    for (auto it = _workers.rbegin(); it != _workers.rend(); ++it) (*it)->Stop();
}

void WorkerManager::WaitUntilAllParked() const {
    for (const BaseWorker* worker : _workers) worker->WaitUntilParked();
}

}  // namespace galewright::workers
