#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Collider.h"

namespace galewright::platform {

// The game's stand-in for the engine's 2D trigger contacts. Colliders register
// themselves; Step compares every pair of enabled colliders and delivers the
// ends, then the starts, of contacts since the previous Step, each pair in
// registration order. The game calls Step at one fixed point of every
// simulation tick, so a seeded headless run sees the same contacts every
// time. Main thread only.
class ContactWorld {
  public:
    ContactWorld() = default;
    ContactWorld(const ContactWorld&) = delete;
    ContactWorld& operator=(const ContactWorld&) = delete;

    // Finds the contacts that started and ended and calls their handlers.
    void Step();
    // True while the two colliders touch (as of the last Step).
    [[nodiscard]] bool Touching(const Collider& a, const Collider& b) const;
    // Number of registered colliders.
    [[nodiscard]] std::size_t Count() const { return _colliders.size(); }

  private:
    friend class Collider;
    using Pair = std::pair<const Collider*, const Collider*>;  // earlier registration first

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void EndContactsOf(Collider& collider);
    [[nodiscard]] bool Registered(const Collider* collider) const;
    static void Deliver(const Pair& pair, bool start);

    std::vector<Collider*> _colliders;         // in registration order
    std::vector<Pair> _touching;               // sorted by the serials of the pair
    std::vector<Pair> _now, _ended, _started;  // working buffers of Step
    std::uint64_t _nextSerial = 1;
};

}  // namespace galewright::platform
