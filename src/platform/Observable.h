#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/HandlerList.h"
#include "platform/Subscription.h"

namespace galewright::platform {

// A value that tells its subscribers when it changes and replays its latest
// value to each new subscriber at once (a replaying subject). Main thread only.
template <typename T>
class ObservableValue {
  public:
    ObservableValue() = default;
    // Starts with a value, which new subscribers receive immediately.
    explicit ObservableValue(T initial) : _value(std::move(initial)) {}
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;

    // Receives the current value now (if there is one) and every later value.
    [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> handler) {
        if (_value) handler(*_value);
        return _handlers.Add(std::move(handler));
    }

    // Stores the value and tells every subscriber, even when it is unchanged.
    void Set(T value) {
        _value = std::move(value);
        const T copy = *_value;  // a handler may set again while we deliver
        _handlers.Invoke(copy);
    }

    // The latest value, if any has been set.
    [[nodiscard]] const std::optional<T>& Value() const { return _value; }

  private:
    std::optional<T> _value;
    HandlerList<const T&> _handlers;
};

}  // namespace galewright::platform
