#pragma once

#include "platform/input/PointerFrame.h"
#include "platform/ui/Geometry.h"

namespace galewright::platform {
class WorldMapKit;
}
namespace galewright::platform::ui {
class OrthographicCamera;
}

namespace galewright::hurricane {

class HurricaneManager;

// The game camera: an orthographic top-down view that eases toward the storm
// every rendered frame, while the player drags it (one finger or the left
// mouse button) and zooms it by pinching or with the wheel. While the map is
// held the world stays under the finger and the easing waits; once let go the
// view eases back onto the storm. Its view size stays between minZoom and
// maxZoom. It runs on rendered frames, so pause and fast-forward do not touch it.
class CameraController {
  public:
    // A wheel notch multiplies the view size by this (out) or divides it (in),
    // so every notch feels the same at any zoom: 1 to 15 takes 15 notches.
    static constexpr float kWheelZoomRatio = 1.2f;

    // A controller of the given camera; Init and Start follow.
    explicit CameraController(platform::ui::OrthographicCamera& camera) : _cam(camera) {}

    // Receives the storm model and the world map whose labels fade while zooming.
    void Init(const HurricaneManager& hurricaneManager, platform::WorldMapKit& mapInstance);
    // Records the camera's placement and view size as the start, then Reset().
    void Start();
    // Puts the camera back at its start placement and view size; no pan.
    void Reset();
    // One rendered frame of dt seconds with the pointers as polled this frame.
    void Frame(float dt, const platform::input::PointerFrame& input);

    // True while a drag or a pinch holds the view (the last frame saw it).
    [[nodiscard]] bool Held() const { return _held; }

    // Placement and view size when the controller started.
    platform::ui::Vec2 startPosition;
    float startOrthoSize = 5.0f;
    // This frame's drag in world units: the camera moved by its opposite.
    platform::ui::Vec2 panDelta;
    // The follow target: the storm's position.
    platform::ui::Vec2 cameraPosition;

  private:
    // Two fingers: the view size scales by their change of distance, and the
    // world point under their middle stays under it.
    [[nodiscard]] float Pinch(float size, const platform::input::PointerFrame::Finger& a,
                              const platform::input::PointerFrame::Finger& b);
    // The world offset from the view's middle of a pointer position (pixels, y up).
    [[nodiscard]] platform::ui::Vec2 FromMiddle(platform::ui::Vec2 pixels) const;

    platform::ui::OrthographicCamera& _cam;
    const HurricaneManager* _hurricaneManager = nullptr;
    platform::WorldMapKit* _mapInstance = nullptr;
    bool _held = false;
};

}  // namespace galewright::hurricane
