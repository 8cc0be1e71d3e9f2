#pragma once

#include "platform/ui/Geometry.h"

namespace galewright::platform::ui {

// Converts between world positions (map units, y up) and screen positions
// (window pixels, y down), so widgets can follow things on the map.
class ICamera {
  public:
    virtual ~ICamera() = default;
    // The window pixel at which a world position is drawn.
    [[nodiscard]] virtual Vec2 WorldToScreen(Vec2 world) const = 0;
    // The world position under a window pixel.
    [[nodiscard]] virtual Vec2 ScreenToWorld(Vec2 screen) const = 0;
};

}  // namespace galewright::platform::ui
