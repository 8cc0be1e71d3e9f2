#pragma once

#include <memory>
#include <string_view>

#include "core/GameManager.h"
#include "core/GameSpeedButton.h"
#include "core/InitManager.h"
#include "damage/PlayerArea.h"
#include "map/MapHelper.h"
#include "map/MapManager.h"
#include "platform/Routines.h"
#include "platform/worldmap/WorldMapKit.h"
#include "scenes/IScene.h"
#include "workers/WorkerManager.h"

namespace galewright::scenes {

class AppServices;

// The game scene ("main"): constructs every object of one game in a fixed
// order, connects them, initialises them and owns them until the scene is
// discarded.
class GameScene final : public IScene {
  public:
    // Builds and initialises the whole scene; the game starts at once.
    GameScene(AppServices& app, platform::ISceneLoader& sceneLoader);
    ~GameScene() override;
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    [[nodiscard]] std::string_view Name() const override;
    void Frame() override;

    [[nodiscard]] core::GameManager& GameManager() { return *_gameManager; }
    [[nodiscard]] workers::WorkerManager& WorkerManager() { return *_workerManager; }
    [[nodiscard]] map::MapManager& MapManager() { return *_mapManager; }
    [[nodiscard]] platform::WorldMapKit& WorldMap() { return *_worldMap; }
    [[nodiscard]] core::GameSpeedButton& FastForwardButton() { return _fastForwardButton; }
    [[nodiscard]] core::GameSpeedButton& PlayPauseButton() { return _playPauseButton; }
    // Per-frame routines of the scene's objects; they end with the scene.
    [[nodiscard]] platform::RoutineRunner& Routines() { return _routines; }

  private:
    AppServices& _app;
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
    std::unique_ptr<map::MapManager::AreaFactory> _playerAreaFactory;
    std::unique_ptr<map::MapManager> _mapManager;
    // Declared after the workers it drives, so that it stops their threads
    // before they are destroyed.
    std::unique_ptr<workers::WorkerManager> _workerManager;
    std::unique_ptr<core::GameManager> _gameManager;
};

}  // namespace galewright::scenes
