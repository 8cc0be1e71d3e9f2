/*
 * Pins a widget to the screen point of a stored world position and sizes it by camera zoom;
 * placing and scaling are separate calls.
 */
#include "ui/hud/IconUI.h"

#include <algorithm>

#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/UiRoot.h"

namespace galewright::ui::hud {

void IconUI::SetWorldPosition(platform::ui::Vec2 pos) {
    WorldPosition = pos;
    UpdatePosition();
}

void IconUI::UpdatePosition() {
    _ui.root.PlaceAtWorld(_rectTrans, _ui.camera, WorldPosition);
}

void IconUI::UpdateZoomScale() {
    _rectTrans.Transform().localScale = ZoomScale(_ui.camera.OrthographicSize());
}

// Size 5 gives 1 - 5/15, about 0.667.
float IconUI::ZoomScale(float orthographicSize) {
    return std::max(0.0f, orthographicSize / -15.0f + 1.0f);
}

}  // namespace galewright::ui::hud
