#include "hurricane/CameraController.h"

#include <algorithm>
#include <cmath>

#include "core/Consts.h"
#include "hurricane/HurricaneManager.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/worldmap/WorldMapKit.h"

namespace galewright::hurricane {

using platform::input::PointerFrame;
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
    _held = false;
}

Vec2 CameraController::FromMiddle(Vec2 pixels) const {
    return (pixels - _cam.Viewport() * 0.5f) * (1.0f / _cam.PixelsPerUnit());
}

float CameraController::Pinch(float size, const PointerFrame::Finger& a,
                              const PointerFrame::Finger& b) {
    const Vec2 a0{a.x - a.deltaX, a.y - a.deltaY};
    const Vec2 b0{b.x - b.deltaX, b.y - b.deltaY};
    const Vec2 a1{a.x, a.y};
    const Vec2 b1{b.x, b.y};
    const float d0 = std::hypot(a0.x - b0.x, a0.y - b0.y);
    const float d1 = std::hypot(a1.x - b1.x, a1.y - b1.y);
    if (d0 <= 0.0f || d1 <= 0.0f) return size;
    const Vec2 anchor = _cam.Position() + FromMiddle((a0 + b0) * 0.5f);
    const float newSize = std::clamp(size * d0 / d1, core::Consts::minZoom, core::Consts::maxZoom);
    _cam.SetOrthographicSize(newSize);
    _cam.SetPosition(anchor - FromMiddle((a1 + b1) * 0.5f));
    return newSize;
}

void CameraController::Frame(float dt, const PointerFrame& input) {
    panDelta = {};
    const float size = _cam.OrthographicSize();
    const std::size_t fingers = input.touchSupported ? input.fingers.size() : 0;

    // Drag: one finger, else the left mouse button. The world under the
    // pointer moves with it pixel for pixel, whatever the zoom.
    const float unitsPerPixel = 1.0f / _cam.PixelsPerUnit();
    if (fingers == 1) {
        const auto& finger = input.fingers.front();
        panDelta = Vec2{finger.deltaX, finger.deltaY} * unitsPerPixel;
    } else if (fingers == 0 && input.mousePresent && input.leftButtonHeld) {
        panDelta = Vec2{input.mouseDeltaX, input.mouseDeltaY} * unitsPerPixel;
    }
    _cam.SetPosition(_cam.Position() - panDelta);
    _held = fingers == 1 || fingers == 2 ||
            (fingers == 0 && input.mousePresent && input.leftButtonHeld);

    // Zoom: two fingers pinch, anything else leaves it to the wheel, whose
    // every notch scales the view by the same ratio.
    float newSize = fingers == 2 ? Pinch(size, input.fingers[0], input.fingers[1])
                                 : size * std::pow(kWheelZoomRatio, -input.wheelScroll);
    newSize = std::clamp(newSize, core::Consts::minZoom, core::Consts::maxZoom);
    _cam.SetOrthographicSize(newSize);

    // Follow: close the distance to the storm by the frame's fraction, but
    // only once the map is let go, so a drag is felt one to one.
    if (_hurricaneManager) {
        const auto storm = _hurricaneManager->position.Load();
        cameraPosition = {storm.x, storm.y};
        if (!_held) {
            const Vec2 position = _cam.Position();
            _cam.SetPosition(position + (cameraPosition - position) * std::clamp(dt, 0.0f, 1.0f));
        }
    }

    if (std::fabs(newSize - size) > 0.001f && _mapInstance) _mapInstance->FadeCountryLabels();
}

}  // namespace galewright::hurricane
