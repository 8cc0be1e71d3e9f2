#pragma once

#include <set>

#include "platform/input/IInputListener.h"

namespace galewright::platform::input {

// Which keys are held and which went down this frame, for code that polls
// the keyboard once a tick (steering with the arrow keys, the back key).
// It watches the events without using them up.
class KeyState final : public IInputListener {
  public:
    bool OnKey(const KeyEvent& event) override;
    // True while the key is held.
    [[nodiscard]] bool Held(Key key) const { return _held.contains(key); }
    // True when the key went down since the last EndFrame.
    [[nodiscard]] bool PressedThisFrame(Key key) const { return _pressed.contains(key); }
    // Forgets this frame's presses; call once at the end of every frame.
    void EndFrame() { _pressed.clear(); }

  private:
    std::set<Key> _held;
    std::set<Key> _pressed;
};

}  // namespace galewright::platform::input
