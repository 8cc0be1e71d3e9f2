/*
 * Each press is remembered by pointer id from Down to Up, and joins the frame's taps on release
 * unless something cancelled it meanwhile.
 */
#include "platform/input/TapTracker.h"

#include <cmath>

namespace galewright::platform::input {

bool TapTracker::OnPointer(const PointerEvent& event) {
    if (!event.touch && event.button != 0) return false;
    switch (event.phase) {
        case PointerPhase::Down: {
            // A second pointer down turns both into a pinch.
            const bool alone = _down.empty();
            // Cancelled presses stay in the map until their own Up, so a finger still down after
            // the other lifts cannot become a tap.
            for (auto& [id, press] : _down) press.cancelled = true;
            _down[event.pointer] = {{event.x, event.y}, !alone};
            break;
        }
        case PointerPhase::Move:
            if (auto it = _down.find(event.pointer); it != _down.end()) {
                const Tap start = it->second.start;
                // Cancelling is permanent: a press that strays 12 pixels and returns to its start
                // is still no tap.
                if (std::hypot(event.x - start.x, event.y - start.y) > kSlopPixels) {
                    it->second.cancelled = true;
                }
            }
            break;
        case PointerPhase::Up:
            if (auto it = _down.find(event.pointer); it != _down.end()) {
                const Tap start = it->second.start;
                // The release position is checked too, since it may lie beyond the last Move seen.
                const bool near = std::hypot(event.x - start.x, event.y - start.y) <= kSlopPixels;
                if (!it->second.cancelled && near) _taps.push_back({event.x, event.y});
                _down.erase(it);
            }
            break;
    }
    return false;
}

}  // namespace galewright::platform::input
