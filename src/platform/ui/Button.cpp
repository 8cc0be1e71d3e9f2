/*
 * Turns a press and its release into handler calls, with the pressed flag linking the two.
 */
#include "platform/ui/Button.h"

namespace galewright::platform::ui {

void Button::PointerDown(Vec2 /*canvasPoint*/) {
    _pressed = true;
    _down.Invoke();
}

void Button::PointerUp(Vec2 /*canvasPoint*/, bool inside) {
    const bool wasPressed = _pressed;
    _pressed = false;
    // A press dropped by SetInteractable(false) ends here, with neither release nor click fired.
    if (!wasPressed) return;
    _up.Invoke();
    if (inside) Click();
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) _pressed = false;
}

void Button::Click() {
    if (_interactable) _clicked.Invoke();
}

}  // namespace galewright::platform::ui
