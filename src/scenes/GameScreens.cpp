#include "scenes/GameScreens.h"

#include <initializer_list>
#include <optional>

#include "core/GameManager.h"
#include "core/signals/GameSignals.h"
#include "core/signals/QuestSignals.h"
#include "gamequest/CurrentQuest.h"
#include "hurricane/HurricaneManager.h"
#include "platform/SignalBus.h"
#include "platform/input/KeyState.h"
#include "platform/input/TapTracker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "progression/SkillsManager.h"
#include "replay/ReplayView.h"
#include "services/SocialManager.h"
#include "ui/cityinfo/CityInfoManager.h"
#include "ui/cityinfo/PlaceInspector.h"
#include "ui/cityinfo/WarnedIcons.h"
#include "ui/gamequest/QuestResultPanels.h"
#include "ui/gamequest/QuestScreens.h"
#include "ui/gamequest/StormEnd.h"
#include "ui/hud/GameSpeedButtonGraphic.h"
#include "ui/hud/GameUI.h"
#include "ui/hud/HurricaneHud.h"
#include "ui/hud/SpeedUI.h"
#include "ui/log/FadingLogger.h"
#include "ui/notification/NotificationDialogFactory.h"
#include "ui/scores/ScoreBubblePool.h"
#include "ui/scores/ScoreBubbleSpawner.h"
#include "ui/settings/SettingsUI.h"
#include "ui/skilltree/SkillTreeUI.h"
#include "ui/social/LeaderboardUI.h"
#include "ui/summary/SummaryUI.h"

namespace galewright::scenes {

using platform::ui::Button;
using platform::ui::Widget;
using ui::gamequest::StormEnd;

namespace {

// The quest panel's title strip and the margin below its rows (reference units).
constexpr float kQuestPanelHeader = 56.0f;
constexpr const char* kPauseBannerPrefab = "Prefabs/UI/PauseBanner";
constexpr const char* kReplayLabelPrefab = "Prefabs/UI/ReplayLabel";
constexpr const char* kLeaveDialogPrefab = "Prefabs/UI/LeaveGameDialog";
// The leave question's message once the game is over.
constexpr const char* kLeaveOverMessage = "Your points and skills are kept.";

// How the storm died, as its model shows where it stopped.
StormEnd::Cause CauseOfDeath(const hurricane::HurricaneManager& storm) {
    return StormEnd::CauseOf(storm.isOverLand, storm.WaterTemp() > 0.0f);
}

}  // namespace

struct GameScreens::Parts {
    platform::ui::PrefabInstance screens;
    Widget& areaIcons;
    Widget& cityIcons;
    Widget& effects;
    Widget& hud;
    Widget& questPanel;
    platform::ui::Label& questName;
    platform::ui::LayoutGroup& goals;
    ui::NumberFormat numbers = ui::NumberFormat::FromEnvironment();

    ui::cityinfo::WarnedCityIconPool cityIconPool;
    ui::cityinfo::WarnedAreaIconPool areaIconPool;
    ui::scores::ScoreBubblePool bubblePool;
    ui::scores::ScoreBubbleSpawner bubbles;

    std::unique_ptr<ui::gamequest::GoalRowFactory> goalRows;
    std::unique_ptr<ui::gamequest::AreaMarkerFactory> markers;
    platform::Subscription questNameSubscription;

    std::unique_ptr<ui::hud::HurricaneHud> stormHud;
    std::unique_ptr<ui::hud::GameUI> toolbar;
    std::unique_ptr<ui::hud::GameSpeedButtonGraphic> playPause;
    std::unique_ptr<ui::hud::GameSpeedButtonGraphic> fastForward;
    std::unique_ptr<ui::hud::SpeedUI> speed;
    std::unique_ptr<ui::log::FadingLogger> eventLog;
    std::unique_ptr<ui::cityinfo::CityInfoManager> cityInfo;
    // The card of the city or area the player tapped on the map.
    std::unique_ptr<ui::cityinfo::PlaceInspector> inspector;
    // Shown while the player has paused the game with no panel open.
    Widget* pauseBanner = nullptr;
    // "Replay 4x" while a recording is watched; null in play.
    platform::ui::Label* replayLabel = nullptr;

    std::unique_ptr<ui::settings::SettingsUI> settings;
    std::unique_ptr<ui::summary::SummaryUI> summary;
    std::unique_ptr<ui::skilltree::SkillTreeUI> skillTree;
    std::unique_ptr<ui::BaseUI> leaveDialog;
    platform::SubscriptionSet panelEvents;
    std::vector<std::unique_ptr<ui::BaseUI>> results;

    Parts(ScreenHost& host, const ui::UiContext& ui, const damage::MapManager& map,
          platform::ui::PrefabInstance instance)
        : screens(std::move(instance)),
          areaIcons(screens.Bind<Widget>("AreaIconContainer")),
          cityIcons(screens.Bind<Widget>("CityIconContainer")),
          effects(screens.Bind<Widget>("EffectsContainer")),
          hud(screens.Bind<Widget>("HudContainer")),
          questPanel(screens.Bind<Widget>("QuestPanel")),
          questName(screens.Bind<platform::ui::Label>("QuestName")),
          goals(screens.Bind<platform::ui::LayoutGroup>("GoalContainer")),
          cityIconPool(host.prefabs, cityIcons, ui),
          areaIconPool(host.prefabs, areaIcons, ui, map),
          bubblePool(host.prefabs, effects, ui, numbers),
          bubbles(bubblePool) {}
};

GameScreens::GameScreens(ScreenHost& host, const ui::UiContext& ui, platform::SignalBus& signalBus,
                         const damage::MapManager& mapManager)
    : _host(host), _ui(ui), _signalBus(signalBus), _mapManager(mapManager) {
    _parts = std::make_unique<Parts>(
        host, ui, mapManager,
        host.prefabs.Instantiate("Prefabs/UI/GameScreens", host.root.Screen()));
}

GameScreens::~GameScreens() {
    // The menu after a game has the arrow keys for its focus again.
    _host.root.Navigator().SetGameKeys(false);
    // The panels and pools let go of their widgets first, then the screens'
    // own container goes with everything under it.
    Widget& root = _parts->screens.Root();
    _parts.reset();
    root.Destroy();
}

workers::IWarnedCityIconPool& GameScreens::CityIcons() {
    return _parts->cityIconPool;
}
workers::IWarnedAreaIconPool& GameScreens::AreaIcons() {
    return _parts->areaIconPool;
}
damage::IScoreBubblePool& GameScreens::ScoreBubbles() {
    return _parts->bubbles;
}

void GameScreens::MakeQuestScreens(const damage::GameStatManager& stats,
                                   gamequest::CurrentQuest& currentQuest) {
    _parts->goalRows = std::make_unique<ui::gamequest::GoalRowFactory>(
        _host.prefabs, _parts->goals, _signalBus, stats, currentQuest, _parts->numbers);
    _parts->markers =
        std::make_unique<ui::gamequest::AreaMarkerFactory>(_host.prefabs, _parts->effects, _ui);
    _parts->questNameSubscription = currentQuest.QuestName.Subscribe(
        [this](const std::string& text) { _parts->questName.SetText(text); });
}

gamequest::IGoalRowFactory& GameScreens::GoalRows() {
    return *_parts->goalRows;
}
gamequest::IAreaMarkerFactory& GameScreens::AreaMarkers() {
    return *_parts->markers;
}

void GameScreens::MakeHud(const Game& game) {
    _game = std::make_unique<const Game>(game);
    auto& prefabs = _host.prefabs;
    auto& p = *_parts;
    p.stormHud = std::make_unique<ui::hud::HurricaneHud>(
        prefabs.Instantiate(ui::hud::HurricaneHud::kPrefab, p.hud), _ui, game.hurricaneManager);
    std::optional<ui::hud::GameUI::Viewing> viewing;
    if (replay::ReplayView* view = game.replayView) {
        viewing = ui::hud::GameUI::Viewing{[view] { view->TogglePause(); },
                                           [view] {
                                               view->CycleFaster();
                                           }};
    }
    p.toolbar = std::make_unique<ui::hud::GameUI>(
        prefabs.Instantiate(ui::hud::GameUI::kPrefab, p.hud), _signalBus, std::move(viewing));
    p.playPause = std::make_unique<ui::hud::GameSpeedButtonGraphic>(game.playPauseButton,
                                                                    p.toolbar->PlayPauseButton);
    p.fastForward = std::make_unique<ui::hud::GameSpeedButtonGraphic>(game.fastForwardButton,
                                                                      p.toolbar->FastForwardButton);
    p.speed = std::make_unique<ui::hud::SpeedUI>(
        prefabs.Instantiate(ui::hud::SpeedUI::kPrefab, p.hud), _ui, _signalBus, game.skillsManager);
    const auto eventLog = prefabs.Instantiate("Prefabs/UI/EventLog", p.hud);
    // Each line in the colours of the palette chosen when it is reported.
    p.eventLog = std::make_unique<ui::log::FadingLogger>(
        _signalBus, [this](const damage::AreaDamage& record) {
            return ui::log::FadingLogger::AreaDamageLineIn(record, _ui.Palette());
        });
    p.eventLog->Initialize(eventLog.Root(), _ui.routines);
    p.cityInfo = std::make_unique<ui::cityinfo::CityInfoManager>(
        prefabs.Instantiate(ui::cityinfo::CityInfoManager::kPrefab, p.hud), p.numbers);
    p.cityInfo->Init(game.gameStatManager);
    p.inspector = std::make_unique<ui::cityinfo::PlaceInspector>(
        prefabs.Instantiate(ui::cityinfo::PlaceInspector::kPrefab, p.hud), _ui, _mapManager,
        p.numbers);
    // Over the rest of the HUD, at the top in the gap between the event log
    // and the toolbar, where it covers neither nor the quest panel.
    p.pauseBanner = &prefabs.Instantiate(kPauseBannerPrefab, p.hud).Root();
    p.pauseBanner->SetActive(false);
    if (game.replayView) {
        auto label = prefabs.Instantiate(kReplayLabelPrefab, p.hud);
        p.replayLabel = &label.Bind<platform::ui::Label>("Text");
    }
}

void GameScreens::CreatePanels() {
    if (_game == nullptr) return;
    auto& p = *_parts;
    auto& dialogs = _host.root.Dialogs();
    p.settings = std::make_unique<ui::settings::SettingsUI>(
        _host.prefabs.Instantiate(ui::settings::SettingsUI::kPrefab, dialogs), _signalBus,
        _game->sound);
    p.settings->Hide();
    if (_game->profile) p.settings->BindProfile(*_game->profile);
    if (_ui.display) p.settings->BindDisplay(*_ui.display);
    p.summary = std::make_unique<ui::summary::SummaryUI>(
        _host.prefabs.Instantiate(ui::summary::SummaryUI::kPrefab, dialogs));
    // Signed in now or never for this report: a sign-in still under way when
    // the game began is not waited for.
    const bool signedIn = _game->social != nullptr && _game->social->IsLoggedIn();
    p.summary->Init(_signalBus, _mapManager, _game->gameManager, _game->played.scenario, signedIn,
                    p.numbers);
    p.summary->SetStory(_game->stormSeries, _game->mapPicture);
    p.summary->Hide();
    // Opened from the toolbar by SkillTreeUIToggleSignal; a recording
    // watched buys nothing, so it has none.
    if (_game->replayView == nullptr) {
        p.skillTree = ui::skilltree::SkillTreeUI::Create(_host.prefabs, dialogs,
                                                         _game->skillsManager.Catalogue(),
                                                         _game->playerData, _signalBus);
    }

    // Asked by the back key and the window's close button.
    p.leaveDialog =
        std::make_unique<ui::BaseUI>(_host.prefabs.Instantiate(kLeaveDialogPrefab, dialogs));
    p.leaveDialog->Hide();
    auto& leave = p.leaveDialog->Panel().Bind<Button>("LeaveButton");
    auto& stay = p.leaveDialog->Panel().Bind<Button>("StayButton");
    p.panelEvents.Add(leave.Clicked().Add([this, &leave] {
        // As the settings' Save and Exit: the menu is asked for once.
        leave.SetInteractable(false);
        _signalBus.Fire(signals::MainMenuSignal{});
    }));
    p.panelEvents.Add(stay.Clicked().Add([this] { _parts->leaveDialog->Hide(); }));
    // A game over is not offered to continue: the question says so, until a retry.
    auto& message = p.leaveDialog->Panel().Bind<platform::ui::Label>("Message");
    p.panelEvents.Add(_signalBus.Subscribe<signals::GameOverSignal>(
        [&message] { message.SetText(kLeaveOverMessage); }));
    p.panelEvents.Add(_signalBus.Subscribe<signals::GameResetSignal>(
        [&message, playing = message.Text()] { message.SetText(playing); }));
    p.panelEvents.Add(_signalBus.Subscribe<signals::QuestFailedSignal>([this] { OnStormDied(); }));
}

void GameScreens::ShowQuestCompleted() {
    if (_game == nullptr) return;
    auto panel = std::make_unique<ui::gamequest::QuestCompleted>(
        _host.prefabs.Instantiate(ui::gamequest::QuestCompleted::kPrefab, _host.root.Dialogs()));
    // A first completion may give skills besides points: the panel names them.
    const auto& quest = _game->played.quest;
    const bool first = quest && !_game->playerData.QuestCompleted(quest->id);
    panel->Init(_signalBus, _game->gameManager, _game->playerData, quest.get(), _ui);
    std::vector<std::string> learned;
    if (first) {
        for (const std::string& asset : quest->rewardSkills) {
            if (const auto* skill = _game->skillsManager.Catalogue().Find(asset)) {
                learned.push_back(skill->skillName);
            }
        }
    }
    panel->ShowSkillsLearned(learned);
    panel->ShowStory(_game->stormSeries, _mapManager, _game->mapPicture, _parts->numbers);
    _parts->results.push_back(std::move(panel));
}

void GameScreens::ShowQuestFailed(const std::string& reason) {
    if (_game == nullptr) return;
    auto panel = std::make_unique<ui::gamequest::QuestFailed>(
        _host.prefabs.Instantiate(ui::gamequest::QuestFailed::kPrefab, _host.root.Dialogs()));
    if (reason == hurricane::HurricaneManager::kDiedReason) {
        // The model gives one reason for every death: the panel says which
        // death it was and what would help.
        const StormEnd::Cause cause = CauseOfDeath(_game->hurricaneManager);
        panel->Init(_signalBus, _game->gameManager, _game->played.quest.get(),
                    StormEnd::Reason(cause), _ui);
        panel->ShowAdvice(StormEnd::Advice(
            cause, _game->playerData, _game->skillsManager.Catalogue(), _game->played.quest.get()));
    } else {
        panel->Init(_signalBus, _game->gameManager, _game->played.quest.get(), reason, _ui);
    }
    panel->ShowStory(_game->stormSeries, _mapManager, _game->mapPicture, _parts->numbers);
    _parts->results.push_back(std::move(panel));
}

void GameScreens::OnStormDied() {
    // A quest game says it on its failure panel; free play goes straight to
    // the report, which says it instead.
    if (!_parts->summary || !_game->played.FreePlay()) return;
    const StormEnd::Cause cause = CauseOfDeath(_game->hurricaneManager);
    _parts->summary->ShowStormEnd(
        StormEnd::Reason(cause) + "\n" +
        StormEnd::Advice(cause, _game->playerData, _game->skillsManager.Catalogue(), nullptr));
}

void GameScreens::ReadKeys() {
    if (_host.keys && _host.keys->BackPressedThisFrame()) Back();
}

void GameScreens::Back() {
    if (!_parts->leaveDialog) return;
    if (!CloseFrontPanel()) _parts->leaveDialog->Show();
}

bool GameScreens::HandleQuitRequest() {
    if (!_parts->leaveDialog || _parts->leaveDialog->IsShown()) return false;
    _parts->leaveDialog->Show();
    return true;
}

bool GameScreens::PanelOpen() const {
    const auto& p = *_parts;
    for (const ui::BaseUI* panel : std::initializer_list<const ui::BaseUI*>{
             p.settings.get(), p.summary.get(), p.skillTree.get(), p.leaveDialog.get()}) {
        if (panel && panel->IsShown()) return true;
    }
    return _game && _game->serviceScreenOpen && _game->serviceScreenOpen();
}

ui::cityinfo::PlaceInspector* GameScreens::Inspector() const {
    return _parts->inspector.get();
}

Widget* GameScreens::FrontDialog() const {
    const auto& shown = _host.root.Dialogs().Children();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if ((*it)->ActiveSelf() && !(*it)->Destroyed()) return it->get();
    }
    return nullptr;
}

bool GameScreens::CloseFrontPanel() {
    Widget* front = FrontDialog();
    auto& p = *_parts;
    if (front == nullptr) {
        // Behind every panel, the card of a place on the map goes last.
        if (!p.inspector || !p.inspector->IsOpen()) return false;
        p.inspector->Close();
        return true;
    }
    if (front == &p.leaveDialog->Root()) {
        p.leaveDialog->Hide();  // as Stay
        return true;
    }
    Button* close = nullptr;
    if (p.settings && front == &p.settings->Root()) close = &p.settings->CloseButton;
    if (p.skillTree && front == &p.skillTree->Root()) close = &p.skillTree->CloseButton;
    if (p.summary && front == &p.summary->Root()) close = &p.summary->CloseButton;
    if (_game->leaderboard && front == &_game->leaderboard->Root()) {
        close = &_game->leaderboard->CloseButton;
    }
    if (close == nullptr && _game->notifications) {
        if (auto* dialog = _game->notifications->Find(*front)) close = &dialog->XButton;
    }
    // The free-play report has no close button (it ends its game), and the
    // result panels have none either: the back key asks to leave instead.
    if (close == nullptr || !close->ActiveInHierarchy()) return false;
    close->Click();
    return true;
}

void GameScreens::ReadTaps() {
    auto& p = *_parts;
    if (_host.taps == nullptr || !p.inspector) return;
    for (const auto& tap : _host.taps->Taps()) {
        // A panel over the map has the player's attention; the map waits.
        if (PanelOpen() || FrontDialog() != nullptr) return;
        p.inspector->Pick({tap.x, tap.y});
    }
}

void GameScreens::Frame() {
    auto& p = *_parts;
    ReadTaps();
    // Result panels the player closed go here, never from their own click.
    std::erase_if(p.results, [](const auto& panel) { return panel->Closed(); });
    if (p.goalRows) {
        p.goalRows->Refresh();
        // The quest panel grows with its rows, each as tall as its texts.
        float height = kQuestPanelHeader;
        for (const auto& row : p.goalRows->Rows()) height += row.Height() + p.goals.spacing.y;
        if (p.questPanel.Transform().sizeDelta.y != height) {
            p.questPanel.Transform().sizeDelta.y = height;
        }
    }
    if (p.markers) p.markers->Refresh();
    p.cityIconPool.Refresh();
    p.areaIconPool.Refresh();
    if (p.cityInfo) p.cityInfo->Refresh();
    if (p.inspector) p.inspector->Refresh();
    // The banner is for the player's pause; a panel that holds the game, or
    // one that ends it, says enough.
    if (p.pauseBanner) {
        // The HUD exists, and with it the game it shows.
        const replay::ReplayView* view = _game->replayView;
        const bool paused = !_game->gameManager.Playing() || (view && view->Paused());
        p.pauseBanner->SetActive(paused && FrontDialog() == nullptr);
        if (p.toolbar) p.toolbar->ShowPaused(paused);
        if (p.replayLabel && view) {
            std::string text = view->Label();
            if (p.replayLabel->Text() != text) p.replayLabel->SetText(std::move(text));
        }
    }
    // Over the map the arrow keys steer and Space pauses; a panel over it
    // takes them for its focus.
    _host.root.Navigator().SetGameKeys(!PanelOpen() && FrontDialog() == nullptr);
}

}  // namespace galewright::scenes
