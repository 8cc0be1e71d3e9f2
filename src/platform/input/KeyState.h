#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "platform/input/IInputListener.h"

namespace galewright::platform::input {

// Which keys and controller buttons are held and which went down this frame,
// for code that polls them once a tick (steering with the arrow keys or the
// shoulder buttons, the back key). It watches the events without using them
// up. An unplugged controller lets go of everything it held.
class KeyState final : public IInputListener {
  public:
    bool OnKey(const KeyEvent& event) override;
    bool OnPad(const PadEvent& event) override;
    void OnPadDevice(const PadDeviceEvent& event) override;
    // True while the key is held.
    [[nodiscard]] bool Held(Key key) const { return _held.contains(key); }
    // True when the key went down since the last EndFrame.
    [[nodiscard]] bool PressedThisFrame(Key key) const { return _pressed.contains(key); }
    // True while the button is held on any controller.
    [[nodiscard]] bool Held(PadButton button) const;
    // True when the button went down on any controller since the last EndFrame.
    [[nodiscard]] bool PressedThisFrame(PadButton button) const;
    // True when the player asked to go back this frame: Escape, or B on a pad.
    [[nodiscard]] bool BackPressedThisFrame() const {
        return PressedThisFrame(Key::Escape) || PressedThisFrame(PadButton::B);
    }
    // Forgets this frame's presses; call once at the end of every frame.
    void EndFrame() {
        _pressed.clear();
        _padPressed.clear();
    }

  private:
    using PadKey = std::pair<std::int32_t, PadButton>;
    std::set<Key> _held;
    std::set<Key> _pressed;
    std::set<PadKey> _padHeld;
    std::set<PadButton> _padPressed;
};

}  // namespace galewright::platform::input
