#pragma once

#include "platform/input/InputEvents.h"

namespace galewright::platform::input {

// Receives the game's input events. Each method returns true when it used
// the event, so that a listener earlier in the chain (the widgets) keeps it
// from those after it (the camera).
class IInputListener {
  public:
    virtual ~IInputListener() = default;
    // A pointer went down, moved or came up.
    virtual bool OnPointer(const PointerEvent& /*event*/) { return false; }
    // The wheel turned.
    virtual bool OnWheel(const WheelEvent& /*event*/) { return false; }
    // A key went down or up.
    virtual bool OnKey(const KeyEvent& /*event*/) { return false; }
    // Text was typed (only while a text field asked the device for it).
    virtual bool OnText(const TextEvent& /*event*/) { return false; }
    // One finger or the left button dragged over nothing that took it.
    virtual bool OnDrag(const DragEvent& /*event*/) { return false; }
    // Two fingers pinched.
    virtual bool OnPinch(const PinchEvent& /*event*/) { return false; }
    // A game controller's button went down or up.
    virtual bool OnPad(const PadEvent& /*event*/) { return false; }
    // A game controller came or went; every listener hears it.
    virtual void OnPadDevice(const PadDeviceEvent& /*event*/) {}
};

}  // namespace galewright::platform::input
