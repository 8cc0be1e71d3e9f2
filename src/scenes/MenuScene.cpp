/*
 * Builds the main menu out of prefabs and drives it each frame. The constructor makes the pages,
 * the quit dialog and the panels, then a controller that the buttons, the back key and the close
 * button act through. Without screens it returns early and leaves _controller null, which is the
 * test that Frame, HandleQuitRequest, Tutorial and the destructor use for a menu that was never
 * built. A game starts from here either through the quest pages or through Continue, which hands a
 * recorded game to the application first.
 */
#include "scenes/MenuScene.h"

#include <fmt/format.h>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/SettingsSignals.h"
#include "core/signals/SkillSignals.h"
#include "menu/MainMenuController.h"
#include "menu/MainUI.h"
#include "menu/SpinFree.h"
#include "menu/quests/QuestButton.h"
#include "menu/quests/QuestPage.h"
#include "menu/quests/QuestUI.h"
#include "menu/scenario/ScenarioUI.h"
#include "menu/tutorial/TutorialButton.h"
#include "menu/tutorial/TutorialUI.h"
#include "platform/input/KeyState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRoot.h"
#include "scenes/AppServices.h"
#include "scenes/GameStartOptions.h"
#include "services/LeaderboardButton.h"
#include "services/SocialManager.h"
#include "services/SoundManager.h"
#include "ui/settings/SettingsUI.h"
#include "ui/skilltree/SkillTreeUI.h"
#include "ui/social/LeaderboardUI.h"
#include "ui/social/ReviewCard.h"

namespace galewright::scenes {

using platform::ui::Button;
using platform::ui::Label;
using platform::ui::Widget;

namespace {

// How the main page's storm turns: slowly, the way a storm of the northern
// hemisphere does, spinning up as the menu opens.
constexpr float kStormSpinSpeed = 9.0f;

}  // namespace

// The quest browser's makers, from the browser down to one goal line. They
// live as long as the scene, since the browsers are built through them.
struct MenuScene::Factories {
    menu::quests::QuestButton::GoalItemFactory goalItem;
    menu::quests::QuestPage::QuestButtonFactory questButton;
    menu::quests::QuestUI::QuestPageFactory questPage;
    // The only one of the four given to the controller; the other three are reached through it,
    // one level at a time.
    menu::MainMenuController::QuestUIFactory questUi;
};

MenuScene::MenuScene(AppServices& app, platform::ISceneLoader& sceneLoader) : _app(app) {
    ScreenHost* host = app.Screens();
    // Everything below needs the screens. Leaving here keeps all the scene's pointers empty, so
    // later code has to check _controller before using them.
    if (!host) return;
    auto& prefabs = host->prefabs;
    auto& bus = app.Signals();

    // Construction order is draw order: the backdrop and the loading bar,
    // then the pages and panels on the layer of pages, the quit dialog on top.
    _layout.emplace(prefabs.Instantiate(kLayoutPrefab, host->root.Screen()));
    Widget& pages = _layout->Bind<Widget>("Pages");
    // Panels made by this factory land on the layer of pages, below the dialogs. BindPanels has to
    // register the makers before Create asks for one by its prefab name.
    _uiPrefabFactory = std::make_unique<ui::UIPrefabFactory>(prefabs, pages);
    BindPanels();
    _mainUI = _uiPrefabFactory->Create(menu::MainUI::kPrefab);
    _quitDialog.emplace(prefabs.Instantiate(kQuitDialogPrefab, host->root.Dialogs()));

    // The makers name one another through _factories, not through each other's values, so the
    // order of the assignments is free as long as all four are set before questUi goes to the
    // controller. They may be called long after the constructor has returned, which is why they
    // are kept in a member.
    _factories = std::make_unique<Factories>();
    auto& f = *_factories;
    f.goalItem = [&prefabs](Widget& parent) -> Label& {
        const auto item = prefabs.Instantiate(menu::quests::QuestButton::kGoalPrefab, parent);
        // The instance is a local handle that ends with this call; the label returned by reference
        // lives in the widget tree under parent.
        return item.Bind<Label>("Text");
    };
    f.questButton = [this, &prefabs, &bus](Widget& parent, core::GameScenario scenario,
                                           std::shared_ptr<progression::Quest> quest) {
        auto button = std::make_unique<menu::quests::QuestButton>(
            prefabs.Instantiate(menu::quests::QuestButton::kPrefab, parent));
        // Reward names must be collected before Init, which takes the quest by move. An asset the
        // catalogue does not know is left out: two rewards with one unknown show a single name.
        std::vector<std::string> gives;
        for (const std::string& asset : quest->rewardSkills) {
            if (const auto* skill = _app.SkillsManager().Catalogue().Find(asset)) {
                gives.push_back(skill->skillName);
            }
        }
        button->Init(scenario, std::move(quest), bus, _app.PlayerDataManager(),
                     _factories->goalItem);
        button->ShowRewardSkills(gives);
        return button;
    };
    f.questPage = [this, &prefabs](Widget& parent, core::GameScenario scenario,
                                   std::int32_t pageNumber, std::string title) {
        auto page = std::make_unique<menu::quests::QuestPage>(
            prefabs.Instantiate(menu::quests::QuestPage::kPrefab, parent), _app.Quests(),
            _app.Log());
        page->Init(scenario, pageNumber, std::move(title), _factories->questButton);
        return page;
    };
    f.questUi = [this, &prefabs, &bus, &pages](core::GameScenario scenario) {
        auto browser = std::make_unique<menu::quests::QuestUI>(
            prefabs.Instantiate(menu::quests::QuestUI::kPrefab, pages));
        browser->Init(bus, scenario, _factories->questPage, _app.SkillsManager());
        return browser;
    };

    // Takes references to widgets of the layout, the main page and the quit dialog, so all three
    // must exist by now and must outlive the controller; the destructor keeps to that order.
    _controller = std::make_unique<menu::MainMenuController>(
        menu::MainMenuController::SceneObjects{_layout->Bind<platform::ui::Slider>("LoadingBar"),
                                               &_layout->Bind<Label>("LoadingText"),
                                               _quitDialog->Root(), *_mainUI, &host->root},
        menu::MainMenuController::Choice{core::PlayerGameData::GameScenario,
                                         core::PlayerGameData::CurrentQuest},
        app.Device(), sceneLoader, app.Messages());
    _controller->Init(bus, *_uiPrefabFactory, f.questUi);
    _controller->Start();

    // Settings last among the panels: the back key closes the top one first.
    _sound = std::make_unique<services::SoundManager>(app.Audio(), app.Preferences(), app.Clock(),
                                                      nullptr, services::SoundManager::MenuClips());
    _sound->Init(bus);
    _settings = std::make_unique<ui::settings::SettingsUI>(
        prefabs.Instantiate(ui::settings::SettingsUI::kPrefab, pages), bus, *_sound);
    // There is no game to save and leave in the menu.
    _settings->SaveExitButton.SetActive(false);
    _settings->Hide();
    for (ui::BaseUI* panel : {_controller->SkillTreeUI(), _controller->TutorialUI()}) {
        _controller->CloseOnBack(*panel);
    }
    _controller->CloseOnBack(*_settings);
    // The profile, the score server setting and the leaderboard screen may each be null; the menu
    // then simply goes without that part.
    if (platform::IPlayerProfile* profile = app.PlayerProfile()) _settings->BindProfile(*profile);
    if (auto* scoreServer = app.ScoreServerSetting()) _settings->BindScoreServer(*scoreServer);
    _settings->BindDisplay(app.Display());
    if (auto* leaderboard = app.LeaderboardScreen()) _controller->CloseOnBack(*leaderboard);

    // The dialog's buttons only pass the answer on; whether it is shown is the controller's state,
    // which HandleQuitRequest reads back.
    QuitDialogQuitButton = &_quitDialog->Bind<Button>("QuitButton");
    QuitDialogCancelButton = &_quitDialog->Bind<Button>("CancelButton");
    _subscriptions.Add(QuitDialogQuitButton->Clicked().Add([this] { _controller->QuitGame(); }));
    _subscriptions.Add(
        QuitDialogCancelButton->Clicked().Add([this] { _controller->CancelQuit(); }));
    WireMainPage();

    // A review card waits for the menu; it never comes up during a game.
    app.ReviewStore().SetPresenter([this, host](services::LocalReviewStore::Answer answer) {
        _reviewCard = std::make_unique<ui::social::ReviewCard>(
            host->prefabs.Instantiate(ui::social::ReviewCard::kPrefab, host->root.Dialogs()),
            std::move(answer));
    });
    if (app.HasGamesService()) {
        _initGameServices.Init(app.FeatureLogger(), app.SocialManager());
        _initGameServices.Start(host->root.Root());
    }
}

// Registers how each panel is made from its prefab without making any yet. A maker returns its
// panel already initialised, so whoever calls Create needs to know nothing of the services it
// uses. The screens are dereferenced unchecked, so this may run only after the constructor's own
// check.
void MenuScene::BindPanels() {
    auto& app = _app;
    ScreenHost& host = *app.Screens();
    _uiPrefabFactory->Bind(menu::MainUI::kPrefab, [](platform::ui::PrefabInstance panel) {
        return std::make_unique<menu::MainUI>(std::move(panel));
    });
    _uiPrefabFactory->Bind(
        menu::scenario::ScenarioUI::kPrefab, [&app](platform::ui::PrefabInstance panel) {
            auto page = std::make_unique<menu::scenario::ScenarioUI>(std::move(panel));
            page->Init(app.Signals(), app.PlayerDataManager());
            return page;
        });
    _uiPrefabFactory->Bind(ui::skilltree::SkillTreeUI::kPrefab,
                           [&app, &host](platform::ui::PrefabInstance panel) {
                               // Built hidden, so that its default skill is chosen when first
                               // shown.
                               panel.Root().SetActive(false);
                               auto screen = std::make_unique<ui::skilltree::SkillTreeUI>(
                                   std::move(panel), host.prefabs, app.SkillsManager().Catalogue());
                               screen->Init(app.PlayerDataManager(), app.Signals());
                               return screen;
                           });
    _uiPrefabFactory->Bind(
        menu::tutorial::TutorialUI::kPrefab, [&app](platform::ui::PrefabInstance panel) {
            auto screen = std::make_unique<menu::tutorial::TutorialUI>(std::move(panel));
            screen->Init(app.Signals());
            return screen;
        });
}

// Needs the main page for the widgets and the controller for what the clicks do, so the
// constructor calls it after both are made.
void MenuScene::WireMainPage() {
    auto& bus = _app.Signals();
    const platform::ui::PrefabInstance& page = _mainUI->Panel();
    ContinueButton = &page.Bind<Button>("ContinueButton");
    PlayButton = &page.Bind<Button>("PlayButton");
    HowToPlayButton = &page.Bind<Button>("HowToPlayButton");
    UpgradesButton = &page.Bind<Button>("UpgradesButton");
    HighScoresButton = &page.Bind<Button>("HighScoresButton");
    SettingsButton = &page.Bind<Button>("SettingsButton");
    QuitButton = &page.Bind<Button>("QuitButton");
    _upgradesBadge = &page.Bind<Label>("UpgradesAvailableText");

    // A game watched from a recording is no game of the player's to continue.
    if (_app.Replay() == nullptr) {
        // The recorded game is moved out of the search result into the scene, which owns it until
        // Continue passes it on.
        if (auto found = _app.FindResumableGame(); found.game) {
            _resumable = std::make_unique<replay::ResumableGame>(std::move(*found.game));
        }
    }
    // With no recorded game the button is hidden, so _resumable and the button's visibility agree;
    // Continue hides it again when it has to drop the game.
    ContinueButton->SetActive(_resumable != nullptr);
    _subscriptions.Add(ContinueButton->Clicked().Add([this] { Continue(); }));
    _subscriptions.Add(PlayButton->Clicked().Add([this] { _controller->QuestMode(); }));
    _tutorialButton = std::make_unique<menu::tutorial::TutorialButton>(*HowToPlayButton);
    _tutorialButton->Init(bus);
    // The button opens nothing itself: it fires the toggle signal, and the badge subscription
    // below hears the same signal and counts again.
    _subscriptions.Add(
        UpgradesButton->Clicked().Add([&bus] { bus.Fire(signals::SkillTreeUIToggleSignal{}); }));
    _leaderboardButton = std::make_unique<services::LeaderboardButton>(
        *HighScoresButton, page.Bind<Label>("HighScoresText"));
    _leaderboardButton->Init(bus, _app.SocialManager());
    _subscriptions.Add(
        SettingsButton->Clicked().Add([&bus] { bus.Fire(signals::ToggleSettingsSignal{}); }));
    _subscriptions.Add(QuitButton->Clicked().Add([this] { _controller->ShowQuitDialog(); }));

    _subscriptions.Add(
        bus.Subscribe<signals::SkillTreeUIToggleSignal>([this] { UpdateUpgradesBadge(); }));
    _subscriptions.Add(
        bus.Subscribe<signals::PurchaseSkillSignal>([this] { UpdateUpgradesBadge(); }));
    // Neither signal has been fired for this badge yet, so the first count is made by hand.
    UpdateUpgradesBadge();

    _spinner = std::make_unique<menu::SpinFree>(page.Bind<Widget>("Storm"));
    _spinner->spin = true;
    // Counterclockwise, as seen from above, is how storms of the northern hemisphere turn.
    _spinner->clockwise = false;
    _spinner->speed = kStormSpinSpeed;
    _spinner->direction = 0.0f;
}

void MenuScene::Continue() {
    // A second click finds either a game already starting or _resumable moved away, and does
    // nothing.
    if (!_resumable || _controller->GameStarting()) return;
    const auto& header = _resumable->replay.header;
    const auto scenario = core::ParseGameScenario(header.scenario);
    std::shared_ptr<progression::Quest> quest;
    // A recording without a quest id leaves quest null, and no lookup is made.
    if (scenario && header.quest) {
        auto found = GameStartOptions::FindQuest(_app.Quests(), *scenario, *header.quest);
        if (!found) {
            // The recording passed the data version, so this is damage.
            _app.Log().Warning("cannot continue " + _resumable->file.string() + ": " +
                               found.Error());
            // Dropping the recording and hiding the button keeps the player from running into the
            // same failure again; the menu stays as it was.
            _resumable.reset();
            ContinueButton->SetActive(false);
            return;
        }
        quest = std::move(found).Value();
    }
    core::PlayerGameData::GameScenario = *scenario;
    core::PlayerGameData::CurrentQuest = std::move(quest);
    // header refers into _resumable, so the recording may be given away only after the scenario
    // and quest have been read from it. It must be with the application before StartGame sets the
    // change of scene going.
    _app.SetResume(std::move(_resumable));
    _controller->StartGame();
}

void MenuScene::UpdateUpgradesBadge() {
    const std::int32_t n = _app.SkillsManager().NumberOfUpgradesCanBePurchased();
    // With 3 upgrades to buy the badge reads "3"; with 0 the text is cleared and the label's
    // parent, the badge around it, is hidden too.
    _upgradesBadge->SetText(n > 0 ? fmt::format("{}", n) : std::string());
    if (Widget* badge = _upgradesBadge->Parent()) badge->SetActive(n > 0);
}

MenuScene::~MenuScene() {
    // A set controller means the constructor ran past its check for screens, so the presenter was
    // installed by this scene. It captures this and has to be removed before the scene is gone.
    if (_controller) {
        // A card left unanswered counts as Not now: it is not shown again.
        _app.ReviewStore().SetPresenter(nullptr);
        if (_reviewCard) _reviewCard->Answer(std::nullopt);
        _reviewCard.reset();
    }
    // The panels let go of their widgets first, then the layout and the
    // dialog go with everything under them.
    _controller.reset();
    // These go after the controller, which was given references to both.
    _settings.reset();
    _mainUI.reset();
    // The layout and the dialog hang under the application's screen root, which outlives the
    // scene, so they have to be destroyed explicitly.
    if (_quitDialog) _quitDialog->Root().Destroy();
    if (_layout) _layout->Root().Destroy();
}

std::string_view MenuScene::Name() const {
    return core::kMenuSceneName;
}

menu::tutorial::TutorialUI* MenuScene::Tutorial() const {
    // The controller hands out its tutorial as a base panel; the cast gives null if there is none
    // or it is of another type.
    return _controller ? dynamic_cast<menu::tutorial::TutorialUI*>(_controller->TutorialUI())
                       : nullptr;
}

void MenuScene::Frame() {
    if (!_controller) return;
    const float dt = _app.Clock().DeltaTime();
    const auto* keys = _app.Screens()->keys;
    // The back key closes a notice over the menu first, as over a game.
    const bool back = keys && keys->BackPressedThisFrame() && !CloseNotice();
    // back is true only when the key went down this frame and CloseNotice found no notice to
    // close, so one press never closes two things.
    _controller->Update(dt, back);
    _spinner->Update(dt);
    if (auto* tutorial = Tutorial()) tutorial->Frame(dt);
    _sound->Frame();
}

bool MenuScene::CloseNotice() {
    auto* notices = _app.Dialogs();
    if (notices == nullptr) return false;
    const auto& shown = _app.Screens()->root.Dialogs().Children();
    // Children are in draw order, so walking from the end meets the topmost dialog first. Hidden
    // or destroyed ones are skipped, and the first one left decides the result.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (!(*it)->ActiveSelf() || (*it)->Destroyed()) continue;
        // Only the dialog on top: a question over a notice is answered first.
        auto* notice = notices->Find(**it);
        if (notice == nullptr) return false;
        // Clicking the notice's own close button runs whatever is attached to it, as a click by
        // the player would. Returning true uses up the key press.
        notice->XButton.Click();
        return true;
    }
    return false;
}

bool MenuScene::HandleQuitRequest() {
    // The first press of the close button opens the quit dialog and keeps the application running;
    // a second press while the dialog is up returns false and lets it end.
    if (!_controller || _controller->QuitDialogShown()) return false;
    _controller->ShowQuitDialog();
    return true;
}

}  // namespace galewright::scenes
