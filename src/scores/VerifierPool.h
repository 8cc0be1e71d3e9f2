#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scores/Verdict.h"

namespace galewright::scores {

// A bounded pool of verifications: a fixed number of workers take replays
// from a queue of bounded length. A replay that finds the queue full is
// refused at once (the server answers 503 busy) rather than held, so a flood
// of submissions costs the server a fixed amount of work.
class VerifierPool {
  public:
    // Verifies one replay's bytes; called on a worker thread.
    using Verify = std::function<Verdict(const std::string& replay)>;

    // Starts `workers` threads; at most `queueLimit` replays wait besides
    // those being verified.
    VerifierPool(int workers, std::size_t queueLimit, Verify verify);
    // Finishes the replays already taken, refuses the waiting ones, and joins.
    ~VerifierPool();
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    // Queues a replay; none when the queue is full.
    std::optional<std::future<Verdict>> Submit(std::string replay);
    // Replays waiting or being verified now.
    [[nodiscard]] std::size_t InFlight() const;

  private:
    struct Job {
        std::string replay;
        std::promise<Verdict> verdict;
    };
    void Work();

    Verify _verify;
    std::size_t _queueLimit;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _queue;
    std::size_t _busy = 0;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace galewright::scores
