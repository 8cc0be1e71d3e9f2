#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "platform/HandlerList.h"
#include "platform/Subscription.h"

namespace galewright::platform {

// Publish channel for plain message objects of any type (no declaration
// needed). Subscribers of a message type receive each published message
// synchronously, in subscription order. Main thread only.
class MessageChannel {
  public:
    MessageChannel() = default;
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

    // Calls the handler with every message of type M published from now on.
    template <typename M>
    [[nodiscard]] Subscription Receive(std::function<void(const M&)> handler) {
        auto& slot = _lists[std::type_index(typeid(M))];
        if (!slot) slot = std::make_unique<Holder<M>>();
        return static_cast<Holder<M>&>(*slot).list.Add(std::move(handler));
    }

    // Hands the message to every current receiver of its type.
    template <typename M>
    void Publish(const M& message) {
        auto it = _lists.find(std::type_index(typeid(M)));
        if (it != _lists.end()) static_cast<Holder<M>&>(*it->second).list.Invoke(message);
    }

  private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <typename M>
    struct Holder final : HolderBase {
        HandlerList<const M&> list;
    };
    std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> _lists;
};

}  // namespace galewright::platform
