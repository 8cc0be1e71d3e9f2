#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace galewright::platform {

// A pool of reusable objects (icons, bubbles, clouds, report timers). The
// pool owns every object it made; Spawn hands out a free one (making a new one
// when none is free, so the pool grows on demand) and reinitialises it with
// the spawn arguments; Despawn returns it. Objects keep living while
// despawned. Not thread-safe.
template <typename T, typename... Args>
class Pool {
  public:
    using Maker = std::function<std::unique_ptr<T>()>;
    using OnSpawn = std::function<void(T&, Args...)>;
    using OnDespawn = std::function<void(T&)>;

    // maker creates a fresh object; onSpawn reinitialises one for use;
    // onDespawn (optional) puts one to rest.
    Pool(Maker maker, OnSpawn onSpawn, OnDespawn onDespawn = {})
        : _maker(std::move(maker)),
          _onSpawn(std::move(onSpawn)),
          _onDespawn(std::move(onDespawn)) {}
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // A ready object, reinitialised with the arguments.
    T& Spawn(Args... args) {
        auto it =
            std::find_if(_slots.begin(), _slots.end(), [](const Slot& s) { return !s.active; });
        if (it == _slots.end()) {
            _slots.push_back(Slot{_maker(), false});
            it = std::prev(_slots.end());
        }
        it->active = true;
        T& item = *it->item;
        if (_onSpawn) _onSpawn(item, std::forward<Args>(args)...);
        return item;
    }

    // Returns an object to the pool. Returns false, and does nothing, for an
    // object that is not out of this pool (never spawned, or despawned already).
    bool Despawn(T& item) {
        auto it = std::find_if(_slots.begin(), _slots.end(),
                               [&item](const Slot& s) { return s.item.get() == &item; });
        if (it == _slots.end() || !it->active) return false;
        it->active = false;
        if (_onDespawn) _onDespawn(item);
        return true;
    }

    // Objects handed out and not yet returned.
    [[nodiscard]] std::size_t ActiveCount() const {
        return static_cast<std::size_t>(
            std::count_if(_slots.begin(), _slots.end(), [](const Slot& s) { return s.active; }));
    }
    // Every object the pool has made.
    [[nodiscard]] std::size_t Size() const { return _slots.size(); }

    // Calls f for every object that is out of the pool, in creation order.
    template <typename F>
    void ForEachActive(F&& f) {
        for (auto& slot : _slots) {
            if (slot.active) f(*slot.item);
        }
    }

  private:
    struct Slot {
        std::unique_ptr<T> item;
        bool active;
    };
    Maker _maker;
    OnSpawn _onSpawn;
    OnDespawn _onDespawn;
    std::vector<Slot> _slots;
};

}  // namespace galewright::platform
