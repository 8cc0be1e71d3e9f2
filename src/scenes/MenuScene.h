#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/Subscription.h"
#include "platform/ui/PrefabInstance.h"
#include "replay/ResumableGame.h"
#include "scenes/IScene.h"
#include "services/InitGameServices.h"
#include "ui/panels/UIPrefabFactory.h"

namespace galewright::platform {
class ISceneLoader;
}
namespace galewright::platform::ui {
class Button;
class Label;
}  // namespace galewright::platform::ui
namespace galewright::menu {
class MainMenuController;
class SpinFree;
}  // namespace galewright::menu
namespace galewright::menu::quests {
class QuestButton;
class QuestPage;
class QuestUI;
}  // namespace galewright::menu::quests
namespace galewright::menu::tutorial {
class TutorialButton;
class TutorialUI;
}  // namespace galewright::menu::tutorial
namespace galewright::services {
class LeaderboardButton;
class SoundManager;
}  // namespace galewright::services
namespace galewright::ui::settings {
class SettingsUI;
}  // namespace galewright::ui::settings
namespace galewright::ui::social {
class ReviewCard;
}

namespace galewright::scenes {

class AppServices;

// The menu scene ("menu"), the game's home screen: it builds the main page,
// the scenario page, a quest browser per quest scenario, the skill tree, the
// how-to-play panel, the settings and the quit dialog, and hands them to the
// MainMenuController that slides the pages and starts games. Headless runs
// have no screens and the scene is empty.
class MenuScene final : public IScene {
  public:
    // The scene's own layout (backdrop, loading bar, the layer of pages) and
    // the quit dialog.
    static constexpr const char* kLayoutPrefab = "Prefabs/UI/Menu/MainMenu";
    static constexpr const char* kQuitDialogPrefab = "Prefabs/UI/Menu/QuitDialog";

    MenuScene(AppServices& app, platform::ISceneLoader& sceneLoader);
    ~MenuScene() override;
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    [[nodiscard]] std::string_view Name() const override;
    void Frame() override;
    // The window's close button asks first; asked again, it lets the game go.
    bool HandleQuitRequest() override;

    // The controller of the pages, or null without screens.
    [[nodiscard]] menu::MainMenuController* Controller() const { return _controller.get(); }
    // The settings panel, or null without screens.
    [[nodiscard]] ui::settings::SettingsUI* Settings() const { return _settings.get(); }
    // The how-to-play panel, or null without screens.
    [[nodiscard]] menu::tutorial::TutorialUI* Tutorial() const;
    // The turning storm of the main page, or null without screens.
    [[nodiscard]] menu::SpinFree* Spinner() const { return _spinner.get(); }

    // The main page's buttons, when the run has screens. Continue is shown
    // only when a game left before its end can be brought back.
    platform::ui::Button* ContinueButton = nullptr;
    platform::ui::Button* PlayButton = nullptr;
    platform::ui::Button* HowToPlayButton = nullptr;
    platform::ui::Button* UpgradesButton = nullptr;
    platform::ui::Button* HighScoresButton = nullptr;
    platform::ui::Button* SettingsButton = nullptr;
    platform::ui::Button* QuitButton = nullptr;
    // The quit dialog's buttons.
    platform::ui::Button* QuitDialogQuitButton = nullptr;
    platform::ui::Button* QuitDialogCancelButton = nullptr;

  private:
    struct Factories;
    // Binds the factory's panel classes to their prefabs.
    void BindPanels();
    // Wires the main page's buttons and its badge.
    void WireMainPage();
    void UpdateUpgradesBadge();
    // Brings back the game left before its end, behind the loading bar.
    void Continue();
    // Closes the notice on top of the dialogs; false when none is on top.
    bool CloseNotice();

    AppServices& _app;
    std::optional<platform::ui::PrefabInstance> _layout;
    std::optional<platform::ui::PrefabInstance> _quitDialog;
    std::unique_ptr<ui::UIPrefabFactory> _uiPrefabFactory;
    std::unique_ptr<Factories> _factories;
    std::unique_ptr<ui::BaseUI> _mainUI;
    // The menu's music and the skill tree's effects, and the player's volumes.
    std::unique_ptr<services::SoundManager> _sound;
    std::unique_ptr<ui::settings::SettingsUI> _settings;
    std::unique_ptr<menu::MainMenuController> _controller;
    std::unique_ptr<menu::tutorial::TutorialButton> _tutorialButton;
    std::unique_ptr<services::LeaderboardButton> _leaderboardButton;
    std::unique_ptr<menu::SpinFree> _spinner;
    platform::ui::Label* _upgradesBadge = nullptr;
    // The game Continue brings back, found when the menu opened.
    std::unique_ptr<replay::ResumableGame> _resumable;
    // The review store's card, while it is up.
    std::unique_ptr<ui::social::ReviewCard> _reviewCard;
    platform::SubscriptionSet _subscriptions;
    // The start-up services (sign-in, then the event systems' tidy-up).
    services::InitGameServices _initGameServices;
};

}  // namespace galewright::scenes
