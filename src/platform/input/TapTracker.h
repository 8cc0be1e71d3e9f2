#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/input/IInputListener.h"

namespace galewright::platform::input {

// Watches the pointer events that reach it (put it after the widgets, so a
// press on a button or a panel never counts) and keeps the taps of this
// frame: a left button or a single finger that came up close to where it
// went down. A press that moved further dragged the map, and a second finger
// makes a pinch, so neither is a tap. It never uses an event up.
class TapTracker final : public IInputListener {
  public:
    // How far, in window pixels, a press may wander and still be a tap.
    static constexpr float kSlopPixels = 10.0f;

    // A tap in window pixels of the drawable area (y down).
    struct Tap {
        float x = 0.0f;
        float y = 0.0f;
    };

    bool OnPointer(const PointerEvent& event) override;
    // The taps since the last EndFrame, oldest first.
    [[nodiscard]] const std::vector<Tap>& Taps() const { return _taps; }
    // Forgets this frame's taps; call once at the end of every frame.
    void EndFrame() { _taps.clear(); }

  private:
    struct Press {
        Tap start;
        bool cancelled = false;
    };
    // The presses over the map still down, by pointer id.
    std::map<std::int64_t, Press> _down;
    std::vector<Tap> _taps;
};

}  // namespace galewright::platform::input
