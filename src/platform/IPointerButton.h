#pragma once

#include <functional>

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

}  // namespace galewright::platform
