#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/GameScenario.h"
#include "menu/MenuPage.h"
#include "menu/quests/QuestUI.h"
#include "platform/Subscription.h"
#include "ui/panels/BaseUI.h"

namespace galewright::platform {
class IDevice;
class ISceneLoader;
class MessageChannel;
class SignalBus;
}  // namespace galewright::platform
namespace galewright::platform::ui {
class Label;
class Slider;
class UiRoot;
class Widget;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class Quest;
}
namespace galewright::ui {
class UIPrefabFactory;
}

namespace galewright::menu {

// The menu scene's conductor: a row of full-screen pages (main, scenario, and
// one quest page per quest scenario) that slide sideways, the quit dialog,
// the loading bar and the start of a game. The buttons only fire signals;
// this class turns them into page changes and scene loads.
class MainMenuController {
  public:
    // Page width in layout units, and how fast a page slides (units a second):
    // one page width in 0.256 s.
    static constexpr float kWidth = 1280.0f;
    static constexpr float kSlideSpeed = 5000.0f;
    // Where the scene's panels live.
    static constexpr const char* kSkillTreePrefab = "Prefabs/UI/SkillTreeUI";
    static constexpr const char* kScenarioPrefab = "Prefabs/UI/ScenarioUI";
    static constexpr const char* kTutorialPrefab = "Prefabs/UI/TutorialUI";

    // Makes the quest browser of a quest scenario.
    using QuestUIFactory = std::function<std::unique_ptr<quests::QuestUI>(core::GameScenario)>;

    // The objects of the menu scene's layout the controller works with.
    struct SceneObjects {
        // Scene-loading progress, hidden until a game starts.
        platform::ui::Slider& loadingBar;
        // The line over the bar that names the game being loaded (may be null).
        platform::ui::Label* loadingText;
        // The dialog that asks whether to quit.
        platform::ui::Widget& quitDialog;
        // The main page.
        ui::BaseUI& menuUI;
        // The widget tree's root, whose width the pages slide by when the
        // window is wider than the layout (may be null: the layout's width).
        const platform::ui::UiRoot* root = nullptr;
    };

    // Where the player's choice of scenario and quest is kept for the game
    // scene; the menu scene points it at PlayerGameData.
    struct Choice {
        core::GameScenario& scenario;
        std::shared_ptr<progression::Quest>& quest;
    };

    MainMenuController(SceneObjects objects, Choice choice, platform::IDevice& device,
                       platform::ISceneLoader& sceneLoader, platform::MessageChannel& appMessages);
    MainMenuController(const MainMenuController&) = delete;
    MainMenuController& operator=(const MainMenuController&) = delete;

    // Builds the browsers and panels, places the pages, listens for the
    // menu's signals and opens on the page the player comes back to.
    void Init(platform::SignalBus& signalBus, ui::UIPrefabFactory& uiPrefabFactory,
              const QuestUIFactory& questUiFactory);
    // When the scene starts: the screen stays on and the bar is hidden.
    void Start();
    // One rendered frame: the loading bar, the back key (pressed this frame)
    // and the slide of the pages.
    void Update(float frameTime, bool backPressed);

    // Hides the pages, shows the bar and starts loading the game scene.
    void StartGame();
    // Ends the application.
    void QuitGame();
    // Hides the quit dialog.
    void CancelQuit();
    // Shows the quit dialog, over everything else.
    void ShowQuitDialog();
    // The main page's Play: on to the scenario page.
    void QuestMode() { NextPage(); }
    // Slides the next page of the chosen scenario in.
    void NextPage();
    // Slides the previous page back in.
    void PreviousPage();
    // Opens on the quest page, at the page holding the quest just played.
    void FinishedQuest();
    // The step at CurrentPage of the chosen scenario's page list; null past its end.
    [[nodiscard]] const MenuPage* GetCurrentPage() const;
    // Slides inRect to the screen and outRect off it (right when reverse).
    void AnimateUI(platform::ui::Widget* inRect, platform::ui::Widget* outRect, bool reverse);
    // A panel that the back key closes before it asks to quit.
    void CloseOnBack(ui::BaseUI& panel) { _closeOnBack.push_back(&panel); }

    // The panels and browsers, for the scene and for tests.
    [[nodiscard]] ui::BaseUI* SkillTreeUI() const { return _skillTreeUI.get(); }
    [[nodiscard]] ui::BaseUI* ScenarioUI() const { return _scenarioUI.get(); }
    [[nodiscard]] ui::BaseUI* TutorialUI() const { return _tutorialUI.get(); }
    [[nodiscard]] quests::QuestUI* RealisticQuestUI() const { return _realisticQuestUI.get(); }
    [[nodiscard]] quests::QuestUI* GlobalWarmingQuestUI() const {
        return _globalWarmingQuestUI.get();
    }
    // Whether the quit dialog is up.
    [[nodiscard]] bool QuitDialogShown() const;
    // Whether a slide is running.
    [[nodiscard]] bool Animating() const { return animateUI; }
    // Whether StartGame has run.
    [[nodiscard]] bool GameStarting() const { return _loading; }

    platform::ui::Slider& loadingBar;
    platform::ui::Widget& quitDialog;
    ui::BaseUI& menuUI;
    platform::ui::Widget* menuRect = nullptr;
    platform::ui::Widget* scenarioRect = nullptr;
    platform::ui::Widget* realisticQuestRect = nullptr;
    platform::ui::Widget* globalWarmingQuestRect = nullptr;
    std::array<MenuPage, 2> QuestPages;
    std::array<MenuPage, 2> GlobalWarmingQuestPages;
    // The page shown: 0 main, 1 scenario, 2 a quest page.
    std::int32_t CurrentPage = 0;
    // How far the pages off screen lie: the layout's width, or the window's
    // when it is wider, so that no page peeks in at the edge.
    [[nodiscard]] float PageWidth() const { return _width; }

  private:
    void Slide(float frameTime);
    // Follows the window's width, moving the pages at rest to match.
    void FollowWidth();

    platform::ui::Label* _loadingText;
    const platform::ui::UiRoot* _root;
    float _width = kWidth;
    Choice _choice;
    platform::IDevice& _device;
    platform::ISceneLoader& _sceneLoader;
    platform::MessageChannel& _appMessages;
    bool _loading = false;
    bool animateUI = false;
    bool animateUIReverse = false;
    platform::ui::Widget* animatedRectOut = nullptr;
    platform::ui::Widget* animatedRect = nullptr;
    std::unique_ptr<quests::QuestUI> _realisticQuestUI;
    std::unique_ptr<quests::QuestUI> _globalWarmingQuestUI;
    std::unique_ptr<ui::BaseUI> _skillTreeUI;
    std::unique_ptr<ui::BaseUI> _scenarioUI;
    std::unique_ptr<ui::BaseUI> _tutorialUI;
    std::vector<ui::BaseUI*> _closeOnBack;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::menu
