#include "platform/input/PointerTracker.h"

#include <algorithm>

namespace galewright::platform::input {

bool PointerTracker::OnPointer(const PointerEvent& event) {
    const float x = event.x;
    const float y = _screenHeight - event.y;
    if (!event.touch) {
        // Only the moves this tracker saw count, so a press that a widget
        // kept never turns into a jump of the map.
        if (event.phase == PointerPhase::Move && _frame.leftButtonHeld) {
            _frame.mouseDeltaX += x - _frame.mouseX;
            _frame.mouseDeltaY += y - _frame.mouseY;
        }
        _frame.mouseX = x;
        _frame.mouseY = y;
        if (event.button == 0 && event.phase == PointerPhase::Down) _frame.leftButtonHeld = true;
        if (event.button == 0 && event.phase == PointerPhase::Up) _frame.leftButtonHeld = false;
        return false;
    }
    // A finger proves a touch screen: a browser reports one only once it is
    // first touched, long after the window opened and asked.
    _frame.touchSupported = true;
    switch (event.phase) {
        case PointerPhase::Down:
            if (!_fingers.contains(event.pointer)) _order.push_back(event.pointer);
            _fingers[event.pointer] = {x, y, 0.0f, 0.0f};
            break;
        case PointerPhase::Move:
            if (auto it = _fingers.find(event.pointer); it != _fingers.end()) {
                it->second.deltaX += x - it->second.x;
                it->second.deltaY += y - it->second.y;
                it->second.x = x;
                it->second.y = y;
            }
            break;
        case PointerPhase::Up:
            _fingers.erase(event.pointer);
            std::erase(_order, event.pointer);
            break;
    }
    return false;
}

bool PointerTracker::OnWheel(const WheelEvent& event) {
    _frame.wheelScroll += event.delta;
    return false;
}

PointerFrame PointerTracker::Frame() const {
    PointerFrame frame = _frame;
    frame.fingers.clear();
    for (const std::int64_t id : _order) frame.fingers.push_back(_fingers.at(id));
    return frame;
}

void PointerTracker::EndFrame() {
    _frame.wheelScroll = 0.0f;
    _frame.mouseDeltaX = 0.0f;
    _frame.mouseDeltaY = 0.0f;
    for (auto& [id, finger] : _fingers) {
        finger.deltaX = 0.0f;
        finger.deltaY = 0.0f;
    }
}

}  // namespace galewright::platform::input
