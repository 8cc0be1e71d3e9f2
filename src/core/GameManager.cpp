#include "core/GameManager.h"

#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "core/signals/QuestSignals.h"
#include "platform/Clock.h"
#include "platform/IDevice.h"
#include "platform/ISceneLoader.h"
#include "platform/MessageChannel.h"
#include "platform/SignalBus.h"

namespace galewright::core {

using namespace galewright::signals;

GameManager::GameManager(platform::SignalBus& signalBus, platform::MessageChannel& appMessages,
                         const platform::IClock& clock, platform::IDevice& device,
                         platform::ISceneLoader& sceneLoader, Systems systems)
    : _signalBus(signalBus),
      _appMessages(appMessages),
      _messages(std::make_unique<platform::MessageChannel>()),
      _clock(clock),
      _device(device),
      _sceneLoader(sceneLoader),
      _systems(std::move(systems)) {}

void GameManager::BindSpeedButtons(GameSpeedButton& fastForwardButton,
                                   GameSpeedButton& playPauseButton) {
    _fastForwardButton = &fastForwardButton;
    _playPauseButton = &playPauseButton;
}

void GameManager::Initialize() {
    // The order of these subscriptions is the order in which this manager
    // hears about each event relative to the scene's other listeners.
    _subscriptions.Add(_signalBus.Subscribe<GameOverSignal>([this] { OnGameOver(); }));
    _subscriptions.Add(_signalBus.Subscribe<GameResetSignal>([this] { OnReset(); }));
    _subscriptions.Add(_signalBus.Subscribe<QuestCompleteSignal>([this] { OnQuestComplete(); }));
    _subscriptions.Add(
        _signalBus.Subscribe<QuestFailedSignal>(std::function<void(const QuestFailedSignal&)>(
            [this](const QuestFailedSignal& s) { OnQuestFailed(s.Reason); })));
    _subscriptions.Add(_signalBus.Subscribe<GamePauseToggleSignal>([this] { OnPlayToggle(); }));
    _subscriptions.Add(
        _signalBus.Subscribe<GameFastForwardSignal>([this] { OnFastForwardToggle(); }));
    _subscriptions.Add(_signalBus.Subscribe<MainMenuSignal>([this] { MainMenu(); }));

    _device.DisableScreenSleep();
    if (_systems.createPanels) _systems.createPanels();
    if (_systems.loadMap) _systems.loadMap();
    if (_systems.startWorkers) _systems.startWorkers();

    // Its listeners place the storm, apply the skills and build the goals
    // before the buttons are set below.
    _signalBus.Fire(GameReadySignal{});

    if (_fastForwardButton) _fastForwardButton->Show();
    DoGameSpeedButtons();
}

void GameManager::Tick() {
    // Panels opened since the last frame hold the game before it ticks.
    if (_systems.panelOpen) HoldForPanel(_systems.panelOpen());
    if (!_playing) return;
    _accumulator += _clock.DeltaTime();
    // No cap: a long frame runs every tick that fits. _timeSpeed is read
    // again after each tick because a handler inside it may change the speed.
    while (_accumulator >= _timeSpeed) {
        RunSimulationTick();
        _accumulator -= _timeSpeed;
    }
}

void GameManager::RunSimulationTick() {
    ++_simulationTicks;
    if (_systems.beforeTick) _systems.beforeTick();
    for (ISimulationStep* step :
         {_systems.contacts, _systems.cloudManager, _systems.workerManager,
          _systems.turningController, _systems.hurricaneManager, _systems.currentQuest,
          _systems.gameStatManager, _systems.stormSeries}) {
        if (step) step->Tick();
    }
}

void GameManager::MainMenu() {
    _appMessages.Publish(SceneLoadMessage{});
    _messages->Publish(SceneLoadMessage{});
    _sceneLoader.LoadSceneAsync(kMenuSceneName);
}

void GameManager::HoldForPanel(bool open) {
    if (open == _heldByPanel) return;
    _heldByPanel = open;
    if (_systems.panelHoldChanged) _systems.panelHoldChanged(open);
    if (open) {
        _playAfterPanel = _playing;
        _playing = false;
    } else {
        _playing = _playAfterPanel;
    }
    DoGameSpeedButtons();
}

void GameManager::OnReset() {
    // A retry resumes play; under a panel, once the panel closes.
    if (_heldByPanel) {
        _playAfterPanel = !_playAfterPanel;
        return;
    }
    OnPlayToggle();
}

void GameManager::OnPlayToggle() {
    // Under a panel the speed controls wait, so nothing runs behind it.
    if (_heldByPanel) return;
    _playing = !_playing;
    DoGameSpeedButtons();
}

void GameManager::OnFastForwardToggle() {
    if (_heldByPanel) return;
    _timeSpeed = _fastForward ? DefaultSpeed : FastForwardSpeed;
    _playing = true;
    _fastForward = !_fastForward;
    DoGameSpeedButtons();
}

void GameManager::DoGameSpeedButtons() {
    if (_fastForwardButton) _fastForwardButton->SetActiveState(_playing && _fastForward);
    if (_playPauseButton) _playPauseButton->SetActiveState(_playing);
}

void GameManager::OnGameOver() {
    _playing = false;
    _fastForward = false;
    _timeSpeed = DefaultSpeed;
    DoGameSpeedButtons();
    if (_systems.freePlay) _signalBus.Fire(SummaryToggleSignal{});
}

void GameManager::OnQuestComplete() {
    _signalBus.Fire(GameOverSignal{});
    if (_systems.showQuestCompleted) _systems.showQuestCompleted();
}

void GameManager::OnQuestFailed(const std::string& reason) {
    if (_systems.freePlay) {
        // The dead storm no longer moves, and the free-play clock still ends the game.
        _signalBus.Fire(SummaryToggleSignal{});
        return;
    }
    _signalBus.Fire(GameOverSignal{});
    if (_systems.showQuestFailed) _systems.showQuestFailed(reason);
}

}  // namespace galewright::core
