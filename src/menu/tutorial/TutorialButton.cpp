/*
 * Turns each click of a button into ToggleTutorialSignal; the handler keeps a reference to the
 * bus, which must outlive the subscription.
 */
#include "menu/tutorial/TutorialButton.h"

#include "core/signals/SettingsSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"

namespace galewright::menu::tutorial {

void TutorialButton::Init(platform::SignalBus& signalBus) {
    _click =
        _button.Clicked().Add([&signalBus] { signalBus.Fire(signals::ToggleTutorialSignal{}); });
}

}  // namespace galewright::menu::tutorial
