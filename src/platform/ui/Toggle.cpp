/*
 * Flips a toggle on a click and tells its group and listeners, registering with the group so that
 * each can reach the other.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace galewright::platform::ui {

Toggle::~Toggle() {
    if (_group) _group->Unregister(*this);
}

void Toggle::PointerUp(Vec2 /*canvasPoint*/, bool inside) {
    if (!inside || !interactable) return;
    if (_on && _group && !_group->allowSwitchOff) return;
    SetIsOn(!_on);
}

void Toggle::SetIsOn(bool on) {
    if (on == _on) return;
    _on = on;
    // The group switches the others off first, so their listeners hear before this one's.
    if (on && _group) _group->TurnedOn(*this);
    _changed.Invoke(_on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group == _group) return;
    if (_group) _group->Unregister(*this);
    _group = group;
    if (_group) {
        _group->Register(*this);
        if (_on) _group->TurnedOn(*this);
    }
}

}  // namespace galewright::platform::ui
