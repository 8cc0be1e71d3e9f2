/*
 * Offers each event to the listeners in the order they were added and stops at the first that
 * returns true; only device changes go to all of them. A pointer event first looks for the
 * listener that captured that pointer, then walks the chain, and if still unused goes to
 * TrackGesture. That turns it into drags and pinches, which are sent down the same chain through
 * OnDrag and OnPinch.
 */
#include "platform/input/InputRouter.h"

#include <algorithm>
#include <cmath>

namespace galewright::platform::input {

void InputRouter::Add(IInputListener& listener) {
    _listeners.push_back(&listener);
}

void InputRouter::Remove(IInputListener& listener) {
    std::erase(_listeners, &listener);
    // Its captured pointers go too, or OnPointer would go on calling a listener that may no longer
    // exist.
    std::erase_if(_captured, [&](const auto& entry) { return entry.second == &listener; });
}

bool InputRouter::OnPointer(const PointerEvent& event) {
    if (const auto it = _captured.find(event.pointer); it != _captured.end()) {
        IInputListener* owner = it->second;
        // The owner was read beforehand because erasing ends the iterator. The capture is over
        // before the owner hears the Up.
        if (event.phase == PointerPhase::Up) _captured.erase(it);
        owner->OnPointer(event);
        return true;
    }
    for (IInputListener* listener : _listeners) {
        if (listener->OnPointer(event)) {
            // Only a Down captures; a listener that uses a passing Move does not get the rest of
            // that pointer's events.
            if (event.phase == PointerPhase::Down) _captured[event.pointer] = listener;
            return true;
        }
    }
    TrackGesture(event);
    return false;
}

bool InputRouter::OnWheel(const WheelEvent& event) {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&](IInputListener* l) { return l->OnWheel(event); });
}

bool InputRouter::OnKey(const KeyEvent& event) {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&](IInputListener* l) { return l->OnKey(event); });
}

bool InputRouter::OnText(const TextEvent& event) {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&](IInputListener* l) { return l->OnText(event); });
}

bool InputRouter::OnDrag(const DragEvent& event) {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&](IInputListener* l) { return l->OnDrag(event); });
}

bool InputRouter::OnPinch(const PinchEvent& event) {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&](IInputListener* l) { return l->OnPinch(event); });
}

bool InputRouter::OnPad(const PadEvent& event) {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&](IInputListener* l) { return l->OnPad(event); });
}

void InputRouter::OnPadDevice(const PadDeviceEvent& event) {
    // Nobody may keep an unplugged pad's buttons held.
    for (IInputListener* listener : _listeners) listener->OnPadDevice(event);
}

void InputRouter::RestartPinch() {
    // Zero means there is no distance to compare with. Measuring afresh whenever a finger lands or
    // lifts keeps the zoom from jumping when a third finger leaves two others behind.
    _pinchDistance = 0.0f;
    if (_fingers.size() != 2) return;
    const Point a = _fingers.begin()->second;
    const Point b = std::next(_fingers.begin())->second;
    _pinchDistance = std::hypot(a.x - b.x, a.y - b.y);
}

void InputRouter::TrackGesture(const PointerEvent& event) {
    if (!event.touch) {
        if (event.button != 0) return;
        if (event.phase == PointerPhase::Down) {
            _mouseDragging = true;
        } else if (event.phase == PointerPhase::Up) {
            _mouseDragging = false;
        } else if (_mouseDragging) {
            OnDrag({event.x - _mouse.x, event.y - _mouse.y});
        }
        // Kept on Down as well, so the first drag counts from the press: down at (100, 50), then a
        // move to (104, 47), drags by (4, -3).
        _mouse = {event.x, event.y};
        return;
    }

    switch (event.phase) {
        case PointerPhase::Down:
            _fingers[event.pointer] = {event.x, event.y};
            RestartPinch();
            return;
        case PointerPhase::Up:
            _fingers.erase(event.pointer);
            RestartPinch();
            return;
        case PointerPhase::Move:
            break;
    }
    const auto it = _fingers.find(event.pointer);
    // A finger whose listener was removed mid-touch gets here with no recorded Down, and is
    // ignored.
    if (it == _fingers.end()) return;
    const Point last = it->second;
    it->second = {event.x, event.y};
    if (_fingers.size() == 1) {
        OnDrag({event.x - last.x, event.y - last.y});
    } else if (_fingers.size() == 2) {
        const Point a = _fingers.begin()->second;
        const Point b = std::next(_fingers.begin())->second;
        const float distance = std::hypot(a.x - b.x, a.y - b.y);
        // With fingers at (0, 0) and (100, 0), moving the second to (150, 0) gives scale 1.5
        // around (75, 0). The checks avoid dividing by zero and sending a scale of zero.
        if (_pinchDistance > 0.0f && distance > 0.0f) {
            OnPinch({distance / _pinchDistance, (a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f});
        }
        // The next scale is relative to this step: going on from 150 to 300 sends 2, not 3.
        _pinchDistance = distance;
    }
}

}  // namespace galewright::platform::input
