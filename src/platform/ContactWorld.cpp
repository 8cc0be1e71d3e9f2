/*
 * Tracks which registered colliders overlap and tells both sides when that changes. Step builds
 * the current list of touching pairs, compares it with the previous one, and delivers the
 * differences as ends and then starts. Both lists must stay sorted by serial, since the set
 * differences and binary searches rely on it. Handlers may change the contacts while they run, so
 * pairs are checked again before delivery.
 */
#include "platform/ContactWorld.h"

#include <algorithm>

namespace galewright::platform {

namespace {

bool SerialOrder(const std::pair<const Collider*, const Collider*>& p,
                 const std::pair<const Collider*, const Collider*>& q) {
    if (p.first->Serial() != q.first->Serial()) return p.first->Serial() < q.first->Serial();
    return p.second->Serial() < q.second->Serial();
}

}  // namespace

void ContactWorld::Register(Collider& collider) {
    // Serials rise and are not reused, so appending keeps the list in serial order.
    collider._serial = _nextSerial++;
    _colliders.push_back(&collider);
}

void ContactWorld::Unregister(Collider& collider) {
    std::erase(_colliders, &collider);
    std::erase_if(_touching, [&collider](const Pair& p) {
        return p.first == &collider || p.second == &collider;
    });
}

bool ContactWorld::Registered(const Collider* collider) const {
    return std::find(_colliders.begin(), _colliders.end(), collider) != _colliders.end();
}

void ContactWorld::Deliver(const Pair& pair, bool start) {
    auto& [a, b] = pair;
    const auto& first = start ? a->_onStart : a->_onEnd;
    if (first) first(*b);
    const auto& second = start ? b->_onStart : b->_onEnd;
    if (second) second(*a);
}

void ContactWorld::EndContactsOf(Collider& collider) {
    // The pairs leave _touching before any handler runs, so a handler already sees them as apart,
    // and its own changes to _touching cannot disturb this loop.
    std::vector<Pair> ended;
    std::erase_if(_touching, [&](const Pair& p) {
        const bool hit = p.first == &collider || p.second == &collider;
        if (hit) ended.push_back(p);
        return hit;
    });
    for (const Pair& pair : ended) {
        // An earlier handler may have removed a collider. Registered compares addresses without
        // reading through them.
        if (Registered(pair.first) && Registered(pair.second)) Deliver(pair, false);
    }
}

void ContactWorld::Step() {
    // The buffers live on between steps so that a tick allocates nothing.
    _now.clear();
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        Collider* a = _colliders[i];
        if (!a->Enabled()) continue;
        // Starting at i + 1 visits each pair once with the earlier registration first: serials 1,
        // 2, 3 give (1,2), (1,3), (2,3).
        for (std::size_t j = i + 1; j < _colliders.size(); ++j) {
            Collider* b = _colliders[j];
            if (b->Enabled() && Collider::Overlaps(*a, *b)) _now.emplace_back(a, b);
        }
    }
    // Registration order is serial order, so both lists are already sorted.
    _ended.clear();
    _started.clear();
    std::set_difference(_touching.begin(), _touching.end(), _now.begin(), _now.end(),
                        std::back_inserter(_ended), SerialOrder);
    std::set_difference(_now.begin(), _now.end(), _touching.begin(), _touching.end(),
                        std::back_inserter(_started), SerialOrder);
    // Swapped before delivery, so Touching answers with the new state inside the handlers.
    _touching.swap(_now);

    // A handler may switch colliders off (which ends their contacts at once);
    // such pairs are skipped here. Handlers never step the world themselves.
    for (const Pair& pair : _ended) {
        if (Registered(pair.first) && Registered(pair.second)) Deliver(pair, false);
    }
    for (const Pair& pair : _started) {
        // A pair whose contact an earlier handler ended is no longer in _touching, so its start is
        // not announced after its end.
        if (std::binary_search(_touching.begin(), _touching.end(), pair, SerialOrder)) {
            Deliver(pair, true);
        }
    }
}

bool ContactWorld::Touching(const Collider& a, const Collider& b) const {
    // Pairs are stored with the lower serial first, so the arguments may come in either order.
    const Pair pair = a.Serial() < b.Serial() ? Pair{&a, &b} : Pair{&b, &a};
    return std::binary_search(_touching.begin(), _touching.end(), pair, SerialOrder);
}

}  // namespace galewright::platform
