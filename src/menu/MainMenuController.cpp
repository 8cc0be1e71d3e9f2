/*
 * Runs the menu as a row of sliding pages: signals store the player's choice and then change page
 * or start the game, while Update advances the slide frame by frame. Init must come before any
 * paging or game start, since it creates the pages and fills both page lists. A page change only
 * records two widgets and a direction through AnimateUI; Slide moves them until the incoming page
 * is centred. The chosen scenario, reached through the references in Choice, selects the page list
 * in use.
 */
#include "menu/MainMenuController.h"

#include <algorithm>
#include <cmath>

#include "core/SceneLoadMessage.h"
#include "core/signals/MenuSignals.h"
#include "platform/IDevice.h"
#include "platform/ISceneLoader.h"
#include "platform/MessageChannel.h"
#include "platform/SignalBus.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRoot.h"
#include "progression/Quest.h"
#include "ui/panels/UIPrefabFactory.h"

namespace galewright::menu {

using core::GameScenario;
using platform::ui::Vec2;
using platform::ui::Widget;

namespace {

void Place(Widget* rect, Vec2 position) {
    if (rect) rect->Transform().anchoredPosition = position;
}

// A straight step towards a target that stops exactly on it.
Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep) {
    const Vec2 d = to - from;
    const float length = std::hypot(d.x, d.y);
    // Returning the target itself avoids overshoot and lets callers compare with zero. From x 1280
    // towards 0 with a step of 80, the result is 1200; from 50 it is 0.
    if (length <= maxStep || length == 0.0f) return to;
    return from + d * (maxStep / length);
}

}  // namespace

// Only stores references and pointers, so the objects behind them must outlive the controller.
MainMenuController::MainMenuController(SceneObjects objects, Choice choice,
                                       platform::IDevice& device,
                                       platform::ISceneLoader& sceneLoader,
                                       platform::MessageChannel& appMessages)
    : loadingBar(objects.loadingBar),
      quitDialog(objects.quitDialog),
      menuUI(objects.menuUI),
      _loadingText(objects.loadingText),
      _root(objects.root),
      _choice(choice),
      _device(device),
      _sceneLoader(sceneLoader),
      _appMessages(appMessages) {}

void MainMenuController::Init(platform::SignalBus& signalBus, ui::UIPrefabFactory& uiPrefabFactory,
                              const QuestUIFactory& questUiFactory) {
    _realisticQuestUI = questUiFactory(GameScenario::Realistic);
    _globalWarmingQuestUI = questUiFactory(GameScenario::GlobalWarming);

    menuRect = &menuUI.Parent;
    // The width has to be settled before the pages are placed, since it is their distance from the
    // screen.
    if (_root) _width = std::max(kWidth, _root->CanvasSize().x);
    realisticQuestRect = &_realisticQuestUI->Parent;
    globalWarmingQuestRect = &_globalWarmingQuestUI->Parent;

    _skillTreeUI = uiPrefabFactory.Create(kSkillTreePrefab);
    _skillTreeUI->Hide();
    _scenarioUI = uiPrefabFactory.Create(kScenarioPrefab);
    scenarioRect = &_scenarioUI->Parent;
    for (Widget* page : {scenarioRect, realisticQuestRect, globalWarmingQuestRect}) {
        Place(page, {_width, 0.0f});
    }
    _tutorialUI = uiPrefabFactory.Create(kTutorialPrefab);
    _tutorialUI->Hide();

    // Entry i is the step between page i and page i + 1, so both lists share the first step and
    // differ in the second.
    QuestPages = {MenuPage{scenarioRect, menuRect}, MenuPage{realisticQuestRect, scenarioRect}};
    GlobalWarmingQuestPages = {MenuPage{scenarioRect, menuRect},
                               MenuPage{globalWarmingQuestRect, scenarioRect}};

    _subscriptions.Add(signalBus.Subscribe<signals::ChooseScenarioSignal>(
        std::function<void(const signals::ChooseScenarioSignal&)>(
            [this](const signals::ChooseScenarioSignal& s) {
                // The scenario is stored before NextPage runs, because GetCurrentPage picks the
                // page list by it.
                _choice.scenario = s.Scenario;
                NextPage();
            })));
    _subscriptions.Add(signalBus.Subscribe<signals::PlayScenarioSignal>(
        std::function<void(const signals::PlayScenarioSignal&)>(
            [this](const signals::PlayScenarioSignal& s) {
                _choice.scenario = s.Scenario;
                // An earlier quest must be cleared here, or StartGame would show its name instead
                // of "Free Play".
                _choice.quest.reset();
                StartGame();
            })));
    _subscriptions.Add(signalBus.Subscribe<signals::PlayScenarioQuestSignal>(
        std::function<void(const signals::PlayScenarioQuestSignal&)>(
            [this](const signals::PlayScenarioQuestSignal& s) {
                _choice.scenario = s.Scenario;
                _choice.quest = s.Quest;
                StartGame();
            })));
    _subscriptions.Add(signalBus.Subscribe<signals::PageBackSignal>([this] { PreviousPage(); }));

    // The page the player comes back to: the scenarios after free play, the
    // quest's own page after a quest, the main page at launch.
    if (core::IsFreePlay(_choice.scenario)) {
        // The pages are put where a forward slide would have left them, so going back works as
        // usual.
        Place(menuRect, {-_width, 0.0f});
        Place(scenarioRect, {0.0f, 0.0f});
        CurrentPage = 1;
    } else if (_choice.quest) {
        FinishedQuest();
    }
}

void MainMenuController::Start() {
    _device.DisableScreenSleep();
    loadingBar.SetActive(false);
    if (_loadingText) _loadingText->SetActive(false);
    quitDialog.SetActive(false);
}

// Sets up the state that two forward steps would have produced: main and scenario pages to the
// left, the quest page centred. Without a quest the browser opens at its page 0.
void MainMenuController::FinishedQuest() {
    Place(menuRect, {-_width, 0.0f});
    Place(scenarioRect, {-_width, 0.0f});
    quests::QuestUI* browser = _choice.scenario == GameScenario::GlobalWarming
                                   ? _globalWarmingQuestUI.get()
                                   : _realisticQuestUI.get();
    Place(&browser->Parent, {0.0f, 0.0f});
    CurrentPage = 2;
    browser->ShowPage(_choice.quest ? _choice.quest->pageNumber : 0);
}

const MenuPage* MainMenuController::GetCurrentPage() const {
    const auto& pages =
        _choice.scenario == GameScenario::GlobalWarming ? GlobalWarmingQuestPages : QuestPages;
    // The quest page, at index 2, has no further step, so this returns null there and NextPage
    // does nothing.
    if (CurrentPage < 0 || CurrentPage >= static_cast<std::int32_t>(pages.size())) return nullptr;
    return &pages[static_cast<std::size_t>(CurrentPage)];
}

void MainMenuController::NextPage() {
    const MenuPage* page = GetCurrentPage();
    if (!page) return;
    AnimateUI(page->To, page->From, false);
    // The step is read before the index moves on: from page 0 it uses entry 0 and ends at 1. The
    // upper limit is 2, one more than the last entry, because two steps join three pages.
    CurrentPage = std::clamp(CurrentPage + 1, 0, static_cast<std::int32_t>(QuestPages.size()));
}

void MainMenuController::PreviousPage() {
    // The index drops first, because the step to undo sits one below the current page: from page
    // 2, entry 1 brings the scenario page back and sends the quest page out. On the main page the
    // clamp holds the index at 0.
    CurrentPage = std::clamp(CurrentPage - 1, 0, static_cast<std::int32_t>(QuestPages.size()));
    const MenuPage* page = GetCurrentPage();
    if (!page) return;
    AnimateUI(page->From, page->To, true);
}

void MainMenuController::AnimateUI(Widget* inRect, Widget* outRect, bool reverse) {
    animatedRect = inRect;
    animatedRectOut = outRect;
    animateUIReverse = reverse;
    animateUI = true;
}

void MainMenuController::Slide(float frameTime) {
    if (!animateUI || !animatedRect || !animatedRectOut) return;
    // The step follows the frame time, so the speed does not depend on the frame rate: a frame of
    // 0.016 s moves 80 units, and 1280 units take 16 such frames.
    const float step = kSlideSpeed * frameTime;
    auto& in = animatedRect->Transform().anchoredPosition;
    in = MoveTowards(in, {0.0f, 0.0f}, step);
    auto& out = animatedRectOut->Transform().anchoredPosition;
    out = MoveTowards(out, {animateUIReverse ? _width : -_width, 0.0f}, step);
    // The incoming page alone decides when the slide ends. Starting from rest, both pages have the
    // same distance to cover and arrive together.
    if (std::hypot(in.x, in.y) < 0.01f) {
        animateUI = false;
        animateUIReverse = false;
        animatedRect = nullptr;
        animatedRectOut = nullptr;
    }
}

void MainMenuController::Update(float frameTime, bool backPressed) {
    if (const auto progress = _sceneLoader.LoadProgress(); progress && _loading) {
        loadingBar.SetValueWithoutNotify(*progress);
    }
    if (backPressed) {
        // Back closes what is open on top first; on a bare page it asks to
        // quit, and on the question it takes the question back.
        if (QuitDialogShown()) {
            CancelQuit();
        } else {
            ui::BaseUI* open = nullptr;
            for (ui::BaseUI* panel : _closeOnBack) {
                // There is no early exit, so when several panels are shown the one registered last
                // is closed, one panel for each press.
                if (panel->IsShown()) open = panel;
            }
            if (open) {
                open->Hide();
            } else {
                ShowQuitDialog();
            }
        }
    }
    FollowWidth();
    Slide(frameTime);
}

void MainMenuController::FollowWidth() {
    if (!_root) return;
    const float width = std::max(kWidth, _root->CanvasSize().x);
    // A resize during a slide waits until the slide is over, so its end points do not shift
    // midway; the difference from _width is still found on a later frame.
    if (width == _width || animateUI) return;
    _width = width;
    for (Widget* page : {menuRect, scenarioRect, realisticQuestRect, globalWarmingQuestRect}) {
        if (!page) continue;
        auto& x = page->Transform().anchoredPosition.x;
        // The sign keeps each page on its side, and the page at exactly 0 stays on screen. When
        // the width grows from 1280 to 1600, a page at -1280 goes to -1600.
        if (x != 0.0f) x = x > 0.0f ? _width : -_width;
    }
}

void MainMenuController::StartGame() {
    // Nothing in this class clears _loading, so a controller starts at most one game and repeated
    // signals are ignored.
    if (_loading) return;
    menuUI.Hide();
    _realisticQuestUI->Hide();
    _globalWarmingQuestUI->Hide();
    _scenarioUI->Hide();
    loadingBar.SetValueWithoutNotify(0.0f);
    loadingBar.SetActive(true);
    if (_loadingText) {
        const auto& quest = _choice.quest;
        _loadingText->SetText(quest ? quest->questName : "Free Play");
        _loadingText->SetActive(true);
    }
    // Set before the message is published, so a handler that calls StartGame again returns at the
    // guard above.
    _loading = true;
    _appMessages.Publish(core::SceneLoadMessage{});
    _sceneLoader.LoadSceneAsync(core::kGameSceneName);
}

void MainMenuController::QuitGame() {
    _device.Quit();
}

void MainMenuController::CancelQuit() {
    quitDialog.SetActive(false);
}

void MainMenuController::ShowQuitDialog() {
    quitDialog.SetActive(true);
    // The dialog is moved to the parent it already has, to bring it over its siblings.
    if (Widget* parent = quitDialog.Parent()) quitDialog.MoveTo(*parent);
}

bool MainMenuController::QuitDialogShown() const {
    // A destroyed dialog counts as not shown, so the back key moves on to the open panels.
    return quitDialog.ActiveSelf() && !quitDialog.Destroyed();
}

}  // namespace galewright::menu
