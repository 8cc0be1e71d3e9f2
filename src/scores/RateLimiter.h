#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace galewright::scores {

// A token bucket per key (a player's token hash, a client's address): each
// key may make `burst` requests at once and `perSecond` more every second.
// The table forgets full buckets when it grows past `maxKeys`, so a flood of
// new keys costs bounded memory. One server's limits: several servers behind a
// balancer each count their own share.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perSecond, double burst, std::size_t maxKeys = 100000);

    // Takes one request from the key's bucket: 0 when it may go ahead, else
    // the whole seconds (at least 1) until it may (Retry-After).
    int Take(std::string_view key, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens = 0.0;
        Clock::time_point updated;
    };
    void Forget(Clock::time_point now);

    double _perSecond;
    double _burst;
    std::size_t _maxKeys;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
};

}  // namespace galewright::scores
