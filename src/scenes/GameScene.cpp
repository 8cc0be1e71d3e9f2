#include "scenes/GameScene.h"

#include "core/SceneLoadMessage.h"
#include "scenes/AppServices.h"

namespace galewright::scenes {

GameScene::GameScene(AppServices& app, platform::ISceneLoader& sceneLoader) : _app(app) {
    // Construction order is behaviour: InitManager settles the current quest
    // before any object that reads it is made.
    _initManager = std::make_unique<core::InitManager>(nullptr);

    _workerManager = std::make_unique<workers::WorkerManager>(
        std::vector<workers::BaseWorker*>{}, app.DeterministicWorkers()
                                                 ? workers::WorkerManager::Mode::Deterministic
                                                 : workers::WorkerManager::Mode::Threaded);

    core::GameManager::Systems systems;
    systems.workerManager = _workerManager.get();
    systems.startWorkers = [this] {
        _workerManager->Start();
    };
    _gameManager = std::make_unique<core::GameManager>(
        app.Signals(), app.Messages(), app.Clock(), app.Device(), sceneLoader, std::move(systems));
    _gameManager->BindSpeedButtons(_fastForwardButton, _playPauseButton);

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
