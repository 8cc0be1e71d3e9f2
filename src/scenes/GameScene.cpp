#include "scenes/GameScene.h"

#include "core/SceneLoadMessage.h"
#include "scenes/AppServices.h"

namespace galewright::scenes {

GameScene::GameScene(AppServices& app, platform::ISceneLoader& sceneLoader) : _app(app) {
    // Construction order is behaviour: InitManager settles the current quest
    // before any object that reads it is made.
    _initManager = std::make_unique<core::InitManager>(nullptr);

    // The kit starts with the realistic world; LoadMap swaps in the flooded
    // one for the global-warming scenarios. MapManager subscribes to
    // GameResetSignal here, before the objects that rebind to the new areas.
    _worldMap = std::make_unique<platform::WorldMapKit>();
    _worldMap->LoadDefaultWorld(app.Resources());
    _mapHelper = std::make_unique<map::MapHelper>(app.Resources());
    _playerAreaFactory = std::make_unique<map::MapManager::AreaFactory>(
        [](const map::AreaFileData& data) { return std::make_unique<damage::PlayerArea>(data); });
    _mapManager = std::make_unique<map::MapManager>(app.Signals(), *_playerAreaFactory, *_mapHelper,
                                                    *_worldMap, app.Resources(), app.Log());

    _workerManager = std::make_unique<workers::WorkerManager>(
        std::vector<workers::BaseWorker*>{}, app.DeterministicWorkers()
                                                 ? workers::WorkerManager::Mode::Deterministic
                                                 : workers::WorkerManager::Mode::Threaded);

    core::GameManager::Systems systems;
    systems.workerManager = _workerManager.get();
    systems.loadMap = [this] {
        _mapManager->LoadMap();
    };
    systems.startWorkers = [this] {
        _workerManager->Start();
    };
    _gameManager = std::make_unique<core::GameManager>(
        app.Signals(), app.Messages(), app.Clock(), app.Device(), sceneLoader, std::move(systems));
    _gameManager->BindSpeedButtons(_fastForwardButton, _playPauseButton);
    _mapManager->SetResetGuard([this] { _workerManager->WaitUntilAllParked(); });

    // Initialisables, InitManager first.
    _initManager->Initialize();
    _gameManager->Initialize();
}

GameScene::~GameScene() = default;

std::string_view GameScene::Name() const {
    return core::kGameSceneName;
}

void GameScene::Frame() {
    _gameManager->Tick();
    _fastForwardButton.Update();
    _playPauseButton.Update();
    _routines.Tick(_app.Clock().DeltaTime());
}

}  // namespace galewright::scenes
