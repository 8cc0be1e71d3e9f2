#include "menu/SpinFree.h"

#include <cmath>

#include "platform/ui/Widget.h"

namespace galewright::menu {

void SpinFree::Update(float frameTime) {
    // No upper clamp: the last step of the ramp may carry it a little past 1.
    if (direction < 1.0f) direction += frameTime / (directionChangeSpeed * 0.5f);
    if (!spin) return;
    platform::ui::Widget* target = &_target;
    if (spinParent && _target.Parent()) target = _target.Parent();
    // Widget rotations run counter-clockwise, so a clockwise spin turns back.
    const float step = speed * direction * frameTime;
    float& rotation = target->Transform().rotation;
    rotation = std::fmod(rotation + (clockwise ? -step : step), 360.0f);
}

}  // namespace galewright::menu
