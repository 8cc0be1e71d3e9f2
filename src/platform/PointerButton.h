#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/IPointerButton.h"

namespace galewright::platform {

// A plain button without a window: pointer events are raised by calling
// PointerDown and PointerUp, and the fill amount is kept for inspection.
class PointerButton final : public IPointerButton {
  public:
    // A button with the scene object's name ("TurnLeft").
    explicit PointerButton(std::string name) : _name(std::move(name)) {}

    void AddPointerListener(PointerEventType type, std::function<void()> callback) override {
        _listeners.emplace_back(type, std::move(callback));
    }
    void SetFillAmount(float amount) override { _fillAmount = amount; }

    // Raises a pointer-down event, as a finger touching the button.
    void PointerDown() { Raise(PointerEventType::PointerDown); }
    // Raises a pointer-up event, as the finger leaving it.
    void PointerUp() { Raise(PointerEventType::PointerUp); }

    // The scene object's name.
    [[nodiscard]] const std::string& Name() const { return _name; }
    // The fill amount last set.
    [[nodiscard]] float FillAmount() const { return _fillAmount; }

  private:
    void Raise(PointerEventType type) {
        for (auto& [t, callback] : _listeners) {
            if (t == type && callback) callback();
        }
    }

    std::string _name;
    float _fillAmount = 1.0f;
    std::vector<std::pair<PointerEventType, std::function<void()>>> _listeners;
};

}  // namespace galewright::platform
