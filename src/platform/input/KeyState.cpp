#include "platform/input/KeyState.h"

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

}  // namespace galewright::platform::input
