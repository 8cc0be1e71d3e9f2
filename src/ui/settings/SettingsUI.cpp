/*
 * Connects the widgets of the settings panel to the sound settings and, once they are bound, to
 * the player's profile, the score server and the display settings. Those three are optional: their
 * rows stay hidden until the matching Bind call, and their handlers do nothing before it. Sliders
 * and display controls act at once, while the two text fields are kept on Enter or when the shown
 * panel is hidden. Toggle reloads the bound rows before it shows the panel, because their values
 * can change while it is hidden.
 */
#include "ui/settings/SettingsUI.h"

#include <cmath>
#include <string>

#include "core/signals/GameSignals.h"
#include "core/signals/SettingsSignals.h"
#include "platform/IGamesService.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRoot.h"
#include "services/ISoundSettings.h"
#include "ui/settings/DisplaySettings.h"

namespace galewright::ui::settings {

using platform::ui::Button;
using platform::ui::Slider;

// The panel is moved into the base, which is initialised first, so the widgets are bound through
// Panel() and the parameter is not touched again.
SettingsUI::SettingsUI(platform::ui::PrefabInstance panel, platform::SignalBus& signalBus,
                       services::ISoundSettings& soundManager)
    : BaseUI(std::move(panel)),
      MusicVolumeSlider(Panel().Bind<Slider>("MusicVolumeSlider")),
      SoundVolumeSlider(Panel().Bind<Slider>("SoundVolumeSlider")),
      CloseButton(Panel().Bind<Button>("CloseButton")),
      OkButton(Panel().Bind<Button>("OkButton")),
      SaveExitButton(Panel().Bind<Button>("SaveExitButton")),
      PlayerNameField(Panel().Bind<platform::ui::TextField>("PlayerNameField")),
      PlayerNameStatus(Panel().Bind<platform::ui::Label>("PlayerNameStatus")),
      ScoreServerField(Panel().Bind<platform::ui::TextField>("ScoreServerField")),
      ScoreServerStatus(Panel().Bind<platform::ui::Label>("ScoreServerStatus")),
      InterfaceScaleDown(Panel().Bind<Button>("InterfaceScaleDown")),
      InterfaceScaleUp(Panel().Bind<Button>("InterfaceScaleUp")),
      InterfaceScaleValue(Panel().Bind<platform::ui::Label>("InterfaceScaleValue")),
      ColourSafeToggle(Panel().Bind<platform::ui::Toggle>("ColourSafeToggle")),
      FullscreenToggle(Panel().Bind<platform::ui::Toggle>("FullscreenToggle")),
      _signalBus(signalBus),
      _soundManager(soundManager) {
    // Showing the stored values must not store them again.
    MusicVolumeSlider.SetValueWithoutNotify(_soundManager.MusicVolume());
    SoundVolumeSlider.SetValueWithoutNotify(_soundManager.SoundVolume());

    // The handlers capture this and must not outlive the panel. They are held in _subscriptions,
    // which is declared last and so is destroyed before the other members.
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
    // The submitted text is ignored because CommitPlayerName reads the field itself; Enter and
    // closing the panel thus take the same path.
    _subscriptions.Add(
        PlayerNameField.Submitted().Add([this](const std::string&) { CommitPlayerName(); }));
    _subscriptions.Add(
        ScoreServerField.Submitted().Add([this](const std::string&) { CommitScoreServer(); }));
    // The refresh updates the percentage and switches a button off once its end of the range is
    // reached.
    _subscriptions.Add(InterfaceScaleDown.Clicked().Add([this] {
        if (_display) _display->StepInterfaceScale(-1);
        RefreshDisplay();
    }));
    _subscriptions.Add(InterfaceScaleUp.Clicked().Add([this] {
        if (_display) _display->StepInterfaceScale(1);
        RefreshDisplay();
    }));
    // No refresh is needed here: the toggle already shows the value that it reports.
    _subscriptions.Add(ColourSafeToggle.ValueChanged().Add([this](bool on) {
        if (_display) _display->SetColourSafe(on);
    }));
    _subscriptions.Add(FullscreenToggle.ValueChanged().Add([this](bool on) {
        if (_display) _display->SetFullscreen(on);
    }));
    BindProfileRow(false);
    ShowScoreServerRow(false);
    ShowDisplayRows(false);
}

void SettingsUI::ShowScoreServerRow(bool shown) {
    ScoreServerField.SetActive(shown);
    ScoreServerStatus.SetActive(shown);
    // The label is not among the bound members, so it is looked up by name and skipped when the
    // panel has none.
    if (auto* label = Panel().Root().Find("ScoreServerLabel")) label->SetActive(shown);
}

void SettingsUI::BindScoreServer(platform::IScoreServerSetting& setting) {
    _scoreServer = &setting;
    ShowScoreServerRow(true);
    ScoreServerField.SetText(setting.ServerAddress());
    ScoreServerStatus.SetText("");
}

void SettingsUI::CommitScoreServer() {
    if (_scoreServer == nullptr) return;
    // Unchanged text is not stored again, so closing the panel without an edit leaves the setting
    // and the status line alone.
    if (ScoreServerField.Text() == _scoreServer->ServerAddress()) return;
    // On a refusal the typed text stays in the field next to the reason, so that the player can
    // correct it.
    if (auto kept = _scoreServer->SetServerAddress(ScoreServerField.Text()); !kept) {
        ScoreServerStatus.SetText(kept.Error());
        return;
    }
    // The field shows what the setting now holds rather than what was typed, in case the two
    // differ.
    ScoreServerField.SetText(_scoreServer->ServerAddress());
    ScoreServerStatus.SetText(_scoreServer->ServerAddress().empty()
                                  ? "Scores stay on this device."
                                  : "Scores you report go to this server too.");
}

void SettingsUI::ShowDisplayRows(bool shown) {
    // Labels and notes have no members, so whole rows are switched by widget name. A widget added
    // to a display row needs its name here, or it stays visible when no display settings are
    // bound.
    for (const char* name :
         {"InterfaceScaleLabel", "InterfaceScaleDown", "InterfaceScaleValue", "InterfaceScaleUp",
          "ColourSafeLabel", "ColourSafeToggle", "ColourSafeNote", "FullscreenLabel",
          "FullscreenToggle", "FullscreenNote"}) {
        if (auto* widget = Panel().Root().Find(name)) widget->SetActive(shown);
    }
}

void SettingsUI::BindDisplay(DisplaySettings& display) {
    _display = &display;
    ShowDisplayRows(true);
    RefreshDisplay();
}

void SettingsUI::RefreshDisplay() {
    if (_display == nullptr) return;
    const float scale = _display->InterfaceScale();
    // Rounded rather than cut off, as a float scale times 100 can land just below the whole
    // number; 0.75 gives "75 %".
    InterfaceScaleValue.SetText(std::to_string(std::lround(scale * 100.0f)) + " %");
    // The ends of the range show that the scale goes no further.
    InterfaceScaleDown.SetInteractable(scale > platform::ui::UiRoot::kMinInterfaceScale);
    InterfaceScaleUp.SetInteractable(scale < platform::ui::UiRoot::kMaxInterfaceScale);
    // Set without notifying, so that a refresh does not run the ValueChanged handlers and send the
    // values back to the settings.
    ColourSafeToggle.SetIsOnWithoutNotify(_display->ColourSafe());
    // F11 changes full screen behind the panel's back.
    FullscreenToggle.SetIsOnWithoutNotify(_display->Fullscreen());
}

void SettingsUI::BindProfileRow(bool shown) {
    PlayerNameField.SetActive(shown);
    PlayerNameStatus.SetActive(shown);
    if (auto* label = Panel().Root().Find("PlayerNameLabel")) label->SetActive(shown);
}

void SettingsUI::BindProfile(platform::IPlayerProfile& profile) {
    _profile = &profile;
    BindProfileRow(true);
    PlayerNameField.SetText(profile.PlayerName());
    PlayerNameStatus.SetText("");
}

void SettingsUI::CommitPlayerName() {
    if (_profile == nullptr) return;
    const std::string current = _profile->PlayerName();
    if (PlayerNameField.Text() == current) return;
    // Works like the score server's address: a refused name stays in the field with its reason, an
    // accepted one is read back from the profile.
    if (auto renamed = _profile->SetPlayerName(PlayerNameField.Text()); !renamed) {
        PlayerNameStatus.SetText(renamed.Error());
        return;
    }
    PlayerNameField.SetText(_profile->PlayerName());
    PlayerNameStatus.SetText("Scores you report from now on carry this name.");
}

// Closing goes through Hide, which commits the typed text. Opening reloads both fields, so text
// refused at the last closing is dropped together with its message.
void SettingsUI::Toggle() {
    if (IsShown()) {
        Hide();
        return;
    }
    if (_profile) {
        PlayerNameField.SetText(_profile->PlayerName());
        PlayerNameStatus.SetText("");
    }
    if (_scoreServer) {
        ScoreServerField.SetText(_scoreServer->ServerAddress());
        ScoreServerStatus.SetText("");
    }
    RefreshDisplay();
    Show();
}

// Only a shown panel commits its fields. While hidden they may hold an older name or address than
// the profile or setting does, and committing them would put the old value back.
void SettingsUI::Hide() {
    if (IsShown()) {
        CommitPlayerName();
        CommitScoreServer();
    }
    BaseUI::Hide();
}

}  // namespace galewright::ui::settings
