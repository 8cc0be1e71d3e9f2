/*
 * Turns clicks on the toolbar into signals on the bus, or into calls on the viewing functions
 * while a recording is watched. The constructor binds and subscribes the buttons, and the presence
 * of the viewing value decides the route at each click. The icon does not follow the clicks:
 * ShowPaused has to be called with the new state.
 */
#include "ui/hud/GameUI.h"

#include "core/signals/GameSignals.h"
#include "core/signals/SettingsSignals.h"
#include "core/signals/SkillSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace galewright::ui::hud {

using platform::ui::Button;

// The buttons and the icon are declared before _toolbar, so they are looked up before the
// parameter is moved from; reordering the members would break that.
GameUI::GameUI(platform::ui::PrefabInstance toolbar, platform::SignalBus& signalBus,
               std::optional<Viewing> viewing)
    : SkillTreeButton(toolbar.Bind<Button>("SkillTreeButton")),
      SettingsButton(toolbar.Bind<Button>("SettingsButton")),
      PlayPauseButton(toolbar.Bind<Button>("PlayPauseButton")),
      FastForwardButton(toolbar.Bind<Button>("FastForwardButton")),
      _playPauseIcon(dynamic_cast<platform::ui::Image*>(PlayPauseButton.FindByName("Icon"))),
      _toolbar(std::move(toolbar)),
      _signalBus(signalBus),
      _viewing(std::move(viewing)) {
    // Nothing is bought while a recording is watched.
    if (_viewing) SkillTreeButton.SetInteractable(false);
    _subscriptions.Add(SkillTreeButton.Clicked().Add([this] { OnSkillTreeUIButton(); }));
    _subscriptions.Add(SettingsButton.Clicked().Add([this] { OnSettingsButton(); }));
    _subscriptions.Add(PlayPauseButton.Clicked().Add([this] { OnPauseToggleButton(); }));
    _subscriptions.Add(FastForwardButton.Clicked().Add([this] { OnFastForwardButton(); }));
}

GameUI::~GameUI() {
    // The button references must not be used after this.
    _toolbar.Root().Destroy();
}

void GameUI::ShowPaused(bool paused) {
    if (_playPauseIcon == nullptr) return;
    const char* sprite = paused ? kPlayIcon : kPauseIcon;
    if (_playPauseIcon->sprite != sprite) _playPauseIcon->sprite = sprite;
}

void GameUI::OnSkillTreeUIButton() {
    // Checked here too, because this public handler can be called without a click.
    if (_viewing) return;
    _signalBus.Fire(signals::SkillTreeUIToggleSignal{});
}

void GameUI::OnSettingsButton() {
    _signalBus.Fire(signals::ToggleSettingsSignal{});
}

void GameUI::OnPauseToggleButton() {
    if (_viewing) {
        // Both viewing functions must be set, since calling an empty std::function throws.
        _viewing->pause();
        return;
    }
    _signalBus.Fire(signals::GamePauseToggleSignal{});
}

void GameUI::OnFastForwardButton() {
    if (_viewing) {
        _viewing->fastForward();
        return;
    }
    _signalBus.Fire(signals::GameFastForwardSignal{});
}

}  // namespace galewright::ui::hud
