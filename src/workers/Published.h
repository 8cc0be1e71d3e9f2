#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#if __has_include(<version>)
#include <version>
#endif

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
#if defined(__cpp_lib_atomic_shared_ptr)
        return _value.load(std::memory_order_acquire);
#else
        const std::lock_guard lock(_mutex);
        return _value;
#endif
    }
    // Replaces the value in one atomic exchange.
    void Store(std::shared_ptr<const T> value) {
#if defined(__cpp_lib_atomic_shared_ptr)
        _value.store(std::move(value), std::memory_order_release);
#else
        const std::lock_guard lock(_mutex);
        _value = std::move(value);
#endif
    }

  private:
#if defined(__cpp_lib_atomic_shared_ptr)
    std::atomic<std::shared_ptr<const T>> _value;
#else
    // A standard library without atomic shared pointers (the browser build's).
    mutable std::mutex _mutex;
    std::shared_ptr<const T> _value;
#endif
};

}  // namespace galewright::workers
