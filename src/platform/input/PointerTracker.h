#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/input/IInputListener.h"
#include "platform/input/PointerFrame.h"

namespace galewright::platform::input {

// Watches the pointer events that reach it (put it after the widgets, so a
// finger on a button never counts) and keeps the state a per-frame poll reads:
// the fingers with their movement this frame, the mouse and its left button,
// the wheel's scroll. It never uses an event up.
class PointerTracker final : public IInputListener {
  public:
    // The window's height in pixels, to turn rows into y-up positions.
    void SetScreenHeight(float pixels) { _screenHeight = pixels; }
    // Whether the device has a touch screen, as far as the window knows when
    // it opens; the first finger that reaches the tracker says so too.
    void SetTouchSupported(bool supported) { _frame.touchSupported = supported; }

    bool OnPointer(const PointerEvent& event) override;
    bool OnWheel(const WheelEvent& event) override;

    // What this frame saw so far.
    [[nodiscard]] PointerFrame Frame() const;
    // Starts a new frame: movements and the wheel go back to zero.
    void EndFrame();

  private:
    float _screenHeight = 720.0f;
    PointerFrame _frame;
    // Fingers by id, and the order they went down in.
    std::map<std::int64_t, PointerFrame::Finger> _fingers;
    std::vector<std::int64_t> _order;
};

}  // namespace galewright::platform::input
