#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Subscription.h"

namespace galewright::platform {

// Ordered list of handlers for one kind of event, shared by the signal bus,
// the message channel and observable values.
//
// Delivery is synchronous and in subscription order. A handler may subscribe,
// unsubscribe or deliver again (nested) while a delivery runs: handlers added
// during a delivery are first called by the next one, handlers removed during
// a delivery are not called again, even later in the same pass.
template <typename... Args>
class HandlerList {
  public:
    using Handler = std::function<void(Args...)>;

    HandlerList() : _state(std::make_shared<State>()) {}
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    // Adds a handler at the end of the order; the handle removes it again.
    [[nodiscard]] Subscription Add(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{std::move(handler), true});
        _state->entries.push_back(entry);
        std::weak_ptr<State> weakState = _state;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakState, weakEntry] {
            auto state = weakState.lock();
            auto e = weakEntry.lock();
            if (!state || !e) return;
            // The handler itself may be the one running: it is destroyed by
            // the compaction after the delivery, never during its own call.
            e->alive = false;
            if (state->depth == 0) Compact(*state);
        });
    }

    // Calls every handler that was subscribed when the delivery began.
    void Invoke(Args... args) {
        auto state = _state;  // keeps the list alive if a handler destroys its owner
        const std::size_t count = state->entries.size();
        ++state->depth;
        for (std::size_t i = 0; i < count; ++i) {
            // Entries are only erased once no delivery runs, so the pointer
            // stays valid even if the handler unsubscribes or subscribes.
            Entry* entry = state->entries[i].get();
            if (entry->alive) entry->handler(args...);
        }
        if (--state->depth == 0) Compact(*state);
    }

    // Number of live handlers.
    [[nodiscard]] std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& e : _state->entries) n += e->alive ? 1 : 0;
        return n;
    }

  private:
    struct Entry {
        Handler handler;
        bool alive;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        int depth = 0;
    };

    static void Compact(State& state) {
        std::erase_if(state.entries, [](const auto& e) { return !e->alive; });
    }

    std::shared_ptr<State> _state;
};

}  // namespace galewright::platform
