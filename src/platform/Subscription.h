#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace galewright::platform {

// An active subscription to a signal, an observable or a message channel.
// Destroying (or resetting) the handle ends the subscription, so whoever owns
// the handle decides how long the subscriber listens.
class Subscription {
  public:
    Subscription() = default;
    // Wraps the action that ends the subscription.
    explicit Subscription(std::function<void()> unsubscribe)
        : _unsubscribe(std::move(unsubscribe)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _unsubscribe(std::exchange(other._unsubscribe, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _unsubscribe = std::exchange(other._unsubscribe, {});
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    // Ends the subscription now; safe to call more than once.
    void Reset() {
        if (auto unsubscribe = std::exchange(_unsubscribe, {})) unsubscribe();
    }
    // True while the subscription is in force.
    [[nodiscard]] bool Active() const { return static_cast<bool>(_unsubscribe); }

  private:
    std::function<void()> _unsubscribe;
};

// A bag of subscriptions that all end together: a scene or an object keeps one
// so that its handlers stop when it goes away.
class SubscriptionSet {
  public:
    // Keeps the subscription alive for as long as the set.
    void Add(Subscription subscription) { _subscriptions.push_back(std::move(subscription)); }
    // Ends every subscription, newest first.
    void Clear() {
        while (!_subscriptions.empty()) _subscriptions.pop_back();
    }
    // Number of subscriptions held.
    [[nodiscard]] std::size_t Size() const { return _subscriptions.size(); }
    ~SubscriptionSet() { Clear(); }

  private:
    std::vector<Subscription> _subscriptions;
};

}  // namespace galewright::platform
