#pragma once

#include "platform/Subscription.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
}

namespace galewright::menu::tutorial {

// The menu's how-to-play button: a click asks for the tutorial panel with
// ToggleTutorialSignal, so the button needs to know nothing of the panel.
class TutorialButton {
  public:
    // Takes a button of the page; it must outlive this.
    explicit TutorialButton(platform::ui::Button& button) : _button(button) {}

    // Makes a click fire ToggleTutorialSignal on the bus.
    void Init(platform::SignalBus& signalBus);

  private:
    platform::ui::Button& _button;
    platform::Subscription _click;
};

}  // namespace galewright::menu::tutorial
