/*
 * Records which keys and pad buttons are held and which were newly pressed, and returns false so
 * that listeners further down the chain still get the event.
 */
#include "platform/input/KeyState.h"

#include <algorithm>

namespace galewright::platform::input {

bool KeyState::OnKey(const KeyEvent& event) {
    if (event.down) {
        if (!event.repeat) _pressed.insert(event.key);
        _held.insert(event.key);
    } else {
        _held.erase(event.key);
    }
    return false;
}

bool KeyState::OnPad(const PadEvent& event) {
    const PadKey key{event.pad, event.button};
    if (event.down) {
        // insert reports true only if this pad was not already holding the button, so a repeated
        // Down adds no press. Two pads holding the same button are separate entries.
        if (_padHeld.insert(key).second) _padPressed.insert(event.button);
    } else {
        _padHeld.erase(key);
    }
    return false;
}

void KeyState::OnPadDevice(const PadDeviceEvent& event) {
    if (event.connected) return;
    // Drops the unplugged pad's buttons without waiting for their release.
    std::erase_if(_padHeld, [&](const PadKey& key) { return key.first == event.pad; });
}

bool KeyState::Held(PadButton button) const {
    return std::any_of(_padHeld.begin(), _padHeld.end(),
                       [&](const PadKey& key) { return key.second == button; });
}

bool KeyState::PressedThisFrame(PadButton button) const {
    return _padPressed.contains(button);
}

}  // namespace galewright::platform::input
