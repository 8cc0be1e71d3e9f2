#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace galewright::platform {

// The pointer events a held button reports.
enum class PointerEventType { PointerDown, PointerUp };

// A button that reports pointer down and up, with an image whose fill amount
// shows a level. The window connects real widgets to this; until then, and in
// tests and the headless runner, PointerButton stands in.
class IPointerButton {
  public:
    virtual ~IPointerButton() = default;
    // Calls the callback whenever the event happens on the button.
    virtual void AddPointerListener(PointerEventType type, std::function<void()> callback) = 0;
    // Sets the fill amount (0 to 1) of the button's image.
    virtual void SetFillAmount(float amount) = 0;
};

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

    [[nodiscard]] const std::string& Name() const { return _name; }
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
