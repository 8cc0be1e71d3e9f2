#pragma once

#include "platform/Subscription.h"
#include "platform/ui/PrefabInstance.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
}

namespace galewright::ui::hud {

// The in-game toolbar (the scene object "GameUI"): skill tree, settings,
// play/pause and fast-forward. Each button fires one signal and does nothing
// else; the screens and the game loop react.
class GameUI {
  public:
    // Where the toolbar's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/Hud/GameUI";

    // Binds the four buttons (throws PrefabError naming a missing one) and
    // wires them to the handlers below.
    GameUI(platform::ui::PrefabInstance toolbar, platform::SignalBus& signalBus);
    ~GameUI();
    GameUI(const GameUI&) = delete;
    GameUI& operator=(const GameUI&) = delete;

    // Fires SkillTreeUIToggleSignal.
    void OnSkillTreeUIButton();
    // Fires ToggleSettingsSignal.
    void OnSettingsButton();
    // Fires GamePauseToggleSignal.
    void OnPauseToggleButton();
    // Fires GameFastForwardSignal.
    void OnFastForwardButton();

    // The toolbar's top widget.
    [[nodiscard]] platform::ui::Widget& Root() const { return _toolbar.Root(); }

    platform::ui::Button& SkillTreeButton;
    platform::ui::Button& SettingsButton;
    // The scene objects "PlayPauseButton" and "FastForwardButton".
    platform::ui::Button& PlayPauseButton;
    platform::ui::Button& FastForwardButton;

  private:
    platform::ui::PrefabInstance _toolbar;
    platform::SignalBus& _signalBus;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::hud
