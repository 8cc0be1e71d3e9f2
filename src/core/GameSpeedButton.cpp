/*
 * Keeps a button's opacity and pushes it to the renderer, if one is set.
 */
#include "core/GameSpeedButton.h"

namespace galewright::core {

void GameSpeedButton::SetActiveState(bool state) {
    _alpha = state ? kActiveAlpha : kInactiveAlpha;
    Update();
}

void GameSpeedButton::Update() {
    if (_renderer) _renderer(_alpha);
}

}  // namespace galewright::core
