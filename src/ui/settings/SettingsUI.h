#pragma once

#include "platform/Subscription.h"
#include "ui/panels/BaseUI.h"

namespace galewright::platform {
class IPlayerProfile;
class IScoreServerSetting;
class SignalBus;
}  // namespace galewright::platform
namespace galewright::platform::ui {
class Button;
class Label;
class Slider;
class TextField;
class Toggle;
}  // namespace galewright::platform::ui

namespace galewright::services {
class ISoundSettings;
}

namespace galewright::ui::settings {

class DisplaySettings;

// The settings panel ("Prefabs/UI/SettingsUI"): the music and effects volume
// sliders, the player's name on the leaderboards, the score server that
// turns the online leaderboards on, the interface scale, the
// colour-blind-safe palette and full screen, two buttons that close it and
// one that leaves the game for the main menu. Shown and hidden by
// ToggleSettingsSignal.
class SettingsUI final : public BaseUI {
  public:
    // Where the panel's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/SettingsUI";

    // Binds the widgets (throws PrefabError naming a missing one), shows the
    // stored volumes on the sliders and wires the buttons, the sliders and
    // the toggle signal.
    SettingsUI(platform::ui::PrefabInstance panel, platform::SignalBus& signalBus,
               services::ISoundSettings& soundManager);

    // Shows the player's name and lets the player change it (Enter, or
    // closing the panel, keeps a changed name); without a profile the row is
    // hidden. The profile must outlive the panel.
    void BindProfile(platform::IPlayerProfile& profile);
    // Keeps the typed name when it differs from the profile's; a name that
    // is not one is refused with the reason shown under the field.
    void CommitPlayerName();
    // Shows the score server's address and lets the player change it (Enter,
    // or closing the panel, keeps a changed one); without the setting the
    // row is hidden. The setting must outlive the panel.
    void BindScoreServer(platform::IScoreServerSetting& setting);
    // Keeps the typed address when it differs from the setting's; one that
    // cannot be used is refused with the reason shown under the field.
    void CommitScoreServer();
    // Shows the display choices and lets the player change them; without
    // them the rows are hidden. The settings must outlive the panel.
    void BindDisplay(DisplaySettings& display);
    void Toggle() override;
    void Hide() override;

    platform::ui::Slider& MusicVolumeSlider;
    platform::ui::Slider& SoundVolumeSlider;
    platform::ui::Button& CloseButton;
    platform::ui::Button& OkButton;
    platform::ui::Button& SaveExitButton;
    platform::ui::TextField& PlayerNameField;
    platform::ui::Label& PlayerNameStatus;
    platform::ui::TextField& ScoreServerField;
    platform::ui::Label& ScoreServerStatus;
    platform::ui::Button& InterfaceScaleDown;
    platform::ui::Button& InterfaceScaleUp;
    platform::ui::Label& InterfaceScaleValue;
    platform::ui::Toggle& ColourSafeToggle;
    platform::ui::Toggle& FullscreenToggle;

  private:
    void BindProfileRow(bool shown);
    void ShowScoreServerRow(bool shown);
    void ShowDisplayRows(bool shown);
    // Shows the display choices as they are now.
    void RefreshDisplay();

    platform::SignalBus& _signalBus;
    services::ISoundSettings& _soundManager;
    platform::IPlayerProfile* _profile = nullptr;
    platform::IScoreServerSetting* _scoreServer = nullptr;
    DisplaySettings* _display = nullptr;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::settings
