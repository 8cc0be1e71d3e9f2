#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scenes/ScreenHost.h"
#include "ui/UiContext.h"

namespace galewright::core {
class GameManager;
class GameSpeedButton;
}  // namespace galewright::core
namespace galewright::damage {
class GameStatManager;
class IScoreBubblePool;
class MapManager;
}  // namespace galewright::damage
namespace galewright::gamequest {
class CurrentQuest;
class IAreaMarkerFactory;
class IGoalRowFactory;
}  // namespace galewright::gamequest
namespace galewright::hurricane {
class HurricaneManager;
}
namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Widget;
}
namespace galewright::progression {
class PlayerDataManager;
class SkillsManager;
}  // namespace galewright::progression
namespace galewright::services {
class ISoundSettings;
}
namespace galewright::ui::notification {
class NotificationDialogFactory;
}
namespace galewright::workers {
class IWarnedAreaIconPool;
class IWarnedCityIconPool;
}  // namespace galewright::workers

namespace galewright::scenes {

// Every screen of one game scene in a windowed run: the map icons and score
// bubbles, the HUD with its toolbar and speed selector, the event log, the
// totals panel, the pause banner, the quest rows and markers, the settings,
// summary and skill tree panels, the question whether to leave the game and
// the quest result panels. Everything sits under one widget of the screen
// layer (and the dialog layer for the panels), which goes with the scene.
// Made in two steps, because the workers need the pools before the rest of
// the game exists.
//
// The panels over the map hold the game while they are open; the back key
// closes the one in front, or, with none that it can close, asks whether to
// leave.
class GameScreens {
  public:
    // The containers and the pools the workers and the damage report use.
    GameScreens(ScreenHost& host, const ui::UiContext& ui, platform::SignalBus& signalBus,
                const damage::MapManager& mapManager);
    ~GameScreens();
    GameScreens(const GameScreens&) = delete;
    GameScreens& operator=(const GameScreens&) = delete;

    [[nodiscard]] workers::IWarnedCityIconPool& CityIcons();
    [[nodiscard]] workers::IWarnedAreaIconPool& AreaIcons();
    [[nodiscard]] damage::IScoreBubblePool& ScoreBubbles();

    // The quest panel's rows and the goal markers, once the tracker and the
    // statistics exist.
    void MakeQuestScreens(const damage::GameStatManager& stats,
                          gamequest::CurrentQuest& currentQuest);
    [[nodiscard]] gamequest::IGoalRowFactory& GoalRows();
    [[nodiscard]] gamequest::IAreaMarkerFactory& AreaMarkers();

    struct Game {
        core::GameManager& gameManager;
        const hurricane::HurricaneManager& hurricaneManager;
        const damage::GameStatManager& gameStatManager;
        const progression::SkillsManager& skillsManager;
        progression::PlayerDataManager& playerData;
        core::GameSpeedButton& playPauseButton;
        core::GameSpeedButton& fastForwardButton;
        // The volumes the settings panel shows and sets.
        services::ISoundSettings& sound;
        // The application's notification dialogs, which the back key closes
        // too (may be null).
        ui::notification::NotificationDialogFactory* notifications = nullptr;
    };
    // The HUD, the toolbar, the speed selector, the event log and the totals
    // panel; before the game starts, since some listen for GameReadySignal.
    void MakeHud(const Game& game);
    // The settings, summary and skill tree panels and the question whether
    // to leave, hidden (the game manager's start).
    void CreatePanels();
    // The panel of a quest completed.
    void ShowQuestCompleted();
    // The panel of a quest failed: why the storm died and what would help.
    void ShowQuestFailed(const std::string& reason);

    // The keys of this frame, before the game ticks: the back key closes the
    // panel in front, or asks whether to leave.
    void ReadKeys();
    // What the back key does: closes the panel in front when it can be
    // closed (the question whether to leave counts as staying), else asks.
    void Back();
    // The window's close button: asks whether to leave and returns true;
    // asked again while the question is up, returns false to let the game end.
    bool HandleQuitRequest();
    // Whether a panel that holds the game is open.
    [[nodiscard]] bool PanelOpen() const;

    // The per-frame refreshes of rows, icons, markers, totals and the pause
    // banner.
    void Frame();

  private:
    struct Parts;
    // The shown widget in front of the dialog layer, if any.
    [[nodiscard]] platform::ui::Widget* FrontDialog() const;
    // Closes the front panel as its own close button would; false when there
    // is none or it cannot be closed (a result panel, the free-play report).
    bool CloseFrontPanel();
    // Tells the report of a free-play game why its storm died.
    void OnStormDied();

    ScreenHost& _host;
    ui::UiContext _ui;
    platform::SignalBus& _signalBus;
    const damage::MapManager& _mapManager;
    std::unique_ptr<const Game> _game;
    std::unique_ptr<Parts> _parts;
};

}  // namespace galewright::scenes
