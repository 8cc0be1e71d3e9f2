/*
 * Advances per-frame callbacks in the order they were started. Stopping or finishing marks an
 * entry dead, and the end of Tick erases dead entries, so a handle can be dropped from inside a
 * running routine.
 */
#include "platform/Routines.h"

#include <algorithm>

namespace galewright::platform {

Subscription RoutineRunner::Start(Routine routine) {
    auto entry = std::make_shared<Entry>(Entry{std::move(routine), true});
    _state->entries.push_back(entry);
    // The handle holds a weak reference, so dropping it after the entry was erased does nothing.
    std::weak_ptr<Entry> weak = entry;
    return Subscription([weak] {
        if (auto e = weak.lock()) e->alive = false;
    });
}

void RoutineRunner::Tick(float deltaTime) {
    auto state = _state;
    // Routines started during this pass wait for the next frame.
    const std::size_t count = state->entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // This copy keeps the entry alive should Start reallocate the list meanwhile.
        auto entry = state->entries[i];
        if (entry->alive && !entry->routine(deltaTime)) entry->alive = false;
    }
    std::erase_if(state->entries, [](const auto& e) { return !e->alive; });
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(_state->entries.begin(), _state->entries.end(),
                                                  [](const auto& e) { return e->alive; }));
}

}  // namespace galewright::platform
