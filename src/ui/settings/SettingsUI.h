#pragma once

#include "platform/Subscription.h"
#include "ui/panels/BaseUI.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
class Slider;
}  // namespace galewright::platform::ui

namespace galewright::services {
class ISoundSettings;
}

namespace galewright::ui::settings {

// The settings panel ("Prefabs/UI/SettingsUI"): the music and effects volume
// sliders, two buttons that close it and one that leaves the game for the
// main menu. Shown and hidden by ToggleSettingsSignal.
class SettingsUI final : public BaseUI {
  public:
    // Where the panel's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/SettingsUI";

    // Binds the widgets (throws PrefabError naming a missing one), shows the
    // stored volumes on the sliders and wires the buttons, the sliders and
    // the toggle signal.
    SettingsUI(platform::ui::PrefabInstance panel, platform::SignalBus& signalBus,
               services::ISoundSettings& soundManager);

    platform::ui::Slider& MusicVolumeSlider;
    platform::ui::Slider& SoundVolumeSlider;
    platform::ui::Button& CloseButton;
    platform::ui::Button& OkButton;
    platform::ui::Button& SaveExitButton;

  private:
    platform::SignalBus& _signalBus;
    services::ISoundSettings& _soundManager;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::settings
