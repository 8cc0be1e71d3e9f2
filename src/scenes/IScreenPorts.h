#pragma once

#include <functional>
#include <string>

#include "core/PlayedScenario.h"

namespace galewright::core {
class GameManager;
class GameSpeedButton;
}  // namespace galewright::core
namespace galewright::damage {
class GameStatManager;
class IScoreBubblePool;
class StormSeries;
}  // namespace galewright::damage
namespace galewright::gamequest {
class CurrentQuest;
class IAreaMarkerFactory;
class IGoalRowFactory;
}  // namespace galewright::gamequest
namespace galewright::hurricane {
class HurricaneManager;
}
namespace galewright::progression {
class PlayerDataManager;
class SkillsManager;
}  // namespace galewright::progression
namespace galewright::platform {
class IPlayerProfile;
}
namespace galewright::replay {
class ReplayView;
}
namespace galewright::services {
class ISoundSettings;
class SocialManager;
}  // namespace galewright::services
namespace galewright::ui::notification {
class NotificationDialogFactory;
}
namespace galewright::ui::social {
class LeaderboardUI;
}
namespace galewright::workers {
class IWarnedAreaIconPool;
class IWarnedCityIconPool;
}  // namespace galewright::workers

namespace galewright::scenes {

// Everything a game scene pushes to its screens: the map icons of warned
// cities and areas, the score bubbles, the quest panel's rows and markers, the
// HUD and the panels over the map. A windowed run draws them (GameScreens);
// a headless one keeps plain records (HeadlessScreenPorts). The scene picks
// one when it is composed and speaks only to this interface from then on.
class IScreenPorts {
  public:
    // What the HUD and the panels read and drive of the game being played.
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
        // The scenario and quest being played, which the result panels and
        // the report name.
        core::PlayedScenario played;
        // The application's notification dialogs, which the back key closes
        // too (may be null).
        ui::notification::NotificationDialogFactory* notifications = nullptr;
        // Whether the player is signed in to the games service, for the
        // report's score button (may be null: never signed in).
        const services::SocialManager* social = nullptr;
        // The leaderboard screen, which the back key closes too (may be null).
        ui::social::LeaderboardUI* leaderboard = nullptr;
        // The player's name that the settings show and change (may be null).
        platform::IPlayerProfile* profile = nullptr;
        // True while a screen of the games service is up (the name asked at
        // the first start, the leaderboards); it holds the game like a panel.
        std::function<bool()> serviceScreenOpen = nullptr;
        // How a recording is watched, when the scene plays one instead of a
        // game (may be null: in play). Its HUD buttons then change only the
        // watching, and the skill tree is not offered.
        replay::ReplayView* replayView = nullptr;
        // The game's story, which the report and the result panels draw (may
        // be null), and the resource path of the scenario's map picture.
        const damage::StormSeries* stormSeries = nullptr;
        std::string mapPicture;
    };

    virtual ~IScreenPorts() = default;

    // Where the city warning worker places the icons of warned cities.
    [[nodiscard]] virtual workers::IWarnedCityIconPool& CityIcons() = 0;
    // Where the city warning worker places the icons of warned areas.
    [[nodiscard]] virtual workers::IWarnedAreaIconPool& AreaIcons() = 0;
    // Where the damage report shows its bubbles.
    [[nodiscard]] virtual damage::IScoreBubblePool& ScoreBubbles() = 0;

    // The quest panel's rows and the goal markers, once the tracker and the
    // statistics exist.
    virtual void MakeQuestScreens(const damage::GameStatManager& stats,
                                  gamequest::CurrentQuest& currentQuest) = 0;
    // The goal rows the quest tracker fills; after MakeQuestScreens.
    [[nodiscard]] virtual gamequest::IGoalRowFactory& GoalRows() = 0;
    // The markers over the goals' areas; after MakeQuestScreens.
    [[nodiscard]] virtual gamequest::IAreaMarkerFactory& AreaMarkers() = 0;

    // The HUD and what it reads; before the game starts, since some of it
    // listens for GameReadySignal.
    virtual void MakeHud(const Game& game) = 0;
    // The panels over the map, hidden (the game manager's start).
    virtual void CreatePanels() = 0;
    // The panel of a quest completed.
    virtual void ShowQuestCompleted() = 0;
    // The panel of a quest failed, with the model's reason.
    virtual void ShowQuestFailed(const std::string& reason) = 0;
    // Whether a panel that holds the game is open.
    [[nodiscard]] virtual bool PanelOpen() const = 0;

    // The keys of this frame, before the game ticks.
    virtual void ReadKeys() = 0;
    // The per-frame refreshes, after the game ticks.
    virtual void Frame() = 0;
    // The window's close button: true when the screens keep the game open to
    // ask first, false to let the application end.
    virtual bool HandleQuitRequest() = 0;
};

}  // namespace galewright::scenes
