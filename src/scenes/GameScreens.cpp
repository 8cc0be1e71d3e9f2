#include "scenes/GameScreens.h"

#include "core/GameManager.h"
#include "core/PlayerGameData.h"
#include "gamequest/CurrentQuest.h"
#include "platform/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "progression/SkillsManager.h"
#include "ui/cityinfo/CityInfoManager.h"
#include "ui/cityinfo/WarnedIcons.h"
#include "ui/gamequest/QuestResultPanels.h"
#include "ui/gamequest/QuestScreens.h"
#include "ui/hud/GameSpeedButtonGraphic.h"
#include "ui/hud/GameUI.h"
#include "ui/hud/HurricaneHud.h"
#include "ui/hud/SpeedUI.h"
#include "ui/log/FadingLogger.h"
#include "ui/scores/ScoreBubblePool.h"
#include "ui/scores/ScoreBubbleSpawner.h"
#include "ui/settings/PreferenceSoundSettings.h"
#include "ui/settings/SettingsUI.h"
#include "ui/skilltree/SkillTreeUI.h"
#include "ui/summary/SummaryUI.h"

namespace galewright::scenes {

using platform::ui::Widget;

namespace {

// The quest panel's title strip and the height of one goal row (reference units).
constexpr float kQuestPanelHeader = 56.0f;
constexpr float kGoalRowHeight = 54.0f;

}  // namespace

struct GameScreens::Parts {
    platform::ui::PrefabInstance screens;
    Widget& areaIcons;
    Widget& cityIcons;
    Widget& effects;
    Widget& hud;
    Widget& questPanel;
    platform::ui::Label& questName;
    Widget& goals;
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

    std::unique_ptr<ui::settings::PreferenceSoundSettings> sound;
    std::unique_ptr<ui::settings::SettingsUI> settings;
    std::unique_ptr<ui::summary::SummaryUI> summary;
    std::unique_ptr<ui::skilltree::SkillTreeUI> skillTree;
    std::vector<std::unique_ptr<ui::BaseUI>> results;

    Parts(ScreenHost& host, const ui::UiContext& ui, const map::MapManager& map,
          platform::ui::PrefabInstance instance)
        : screens(std::move(instance)),
          areaIcons(screens.Bind<Widget>("AreaIconContainer")),
          cityIcons(screens.Bind<Widget>("CityIconContainer")),
          effects(screens.Bind<Widget>("EffectsContainer")),
          hud(screens.Bind<Widget>("HudContainer")),
          questPanel(screens.Bind<Widget>("QuestPanel")),
          questName(screens.Bind<platform::ui::Label>("QuestName")),
          goals(screens.Bind<Widget>("GoalContainer")),
          cityIconPool(host.prefabs, cityIcons, ui),
          areaIconPool(host.prefabs, areaIcons, ui, map),
          bubblePool(host.prefabs, effects, ui, numbers),
          bubbles(bubblePool) {}
};

GameScreens::GameScreens(ScreenHost& host, const ui::UiContext& ui, platform::SignalBus& signalBus,
                         const map::MapManager& mapManager)
    : _host(host), _ui(ui), _signalBus(signalBus), _mapManager(mapManager) {
    _parts = std::make_unique<Parts>(
        host, ui, mapManager,
        host.prefabs.Instantiate("Prefabs/UI/GameScreens", host.root.Screen()));
}

GameScreens::~GameScreens() {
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
    p.toolbar = std::make_unique<ui::hud::GameUI>(
        prefabs.Instantiate(ui::hud::GameUI::kPrefab, p.hud), _signalBus);
    p.playPause = std::make_unique<ui::hud::GameSpeedButtonGraphic>(game.playPauseButton,
                                                                    p.toolbar->PlayPauseButton);
    p.fastForward = std::make_unique<ui::hud::GameSpeedButtonGraphic>(game.fastForwardButton,
                                                                      p.toolbar->FastForwardButton);
    p.speed = std::make_unique<ui::hud::SpeedUI>(
        prefabs.Instantiate(ui::hud::SpeedUI::kPrefab, p.hud), _ui, _signalBus, game.skillsManager);
    const auto eventLog = prefabs.Instantiate("Prefabs/UI/EventLog", p.hud);
    p.eventLog = std::make_unique<ui::log::FadingLogger>(_signalBus);
    p.eventLog->Initialize(eventLog.Root(), _ui.routines);
    p.cityInfo = std::make_unique<ui::cityinfo::CityInfoManager>(
        prefabs.Instantiate(ui::cityinfo::CityInfoManager::kPrefab, p.hud), p.numbers);
    p.cityInfo->Init(game.gameStatManager);
}

void GameScreens::CreatePanels() {
    if (_game == nullptr) return;
    auto& p = *_parts;
    auto& dialogs = _host.root.Dialogs();
    p.sound = std::make_unique<ui::settings::PreferenceSoundSettings>(_game->preferences);
    p.settings = std::make_unique<ui::settings::SettingsUI>(
        _host.prefabs.Instantiate(ui::settings::SettingsUI::kPrefab, dialogs), _signalBus,
        *p.sound);
    p.settings->Hide();
    p.summary = std::make_unique<ui::summary::SummaryUI>(
        _host.prefabs.Instantiate(ui::summary::SummaryUI::kPrefab, dialogs));
    // No games service on this platform yet: the score cannot be posted.
    p.summary->Init(_signalBus, _mapManager, _game->gameManager, false, p.numbers);
    p.summary->Hide();
    // Opened from the toolbar by SkillTreeUIToggleSignal.
    p.skillTree = ui::skilltree::SkillTreeUI::Create(
        _host.prefabs, dialogs, _game->skillsManager.Catalogue(), _game->playerData, _signalBus);
}

void GameScreens::ShowQuestCompleted() {
    if (_game == nullptr) return;
    auto panel = std::make_unique<ui::gamequest::QuestCompleted>(
        _host.prefabs.Instantiate(ui::gamequest::QuestCompleted::kPrefab, _host.root.Dialogs()));
    // A first completion may give skills besides points: the panel names them.
    const auto& quest = core::PlayerGameData::CurrentQuest;
    const bool first = quest && !_game->playerData.QuestCompleted(quest->id);
    panel->Init(_signalBus, _game->gameManager, _game->playerData, _ui);
    std::vector<std::string> learned;
    if (first) {
        for (const std::string& asset : quest->rewardSkills) {
            if (const auto* skill = _game->skillsManager.Catalogue().Find(asset)) {
                learned.push_back(skill->skillName);
            }
        }
    }
    panel->ShowSkillsLearned(learned);
    _parts->results.push_back(std::move(panel));
}

void GameScreens::ShowQuestFailed(const std::string& reason) {
    if (_game == nullptr) return;
    auto panel = std::make_unique<ui::gamequest::QuestFailed>(
        _host.prefabs.Instantiate(ui::gamequest::QuestFailed::kPrefab, _host.root.Dialogs()));
    panel->Init(_signalBus, _game->gameManager, reason, _ui);
    _parts->results.push_back(std::move(panel));
}

void GameScreens::Frame() {
    auto& p = *_parts;
    // Result panels the player closed go here, never from their own click.
    std::erase_if(p.results, [](const auto& panel) { return panel->Closed(); });
    if (p.goalRows) {
        p.goalRows->Refresh();
        // The quest panel grows with its rows.
        const float height =
            kQuestPanelHeader + kGoalRowHeight * static_cast<float>(p.goalRows->Rows().size());
        if (p.questPanel.Transform().sizeDelta.y != height) {
            p.questPanel.Transform().sizeDelta.y = height;
        }
    }
    if (p.markers) p.markers->Refresh();
    p.cityIconPool.Refresh();
    p.areaIconPool.Refresh();
    if (p.cityInfo) p.cityInfo->Refresh();
}

}  // namespace galewright::scenes
