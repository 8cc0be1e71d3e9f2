/*
 * Maps between world units and window pixels with one scale for both axes, flipping y. The setters
 * ignore zero and negative values, which keeps the divisions here defined.
 */
#include "platform/ui/OrthographicCamera.h"

namespace galewright::platform::ui {

void OrthographicCamera::SetOrthographicSize(float size) {
    if (size > 0.0f) _size = size;
}

void OrthographicCamera::SetViewport(Vec2 pixels) {
    if (pixels.x > 0.0f && pixels.y > 0.0f) _viewport = pixels;
}

Rect OrthographicCamera::VisibleWorld() const {
    // By default the scale is 720 / (2 * 5) = 72, so half the width is 1280 / 72 / 2, about 8.9
    // units.
    const float halfWidth = _viewport.x / PixelsPerUnit() / 2.0f;
    return {_position.x - halfWidth, _position.y - _size, 2.0f * halfWidth, 2.0f * _size};
}

Vec2 OrthographicCamera::WorldToScreen(Vec2 world) const {
    const float ppu = PixelsPerUnit();
    return {_viewport.x / 2.0f + (world.x - _position.x) * ppu,
            _viewport.y / 2.0f - (world.y - _position.y) * ppu};
}

Vec2 OrthographicCamera::ScreenToWorld(Vec2 screen) const {
    const float ppu = PixelsPerUnit();
    return {_position.x + (screen.x - _viewport.x / 2.0f) / ppu,
            _position.y - (screen.y - _viewport.y / 2.0f) / ppu};
}

}  // namespace galewright::platform::ui
