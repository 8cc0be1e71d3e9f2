#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "core/GameSpeedButton.h"
#include "core/InitManager.h"
#include "core/PlayedScenario.h"
#include "core/TickClock.h"
#include "damage/AreaDamageInterval.h"
#include "damage/DamageManager.h"
#include "damage/GameStatManager.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "damage/StormSeries.h"
#include "gamequest/CurrentQuest.h"
#include "hurricane/CloudSpawn.h"
#include "hurricane/CurrentQuestRules.h"
#include "map/MapHelper.h"
#include "platform/ContactWorld.h"
#include "platform/PointerButton.h"
#include "platform/Random.h"
#include "platform/Routines.h"
#include "platform/worldmap/WorldMapKit.h"
#include "replay/GameRecorder.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayView.h"
#include "replay/ResumableGame.h"
#include "scenes/GameSceneData.h"
#include "scenes/GameScreens.h"
#include "scenes/HeadlessScreenPorts.h"
#include "scenes/IScene.h"
#include "scenes/IScreenPorts.h"
#include "services/InitGameServices.h"
#include "services/SoundManager.h"
#include "workers/ActiveAreaWorker.h"
#include "workers/AreaWorker.h"
#include "workers/CityWarnWorker.h"
#include "workers/HurricanePathWorker.h"
#include "workers/WorkerManager.h"

namespace galewright::hurricane {
class CloudManager;
class HurricaneController;
class HurricaneManager;
class SpawnManager;
class TurningController;
class TurningManager;
class WaterZone;
}  // namespace galewright::hurricane

namespace galewright::scenes {

class AppServices;

// The game scene ("main"): constructs every object of one game in a fixed
// order, connects them, initialises them and owns them until the scene is
// discarded.
class GameScene final : public IScene {
  public:
    // Builds and initialises the whole scene from its files, read already;
    // the game starts at once. Throws platform::ResourceError or
    // platform::DataLoadError when the map cannot be built.
    GameScene(AppServices& app, platform::ISceneLoader& sceneLoader, GameSceneData files);
    ~GameScene() override;
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    [[nodiscard]] std::string_view Name() const override;
    // The scenario and quest this scene plays, settled when it was made.
    [[nodiscard]] const core::PlayedScenario& Played() const { return _played; }
    void Frame() override;
    // The window's close button asks whether to leave the game; asked again,
    // it lets the application end. Without screens it never asks.
    bool HandleQuitRequest() override;

    [[nodiscard]] core::GameManager& GameManager() { return *_gameManager; }
    [[nodiscard]] workers::WorkerManager& WorkerManager() { return *_workerManager; }
    [[nodiscard]] damage::MapManager& MapManager() { return *_mapManager; }
    [[nodiscard]] platform::WorldMapKit& WorldMap() { return *_worldMap; }
    [[nodiscard]] core::GameSpeedButton& FastForwardButton() { return _fastForwardButton; }
    [[nodiscard]] core::GameSpeedButton& PlayPauseButton() { return _playPauseButton; }
    // Per-frame routines of the scene's objects; they end with the scene.
    [[nodiscard]] platform::RoutineRunner& Routines() { return _routines; }
    // The screens of a windowed run, or null without screens.
    [[nodiscard]] GameScreens* Screens() { return _screens; }
    // The plain records of a run without screens, or null in a windowed run.
    [[nodiscard]] HeadlessScreenPorts* HeadlessPorts() { return _headlessPorts; }
    // The music, the storm's loops and the effects, and the player's volumes.
    [[nodiscard]] services::SoundManager& SoundManager() { return *_soundManager; }

    // The storm, its steering and the weather, for the screens, the headless
    // runner and tests.
    [[nodiscard]] hurricane::HurricaneManager& HurricaneManager() { return *_hurricaneManager; }
    [[nodiscard]] hurricane::HurricaneController& HurricaneController() {
        return *_hurricaneController;
    }
    [[nodiscard]] hurricane::TurningManager& TurningManager() { return *_turningManager; }
    [[nodiscard]] hurricane::SpawnManager& SpawnManager() { return *_spawnManager; }
    [[nodiscard]] const std::vector<std::unique_ptr<hurricane::CloudSpawn>>& CloudSpawns() const {
        return _cloudSpawns;
    }
    // The damage side: game totals and landfalls, the quest tracker and the
    // four workers.
    [[nodiscard]] damage::GameStatManager& GameStatManager() { return *_gameStatManager; }
    // The storm and the totals once a second, for the report at the end.
    [[nodiscard]] damage::StormSeries& StormSeries() { return *_stormSeries; }
    [[nodiscard]] gamequest::CurrentQuest& CurrentQuest() { return *_questTracker; }
    [[nodiscard]] workers::HurricanePathWorker& HurricanePathWorker() { return *_pathWorker; }
    [[nodiscard]] workers::ActiveAreaWorker& ActiveAreaWorker() { return *_activeAreaWorker; }
    [[nodiscard]] workers::CityWarnWorker& CityWarnWorker() { return *_cityWarnWorker; }
    [[nodiscard]] workers::AreaWorker& AreaWorker() { return *_areaWorker; }

    // The clock the simulation reads, its UTC reading taken once a tick.
    [[nodiscard]] core::TickClock& TickClock() { return *_tickClock; }
    // The recording of this game, or null when it is not recorded.
    [[nodiscard]] replay::GameRecorder* Recorder() { return _recorder.get(); }
    // The recording this scene plays, or null in play.
    [[nodiscard]] replay::ReplayPlayer* ReplayPlayer() { return _player.get(); }
    // What a recording's end holds and a replay must reach: the ticks, the
    // game's totals and the storm's state.
    [[nodiscard]] nlohmann::ordered_json ReplayTotals();

    // The scene objects "TurnLeft" and "TurnRight".
    [[nodiscard]] platform::PointerButton& TurnLeft() { return _turnLeft; }
    [[nodiscard]] platform::PointerButton& TurnRight() { return _turnRight; }

    // How the recording this scene plays is watched (its pause and speed),
    // or null in play.
    [[nodiscard]] replay::ReplayView* ReplayView() { return _player ? &_replayView : nullptr; }

    // True while the scene brings back a game left before its end; it has
    // caught up by the time the constructor returns.
    [[nodiscard]] bool Continued() const { return _continued; }

  private:
    class ContactStep;
    // Opens the game's recording and writes its header: this game's, or the
    // one of the game it continues. Returns the file, or nothing when the
    // game is not recorded.
    std::optional<std::filesystem::path> StartRecording(
        const replay::ReplayHeader* continued = nullptr);
    // Plays every tick of the game brought back at once, then goes on with
    // the player's skills and clock, recording into a continued file.
    void CatchUp();

    AppServices& _app;
    // A game left before its end that this scene brings back; gone once
    // it has caught up.
    std::unique_ptr<replay::ResumableGame> _resume;
    bool _continued = false;
    // Where the game's generator stood before this scene forked from it.
    platform::Random::State _randomAtStart;
    // Read by every part of the simulation that keeps time, worker threads
    // too, so it outlives them all.
    std::unique_ptr<core::TickClock> _tickClock;
    platform::RoutineRunner _routines;
    // Scene objects named "FastForwardButton" and "PlayPauseButton".
    core::GameSpeedButton _fastForwardButton;
    core::GameSpeedButton _playPauseButton;
    // Constructed first so that a quest is selected before anything reads it.
    std::unique_ptr<core::InitManager> _initManager;
    // The world map and the areas in play; the workers read them, so they
    // outlive the workers.
    std::unique_ptr<platform::WorldMapKit> _worldMap;
    std::unique_ptr<map::MapHelper> _mapHelper;
    std::unique_ptr<damage::PlayerArea::CityFactory> _playerCityFactory;
    std::unique_ptr<damage::MapManager::AreaFactory> _playerAreaFactory;
    std::unique_ptr<damage::MapManager> _mapManager;
    // Declared before every collider so that it outlives them all.
    platform::ContactWorld _contacts;
    // The map's answer to "which area is under this position".
    class MapAreaLookup;
    std::unique_ptr<MapAreaLookup> _areaLookup;
    // The scenario and quest of PlayerGameData once InitManager has settled
    // the quest: read once here and handed to every part that needs it.
    core::PlayedScenario _played;
    std::unique_ptr<hurricane::CurrentQuestRules> _currentQuest;
    platform::PointerButton _turnLeft{"TurnLeft"};
    platform::PointerButton _turnRight{"TurnRight"};
    std::unique_ptr<hurricane::WaterZone> _waterZone;
    platform::Random _cloudRandom;
    std::unique_ptr<hurricane::CloudPool> _cloudPool;
    std::vector<std::unique_ptr<hurricane::CloudSpawn>> _cloudSpawns;
    std::unique_ptr<hurricane::CloudManager> _cloudManager;
    std::unique_ptr<hurricane::SpawnManager> _spawnManager;
    std::unique_ptr<hurricane::TurningManager> _turningManager;
    std::unique_ptr<hurricane::TurningController> _turningController;
    std::unique_ptr<hurricane::HurricaneController> _hurricaneController;
    std::unique_ptr<hurricane::HurricaneManager> _hurricaneManager;
    std::unique_ptr<ContactStep> _contactStep;
    // Totals and landfalls; the cities credit them from the area worker.
    std::unique_ptr<damage::GameStatManager> _gameStatManager;
    // Read after the totals each tick; its reset follows theirs.
    std::unique_ptr<damage::StormSeries> _stormSeries;
    // The quest tracker, made first, since InitManager reads its configured
    // quest.
    std::unique_ptr<gamequest::CurrentQuest> _questTracker;
    // Before the screens, whose settings panel holds on to it.
    std::unique_ptr<services::SoundManager> _soundManager;
    // The screens, windowed or headless, picked once when the scene is made;
    // made before the workers that spawn their icons, so they outlive them.
    // The two typed views point into it (one of them is null).
    std::unique_ptr<IScreenPorts> _ports;
    GameScreens* _screens = nullptr;
    HeadlessScreenPorts* _headlessPorts = nullptr;
    std::unique_ptr<damage::DamageManager> _damageManager;
    std::unique_ptr<damage::AreaDamageInterval::Pool> _areaDamageIntervalPool;
    // The workers, in tick order; the cities' collaborators once all exist.
    std::unique_ptr<workers::HurricanePathWorker> _pathWorker;
    // The path worker's forecast line as the storm's object reads it.
    class PathLineSource;
    std::unique_ptr<PathLineSource> _pathLineSource;
    std::unique_ptr<workers::ActiveAreaWorker> _activeAreaWorker;
    std::unique_ptr<workers::CityWarnWorker> _cityWarnWorker;
    std::unique_ptr<workers::AreaWorker> _areaWorker;
    std::unique_ptr<damage::CityCollaborators> _cityCollaborators;
    // Declared after the workers it drives, so that it stops their threads
    // before they are destroyed.
    std::unique_ptr<workers::WorkerManager> _workerManager;
    std::unique_ptr<core::GameManager> _gameManager;
    // The start-up services of the scene (windowed runs with a games service).
    services::InitGameServices _initGameServices;
    // One of the two: the recording of a game in play, the player of a replay.
    std::unique_ptr<replay::GameRecorder> _recorder;
    // The recording's file, which the online post sends once the game ended.
    std::filesystem::path _recordingFile;
    std::unique_ptr<replay::ReplayPlayer> _player;
    replay::ReplayView _replayView;
};

}  // namespace galewright::scenes
