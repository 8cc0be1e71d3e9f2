#pragma once

#include "platform/ui/ICamera.h"

namespace galewright::platform::ui {

// A camera looking straight down at the map: it shows the world around its
// position, half of the view's height being its size in world units.
class OrthographicCamera final : public ICamera {
  public:
    // The world position at the middle of the view.
    [[nodiscard]] Vec2 Position() const { return _position; }
    // Centres the view on a world position.
    void SetPosition(Vec2 position) { _position = position; }
    // Half of the view's height in world units (smaller shows less, closer).
    [[nodiscard]] float OrthographicSize() const { return _size; }
    // Sets the half-height; ignored unless positive.
    void SetOrthographicSize(float size);
    // The view's size in window pixels.
    [[nodiscard]] Vec2 Viewport() const { return _viewport; }
    // Follows the window's size; ignored unless both sides are positive.
    void SetViewport(Vec2 pixels);
    // Pixels per world unit at the current size.
    [[nodiscard]] float PixelsPerUnit() const { return _viewport.y / (2.0f * _size); }
    // The world rectangle in view.
    [[nodiscard]] Rect VisibleWorld() const;

    [[nodiscard]] Vec2 WorldToScreen(Vec2 world) const override;
    [[nodiscard]] Vec2 ScreenToWorld(Vec2 screen) const override;

  private:
    Vec2 _position;
    float _size = 5.0f;
    Vec2 _viewport{1280.0f, 720.0f};
};

}  // namespace galewright::platform::ui
