// The game window's loop driven offscreen, as the screenshot and the frame
// benchmark run it: what each frame draws and what the benchmark prints.
#include "view/GameWindow.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/PlayerGameData.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "testing/TestSupport.h"
#include "ui/settings/DisplaySettings.h"

namespace galewright::view {
namespace {

// Runs a whole GameWindow for a few frames in a temporary data folder and judges it by its
// counters, the PNG it saves, the line it prints and the preferences left on disk. Each test fills
// in the options and Make builds the window from them; a test that acts during the run does so
// from the beforeFrame hook, by pushing SDL events or changing the SDL window. The player data is
// static and outlives a window, so it is reset before and after each test.
class GameWindowTest : public ::testing::Test {
  protected:
    GameWindowTest() : capture(log) { core::PlayerGameData::ResetForNewRun(); }
    ~GameWindowTest() override { core::PlayerGameData::ResetForNewRun(); }

    [[nodiscard]] GameWindow Make(GameWindow::Options options) {
        options.seed = 1;
        return GameWindow(log, platform::Resources(testing::AssetsFolder()),
                          platform::DataFolder(dataDir.Path()), std::move(options), out);
    }

    testing::TempDir dataDir;
    platform::Log log;
    // Built from log, so it has to be declared after it.
    testing::LogCapture capture;
    std::ostringstream out;
};

TEST_F(GameWindowTest, AScreenshotIsTheLastOfItsFramesAndShowsTheGameOnlyWhenOneWasAskedFor) {
    for (const bool startGame : {false, true}) {
        // The fixture resets only once per test, so the second pass would otherwise start from
        // what the first left. The scenario is set afterwards so that the choice stands whatever a
        // reset clears.
        core::PlayerGameData::ResetForNewRun();
        core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
        const auto file = dataDir.Path() / (startGame ? "game.png" : "menu.png");
        GameWindow::Options options;
        options.screenshot = file.string();
        options.screenshotFrames = 3;
        GameWindow window = Make(options);
        ASSERT_TRUE(window.Offscreen());
        EXPECT_EQ(window.Run(startGame), 0);
        EXPECT_EQ(window.Frames(), 3);
        EXPECT_EQ(window.DrewGame(), startGame);
        // A missing file fails here too, as file_size then throws.
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
    EXPECT_TRUE(out.str().empty()) << out.str();
}

TEST_F(GameWindowTest, TheBenchmarkTimesThePlayedFramesButNotTheOneThatBuiltTheView) {
    core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
    GameWindow::Options options;
    options.benchFrames = 4;
    GameWindow window = Make(options);
    ASSERT_TRUE(window.Offscreen());
    EXPECT_EQ(window.Run(true), 0);
    EXPECT_EQ(window.Frames(), 4);
    EXPECT_TRUE(window.DrewGame());
    const std::string line = out.str();
    // Four frames run and three are timed, 4 - 1. Searching backwards from position 0 can match
    // only at the start of the line.
    EXPECT_EQ(line.rfind("frames 3  median ", 0), 0u) << line;
    EXPECT_NE(line.find(" map layer redrawn "), std::string::npos) << line;
    EXPECT_EQ(line.back(), '\n');
}

// The width and height a PNG file's header gives.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // Joins four bytes, highest first, as PNG stores its numbers: 00 00 05 00 is 5 << 8 = 1280.
    // The width is at byte 16 and the height at 20, after the signature and the first chunk's
    // length and name. An unreadable file leaves the zeros and gives 0 x 0.
    const auto word = [&head](std::size_t at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    return {word(16), word(20)};
}

TEST_F(GameWindowTest, AWindowSizeAskedForIsTheFramesSizeAndF11IsRemembered) {
    const auto file = dataDir.Path() / "portrait.png";
    GameWindow::Options options;
    options.screenshot = file.string();
    options.screenshotFrames = 3;
    options.windowSize = std::pair{720, 1280};
    options.beforeFrame = [](std::int64_t frame) {
        // One press, early enough that a later frame can still handle it.
        if (frame != 1) return;
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&event);
    };
    {
        GameWindow window = Make(options);
        EXPECT_EQ(window.Run(false), 0);
    }
    EXPECT_EQ(PngSize(file), (std::pair<std::uint32_t, std::uint32_t>{720, 1280}));
    // Read afresh from disk once the window is gone, so a setting held only in memory would fail.
    platform::Preferences preferences(dataDir.Path() / "preferences.json", log);
    EXPECT_TRUE(ui::settings::DisplaySettings(preferences).Fullscreen());
}

// The game's one window, found as a test has no handle on it.
SDL_Window* TheWindow() {
    // SDL counts ids from 1, and an id without a window gives null, so the search passes over it;
    // the limit ends it when there is none.
    for (Uint32 id = 1; id < 1000; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
}

// Fills the screen with the window or gives it back behind the game's back,
// as the window manager's own key does, and tells the window so.
void FullscreenBehindTheGame(bool fullscreen) {
    SDL_Window* window = TheWindow();
    // A failed ASSERT leaves only this function; the frame loop that called it goes on.
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0), 0)
        << SDL_GetError();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
}

TEST_F(GameWindowTest, FullScreenChangedByTheWindowManagerIsWrittenBackToTheSetting) {
    // A real window, on SDL's driver that shows nothing.
    ASSERT_EQ(setenv("GALEWRIGHT_ALLOW_NO_DISPLAY", "1", 1), 0);
    GameWindow::Options options;
    options.frameSeconds = 1.0 / 30.0;
    std::vector<bool> seen;
    // The hook must exist before the window does, so it captures this pointer by reference; it is
    // set before Run and first read at frame 6.
    const ui::settings::DisplaySettings* display = nullptr;
    options.beforeFrame = [&seen, &display](std::int64_t frame) {
        // Each change gets three frames to reach the setting before it is read: filled at 3 and
        // read true at 6, given back and read false at 9, filled again and read true at 12.
        switch (frame) {
            case 3:
                FullscreenBehindTheGame(true);
                break;
            case 6:
                seen.push_back(display->Fullscreen());
                FullscreenBehindTheGame(false);
                break;
            case 9:
                seen.push_back(display->Fullscreen());
                FullscreenBehindTheGame(true);
                break;
            case 12: {
                seen.push_back(display->Fullscreen());
                // The window's close button, asked and asked again.
                SDL_Event quit{};
                // These options set no screenshot or benchmark length, so the run is ended from
                // here.
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                SDL_PushEvent(&quit);
                break;
            }
            default:
                break;
        }
    };
    {
        GameWindow window = Make(options);
        display = &window.App().Display();
        ASSERT_FALSE(window.Offscreen());
        EXPECT_EQ(window.Run(false), 0);
    }
    unsetenv("GALEWRIGHT_ALLOW_NO_DISPLAY");
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    platform::Preferences preferences(dataDir.Path() / "preferences.json", log);
    EXPECT_TRUE(ui::settings::DisplaySettings(preferences).Fullscreen());
}

}  // namespace
}  // namespace galewright::view
