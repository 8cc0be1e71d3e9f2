#pragma once

#include <atomic>

namespace galewright::platform {

// A number that one thread writes and others read without a lock. Reads and
// writes are single atomic operations (never torn) with relaxed ordering: a
// reader sees some recent value, possibly of an earlier tick, which is all the
// simulation's readers need. Read-modify-writes go through Update so that
// concurrent writers lose no update.
template <typename T>
class RelaxedAtomic {
    static_assert(std::atomic<T>::is_always_lock_free, "shared numbers must be lock-free");

  public:
    // Starts at the given value.
    constexpr RelaxedAtomic(T value = T{}) noexcept : _value(value) {}  // NOLINT: implicit
    RelaxedAtomic(const RelaxedAtomic&) = delete;
    RelaxedAtomic& operator=(const RelaxedAtomic&) = delete;

    // The current value.
    [[nodiscard]] T Load() const noexcept { return _value.load(std::memory_order_relaxed); }
    // Replaces the value.
    void Store(T value) noexcept { _value.store(value, std::memory_order_relaxed); }
    // Reads like a plain number.
    operator T() const noexcept { return Load(); }  // NOLINT: implicit by design
    // Assigns like a plain number.
    RelaxedAtomic& operator=(T value) noexcept {
        Store(value);
        return *this;
    }

    // Replaces the value with f(value) as one atomic step, retrying when
    // another thread changed it in between; returns the new value.
    template <typename F>
    T Update(F f) noexcept {
        T old = Load();
        T next = f(old);
        while (!_value.compare_exchange_weak(old, next, std::memory_order_relaxed)) next = f(old);
        return next;
    }
    // Adds as one atomic step; returns the new value.
    T Add(T delta) noexcept {
        return Update([delta](T v) { return v + delta; });
    }

  private:
    std::atomic<T> _value;
};

}  // namespace galewright::platform
