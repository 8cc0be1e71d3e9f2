#pragma once

#include <functional>
#include <optional>

#include "platform/Subscription.h"
#include "platform/ui/PrefabInstance.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
class Image;
}  // namespace galewright::platform::ui

namespace galewright::ui::hud {

// The in-game toolbar (the scene object "GameUI"): skill tree, settings,
// play/pause and fast-forward. Each button fires one signal and does nothing
// else; the screens and the game loop react. While a recording is watched the
// speed buttons change only the watching, and the skill tree stays shut.
class GameUI {
  public:
    // Where the toolbar's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/Hud/GameUI";

    // What the speed buttons do while a recording is watched: the recorded
    // game's pauses and speed come from the recording, never from them.
    struct Viewing {
        std::function<void()> pause;
        std::function<void()> fastForward;
    };

    // Binds the four buttons (throws PrefabError naming a missing one) and
    // wires them to the handlers below; with viewing, to the watching.
    GameUI(platform::ui::PrefabInstance toolbar, platform::SignalBus& signalBus,
           std::optional<Viewing> viewing = std::nullopt);
    ~GameUI();
    GameUI(const GameUI&) = delete;
    GameUI& operator=(const GameUI&) = delete;

    // Fires SkillTreeUIToggleSignal (nothing while watching).
    void OnSkillTreeUIButton();
    // Fires ToggleSettingsSignal.
    void OnSettingsButton();
    // Fires GamePauseToggleSignal, or pauses the watching.
    void OnPauseToggleButton();
    // Fires GameFastForwardSignal, or speeds the watching up.
    void OnFastForwardButton();

    // Shows the play icon on the play/pause button while the game is paused
    // (the button then resumes it), the pause icon while it runs.
    void ShowPaused(bool paused);

    // The sprites of the play/pause button's two faces.
    static constexpr const char* kPauseIcon = "Sprites/Icons/Pause";
    static constexpr const char* kPlayIcon = "Sprites/Icons/Play";

    // The toolbar's top widget.
    [[nodiscard]] platform::ui::Widget& Root() const { return _toolbar.Root(); }

    platform::ui::Button& SkillTreeButton;
    platform::ui::Button& SettingsButton;
    // The scene objects "PlayPauseButton" and "FastForwardButton".
    platform::ui::Button& PlayPauseButton;
    platform::ui::Button& FastForwardButton;

  private:
    // The play/pause button's icon; null in a toolbar drawn without one.
    platform::ui::Image* _playPauseIcon;
    platform::ui::PrefabInstance _toolbar;
    platform::SignalBus& _signalBus;
    std::optional<Viewing> _viewing;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::hud
