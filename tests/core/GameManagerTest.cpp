#include "core/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/SignalCatalogue.h"
#include "platform/Clock.h"
#include "platform/IDevice.h"
#include "platform/ISceneLoader.h"
#include "platform/MessageChannel.h"
#include "platform/SignalBus.h"

namespace galewright::core {
namespace {

using namespace galewright::signals;

// Every step of the fixture writes its name to one shared log, so the order of entries is the
// order in which the manager ticked the systems.
class RecordingStep final : public ISimulationStep {
  public:
    RecordingStep(std::vector<std::string>& log, std::string name)
        : _log(log), _name(std::move(name)) {}
    void Tick() override { _log.push_back(_name); }

  private:
    std::vector<std::string>& _log;
    std::string _name;
};

class RecordingLoader final : public platform::ISceneLoader {
  public:
    void LoadSceneAsync(std::string_view name) override { loads.emplace_back(name); }
    std::vector<std::string> loads;
};

class GameManagerTest : public ::testing::Test {
  protected:
    GameManagerTest() {
        // The run data is static and outlives the fixture, so it is reset here and again in the
        // destructor to keep one test's scenario from reaching the next.
        PlayerGameData::ResetForNewRun();
        DeclareAllSignals(bus);
    }
    ~GameManagerTest() override { PlayerGameData::ResetForNewRun(); }

    // A test may call this more than once. The bus, the logs and the recording steps are kept,
    // while the manager is replaced by a new one.
    GameManager& Start() {
        GameManager::Systems systems;
        systems.contacts = &contacts;
        systems.cloudManager = &clouds;
        systems.workerManager = &workers;
        systems.turningController = &turning;
        systems.hurricaneManager = &hurricane;
        systems.currentQuest = &quest;
        systems.gameStatManager = &stats;
        systems.loadMap = [this] {
            startOrder.push_back("loadMap");
        };
        systems.startWorkers = [this] {
            startOrder.push_back("startWorkers");
        };
        systems.createPanels = [this] {
            startOrder.push_back("createPanels");
        };
        systems.showQuestCompleted = [this] {
            panels.push_back("completed");
        };
        systems.showQuestFailed = [this](const std::string& reason) {
            panels.push_back("failed:" + reason);
        };
        // Captures the fixture and reads the flag at each call, so a test can open or close a
        // panel while the game runs.
        systems.panelOpen = [this] {
            return panelOpen;
        };
        // Copied here, unlike panelOpen, so a test must set freePlay before calling Start for it
        // to count.
        systems.freePlay = freePlay;
        ready = bus.Subscribe<GameReadySignal>([this] { startOrder.push_back("ready"); });
        // The assignment destroys the manager of an earlier Start before the new one is
        // initialized, so two managers do not both answer the signals fired later.
        manager = std::make_unique<GameManager>(bus, appMessages, clock, device, loader, systems);
        manager->BindSpeedButtons(fastForward, playPause);
        manager->Initialize();
        return *manager;
    }

    // One rendered frame of the given length; returns the ticks it ran.
    std::int64_t Frame(double seconds) {
        // The tick counter keeps running over the whole game, so the ticks of one frame are the
        // difference across it.
        const auto before = manager->SimulationTicks();
        clock.Advance(seconds);
        manager->Tick();
        return manager->SimulationTicks() - before;
    }

    platform::SignalBus bus;
    platform::MessageChannel appMessages;
    platform::ManualClock clock;
    platform::NullDevice device;
    RecordingLoader loader;
    // Declared ahead of the recording steps, which hold a reference to it.
    std::vector<std::string> tickOrder;
    std::vector<std::string> startOrder;
    std::vector<std::string> panels;
    RecordingStep contacts{tickOrder, "contacts"}, clouds{tickOrder, "clouds"},
        workers{tickOrder, "workers"}, turning{tickOrder, "turning"},
        hurricane{tickOrder, "hurricane"}, quest{tickOrder, "quest"}, stats{tickOrder, "stats"};
    GameSpeedButton fastForward, playPause;
    bool panelOpen = false;
    bool freePlay = false;
    platform::Subscription ready;
    // Declared last so that it is destroyed first, while the bus, clock, loader and systems it was
    // given still exist.
    std::unique_ptr<GameManager> manager;
};

TEST_F(GameManagerTest, StartsInOrderAndTicksTheSystemsInTheirFixedOrder) {
    Start();
    EXPECT_EQ(startOrder,
              (std::vector<std::string>{"createPanels", "loadMap", "startWorkers", "ready"}));
    EXPECT_TRUE(device.screenSleepDisabled);
    EXPECT_TRUE(fastForward.Visible());
    EXPECT_FLOAT_EQ(playPause.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(fastForward.Alpha(), 0.33f);  // playing, not fast
    // Just over one normal step of about 1/30 s, so exactly one tick fits.
    EXPECT_EQ(Frame(0.034), 1);
    EXPECT_EQ(tickOrder, (std::vector<std::string>{"contacts", "clouds", "workers", "turning",
                                                   "hurricane", "quest", "stats"}));
}

TEST_F(GameManagerTest, FramesRunAsManyTicksAsFit) {
    Start();
    EXPECT_EQ(Frame(0.1), 3);  // a long frame at normal speed: three ticks, no cap
    // What is left after three whole steps stays in the accumulator instead of being dropped.
    EXPECT_NEAR(manager->Accumulator(), 0.1f - 3 * GameManager::DefaultSpeed, 1e-6);

    // At 60 frames per second a frame runs no tick or one.
    std::int64_t ticks = 0;
    for (int i = 0; i < 60; ++i) {
        const auto n = Frame(1.0 / 60.0);
        EXPECT_LE(n, 1);
        ticks += n;
    }
    // One second at about 30 ticks a second. The tolerance of one covers the remainder from the
    // long frame above and rounding.
    EXPECT_NEAR(static_cast<double>(ticks), 30.0, 1.0);

    bus.Fire(GameFastForwardSignal{});  // about one tick per frame
    ticks = 0;
    for (int i = 0; i < 60; ++i) ticks += Frame(1.0 / 60.0);
    EXPECT_NEAR(static_cast<double>(ticks), 60.0, 1.0);
}

TEST_F(GameManagerTest, PauseKeepsTheAccumulatorForTheNextTick) {
    Start();
    // Shorter than one step, so no tick runs and the 0.02 s waits in the accumulator.
    EXPECT_EQ(Frame(0.02), 0);
    bus.Fire(GamePauseToggleSignal{});
    EXPECT_FALSE(manager->Playing());
    EXPECT_FLOAT_EQ(playPause.Alpha(), 0.33f);
    EXPECT_EQ(Frame(5.0), 0);  // nothing accumulates while paused
    EXPECT_FLOAT_EQ(manager->Accumulator(), 0.02f);
    bus.Fire(GamePauseToggleSignal{});
    EXPECT_EQ(Frame(0.014), 1);  // the leftover 0.02 counts toward this tick
}

TEST_F(GameManagerTest, FastForwardWhilePausedResumesAtFastSpeed) {
    Start();
    bus.Fire(GamePauseToggleSignal{});
    bus.Fire(GameFastForwardSignal{});
    EXPECT_TRUE(manager->Playing());
    EXPECT_TRUE(manager->FastForward());
    EXPECT_FLOAT_EQ(manager->TimeSpeed(), GameManager::FastForwardSpeed);
    EXPECT_FLOAT_EQ(fastForward.Alpha(), 1.0f);
    // The speed is the length of a step in seconds, so the fast value is the smaller one: three
    // steps fit into 0.05 s, where a normal step would fit once.
    EXPECT_EQ(Frame(0.05), 3);

    bus.Fire(GameFastForwardSignal{});  // again: normal speed, still playing
    EXPECT_TRUE(manager->Playing());
    EXPECT_FALSE(manager->FastForward());
    EXPECT_FLOAT_EQ(manager->TimeSpeed(), GameManager::DefaultSpeed);
    EXPECT_FLOAT_EQ(fastForward.Alpha(), 0.33f);
}

TEST_F(GameManagerTest, GameOverStopsAtNormalSpeedWithBothButtonsFaded) {
    Start();
    bus.Fire(GameFastForwardSignal{});
    int summaries = 0;
    auto summary = bus.Subscribe<SummaryToggleSignal>([&] { ++summaries; });
    bus.Fire(GameOverSignal{});
    EXPECT_FALSE(manager->Playing());
    EXPECT_FALSE(manager->FastForward());
    EXPECT_FLOAT_EQ(manager->TimeSpeed(), GameManager::DefaultSpeed);
    EXPECT_FLOAT_EQ(playPause.Alpha(), 0.33f);
    EXPECT_FLOAT_EQ(fastForward.Alpha(), 0.33f);
    // The subscription counts requests for the summary. Free play behaves differently and is
    // covered by the storm death test below.
    EXPECT_EQ(summaries, 0);  // a quest game shows no summary
    EXPECT_EQ(Frame(1.0), 0);

    bus.Fire(GameResetSignal{});  // retry resumes play
    EXPECT_TRUE(manager->Playing());
    EXPECT_EQ(Frame(0.034), 1);
}

TEST_F(GameManagerTest, QuestCompleteEndsTheGameBeforeThePanelAppears) {
    Start();
    bool stoppedWhenPanelShown = false;
    // The probe writes into the same log as the panel callbacks, which makes the order of the
    // signal and the panel comparable.
    auto probe = bus.Subscribe<GameOverSignal>([&] { panels.push_back("game-over"); });
    bus.Fire(QuestCompleteSignal{nullptr});
    stoppedWhenPanelShown = !manager->Playing();
    EXPECT_EQ(panels, (std::vector<std::string>{"game-over", "completed"}));
    EXPECT_TRUE(stoppedWhenPanelShown);
}

TEST_F(GameManagerTest, StormDeathFailsAQuestButOnlyShowsTheSummaryInFreePlay) {
    Start();
    bus.Fire(QuestFailedSignal{nullptr, "Hurricane has died."});
    EXPECT_FALSE(manager->Playing());
    EXPECT_EQ(panels, (std::vector<std::string>{"failed:Hurricane has died."}));

    // The flag is only read in Start, so the second half needs a new manager.
    freePlay = true;
    Start();
    // Drops the failure entry of the quest half, so that an empty log proves free play shows no
    // failure panel.
    panels.clear();
    int summaries = 0;
    auto summary = bus.Subscribe<SummaryToggleSignal>([&] { ++summaries; });
    bus.Fire(QuestFailedSignal{nullptr, "Hurricane has died."});
    EXPECT_TRUE(manager->Playing());  // the free-play clock still ends the game
    EXPECT_TRUE(panels.empty());
    EXPECT_EQ(summaries, 1);
    bus.Fire(GameOverSignal{});  // free-play time over: stops and shows the summary
    // The count goes from 1 to 2, one summary for the storm's death and one for the end of the
    // game.
    EXPECT_EQ(summaries, 2);
}

TEST_F(GameManagerTest, MainMenuAnnouncesTheSceneChangeThenLoadsTheMenu) {
    Start();
    std::vector<std::string> events;
    auto app = appMessages.Receive<SceneLoadMessage>([&](const SceneLoadMessage&) {
        // Each entry carries the number of scene loads requested so far. A 0 proves that the
        // message came before the load, and the sequence shows the application channel is told
        // before the manager's own.
        events.push_back("app:" + std::to_string(loader.loads.size()));
    });
    auto own = manager->Messages().Receive<SceneLoadMessage>([&](const SceneLoadMessage&) {
        events.push_back("own:" + std::to_string(loader.loads.size()));
    });
    bus.Fire(MainMenuSignal{});
    EXPECT_EQ(events, (std::vector<std::string>{"app:0", "own:0"}));
    EXPECT_EQ(loader.loads, (std::vector<std::string>{"menu"}));
}

// Whatever the speed when a panel opens, nothing runs under it, not even at a
// press of the speed controls, and closing it gives back exactly that speed.
TEST_F(GameManagerTest, AnOpenPanelHoldsTheGameAndClosingItGivesBackItsSpeed) {
    struct Case {
        // The presses that bring the game to the named speed, applied in order. They are plain
        // function pointers, so the lambdas below must stay without captures.
        const char* speed;
        std::vector<void (*)(platform::SignalBus&)> before;
    };
    const auto pause = [](platform::SignalBus& b) {
        b.Fire(GamePauseToggleSignal{});
    };
    const auto fast = [](platform::SignalBus& b) {
        b.Fire(GameFastForwardSignal{});
    };
    const auto over = [](platform::SignalBus& b) {
        b.Fire(GameOverSignal{});
    };
    const Case cases[] = {
        {"normal", {}},
        {"fast", {fast}},
        {"paused by the player", {pause}},
        {"paused at fast speed", {fast, pause}},
        {"over", {over}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        panelOpen = false;
        Start();
        for (auto* step : c.before) step(bus);
        // The state before the panel opens is remembered, because the checks after closing compare
        // against it and not against fixed values.
        const bool playing = manager->Playing();
        const bool fastForwarding = manager->FastForward();
        const float timeSpeed = manager->TimeSpeed();

        panelOpen = true;
        // A whole second would fit many ticks, so a zero can only come from the game being
        // stopped.
        EXPECT_EQ(Frame(1.0), 0);
        EXPECT_TRUE(manager->HeldByPanel());
        EXPECT_FALSE(manager->Playing());
        EXPECT_FLOAT_EQ(playPause.Alpha(), 0.33f);
        // If these presses took effect, the normal case would end up paused and then playing fast,
        // and the comparison of FastForward after closing would fail.
        pause(bus);
        fast(bus);
        EXPECT_EQ(Frame(1.0), 0);

        panelOpen = false;
        // At either speed 0.1 s is long enough for a tick, so ticks run exactly when the game was
        // playing before the panel. A paused or finished game must stay stopped.
        EXPECT_EQ(Frame(0.1) > 0, playing);
        EXPECT_EQ(manager->Playing(), playing);
        EXPECT_EQ(manager->FastForward(), fastForwarding);
        EXPECT_FLOAT_EQ(manager->TimeSpeed(), timeSpeed);
        EXPECT_FLOAT_EQ(playPause.Alpha(), playing ? 1.0f : 0.33f);
    }
}

// A retry pressed while a panel is open plays once the panel closes.
TEST_F(GameManagerTest, ARetryUnderAPanelPlaysWhenThePanelCloses) {
    Start();
    bus.Fire(GameOverSignal{});
    panelOpen = true;
    Frame(0.1);
    bus.Fire(GameResetSignal{});
    // The retry does not break through the hold: the panel is still open, so nothing runs yet.
    EXPECT_EQ(Frame(0.1), 0);
    panelOpen = false;
    EXPECT_GT(Frame(0.1), 0);
}

TEST_F(GameManagerTest, HandlersEndWithTheManager) {
    Start();
    manager.reset();
    // The fixture's own lasting subscription is for the ready signal, so this count holds only
    // what the manager had registered.
    EXPECT_EQ(bus.SubscriberCount<GameOverSignal>(), 0u);
    bus.Fire(GameOverSignal{});  // nobody left to call: must not crash
}

// Free play and global warming are independent properties, so the table covers all four
// combinations. Each scenario must also survive the trip to its text and back.
TEST(PlayerGameDataTest, ScenarioGroups) {
    struct Case {
        GameScenario scenario;
        bool freePlay;
        bool globalWarming;
    };
    const Case cases[] = {
        {GameScenario::Realistic, false, false},
        {GameScenario::GlobalWarming, false, true},
        {GameScenario::RealisticFreeplay, true, false},
        {GameScenario::GlobalWarmingFreeplay, true, true},
    };
    for (const auto& c : cases) {
        PlayerGameData::GameScenario = c.scenario;
        EXPECT_EQ(PlayerGameData::CurrentGameScenarioIsFreePlay(), c.freePlay);
        EXPECT_EQ(PlayerGameData::CurrentGameScenarioIsGlobalWarming(), c.globalWarming);
        EXPECT_EQ(ParseGameScenario(ToString(c.scenario)), c.scenario);
    }
    // Parsing is sensitive to case: a lower-case spelling gives no scenario.
    EXPECT_FALSE(ParseGameScenario("realistic"));
    // There is no fixture here to restore the static scenario, so the test does it itself.
    PlayerGameData::ResetForNewRun();
}

}  // namespace
}  // namespace galewright::core
