#include "hurricane/CameraController.h"

#include <algorithm>
#include <cmath>

#include "core/Consts.h"
#include "hurricane/HurricaneManager.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/worldmap/WorldMapKit.h"

namespace galewright::hurricane {

using platform::ui::Vec2;

void CameraController::Init(const HurricaneManager& hurricaneManager,
                            platform::WorldMapKit& mapInstance) {
    _hurricaneManager = &hurricaneManager;
    _mapInstance = &mapInstance;
}

void CameraController::Start() {
    startPosition = _cam.Position();
    startOrthoSize = _cam.OrthographicSize();
    Reset();
}

void CameraController::Reset() {
    _cam.SetPosition(startPosition);
    _cam.SetOrthographicSize(startOrthoSize);
    panDelta = {};
}

void CameraController::Frame(float dt, const platform::input::PointerFrame& input) {
    panDelta = {};
    const float size = _cam.OrthographicSize();
    zoomedPanSpeed = size / core::Consts::maxZoom;

    // Drag: one finger, else the left mouse button.
    if (input.touchSupported && input.fingers.size() == 1) {
        const auto& finger = input.fingers.front();
        panDelta = Vec2{finger.deltaX, finger.deltaY} * (panSpeedMulti * zoomedPanSpeed);
    } else if (input.mousePresent) {
        const Vec2 mouse{input.mouseX, input.mouseY};
        if (input.leftButtonHeld) {
            panDelta = (mouse - lastMousePos) * (panSpeedMulti * zoomedPanSpeed);
        }
        lastMousePos = mouse;
    }
    // The map follows the finger.
    if (panDelta.x != 0.0f || panDelta.y != 0.0f) {
        _cam.SetPosition(_cam.Position() - panDelta * dt);
    }

    // Zoom: two fingers pinch, anything else leaves it to the wheel.
    float newSize = size;
    if (input.touchSupported && input.fingers.size() == 2) {
        const auto& a = input.fingers[0];
        const auto& b = input.fingers[1];
        const float d0 =
            std::hypot((a.x - a.deltaX) - (b.x - b.deltaX), (a.y - a.deltaY) - (b.y - b.deltaY));
        const float d1 = std::hypot(a.x - b.x, a.y - b.y);
        newSize = size + (d0 - d1) * pinchZoomSpeedMulti * dt;
    } else {
        newSize = size - input.wheelScroll;
    }
    newSize = std::clamp(newSize, core::Consts::minZoom, core::Consts::maxZoom);
    _cam.SetOrthographicSize(newSize);

    // Follow: close the distance to the storm by the frame's fraction.
    if (_hurricaneManager) {
        const auto storm = _hurricaneManager->position.Load();
        cameraPosition = {storm.x, storm.y};
        const Vec2 position = _cam.Position();
        _cam.SetPosition(position + (cameraPosition - position) * std::clamp(dt, 0.0f, 1.0f));
    }

    if (std::fabs(newSize - size) > 0.001f && _mapInstance) _mapInstance->FadeCountryLabels();
}

}  // namespace galewright::hurricane
