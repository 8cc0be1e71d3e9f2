#include "scores/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace galewright::scores {

RateLimiter::RateLimiter(double perSecond, double burst, std::size_t maxKeys)
    : _perSecond(std::max(perSecond, 1e-6)), _burst(std::max(burst, 1.0)), _maxKeys(maxKeys) {}

int RateLimiter::Take(std::string_view key, Clock::time_point now) {
    const std::lock_guard lock(_mutex);
    auto found = _buckets.find(std::string(key));
    if (found == _buckets.end()) {
        if (_buckets.size() >= _maxKeys) Forget(now);
        found = _buckets.emplace(std::string(key), Bucket{_burst, now}).first;
    }
    Bucket& bucket = found->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    bucket.tokens = std::min(_burst, bucket.tokens + std::max(0.0, elapsed) * _perSecond);
    bucket.updated = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    return std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / _perSecond)));
}

void RateLimiter::Forget(Clock::time_point now) {
    // A bucket that has filled up again says nothing a new one would not.
    const double refill = _burst / _perSecond;
    for (auto it = _buckets.begin(); it != _buckets.end();) {
        if (std::chrono::duration<double>(now - it->second.updated).count() >= refill) {
            it = _buckets.erase(it);
        } else {
            ++it;
        }
    }
    // Still full of busy keys: start over rather than grow.
    if (_buckets.size() >= _maxKeys) _buckets.clear();
}

}  // namespace galewright::scores
