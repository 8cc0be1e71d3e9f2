#pragma once

#include <memory>
#include <string>
#include <vector>

#include "scenes/IScreenPorts.h"
#include "scenes/ScreenHost.h"
#include "ui/UiContext.h"

namespace galewright::damage {
class MapManager;
}
namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Widget;
}
namespace galewright::ui::cityinfo {
class PlaceInspector;
}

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
// closes the one in front, then the card of a place tapped on the map, or,
// with none that it can close, asks whether to leave.
class GameScreens final : public IScreenPorts {
  public:
    // The containers and the pools the workers and the damage report use.
    GameScreens(ScreenHost& host, const ui::UiContext& ui, platform::SignalBus& signalBus,
                const damage::MapManager& mapManager);
    ~GameScreens() override;
    GameScreens(const GameScreens&) = delete;
    GameScreens& operator=(const GameScreens&) = delete;

    [[nodiscard]] workers::IWarnedCityIconPool& CityIcons() override;
    [[nodiscard]] workers::IWarnedAreaIconPool& AreaIcons() override;
    [[nodiscard]] damage::IScoreBubblePool& ScoreBubbles() override;

    // The quest panel's rows and the goal markers, once the tracker and the
    // statistics exist.
    void MakeQuestScreens(const damage::GameStatManager& stats,
                          gamequest::CurrentQuest& currentQuest) override;
    [[nodiscard]] gamequest::IGoalRowFactory& GoalRows() override;
    [[nodiscard]] gamequest::IAreaMarkerFactory& AreaMarkers() override;

    // The HUD, the toolbar, the speed selector, the event log and the totals
    // panel; before the game starts, since some listen for GameReadySignal.
    void MakeHud(const Game& game) override;
    // The settings, summary and skill tree panels and the question whether
    // to leave, hidden (the game manager's start).
    void CreatePanels() override;
    // The panel of a quest completed.
    void ShowQuestCompleted() override;
    // The panel of a quest failed: why the storm died and what would help.
    void ShowQuestFailed(const std::string& reason) override;

    // The keys of this frame, before the game ticks: the back key closes the
    // panel in front, or asks whether to leave.
    void ReadKeys() override;
    // What the back key does: closes the panel in front when it can be
    // closed (the question whether to leave counts as staying), else asks.
    void Back();
    // The window's close button: asks whether to leave and returns true;
    // asked again while the question is up, returns false to let the game end.
    bool HandleQuitRequest() override;
    // Whether a panel that holds the game is open.
    [[nodiscard]] bool PanelOpen() const override;
    // The card of a place tapped on the map, once the HUD exists (else null).
    [[nodiscard]] ui::cityinfo::PlaceInspector* Inspector() const;

    // The per-frame refreshes of rows, icons, markers, totals and the pause
    // banner.
    void Frame() override;

  private:
    struct Parts;
    // The shown widget in front of the dialog layer, if any.
    [[nodiscard]] platform::ui::Widget* FrontDialog() const;
    // Closes the front panel as its own close button would; false when there
    // is none or it cannot be closed (a result panel, the free-play report).
    bool CloseFrontPanel();
    // This frame's taps on the map open the card of the place tapped, or
    // close it when they land on nothing in play.
    void ReadTaps();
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
