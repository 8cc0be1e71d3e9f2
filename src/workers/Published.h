#pragma once

#include <atomic>
#include <memory>
#include <utility>

namespace galewright::workers {

// A result that one worker publishes for other threads: an immutable value
// replaced whole. A reader takes its own reference once and may go on using
// it after a newer value has been published.
template <typename T>
class Published {
  public:
    // Starts with an empty (default) value, never null.
    Published() : _value(std::make_shared<const T>()) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    // The current value; safe on any thread.
    [[nodiscard]] std::shared_ptr<const T> Load() const {
        return _value.load(std::memory_order_acquire);
    }
    // Replaces the value in one atomic exchange.
    void Store(std::shared_ptr<const T> value) {
        _value.store(std::move(value), std::memory_order_release);
    }

  private:
    std::atomic<std::shared_ptr<const T>> _value;
};

}  // namespace galewright::workers
