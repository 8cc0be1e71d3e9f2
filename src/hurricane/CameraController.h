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
// every rendered frame, while the player nudges it by dragging (one finger or
// the left mouse button) and zooms it by pinching or with the wheel. Its view
// size stays between minZoom and maxZoom. It runs on rendered frames, so
// pause and fast-forward do not touch it.
class CameraController {
  public:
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

    // Pan per screen pixel of drag, before the zoom factor.
    float panSpeedMulti = 0.0025f;
    // View-size change per screen pixel of pinch.
    float pinchZoomSpeedMulti = 0.25f;
    // View size / 15, recomputed every frame.
    float zoomedPanSpeed = 1.0f;
    // Mouse position of the previous frame (screen pixels, y up).
    platform::ui::Vec2 lastMousePos;
    // Placement and view size when the controller started.
    platform::ui::Vec2 startPosition;
    float startOrthoSize = 5.0f;
    // This frame's pan velocity (world units per second).
    platform::ui::Vec2 panDelta;
    // The follow target: the storm's position.
    platform::ui::Vec2 cameraPosition;

  private:
    platform::ui::OrthographicCamera& _cam;
    const HurricaneManager* _hurricaneManager = nullptr;
    platform::WorldMapKit* _mapInstance = nullptr;
};

}  // namespace galewright::hurricane
