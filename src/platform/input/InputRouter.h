#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/input/IInputListener.h"

namespace galewright::platform::input {

// Hands every event down a chain of listeners until one uses it, and turns
// the pointers nobody took into drags and pinches: the left mouse button or
// one finger drags, two fingers pinch, three or more do neither.
//
// A pointer that a listener took when it went down stays with that listener
// (a finger on a button never drags the map, even if it slides off).
class InputRouter final : public IInputListener {
  public:
    // Appends a listener; earlier ones see events first. The listener must
    // outlive the router or be removed.
    void Add(IInputListener& listener);
    // Removes a listener added before.
    void Remove(IInputListener& listener);

    bool OnPointer(const PointerEvent& event) override;
    bool OnWheel(const WheelEvent& event) override;
    bool OnKey(const KeyEvent& event) override;
    bool OnText(const TextEvent& event) override;
    bool OnDrag(const DragEvent& event) override;
    bool OnPinch(const PinchEvent& event) override;
    bool OnPad(const PadEvent& event) override;
    void OnPadDevice(const PadDeviceEvent& event) override;

    // Number of fingers down that no listener took.
    [[nodiscard]] std::size_t FreeFingers() const { return _fingers.size(); }

  private:
    struct Point {
        float x;
        float y;
    };
    void TrackGesture(const PointerEvent& event);
    void RestartPinch();

    std::vector<IInputListener*> _listeners;
    // Pointers a listener took on their way down, and which listener.
    std::map<std::int64_t, IInputListener*> _captured;
    // Fingers on the map (nobody took them), by id.
    std::map<std::int64_t, Point> _fingers;
    bool _mouseDragging = false;
    Point _mouse{0.0f, 0.0f};
    float _pinchDistance = 0.0f;
};

}  // namespace galewright::platform::input
