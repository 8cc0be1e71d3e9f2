#pragma once

#include <vector>

namespace galewright::platform::input {

// The pointers as one rendered frame sees them, the way a camera polls a
// device: screen pixels with y up (the window's height minus the pixel row).
// Only pointers that no widget took are in it.
struct PointerFrame {
    // A finger touching the map: where it is and how far it moved since the
    // previous frame.
    struct Finger {
        float x = 0.0f;
        float y = 0.0f;
        float deltaX = 0.0f;
        float deltaY = 0.0f;
    };

    // Whether the device has a touch screen at all.
    bool touchSupported = false;
    // The fingers on the map, in the order they went down.
    std::vector<Finger> fingers;
    // Whether a mouse is present.
    bool mousePresent = true;
    // The mouse's position.
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    // True while the left button, pressed over the map, is held.
    bool leftButtonHeld = false;
    // How far the mouse moved with that button held since the previous frame.
    float mouseDeltaX = 0.0f;
    float mouseDeltaY = 0.0f;
    // The wheel's vertical scroll in this frame; positive turns away from the player.
    float wheelScroll = 0.0f;
};

}  // namespace galewright::platform::input
