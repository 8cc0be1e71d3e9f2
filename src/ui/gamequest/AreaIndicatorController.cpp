/*
 * Pins a goal's marker to a world position, set through Init, and destroys its widgets on Remove
 * or, failing that, on destruction.
 */
#include "ui/gamequest/AreaIndicatorController.h"

#include "platform/ui/Widget.h"

namespace galewright::ui::gamequest {

AreaIndicatorController::AreaIndicatorController(platform::ui::PrefabInstance marker,
                                                 const UiContext& ui)
    : IconUI(marker.Root(), ui), _marker(std::move(marker)) {}

AreaIndicatorController::~AreaIndicatorController() {
    Remove();
}

void AreaIndicatorController::Init(platform::ui::Vec2 position) {
    SetWorldPosition(position);
    UpdateZoomScale();
}

// The flag makes repeated calls harmless, including the destructor's after an explicit Remove.
void AreaIndicatorController::Remove() {
    if (_removed) return;
    _removed = true;
    _marker.Root().Destroy();
}

}  // namespace galewright::ui::gamequest
