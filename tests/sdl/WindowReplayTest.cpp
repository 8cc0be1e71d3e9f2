// A game played in the window, recorded as it went, and played again headless
// from its recording: the same totals and the same storm at the end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/PlayerGameData.h"
#include "platform/LocalGamesService.h"
#include "platform/Preferences.h"
#include "replay/ReplayReader.h"
#include "scenes/GameStartOptions.h"
#include "testing/HeadlessGame.h"
#include "view/GameWindow.h"

namespace galewright::view {
namespace {

// Pushes one keyboard event into SDL's own queue, so the window meets it where it would meet a
// real key press. The event starts zeroed and SDL_PushEvent copies it, so a local variable is
// enough. A press needs a second call with down set to false, or the key stays held.
void Key(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// The player: left for a second, fast forward, a pause, then right.
void Play(std::int64_t frame) {
    // The frame number is the whole script: left is held from 10 to 70, which makes 60 frames, and
    // the pause lasts from the press at 120 to the one at 150. Each release comes at a later frame
    // than its press, so the two are never pushed together.
    switch (frame) {
        case 10:
            Key(SDLK_LEFT, true);
            break;
        case 70:
            Key(SDLK_LEFT, false);
            break;
        case 80:
            Key(SDLK_f, true);
            break;
        case 81:
            Key(SDLK_f, false);
            break;
        case 120:
            Key(SDLK_SPACE, true);
            break;
        case 121:
            Key(SDLK_SPACE, false);
            break;
        case 150:
            Key(SDLK_SPACE, true);
            break;
        case 151:
            Key(SDLK_SPACE, false);
            break;
        case 160:
            Key(SDLK_d, true);
            break;
        case 220:
            Key(SDLK_d, false);
            break;
        default:
            break;
    }
}

// Plays the scripted game in a real window over the given data folder, then reads back the one
// recording it left there. The static player data is reset first so that nothing from an earlier
// test leaks into the recorded run.
replay::Replay RecordWindowedGame(const std::filesystem::path& dataFolder) {
    core::PlayerGameData::ResetForNewRun();
    platform::Log log;
    testing::LogCapture quiet(log);
    {
        // A player who signed in before: the game starts without asking a name.
        platform::Preferences settings(dataFolder / "settings.json", log);
        // These services live only inside this block, so they are destroyed before the window
        // opens the same data folder.
        platform::LocalGamesService games(platform::DataFolder(dataFolder), settings, log,
                                          [](const std::string&, const std::string&) {});
        games.Activate();
        games.SignIn([](bool) {});
    }
    testing::TempDir shot;
    std::ostringstream out;
    GameWindow::Options options;
    options.screenshot = (shot.Path() / "last.png").string();
    // This count lies beyond frame 220, where the script releases its last key.
    options.screenshotFrames = 260;
    options.beforeFrame = Play;
    {
        GameWindow window(log, platform::Resources(testing::AssetsFolder()),
                          platform::DataFolder(dataFolder), std::move(options), out);
        EXPECT_EQ(window.Run(true), 0);
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder / "replays")) {
        files.push_back(entry.path());
    }
    // A plain expectation, because the fatal form cannot be used in a function that returns a
    // value. With no file at all, the at(0) below throws instead of reading past the end.
    EXPECT_EQ(files.size(), 1U);
    auto read = replay::ReplayReader::ReadFile(files.at(0));
    EXPECT_TRUE(read) << read.Error();
    return std::move(read).Value();
}

// The kind is tested along with the input, so a record of another kind is not counted even if its
// input field happens to match.
std::size_t Count(const replay::Replay& r, replay::ReplayInput input) {
    return static_cast<std::size_t>(
        std::count_if(r.records.begin(), r.records.end(), [&](const auto& x) {
            return x.kind == replay::ReplayRecord::Kind::Input && x.input == input;
        }));
}

TEST(WindowReplay, AWindowedGameReplaysHeadlessToItsTotalsAndStorm) {
    testing::TempDir data;
    const replay::Replay recording = RecordWindowedGame(data.Path());
    ASSERT_TRUE(recording.complete);
    EXPECT_FALSE(recording.header.threadedWorkers);
    // Presses and toggles are counted, not key events: space went down and up twice and yields 2
    // toggles, not 4.
    EXPECT_EQ(Count(recording, replay::ReplayInput::TurnLeftDown), 1U);
    EXPECT_EQ(Count(recording, replay::ReplayInput::TurnRightDown), 1U);
    EXPECT_EQ(Count(recording, replay::ReplayInput::PauseToggle), 2U);
    EXPECT_EQ(Count(recording, replay::ReplayInput::FastForwardToggle), 1U);
    // Keeps a nearly empty recording from passing the comparison below trivially.
    ASSERT_GT(recording.Ticks(), 60);

    // The player data is static and still holds the recorded game, so it is cleared before the
    // replay is set up from the header alone.
    core::PlayerGameData::ResetForNewRun();
    testing::TempDir replayData;
    platform::Log log;
    testing::LogCapture quiet(log);
    platform::ManualClock clock;
    platform::NullDevice device;
    auto platform = testing::HeadlessPlatform(log, clock, device, replayData.Path());
    // The random state, the skills, the scenario and the quest come from the recording's header,
    // so the replay starts from the same conditions.
    platform.random = platform::Random::Restore(recording.header.random);
    platform.purchasedSkills = recording.header.skills;
    platform.recordGames = false;
    // Only a pointer is handed over, so the recording has to outlive the app; it is declared
    // earlier and is therefore destroyed later.
    platform.replay = &recording;
    scenes::AppServices app(std::move(platform));
    // Set before the quest, because the quest lookup below takes the scenario as an argument.
    core::PlayerGameData::GameScenario = *core::ParseGameScenario(recording.header.scenario);
    ASSERT_TRUE(recording.header.quest);
    core::PlayerGameData::CurrentQuest =
        scenes::GameStartOptions::FindQuest(app.Quests(), core::PlayerGameData::GameScenario,
                                            *recording.header.quest)
            .Value();
    scenes::SceneDirector director(app);
    director.LoadSceneAsync(core::kGameSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());
    auto& scene = dynamic_cast<scenes::GameScene&>(*director.Current());
    auto* player = scene.ReplayPlayer();
    ASSERT_NE(player, nullptr);
    // Time moves only by the manual clock, one advance before each frame, so the pace of the
    // machine plays no part.
    while (!player->Finished()) {
        clock.Advance();
        director.Frame();
    }
    EXPECT_FALSE(player->Diverged());
    // Compared as dumped text, so a mismatch prints both sets of totals in full.
    EXPECT_EQ(scene.ReplayTotals().dump(1), recording.EndTotals()->dump(1));
    core::PlayerGameData::ResetForNewRun();
}

}  // namespace
}  // namespace galewright::view
