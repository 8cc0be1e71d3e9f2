/*
 * Runs verifications on a fixed set of threads fed from one queue. Submit hands out a future whose
 * promise travels with the job, and a worker fulfils it; the mutex guards the queue, the busy
 * count and the stop flag.
 */
#include "scores/VerifierPool.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace galewright::scores {

VerifierPool::VerifierPool(int workers, std::size_t queueLimit, Verify verify)
    : _verify(std::move(verify)), _queueLimit(queueLimit) {
    // With no worker at all, queued replays would never be answered, so 0 or less becomes 1.
    const int count = std::max(1, workers);
    _workers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) _workers.emplace_back([this] { Work(); });
}

VerifierPool::~VerifierPool() {
    std::deque<Job> waiting;
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
        waiting.swap(_queue);
    }
    _wake.notify_all();
    for (Job& job : waiting) {
        // Dropping the promise unset would make the waiting caller's future throw.
        job.verdict.set_value(Verdict::Refused(Refusal::Failed, "the server is stopping"));
    }
    for (std::thread& worker : _workers) worker.join();
}

std::optional<std::future<Verdict>> VerifierPool::Submit(std::string replay) {
    std::future<Verdict> verdict;
    {
        const std::lock_guard lock(_mutex);
        // A worker that is free takes the job at once, so only the ones that
        // would wait count against the limit.
        const std::size_t idle = _workers.size() - std::min(_busy, _workers.size());
        // With 2 workers and a limit of 16, the queue may hold 18 jobs while both are idle and 16
        // while both are busy.
        if (_stopping || _queue.size() >= _queueLimit + idle) return std::nullopt;
        _queue.push_back({std::move(replay), {}});
        verdict = _queue.back().verdict.get_future();
    }
    _wake.notify_one();
    return verdict;
}

std::size_t VerifierPool::InFlight() const {
    const std::lock_guard lock(_mutex);
    return _queue.size() + _busy;
}

void VerifierPool::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // Awake with an empty queue means the pool is stopping.
            if (_queue.empty()) return;
            job = std::move(_queue.front());
            _queue.pop_front();
            ++_busy;
        }
        Verdict verdict;
        // Runs without the lock, so that the workers verify side by side.
        try {
            verdict = _verify(job.replay);
        } catch (const std::exception& e) {
            verdict = Verdict::Refused(Refusal::Failed, e.what());
        }
        job.verdict.set_value(std::move(verdict));
        const std::lock_guard lock(_mutex);
        --_busy;
    }
}

}  // namespace galewright::scores
