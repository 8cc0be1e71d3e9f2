#pragma once

// The application and its scene director without a window, for tests that
// play a game headless: a fresh data folder, a quiet log whose lines are
// kept, the manual clock and a device that does nothing. What differs from
// test to test is said by name in HeadlessGameOptions. Members are public,
// in construction order.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/IDevice.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "replay/ReplayRecord.h"
#include "scenes/AppServices.h"
#include "scenes/GameScene.h"
#include "scenes/SceneDirector.h"
#include "scenes/ScreenHost.h"
#include "testing/TestSupport.h"

namespace galewright::testing {

// How one test's game differs from the plain headless one.
struct HeadlessGameOptions {
    // The run's master seed.
    std::uint64_t seed = 1;
    // The workers' passes inline, so that a seeded game repeats exactly;
    // false runs them on their threads as in play.
    bool deterministicWorkers = true;
    // Whether galewright.log is written into the data folder.
    bool writeLogFile = false;
    // Another assets folder (a broken copy); empty for the source tree's.
    std::filesystem::path assets = {};
    // The widget tree of a windowed run; none keeps the game without screens.
    scenes::ScreenHost* screens = nullptr;
    // Reads a game's files on the loader thread, as the window does.
    bool backgroundLoading = false;
    // Keeps leaderboards in the data folder and signs in at start-up, as the window does.
    bool gamesService = false;
    // A recording the game scenes play instead of the player, from its own
    // generator and skills (outlives the game); none to play.
    const replay::Replay* replay = nullptr;
    // The skills the storm owns (asset names) instead of the saved ones.
    std::optional<std::vector<std::string>> skills = std::nullopt;
};

// What the services of a headless run on this data folder are built on; for
// a test that needs services beside a HeadlessGame's own (a second run).
inline scenes::AppServices::Platform HeadlessPlatform(platform::Log& log,
                                                      const platform::IClock& clock,
                                                      platform::IDevice& device,
                                                      const std::filesystem::path& dataFolder,
                                                      const HeadlessGameOptions& options = {}) {
    return {
        .log = log,
        .clock = clock,
        .device = device,
        .resources = platform::Resources(options.assets.empty() ? AssetsFolder() : options.assets),
        .dataFolder = platform::DataFolder(dataFolder),
        .random = options.replay ? platform::Random::Restore(options.replay->header.random)
                                 : platform::Random(options.seed),
        .writeLogFile = options.writeLogFile,
        .deterministicWorkers = options.deterministicWorkers,
        .purchasedSkills =
            options.replay ? std::optional(options.replay->header.skills) : options.skills,
        .screens = options.screens,
        .gamesService = options.gamesService,
        .recordGames = options.replay == nullptr,
        .replay = options.replay};
}

// The game-wide data (scenario, quest) is reset when the game is made and
// again when it goes, so a test sets what it needs after construction.
class HeadlessGame {
  public:
    // A game on a fresh data folder, set apart from the plain one by the options.
    explicit HeadlessGame(const HeadlessGameOptions& options = {})
        : app(HeadlessPlatform(log, clock, device, dataDir.Path(), options)), director(app) {
        director.SetBackgroundLoading(options.backgroundLoading);
        core::PlayerGameData::ResetForNewRun();
    }
    // The game-wide data outlives a game; the next test starts afresh.
    ~HeadlessGame() { core::PlayerGameData::ResetForNewRun(); }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Loads the game scene of the chosen scenario and quest and returns it;
    // the test fails when the load does.
    scenes::GameScene& StartGame() {
        director.LoadSceneAsync(core::kGameSceneName);
        EXPECT_TRUE(director.ApplyPendingLoad());
        return Game();
    }
    // The scene in play as a game; throws while another scene, or none, is.
    [[nodiscard]] scenes::GameScene& Game() {
        if (director.Current() == nullptr) throw std::logic_error("no scene is in play");
        return dynamic_cast<scenes::GameScene&>(*director.Current());
    }
    // One frame: time moves on by a thirtieth of a second and the scene runs.
    void Frame() {
        clock.Advance();
        director.Frame();
    }

    TempDir dataDir;
    platform::Log log;
    LogCapture capture{log};
    platform::ManualClock clock;
    platform::NullDevice device;
    scenes::AppServices app;
    scenes::SceneDirector director;
};

}  // namespace galewright::testing
