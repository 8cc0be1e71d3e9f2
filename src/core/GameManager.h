#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/GameSpeedButton.h"
#include "core/ISimulationStep.h"
#include "platform/Subscription.h"

namespace galewright::platform {
class IClock;
class IDevice;
class ISceneLoader;
class MessageChannel;
class SignalBus;
}  // namespace galewright::platform

namespace galewright::core {

// Owns one game in the game scene: starts it, drives the simulation with a
// fixed-step accumulator from the rendered frames, pauses and fast-forwards,
// holds the game while a panel is open, reacts to the end of a game and
// returns to the menu.
class GameManager {
  public:
    // Wall-clock seconds per simulation tick at normal and at fast speed.
    static constexpr float DefaultSpeed = 0.03333f;
    static constexpr float FastForwardSpeed = 0.01666f;

    // The parts of the game scene that the manager drives. Each tick runs the
    // steps in this order; a part the scene does not have is skipped.
    struct Systems {
        // The trigger contacts since the previous tick, delivered before the
        // tick's first step as the engine does between frames.
        ISimulationStep* contacts = nullptr;
        ISimulationStep* cloudManager = nullptr;
        ISimulationStep* workerManager = nullptr;
        ISimulationStep* turningController = nullptr;
        ISimulationStep* hurricaneManager = nullptr;
        ISimulationStep* currentQuest = nullptr;
        ISimulationStep* gameStatManager = nullptr;
        // The game's story for the report at the end, read after the totals.
        ISimulationStep* stormSeries = nullptr;
        // Creates the settings and summary panels hidden.
        std::function<void()> createPanels;
        // Loads the scenario's map.
        std::function<void()> loadMap;
        // Starts the worker threads.
        std::function<void()> startWorkers;
        // Shows the quest-complete panel.
        std::function<void()> showQuestCompleted;
        // Shows the quest-failed panel with its reason.
        std::function<void(const std::string&)> showQuestFailed;
        // Whether a panel over the map (settings, the report, the skill tree,
        // the question whether to leave) is open; read at every frame.
        std::function<bool()> panelOpen;
        // Runs just before every simulation tick: the scene reads the tick's
        // clock and records it.
        std::function<void()> beforeTick;
        // Told when a panel starts or stops holding the game.
        std::function<void(bool)> panelHoldChanged;
        // A free-play game ends on its clock with the report; a storm's
        // death does not end it.
        bool freePlay = false;
    };

    // Only stores its collaborators and sets the defaults.
    GameManager(platform::SignalBus& signalBus, platform::MessageChannel& appMessages,
                const platform::IClock& clock, platform::IDevice& device,
                platform::ISceneLoader& sceneLoader, Systems systems);
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // Gives the manager the scene's two speed buttons ("FastForwardButton",
    // "PlayPauseButton"); called by the scene before Initialize.
    void BindSpeedButtons(GameSpeedButton& fastForwardButton, GameSpeedButton& playPauseButton);

    // Starts the game; called once after every object of the scene exists.
    void Initialize();
    // Runs as many simulation ticks as the last rendered frame's time allows;
    // called once per rendered frame.
    void Tick();
    // Runs one simulation tick at once, whatever the speed and the pause: a
    // replay's ticks come this way instead of from the frame clock.
    void StepTick() { RunSimulationTick(); }
    // A panel that opens stops the game and remembers whether it was
    // playing; when the last one closes, play goes on as it was. Read from
    // the scene's panels at every frame in play, from the recording in a replay.
    void HoldForPanel(bool open);
    // Ends the game and loads the menu scene.
    void MainMenu();

    // The manager's own message channel (scene-change announcements).
    [[nodiscard]] platform::MessageChannel& Messages() { return *_messages; }

    // Inspection for the screens, the headless runner and tests.
    [[nodiscard]] bool Playing() const { return _playing; }
    [[nodiscard]] bool FastForward() const { return _fastForward; }
    [[nodiscard]] float TimeSpeed() const { return _timeSpeed; }
    [[nodiscard]] float Accumulator() const { return _accumulator; }
    [[nodiscard]] std::int64_t SimulationTicks() const { return _simulationTicks; }
    // True while an open panel holds the game.
    [[nodiscard]] bool HeldByPanel() const { return _heldByPanel; }

  private:
    void RunSimulationTick();
    void OnReset();
    void OnPlayToggle();
    void OnFastForwardToggle();
    void OnGameOver();
    void OnQuestComplete();
    void OnQuestFailed(const std::string& reason);
    void DoGameSpeedButtons();

    platform::SignalBus& _signalBus;
    platform::MessageChannel& _appMessages;
    std::unique_ptr<platform::MessageChannel> _messages;
    const platform::IClock& _clock;
    platform::IDevice& _device;
    platform::ISceneLoader& _sceneLoader;
    Systems _systems;

    bool _playing = true;
    bool _fastForward = false;
    float _accumulator = 0.0f;
    float _timeSpeed = DefaultSpeed;
    std::int64_t _simulationTicks = 0;
    bool _heldByPanel = false;
    // Whether the game plays on once the panels close; the speed itself is
    // left as it was.
    bool _playAfterPanel = false;
    GameSpeedButton* _fastForwardButton = nullptr;
    GameSpeedButton* _playPauseButton = nullptr;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::core
