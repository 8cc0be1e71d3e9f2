#include "ui/settings/SettingsUI.h"

#include "core/signals/GameSignals.h"
#include "core/signals/SettingsSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "services/ISoundSettings.h"

namespace galewright::ui::settings {

using platform::ui::Button;
using platform::ui::Slider;

SettingsUI::SettingsUI(platform::ui::PrefabInstance panel, platform::SignalBus& signalBus,
                       services::ISoundSettings& soundManager)
    : BaseUI(std::move(panel)),
      MusicVolumeSlider(Panel().Bind<Slider>("MusicVolumeSlider")),
      SoundVolumeSlider(Panel().Bind<Slider>("SoundVolumeSlider")),
      CloseButton(Panel().Bind<Button>("CloseButton")),
      OkButton(Panel().Bind<Button>("OkButton")),
      SaveExitButton(Panel().Bind<Button>("SaveExitButton")),
      _signalBus(signalBus),
      _soundManager(soundManager) {
    // Showing the stored values must not store them again.
    MusicVolumeSlider.SetValueWithoutNotify(_soundManager.MusicVolume());
    SoundVolumeSlider.SetValueWithoutNotify(_soundManager.SoundVolume());

    _subscriptions.Add(CloseButton.Clicked().Add([this] { Toggle(); }));
    _subscriptions.Add(OkButton.Clicked().Add([this] { Toggle(); }));
    _subscriptions.Add(SaveExitButton.Clicked().Add([this] {
        // The menu is asked for once; the button stays off until the scene goes.
        SaveExitButton.SetInteractable(false);
        _signalBus.Fire(signals::MainMenuSignal{});
    }));
    _subscriptions.Add(_signalBus.Subscribe<signals::ToggleSettingsSignal>([this] { Toggle(); }));
    _subscriptions.Add(MusicVolumeSlider.ValueChanged().Add(
        [this](float value) { _soundManager.SetMusicVolume(value); }));
    _subscriptions.Add(SoundVolumeSlider.ValueChanged().Add(
        [this](float value) { _soundManager.SetSoundVolume(value); }));
}

}  // namespace galewright::ui::settings
