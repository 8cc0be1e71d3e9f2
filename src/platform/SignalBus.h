#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "platform/HandlerList.h"
#include "platform/Subscription.h"

namespace galewright::platform {

// Thrown when code subscribes to or fires a signal type that was never
// declared: the catalogue is fixed, so this is a programming error.
class UndeclaredSignalError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// Typed publish/subscribe bus for the game's signal classes.
//
// Every signal type is declared once; delivery is synchronous, nested and in
// subscription order (see HandlerList). Not thread-safe: signals are fired and
// received on the main thread only.
class SignalBus {
  public:
    SignalBus() = default;
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    // Adds a signal type to the catalogue; declaring twice is harmless.
    template <typename S>
    void Declare() {
        auto& slot = _lists[std::type_index(typeid(S))];
        if (!slot) slot = std::make_unique<Holder<S>>();
    }

    // True when the signal type has been declared.
    template <typename S>
    [[nodiscard]] bool IsDeclared() const {
        return _lists.contains(std::type_index(typeid(S)));
    }

    // Calls the handler with each fired signal of type S until the handle dies.
    template <typename S>
    [[nodiscard]] Subscription Subscribe(std::function<void(const S&)> handler) {
        return List<S>().Add(std::move(handler));
    }

    // Calls the handler, which ignores the payload, for each signal of type S.
    template <typename S>
    [[nodiscard]] Subscription Subscribe(std::function<void()> handler) {
        return List<S>().Add([h = std::move(handler)](const S&) { h(); });
    }

    // Delivers the signal to every subscriber before returning. Throws
    // UndeclaredSignalError when the type was never declared, as Subscribe does.
    template <typename S>
    void Fire(const S& signal) {
        List<S>().Invoke(signal);
    }

    // Number of live subscribers of a signal type (0 when undeclared).
    template <typename S>
    [[nodiscard]] std::size_t SubscriberCount() const {
        auto it = _lists.find(std::type_index(typeid(S)));
        return it == _lists.end() ? 0 : static_cast<Holder<S>&>(*it->second).list.Count();
    }

  private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <typename S>
    struct Holder final : HolderBase {
        HandlerList<const S&> list;
    };

    template <typename S>
    HandlerList<const S&>& List() {
        auto it = _lists.find(std::type_index(typeid(S)));
        if (it == _lists.end()) {
            throw UndeclaredSignalError(std::string("signal type not declared: ") +
                                        typeid(S).name());
        }
        return static_cast<Holder<S>&>(*it->second).list;
    }

    std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> _lists;
};

}  // namespace galewright::platform
