/*
 * Holds plain pointers to the toggles that joined and, when one comes on, switches the others off
 * through their own SetIsOn.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace galewright::platform::ui {

ToggleGroup::~ToggleGroup() {
    // Toggles that outlive the group must not call Unregister on it from their destructor or
    // SetGroup.
    for (Toggle* toggle : _toggles) toggle->_group = nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    const auto it =
        std::find_if(_toggles.begin(), _toggles.end(), [](const Toggle* t) { return t->IsOn(); });
    return it == _toggles.end() ? nullptr : *it;
}

void ToggleGroup::Register(Toggle& toggle) {
    _toggles.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(_toggles, &toggle);
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
    // Copied: a listener may move toggles between groups.
    const std::vector<Toggle*> others = _toggles;
    for (Toggle* other : others) {
        if (other != &toggle) other->SetIsOn(false);
    }
}

}  // namespace galewright::platform::ui
